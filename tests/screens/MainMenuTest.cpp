// The main menu on a fake game: what "new" and "resume" ask, the fade-out and the frame its
// action runs in, a start that fails, the extra panel and the way to the options past it.

#include <gtest/gtest.h>

#include <filesystem>

#include "MenuTestKit.h"
#include "gui/CursorManager.h"
#include "screens/MainMenuController.h"

namespace {

// Drives a main menu controller with button commands, box answers and frames on a clock the test
// moves, and compares the calls it makes on game and screen with expected text. Setup opens the
// menu and empties the log, so a test starts from an open, silent menu. Take also empties the log,
// so each expectation covers just the calls since the one before. Fades advance through
// DrawOverlay and the panel's slides through Update, after the clock has moved; moving the clock
// alone runs nothing. Commands sent to single controls are logged only in tests that switch
// logCommands on.
class MainMenu : public MenuTest {
 protected:
  // The base comes first because it installs the manual clock, which has to be in place before the
  // menu opens and starts its fade.
  void SetUp() override {
    MenuTest::SetUp();
    menu_ = new MainMenuController;
    // Attach must come before OnOpen: it makes the screen the controller's host, and opening
    // already sends commands to controls.
    screen_.Attach(*menu_, {"new", "resume", "play_offline", "options", "extra", "extra_close",
                            "merovas_table", "memories", "credits", "quit", "cetli"});
    screen_.logCommands = false;
    menu_->OnOpen();
    Take();
  }
  // The controller is released while the manual clock is still installed; the base then takes the
  // clock away.
  void TearDown() override {
    menu_->Release();
    MenuTest::TearDown();
  }
  // Frames `ms` apart until something is logged, at most `frames` of them; how many ran.
  int FramesUntilCall(int ms, int frames = 100) {
    // The count starts at 1 and -1 means nothing was logged. The log has to be empty on entry, or
    // the first frame is reported whatever it did. The calls stay in the log for Take.
    for (int i = 1; i <= frames; ++i) {
      AdvanceMs(ms);
      menu_->Update();
      menu_->DrawOverlay();
      if (!log_.empty()) return i;
    }
    return -1;
  }
  void Click(int id) { menu_->OnCommand(id, 0); }

