#pragma once
// A row of options shown as a bar: every option up to and including the selected one shows its
// highlighted image (the volume steps of the options screen).

#include "gui/ASelectorControl.h"

class ARangeControl : public ASelectorControl {
 public:
  using ASelectorControl::ASelectorControl;

  void Draw() override;
};

Control* MakeARangeControl(int x, int y, int width, int height, int id, Controller* controller);
