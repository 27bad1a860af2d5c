/*
 * Turns clicks on the main menu into actions that wait for a fade to black. OnCommand stores the
 * action through StartAction, DrawOverlay draws the fade, and RunAction carries the action out
 * when the fade ends. A new game passes through OnMessage first, whether the player was asked or
 * not. The extra panel runs beside this on its own state and stopwatch: OnCommand and CloseExtra
 * start a slide, and Update moves the panel and finishes it. Options opens without a fade,
 * directly or at the end of a slide.
 */
#include "screens/MainMenuController.h"

#include <string>

#include "audio/SoundManager.h"
#include "core/PackStream.h"
#include "screens/SaveSlots.h"
#include "world/GameServices.h"
#include "world/SaveFiles.h"

namespace {

const ControlName kNames[] = {
    {"new", MainMenuController::kNew},
    {"resume", MainMenuController::kResume},
    {"play_offline", MainMenuController::kPlayOffline},
    {"options", MainMenuController::kOptions},
    {"extra", MainMenuController::kExtra},
    {"extra_close", MainMenuController::kExtraClose},
    {"merovas_table", MainMenuController::kMerovasTable},
    {"memories", MainMenuController::kMemories},
    {"credits", MainMenuController::kCredits},
    {"quit", MainMenuController::kQuit},
    {"cetli", MainMenuController::kCetli},
};

// Indices into the bank, so the order must match the file list given to FillBank in OnOpen.
enum Sound { kMouseOver, kClick, kOptionsOpen, kPaperIn, kPaperOut };

// The buttons whose hover lights the spot.
bool LightsSpot(int id) {
  return id == MainMenuController::kNew || id == MainMenuController::kResume ||
         id == MainMenuController::kPlayOffline || id == MainMenuController::kOptions ||
         id == MainMenuController::kExtra || id == MainMenuController::kQuit;
}

}  // namespace

MainMenuController::MainMenuController()
    : MenuController(kNames, static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) {
  panelTimer_.Start();
}

bool MainMenuController::IntroImageExists() {
  if (g_game == nullptr) return false;
  const std::string path =
      std::string(g_game->GetStartLevelFolder()) + "\\Globals\\intro\\intro_en.kim";
  // Opening the file is the whole test; nothing is read from it.
  PackStream file;
  return file.Open(path.c_str(), kStreamRead);
}

bool MainMenuController::OnOpen() {
  fade_.Clear();
  extraOpen_ = false;
  extraState_ = kStill;
  SetEnabledLook(kPlayOffline, false);
  // Resume looks enabled only when there is an autosave to continue from.
  SetEnabledLook(kResume, IsSaveFile(AutoSavePath()));
  if (Host() != nullptr) {
    Host()->ShowControl(kCetli, false);
    Host()->ShowGroup(kExtraOutGroup, false);
  }
  SetEnabledLook(kExtra, false);
  FillBank({"mouse_over.mp3", "on_click.mp3", "options_open.mp3", "extra_paper_in.mp3",
            "extra_paper_out.mp3"});
  spotLight_.Start();
  fade_.StartIn();
  return true;
}

void MainMenuController::OnClose() {
  spotLight_.Stop();
  ReleaseBank();
}

void MainMenuController::OnCommand(int id, int value) {
  // Values 1 and 2 only drive the spot light; 0 is the click that the switch below handles.
  if (value == 1 || value == 2) {
    if (LightsSpot(id)) spotLight_.SetOn(value);
    return;
  }
  if (value != 0) return;
  switch (id) {
    case kNew:
      if (IsSaveFile(AutoSavePath())) {
        if (g_game != nullptr) g_game->ShowMessageBox(0, 2, kNewGameTag);
      } else {
        // With no autosave to lose there is no question: the menu gives itself the OK answer, so
        // both ways reach the intro picture test in OnMessage.
        OnMessage(kMenuAnswer, kAnswerOk, TagPointer(kNewGameTag));
      }
      break;
    case kResume:
      // When the saved index equals the level count a box is shown instead, and its answer starts
      // nothing, because OnMessage acts on kNewGameTag alone.
      if (g_game != nullptr && g_game->GetSavedLevelIndex() == g_game->GetLevelCount()) {
        g_game->ShowMessageBox(1, 1, kFinishedTag);
      } else {
        StartAction(kContinue);
      }
      break;
    case kPlayOffline:
      StartAction(kBoardGame);
      break;
    case kOptions:
      if (extraOpen_) {
        CloseExtra();
        // Set after CloseExtra, which leaves kSlidingOut; this state makes Update open the options
        // when the slide ends. The pointer stays off until then.
        extraState_ = kSlidingOutToOptions;
        ScreenFade::SetPointerActive(false);
      } else {
        OpenOptions();
      }
      break;
    case kExtra:
      extraOpen_ = true;
      extraState_ = kSlidingIn;
      if (Host() != nullptr) Host()->ShowControl(kCetli, true);
      SetEnabledLook(kExtra, false);
      spotLight_.SetOn(0);
      Bank().Play(kPaperIn);
      panelTimer_.Restart();
      break;
    case kExtraClose:
      CloseExtra();
      break;
    case kMerovasTable:
      StartAction(kTableLevel);
      break;
    case kMemories:
      StartAction(kShowMemories);
      break;
    case kCredits:
      StartAction(kCreditsLevel);
      break;
    case kQuit:
      StartAction(kQuitGame);
      break;
    default:
      break;
  }
}