  CursorManager cursors_;
  MainMenuController* menu_ = nullptr;
};

TEST_F(MainMenu, OpeningGreysTheBoardGameAndResumeWithoutAnAutosaveAndHidesThePanelParts) {
  // The case without a save runs first, since the file written for the second one stays.
  for (const bool autosave : {false, true}) {
    SCOPED_TRACE(autosave);
    if (autosave) WriteSave("vorn.sav");
    screen_.logCommands = true;
    menu_->OnClose();
    menu_->OnOpen();
    // Send entries read control, code, argument. Control 1 gets code 20 with an autosave and 21
    // without, while controls 2 and 4 get 21 both times.
    EXPECT_EQ(Take(), std::string("Send(2,21,0) | Send(1,") + (autosave ? "20" : "21") +
                          ",0) | ShowControl(12,false) | ShowGroup(1,false) | Send(4,21,0)");
    EXPECT_TRUE(menu_->Fade().FadingIn());
    EXPECT_TRUE(menu_->SpotLight().IsStarted());
  }
}

TEST_F(MainMenu, NewAsksBeforeReplacingAnAutosaveFileButNotAFolderOfThatName) {
  struct Case {
    const char* name;
    bool file;
    bool folder;
    const char* click;
  };
  // The autosave case has to stay last: the answers after the loop need its question open and no
  // fade-out running.
  const Case cases[] = {
      {"no autosave", false, false, ""},
      {"a folder named vorn.sav", false, true, ""},
      {"an autosave", true, false, "ShowMessageBox(0,2,1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears a file or a folder alike, so that no case inherits the entry of the one before.
    std::filesystem::remove_all(dir_.File("Data/Save/vorn.sav"));
    if (c.file) WriteSave("vorn.sav");
    if (c.folder) std::filesystem::create_directories(dir_.File("Data/Save/vorn.sav"));
    // WriteSave refreshes the path cache itself, but the removal and the folder made here bypass
    // it.
    platform::InvalidatePathCache();
    // Opening again ends the fade-out begun by the case before, without which the autosave case
    // would still see it running.
    menu_->OnOpen();
    Take();
    Click(MainMenuController::kNew);
    EXPECT_EQ(Take(), c.click);
    EXPECT_EQ(menu_->Fade().FadingOut(), !c.file) << "straight to the fade without a question";
  }
  // The box's answers: cancel does nothing, ok starts the fade.
  menu_->OnMessage(17, 2, reinterpret_cast<const void*>(1));
  EXPECT_FALSE(menu_->Fade().FadingOut());
  // The second argument is the answer, 1 for ok and 2 for cancel. The pointer carries a small
  // number that names the question, not an address.
  menu_->OnMessage(17, 1, reinterpret_cast<const void*>(2));
  EXPECT_FALSE(menu_->Fade().FadingOut()) << "another question's tag";
  menu_->OnMessage(17, 1, reinterpret_cast<const void*>(1));
  EXPECT_TRUE(menu_->Fade().FadingOut());
  EXPECT_EQ(Take(), "");
}

TEST_F(MainMenu, TheActionRunsInTheFrameAfterTheFadeIsCompleteWithThePointerBack) {
  Click(MainMenuController::kNew);
  EXPECT_FALSE(cursors_.IsMouseActive()) << "the pointer rests while the screen fades";
  // The fade lasts 1000 ms, so 999 ms is the last whole millisecond at which it is not yet done.
  AdvanceMs(999);
  menu_->DrawOverlay();
  EXPECT_FALSE(menu_->Fade().Done());
  AdvanceMs(1);
  menu_->DrawOverlay();
  EXPECT_TRUE(menu_->Fade().Done()) << "set where t >= 1 is first seen";
  EXPECT_EQ(Take(), "");
  // The clock does not move here: the action waits for one more drawn frame, not for more time.
  menu_->DrawOverlay();
  EXPECT_EQ(Take(), "PopScreen() | NewGame()");
  EXPECT_FALSE(menu_->Fade().Done()) << "and cleared in the next frame";
  EXPECT_FALSE(menu_->Fade().FadingOut());
  EXPECT_TRUE(cursors_.IsMouseActive());
  menu_->DrawOverlay();
  EXPECT_EQ(Take(), "") << "once";
}

TEST_F(MainMenu, EachWayIntoTheGameLeavesTheMenuFirstAndBringsItBackWhenTheStartFails) {
  struct Case {
    int button;
    const char* call;
  };
  const Case cases[] = {{MainMenuController::kNew, "NewGame()"},
                        {MainMenuController::kResume, "Continue()"},
                        {MainMenuController::kPlayOffline, "StartBoardGame()"},
                        {MainMenuController::kCredits, "StartLevel(2)"},
                        {MainMenuController::kMerovasTable, "StartLevel(1)"}};
  for (const bool starts : {true, false}) {
    // NewGame answers with newGame and the other starts with started, so both are set to cover all
    // five buttons.
    game_.newGame = starts;
    game_.started = starts;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.call) + (starts ? " starting" : " failing"));
      menu_->OnOpen();
      Take();
      Click(c.button);
      // At 250 ms a frame the fade reaches 1 in the fourth frame, and the action follows in the
      // fifth.
      EXPECT_EQ(FramesUntilCall(250), 5);
      EXPECT_EQ(Take(), std::string("PopScreen() | ") + c.call +
                            (starts ? "" : " | PushScreen(main_menu)"));
    }
  }
}

TEST_F(MainMenu, ResumeAfterTheLastLevelTellsWhyAndDoesNotFade) {
  // Level indices start at 0, so with three levels a saved index of 3 is one past the last.
  game_.levelCount = 3;
  game_.savedLevel = 3;
  Click(MainMenuController::kResume);
  EXPECT_EQ(Take(), "ShowMessageBox(1,1,2)");
  EXPECT_FALSE(menu_->Fade().FadingOut());
  // Index 2 is the last level that exists, so resume goes ahead.
  game_.savedLevel = 2;
  Click(MainMenuController::kResume);
  EXPECT_TRUE(menu_->Fade().FadingOut());
}

TEST_F(MainMenu, QuitAndMemoriesEndTheirFadesWithoutLeavingTheMenu) {
  Click(MainMenuController::kQuit);
  // Two frames of 500 ms complete the fade and the third runs the action. No PopScreen is logged,
  // unlike the ways into a game.
  EXPECT_EQ(FramesUntilCall(500), 3);
  EXPECT_EQ(Take(), "Quit()");
  Click(MainMenuController::kMemories);
  EXPECT_EQ(FramesUntilCall(500), 3);
  EXPECT_EQ(Take(), "StopInterfaceMusic() | PushScreen(memories)");
  EXPECT_TRUE(menu_->Fade().FadingIn()) << "the menu fades in again under the memories";
}

