/*
 * Highlights options by comparing indexes: with option 2 of five selected, 0 to 2 are lit.
 */
#include "gui/ARangeControl.h"

void ARangeControl::Draw() {
  for (int i = 0; i < OptionCount(); ++i) DrawOption(i, i <= Selected());
}

Control* MakeARangeControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new ARangeControl(x, y, width, height, id, controller);
}
