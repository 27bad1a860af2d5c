/*
 * Runs the buttons of the in-game menu. A click either pushes a screen at once or stores an action
 * and starts a fade-out, and DrawOverlay carries the action out when the fade reports its end. The
 * sound bank is filled on opening and released on closing.
 */
#include "screens/GameMenuController.h"

#include "world/GameServices.h"

namespace {

const ControlName kNames[] = {
    {"back", GameMenuController::kBack},
    {"exit", GameMenuController::kExit},
    {"load", GameMenuController::kLoad},
    {"save", GameMenuController::kSave},
};

}  // namespace

GameMenuController::GameMenuController()
    : MenuController(kNames, static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) {}

bool GameMenuController::OnOpen() {
  fade_.Clear();
  FillBank({"mouse_over.mp3", "on_click.mp3"});
  fade_.StartIn();
  return true;
}

void GameMenuController::OnClose() { ReleaseBank(); }

void GameMenuController::OnCommand(int id, int value) {
  if (value != 0) return;
  // Without a parked scene the back and save buttons do nothing, while exit and load still work.
  const bool parked = g_game != nullptr && g_game->HasParkedScene();
  switch (id) {
    case kBack:
      if (parked) {
        action_ = kBackToGame;
        fade_.StartOut();
      }
      break;
    case kExit:
      action_ = kToMainMenu;
      fade_.StartOut();
      break;
    case kLoad:
      Push("load");
      break;
    case kSave:
      if (parked) Push("save");
      break;
    default:
      break;
  }
}

void GameMenuController::DrawOverlay() {
  if (fade_.FadingOut()) {
    // DrawOut is true once per fade-out, so the action below runs a single time.
    if (!fade_.DrawOut()) return;
    if (action_ == kBackToGame) {
      if (g_game != nullptr) g_game->ResumeGame();
      Pop();
    } else if (g_game != nullptr) {
      // The menu set is replaced: nothing to pop.
      g_game->ReturnToMainMenu();
    }
    return;
  }
  fade_.DrawIn();
}
