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

  // The file of the slot clicked last.
  const std::string& SlotPath() const { return slotPath_; }

 protected:
  explicit SlotScreenController(const char* actionSound);

  // Slot 1 to 8 for the controls "slot_1" to "slot_8", else 0.
  static int SlotOf(int id);
  void ChooseSlot(int slot);

 private:
  const char* actionSound_;
  std::string slotPath_;
};
