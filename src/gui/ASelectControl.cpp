/*
 * Highlights the option whose index equals the selection, so an index outside the row highlights
 * none.
 */
#include "gui/ASelectControl.h"

void ASelectControl::Draw() {
  for (int i = 0; i < OptionCount(); ++i) DrawOption(i, i == Selected());
}

Control* MakeASelectControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new ASelectControl(x, y, width, height, id, controller);
}
