// The load and save screens on a fake game: which slot file a click means, when they ask
// first, and what a failed load or save leaves behind.

#include <gtest/gtest.h>

#include "MenuTestKit.h"
#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "gui/CursorManager.h"
#include "screens/LoadController.h"
#include "screens/SaveController.h"
#include "screens/SaveSlots.h"
#include "world/SaveFiles.h"

namespace {

const std::initializer_list<const char*> kSlotNames = {
    "slot_1", "slot_2", "slot_3", "slot_4", "slot_5", "slot_6", "slot_7", "slot_8", "exit"};

class SlotScreens : public MenuTest {
 protected:
  // Opens the screen over the named controls and empties the call log, so that a test's first Take
  // sees only what its own clicks caused. The fixture keeps one controller to release, so a test
  // opens one screen.
  template <class Kind>
  Kind* OpenScreen() {
    Kind* controller = new Kind;
    screen_.Attach(*controller, kSlotNames);
    controller->OnOpen();
    held_ = controller;
    Take();
    return controller;
  }
  void TearDown() override {
    // The controller goes first, while the base fixture's parts are still up.
    if (held_ != nullptr) held_->Release();
    MenuTest::TearDown();
  }
  const std::string slot3 = "Data\\Save\\level_03\\vorn_03.sav";

  CursorManager cursors_;
  Controller* held_ = nullptr;
};

TEST_F(SlotScreens, SlotFilesLieInTheCurrentLevelsFolderAndTheAutosaveBesideThem) {
  EXPECT_EQ(CurrentLevelSlotPath(3), dir_.Path() + "/" + slot3);
  EXPECT_EQ(CurrentLevelSlotPath(8), dir_.Path() + "/Data\\Save\\level_03\\vorn_08.sav");
  EXPECT_EQ(AutoSavePath(), dir_.Path() + "/Data\\Save\\vorn.sav");
}

TEST_F(SlotScreens, SaveWritesAnEmptySlotAtOnceAsksBeforeAUsedOneAndStaysWhenItFails) {
  SaveController* save = OpenScreen<SaveController>();
  // Slots count from 0 as controls but from 1 as files, so offset 2 means vorn_03.sav. The second
  // argument 0 is a click; the 1 further down is a hover.
  save->OnCommand(kFirstSlotControl + 2, 0);
  EXPECT_EQ(Take(), "SaveGame(" + CurrentLevelSlotPath(3) + ") | PopScreen()");

  WriteSave("level_03/vorn_03.sav");
  save->OnCommand(kFirstSlotControl + 2, 0);
  EXPECT_EQ(Take(), "ShowMessageBox(3,2,1)");
  // The second argument carries the answer: 2 cancels and 1 confirms. Cancelling leaves the slot
  // alone and the screen open.
  save->OnMessage(17, 2, reinterpret_cast<const void*>(1));
  EXPECT_EQ(Take(), "") << "cancel";
  save->OnMessage(17, 1, reinterpret_cast<const void*>(1));
  EXPECT_EQ(Take(), "SaveGame(" + CurrentLevelSlotPath(3) + ") | PopScreen()");

  // A save that fails keeps the screen, asked or not.
  game_.saved = false;
  // Slot 4 has no file and saves unasked, while slot 3 still has one and asks. Neither log ends in
  // PopScreen.
  save->OnCommand(kFirstSlotControl + 3, 0);
  EXPECT_EQ(Take(), "SaveGame(" + CurrentLevelSlotPath(4) + ")");
  save->OnCommand(kFirstSlotControl + 2, 0);
  save->OnMessage(17, 1, reinterpret_cast<const void*>(1));
  EXPECT_EQ(Take(), "ShowMessageBox(3,2,1) | SaveGame(" + CurrentLevelSlotPath(3) + ")");

  save->OnCommand(SlotScreenController::kExit, 0);
  save->OnCommand(kFirstSlotControl, 1);
  EXPECT_EQ(Take(), "PopScreen()") << "exit closes; hovers do nothing";
}

TEST_F(SlotScreens, LoadAsksForAUsedSlotOnlyThenFadesAndLoads) {
  LoadController* load = OpenScreen<LoadController>();
  load->OnCommand(kFirstSlotControl + 2, 0);
  EXPECT_EQ(Take(), "") << "no file, nothing to load";

  WriteSave("level_03/vorn_03.sav");
  load->OnCommand(kFirstSlotControl + 2, 0);
  EXPECT_EQ(Take(), "ShowMessageBox(4,2,1)");
  load->OnMessage(17, 2, reinterpret_cast<const void*>(1));
  EXPECT_FALSE(load->Fade().FadingOut()) << "cancel";

  load->OnMessage(17, 1, reinterpret_cast<const void*>(1));
  EXPECT_FALSE(cursors_.IsMouseActive());
  // Two frames of 500 ms bring the fade to 1000 ms with nothing loaded yet; the 16 ms frame after
  // them passes that mark and loads.
  for (int frame = 0; frame < 2; ++frame) {
    AdvanceMs(500);
    load->DrawOverlay();
  }
  EXPECT_EQ(Take(), "");
  AdvanceMs(16);
  load->DrawOverlay();
  EXPECT_EQ(Take(), "LoadGame(" + CurrentLevelSlotPath(3) + ") | PopScreen()");
  EXPECT_TRUE(cursors_.IsMouseActive());
}

TEST_F(SlotScreens, AFailedLoadKeepsTheScreenAndGivesThePointerAndTheVolumesBack) {
  if (!CreateSoundManager(nullptr)) {
    DestroySoundManager();
    GTEST_SKIP() << "no sound device";
  }
  SoundChannel* music = g_SoundManager->NewChannel(kSoundMusic, false);
  ASSERT_NE(music, nullptr);
  // At volume 0 the check for a quieter sound during the fade could not hold.
  ASSERT_GT(music->volume, 0);
  game_.loaded = false;
  WriteSave("level_03/vorn_05.sav");
  LoadController* load = OpenScreen<LoadController>();
  load->OnCommand(kFirstSlotControl + 4, 0);
  load->OnMessage(17, 1, reinterpret_cast<const void*>(1));
  AdvanceMs(600);
  load->DrawOverlay();
  EXPECT_LT(music->sound->Volume(), music->volume) << "the sound fades with the screen";
  // These frames reach 1200 and 1800 ms, both past the fade's end. The single LoadGame in the log
  // shows that a failed load is not tried again on the next frame.
  for (int frame = 0; frame < 2; ++frame) {
    AdvanceMs(600);
    load->DrawOverlay();
  }
  EXPECT_EQ(Take(), "ShowMessageBox(4,2,1) | LoadGame(" + CurrentLevelSlotPath(5) + ")");
  EXPECT_FALSE(load->Fade().FadingOut());
  EXPECT_TRUE(cursors_.IsMouseActive());
  // The channel's volume is the level to return to; only the sound's own volume was lowered by the
  // fade.
  EXPECT_EQ(music->sound->Volume(), music->volume);
  // The channel is closed while its manager still exists.
  g_SoundManager->CloseSound(music);
  DestroySoundManager();
}

}  // namespace
