#pragma once
// The game's interface: the one Gui with its 800 x 600 viewport, the menu set and the in-game
// set, both made with the program's controller factory. The game reaches it through its own
// GameGui interface once InstallGameScreens has run.

#include "world/GameGui.h"

class Gui;
class ScreenManager;

class GameScreens : public GameGui {
 public:
  static constexpr const char* kFontsList = "System\\fonts\\fonts.xml";
  static constexpr const char* kMenuList = "System\\screens\\main.xml";
  static constexpr const char* kGameList = "System\\screens\\game.xml";

  explicit GameScreens(InputDevice* input);
  ~GameScreens() override;
  GameScreens(const GameScreens&) = delete;
  GameScreens& operator=(const GameScreens&) = delete;

  void LoadScreens() override;
  void MakeActive(GameScreenSet set) override;
  bool IsActive(GameScreenSet set) const override;
  void PushScreen(GameScreenSet set, const char* screen) override;
  void PopScreen(GameScreenSet set) override;
  void OpenScreen(GameScreenSet set, const char* screen, const char* file) override;
  int SendScreenMessage(GameScreenSet set, const char* screen, int code, int a,
                        const void* p) override;
  int SendCurrentMessage(GameScreenSet set, int code, int a, const void* p) override;
  void Begin2D() override;
  void Update() override;
  void DrawCursor() override;

  Gui* Root() const { return gui_; }
  ScreenManager* Set(GameScreenSet set) const { return set == kMenuSet ? menu_ : game_; }

 private:
  Gui* gui_ = nullptr;
  ScreenManager* menu_ = nullptr;
  ScreenManager* game_ = nullptr;
};

// Lets the game make its GUI, and nodes their screens (the shell calls it before the game
// starts).
void InstallGameScreens();
