/*
 * Loads a used slot in three steps: OnSlot asks through a message box, OnMessage starts the
 * fade-out on an OK with this screen's tag, and DrawOverlay loads the slot's file once the fade
 * has ended.
 */
#include "screens/LoadController.h"

#include "audio/SoundManager.h"
#include "screens/SaveSlots.h"
#include "world/GameServices.h"

namespace {

constexpr int kAskBeforeLoad = 4;

}  // namespace

LoadController::LoadController() : SlotScreenController("load.mp3") {}

bool LoadController::OnOpen() {
  SlotScreenController::OnOpen();
  fade_.Clear();
  return true;
}

void LoadController::OnSlot(bool used) {
  // A click on an unused slot has no effect.
  if (used && g_game != nullptr) g_game->ShowMessageBox(kAskBeforeLoad, 2, kAskTag);
}

int LoadController::OnMessage(int code, int a, const void* p) {
  if (code == kMenuAnswer && a == kAnswerOk && TagOf(p) == kAskTag) fade_.StartOut();
  return 0;
}

void LoadController::DrawOverlay() {
  if (!fade_.DrawOut()) return;
  if (g_game != nullptr && g_game->LoadGame(SlotPath().c_str())) {
    Pop();
    return;
  }
  // Nothing was loaded: the screen stays, and so must the sound the fade took away.
  if (g_SoundManager != nullptr) g_SoundManager->ReapplyVolumes();
}
