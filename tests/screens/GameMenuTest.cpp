// The game menu and the message boxes on a fake game: back, exit, load and save with and
// without a parked game, and the answers the boxes send to the screen beneath.

#include <gtest/gtest.h>

#include "MenuTestKit.h"
#include "screens/GameMenuController.h"
#include "screens/MessageBoxController.h"

namespace {

// Drives the two controllers by hand and compares one text log, in which calls to the game and to
// the screen stand in the order they were made. Commands that leave the menu only start a fade, so
// their effect is read after frames have been drawn; loading, saving and the boxes' answers are
// logged at once. Take empties the log, so each expectation covers just the calls since the last
// one.
class GameMenu : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    menu_ = new GameMenuController;
    screen_.Attach(*menu_, {"back", "exit", "load", "save"});
    menu_->OnOpen();
  }
  void TearDown() override {
    menu_->Release();
    MenuTest::TearDown();
  }
  // Frames of 400 ms until something is logged.
  std::string AfterFade() {
    // Ten frames make 4 s at most, so a fade that never acts gives an empty string and a failed
    // comparison instead of an endless loop.
    for (int i = 0; i < 10 && log_.empty(); ++i) {
      AdvanceMs(400);
      menu_->DrawOverlay();
    }
    return Take();
  }

  GameMenuController* menu_ = nullptr;
};

TEST_F(GameMenu, BackResumesTheParkedGameAfterTheFadeAndExitGoesToTheMainMenu) {
  menu_->OnCommand(GameMenuController::kBack, 0);
  EXPECT_EQ(AfterFade(), "ResumeGame() | PopScreen()");
  EXPECT_TRUE(menu_->Fade().Done()) << "kept until the next fade";
  menu_->OnCommand(GameMenuController::kExit, 0);
  EXPECT_FALSE(menu_->Fade().Done());
  EXPECT_EQ(AfterFade(), "ReturnToMainMenu()");
}

TEST_F(GameMenu, WithoutAParkedGameThereIsNothingToGoBackToOrToSave) {
  game_.parked = false;
  menu_->OnCommand(GameMenuController::kBack, 0);
  EXPECT_FALSE(menu_->Fade().FadingOut());
  menu_->OnCommand(GameMenuController::kSave, 0);
  menu_->OnCommand(GameMenuController::kLoad, 0);
  EXPECT_EQ(Take(), "PushScreen(load)");
  game_.parked = true;
  menu_->OnCommand(GameMenuController::kSave, 0);
  // A second argument of 1 is a hover, so the two save commands push one screen.
  menu_->OnCommand(GameMenuController::kSave, 1);
  EXPECT_EQ(Take(), "PushScreen(save)");
}

class MessageBox : public MenuTest {};

TEST_F(MessageBox, TheAnswerGoesBeneathWithTheAskersTagAndTheBoxCloses) {
  MessageBoxController box;
  screen_.Attach(box, {"caption", "message", "ok", "cancel"});
  box.OnOpen();
  const char caption[] = "New game";
  const char text[] = "Start again?";
  box.OnMessage(18, 0, caption);
  box.OnMessage(19, 0, text);
  // The 7 is the asker's tag. The box keeps it and hands it back as the last value of each answer,
  // after 1 for ok or 2 for cancel.
  box.OnMessage(20, 7, nullptr);
  EXPECT_EQ(Take(), "Send(310,0,0) | Send(311,0,0) | Send(311,4,0)");
  // The very pointers are compared: the box passes the caller's text on without copying it.
  EXPECT_EQ(screen_.pointers[310][0], reinterpret_cast<intptr_t>(caption));
  EXPECT_EQ(screen_.pointers[311][0], reinterpret_cast<intptr_t>(text));
  box.OnCommand(MessageBoxController::kOk, 1);
  EXPECT_EQ(Take(), "") << "a hover";
  box.OnCommand(MessageBoxController::kOk, 0);
  EXPECT_EQ(Take(), "ToPrevious(17,1,7) | PopScreen()");
  // The pop is only logged here, so the same box can be answered a second time.
  box.OnCommand(MessageBoxController::kCancel, 0);
  EXPECT_EQ(Take(), "ToPrevious(17,2,7) | PopScreen()");
  box.OnClose();
}

}  // namespace
