#pragma once
// What the load and save screens share: eight slots of the current level filled from their
// files' headers at open, and the exit button.

#include <string>

#include "screens/MenuController.h"

class SlotScreenController : public MenuController {
 public:
  static constexpr int kExit = 40;
  static constexpr int kAskTag = 1;

  bool OnOpen() override;
  void OnClose() override;
  // Exit closes the screen; a slot's click is the screen's own.
  void OnCommand(int id, int value) override;

  // The file of the slot clicked last.
  const std::string& SlotPath() const { return slotPath_; }

 protected:
  explicit SlotScreenController(const char* actionSound);

  // A slot was clicked; `used` when its file is there.
  virtual void OnSlot(bool used) = 0;

 private:
  const char* actionSound_;
  std::string slotPath_;
};