TEST_F(MainMenu, TheExtraPanelSlidesInFromTheLeftAndOutAgainOverOneSecond) {
  screen_.logCommands = true;
  Click(MainMenuController::kExtra);
  EXPECT_EQ(Take(), "ShowControl(12,true) | Send(4,21,0)");
  EXPECT_EQ(menu_->ExtraState(), MainMenuController::kSlidingIn);
  AdvanceMs(250);
  menu_->Update();
  // The numbers fit a travel of 364 pixels: a quarter of the way in, -364 * 0.75 = -273 remains.
  EXPECT_EQ(Take(), "MoveGroup(2,-273,0)");
  AdvanceMs(750);
  menu_->Update();
  // Group 1 appears only when the slide in is complete, and closing hides it again before the
  // panel moves.
  EXPECT_EQ(Take(), "ShowGroup(1,true) | ResetGroup(2)");
  EXPECT_EQ(menu_->ExtraState(), MainMenuController::kStill);

  Click(MainMenuController::kExtraClose);
  EXPECT_EQ(Take(), "ShowControl(12,true) | ShowGroup(1,false) | Send(4,20,0)");
  AdvanceMs(250);
  menu_->Update();
  // On the way out the offset grows from 0: -364 * 0.25 = -91.
  EXPECT_EQ(Take(), "MoveGroup(2,-91,0)");
  AdvanceMs(750);
  menu_->Update();
  EXPECT_EQ(Take(), "ShowControl(12,false) | ResetGroup(2)");
  EXPECT_FALSE(menu_->ExtraOpen());
}

TEST_F(MainMenu, OptionsWhileThePanelIsOutOpenOnceThePanelIsIn) {
  Click(MainMenuController::kOptions);
  EXPECT_EQ(Take(), "PushScreen(options)") << "at once with the panel in";

  Click(MainMenuController::kExtra);
  // One step of the full second ends the slide in a single Update; the panel must be still before
  // options is clicked.
  AdvanceMs(1000);
  menu_->Update();
  Take();
  Click(MainMenuController::kOptions);
  EXPECT_EQ(Take(), "ShowControl(12,true) | ShowGroup(1,false)");
  EXPECT_EQ(menu_->ExtraState(), MainMenuController::kSlidingOutToOptions);
  EXPECT_FALSE(cursors_.IsMouseActive());
  AdvanceMs(999);
  menu_->Update();
  // -364 * 0.999 is -363.6, cut towards zero to -363.
  EXPECT_EQ(Take(), "MoveGroup(2,-363,0)");
  AdvanceMs(1);
  menu_->Update();
  // The options screen is pushed only in the Update that ends the slide, together with the
  // pointer's return.
  EXPECT_EQ(Take(), "ShowControl(12,false) | PushScreen(options) | ResetGroup(2)");
  EXPECT_TRUE(cursors_.IsMouseActive());
  EXPECT_EQ(menu_->ExtraState(), MainMenuController::kStill);
}

TEST_F(MainMenu, HoversOverTheMenuButtonsLightTheSpot) {
  // Code 1 is the pointer entering a button and 2 its leaving; 0, as Click sends, is the press.
  menu_->OnCommand(MainMenuController::kQuit, 1);
  EXPECT_TRUE(menu_->SpotLight().IsOn());
  menu_->OnCommand(MainMenuController::kQuit, 2);
  EXPECT_FALSE(menu_->SpotLight().IsOn());
  menu_->OnCommand(MainMenuController::kCredits, 1);
  EXPECT_FALSE(menu_->SpotLight().IsOn()) << "the extra panel's entries do not";
  EXPECT_EQ(Take(), "");
}

TEST_F(MainMenu, ControlNamesAreExactAndTheIntroPictureIsLookedForInTheStartLevel) {
  EXPECT_EQ(menu_->GetControlId("cetli"), 12);
  // Lookup is case-sensitive, and an unknown name gives -1, which Attach takes as no such control.
  EXPECT_EQ(menu_->GetControlId("New"), -1);
  EXPECT_FALSE(MainMenuController::IntroImageExists()) << "no file system";
}

}  // namespace
