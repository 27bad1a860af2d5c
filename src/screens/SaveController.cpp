#include "screens/SaveController.h"

#include "screens/SaveSlots.h"
#include "world/GameServices.h"

namespace {

constexpr int kAskBeforeOverwrite = 3;

}  // namespace

SaveController::SaveController() : SlotScreenController("save.mp3") {}

void SaveController::OnSlot(bool used) {
  if (!used) {
    Save();
  } else if (g_game != nullptr) {
    g_game->ShowMessageBox(kAskBeforeOverwrite, 2, kAskTag);
  }
}

int SaveController::OnMessage(int code, int a, const void* p) {
  if (code == kMenuAnswer && a == kAnswerOk && TagOf(p) == kAskTag) Save();
  return 0;
}

void SaveController::Save() {
  if (g_game == nullptr) return;
  // A save that failed keeps the screen open, to try another slot or leave.
  if (!g_game->SaveGame(SlotPath().c_str())) return;
  // Answered over the message box, this closes the box, and the box then closes this screen.
  Pop();
}
