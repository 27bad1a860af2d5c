#pragma once
// An input device whose pointer and left button the test sets; SetMousePos moves the pointer.

#include "core/InputDevice.h"

class PointerInput : public InputDevice {
 public:
  void GetMousePos(int& px, int& py) override {
    px = x;
    py = y;
  }
  void SetMousePos(int px, int py) override {
    x = px;
    y = py;
  }
  bool IsButtonDown(int key) override { return key == 1 && down; }

  int x = 0, y = 0;
  bool down = false;
};
