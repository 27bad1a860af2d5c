#pragma once
// A row of options of which one is chosen: the selected option shows its highlighted image,
// the others their normal ones.

#include "gui/ASelectorControl.h"

class ASelectControl : public ASelectorControl {
 public:
  using ASelectorControl::ASelectorControl;

  void Draw() override;
};

Control* MakeASelectControl(int x, int y, int width, int height, int id, Controller* controller);
