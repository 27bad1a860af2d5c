/*
 * Maps eight slot buttons and an exit button to control ids, fills the slots whenever the screen
 * opens, and turns a slot click into a save path for the derived screen's OnSlot.
 */
#include "screens/SlotScreenController.h"

#include "screens/SaveSlots.h"

namespace {

const ControlName kNames[] = {
    {"slot_1", kFirstSlotControl},     {"slot_2", kFirstSlotControl + 1},
    {"slot_3", kFirstSlotControl + 2}, {"slot_4", kFirstSlotControl + 3},
    {"slot_5", kFirstSlotControl + 4}, {"slot_6", kFirstSlotControl + 5},
    {"slot_7", kFirstSlotControl + 6}, {"slot_8", kFirstSlotControl + 7},
    {"exit", SlotScreenController::kExit},
};

}  // namespace

SlotScreenController::SlotScreenController(const char* actionSound)
    : MenuController(kNames, static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))),
      actionSound_(actionSound) {}

bool SlotScreenController::OnOpen() {
  if (Host() != nullptr) FillSaveSlots(*Host());
  FillBank({"on_click.mp3", actionSound_, "mouse_over.mp3"});
  return true;
}

void SlotScreenController::OnClose() { ReleaseBank(); }

void SlotScreenController::OnCommand(int id, int value) {
  if (value != 0) return;
  if (id == kExit) {
    Pop();
    return;
  }
  // The third button, id kFirstSlotControl + 2, gives slot 3; an id outside the slots leaves
  // slotPath_ as it was.
  const int slot = id - kFirstSlotControl + 1;
  if (slot < 1 || slot > kSaveSlotCount) return;
  // Stored before OnSlot so that the handler can read SlotPath().
  slotPath_ = CurrentLevelSlotPath(slot);
  OnSlot(IsSaveFile(slotPath_));
}