void MainMenuController::CloseExtra() {
  extraOpen_ = false;
  extraState_ = kSlidingOut;
  if (Host() != nullptr) {
    Host()->ShowControl(kCetli, true);
    Host()->ShowGroup(kExtraOutGroup, false);
  }
  SetEnabledLook(kExtra, true);
  Bank().Play(kPaperOut);
  panelTimer_.Restart();
}

void MainMenuController::OpenOptions() {
  Push("options");
  Bank().Play(kOptionsOpen);
}

int MainMenuController::OnMessage(int code, int a, const void* p) {
  if (code == kMenuAnswer && a == kAnswerOk && TagOf(p) == kNewGameTag) {
    // Must be known before StartAction, which keeps the sound when the picture follows.
    introImage_ = IntroImageExists();
    StartAction(kNewGame);
  }
  return 0;
}

void MainMenuController::StartAction(int action) {
  action_ = action;
  // The game intro screen follows a new game with the intro picture, and it keeps the sound.
  fade_.StartOut(!(action == kNewGame && introImage_));
}

void MainMenuController::Update() {
  if (extraState_ == kStill || Host() == nullptr) return;
  const double t = panelTimer_.Elapsed();
  if (t < 1.0) {
    // The share of the panel's width that lies off to the left. At 0.25 seconds a slide in gives
    // 0.75 * -364 = -273, a slide out 0.25 * -364 = -91.
    const double share = extraState_ == kSlidingIn ? 1.0 - t : t;
    Host()->MoveGroup(kExtraPanelGroup, static_cast<int>(share * -kPanelWidth), 0);
    return;
  }
  if (extraState_ == kSlidingIn) {
    Host()->ShowGroup(kExtraOutGroup, true);
    Host()->ResetGroup(kExtraPanelGroup);
    extraState_ = kStill;
    return;
  }
  // Only the two outward slides get here.
  Host()->ShowControl(kCetli, false);
  if (extraState_ == kSlidingOutToOptions) {
    ScreenFade::SetPointerActive(true);
    OpenOptions();
  }
  Host()->ResetGroup(kExtraPanelGroup);
  extraState_ = kStill;
}

void MainMenuController::DrawOverlay() {
  spotLight_.Draw();
  if (fade_.FadingOut()) {
    if (fade_.DrawOut()) RunAction();
  } else {
    fade_.DrawIn();
  }
}

void MainMenuController::LeaveFor(bool started) {
  if (started) return;
  // A start that fails (no start scene, an unknown level, a refused save) would leave no
  // screen at all: the menu comes back with its volumes.
  if (g_SoundManager != nullptr) g_SoundManager->ReapplyVolumes();
  Push("main_menu");
}

void MainMenuController::RunAction() {
  switch (action_) {
    case kNewGame:
      // The menu is popped first, so the pushed screen takes its place rather than lying on top of
      // it.
      Pop();
      if (introImage_) {
        Push("gameintro");
      } else {
        // Without a game object nothing can start, which LeaveFor treats like a failed start.
        LeaveFor(g_game != nullptr && g_game->NewGame());
      }
      break;
    case kContinue:
      Pop();
      LeaveFor(g_game != nullptr && g_game->Continue());
      break;
    case kBoardGame:
      Pop();
      LeaveFor(g_game != nullptr && g_game->StartBoardGame());
      break;
    case kCreditsLevel:
      Pop();
      LeaveFor(g_game != nullptr && g_game->StartLevel(2));
      break;
    case kTableLevel:
      Pop();
      LeaveFor(g_game != nullptr && g_game->StartLevel(1));
      break;
    case kShowMemories:
      // The menu is not popped here, so it undoes the fade itself: the volumes come back, and a
      // fade-in replaces the black.
      if (g_game != nullptr) g_game->StopInterfaceMusic();
      if (g_SoundManager != nullptr) g_SoundManager->ReapplyVolumes();
      Push("memories");
      fade_.StartIn();
      break;
    case kQuitGame:
      if (g_game != nullptr) g_game->Quit();
      break;
    default:
      break;
  }
}
