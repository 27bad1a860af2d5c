#pragma once
// The main menu: new game, continue, the board game, options, the extra panel with its three
// entries, and quit. Every way out but options, the extra panel and the message boxes fades
// to black first. The extra panel slides in from the left over one second and out again the
// same way.

#include "core/Stopwatch.h"
#include "gui/MenuSpotLight.h"
#include "screens/MenuController.h"
#include "screens/ScreenFade.h"

class MainMenuController : public MenuController {
 public:
  enum Control {
    kNew = 0,
    kResume = 1,
    kPlayOffline = 2,
    kOptions = 3,
    kExtra = 4,
    kExtraClose = 5,
    kMerovasTable = 6,
    kMemories = 7,
    kCredits = 8,
    kQuit = 9,
    kCetli = 12,  // shown while the panel moves
  };
  enum Group { kExtraOutGroup = 1, kExtraPanelGroup = 2 };
  enum ExtraState { kStill = 0, kSlidingIn = 1, kSlidingOut = 2, kSlidingOutToOptions = 3 };
  // What the fade-out ends in.
  enum Action {
    kNewGame = 0,
    kContinue = 1,
    kBoardGame = 2,
    kCreditsLevel = 3,
    kTableLevel = 4,
    kShowMemories = 5,
    kQuitGame = 6,
  };
  static constexpr int kPanelWidth = 364;
  // Message box tags of the two questions.
  static constexpr int kNewGameTag = 1;
  static constexpr int kFinishedTag = 2;

  MainMenuController();

  bool OnOpen() override;
  void OnClose() override;
  void OnCommand(int id, int value) override;
  void Update() override;
  void DrawOverlay() override;
  int OnMessage(int code, int a, const void* p) override;

  // The start level's intro picture "<folder>\Globals\intro\intro_en.kim" is in the file
  // system.
  static bool IntroImageExists();

  int ExtraState() const { return extraState_; }
  bool ExtraOpen() const { return extraOpen_; }
  const ScreenFade& Fade() const { return fade_; }
  const MenuSpotLight& SpotLight() const { return spotLight_; }

 private:
  void StartAction(int action);
  void RunAction();
  // Leaves the menu for the game; a start that fails brings the menu back.
  void LeaveFor(bool started);
  void OpenOptions();
  void CloseExtra();

  MenuSpotLight spotLight_;
  ScreenFade fade_{ScreenFade::DoneFlag::kToggles};
  Stopwatch panelTimer_;
  int action_ = kNewGame;
  bool introImage_ = false;
  bool extraOpen_ = false;
  int extraState_ = kStill;
};
