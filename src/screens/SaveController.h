#pragma once
// The save screen: an empty slot saves at once, a used one asks first; a save that fails
// keeps the screen open.

#include "screens/SlotScreenController.h"

class SaveController : public SlotScreenController {
 public:
  SaveController();

  int OnMessage(int code, int a, const void* p) override;

 private:
  void OnSlot(bool used) override;
  void Save();
};
