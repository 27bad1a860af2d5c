#pragma once
// The game menu over the parked game: back to the game and out to the main menu fade to
// black first; load and save open their screens over it (save only with a game to save).

#include "screens/MenuController.h"
#include "screens/ScreenFade.h"

class GameMenuController : public MenuController {
 public:
  enum Control { kBack = 1, kExit = 9, kLoad = 10, kSave = 11 };
  enum Action { kBackToGame = 0, kToMainMenu = 1 };

  GameMenuController();

  bool OnOpen() override;
  void OnClose() override;
  void OnCommand(int id, int value) override;
  void DrawOverlay() override;

  const ScreenFade& Fade() const { return fade_; }

 private:
  ScreenFade fade_{ScreenFade::DoneFlag::kStays};
  int action_ = kBackToGame;
};
