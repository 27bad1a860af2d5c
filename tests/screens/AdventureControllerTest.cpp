// The in-game interface driven as the game drives it: screen messages, widget reports and
// frames on a clock the test moves, against a screen that notes what it was asked and a real
// inventory.

#include <algorithm>
#include <cstring>

#include "AdventureKit.h"
#include "gui/Controller.h"
#include "gui/ControllerFactory.h"
#include "screens/ScreenControllers.h"
#include "world/ScriptCallback.h"

namespace {

// Lookup takes the whole name, case included: "Menu", the bare prefix "slot_" and a seventh slot
// all give -1. The slots run from 27 for slot_1 to 32 for slot_6, so slot k has id 26 + k, which
// the tests below use in their call prefixes.
TEST_F(AdventureTest, ControlNamesCompareExactly) {
  const std::pair<const char*, int> names[] = {
      {"menu", 20},         {"help", 21},
      {"inventory", 22},    {"rules", 23},
      {"drawer", 24},       {"subtitle", 25},
      {"dialogue", 26},     {"slot_1", 27},
      {"slot_6", 32},       {"drawer_left", 35},
      {"drawer_right", 36}, {"clock", 38},
      {"exit", 40},         {"debug_nodename", 200},
      {"hint", 201},        {"Menu", -1},
      {"slot_7", -1},       {"slot_", -1},
      {"aslot", -1},        {"", -1},
  };
  for (const auto& [name, id] : names) EXPECT_EQ(controller_->GetControlId(name), id) << name;
}

TEST_F(AdventureTest, TheFactoryMakesItForTheAdventureScreenInAnyCase) {
  InstallScreenControllers();
  Controller* made = nullptr;
  // Stops the test here on failure, so that the Release below is not called through a null
  // pointer.
  ASSERT_TRUE(TheControllerFactory().CreateController("Adventure", made));
  EXPECT_NE(dynamic_cast<AdventureController*>(made), nullptr);
  made->Release();
}

// Frames at 0, 1/8, 1/4 and 3/8 s after the message, then at half a second.
struct SlideCase {
  int inCode;
  int outCode;
  int group;
  // Half a second is the full way, so each 125 ms is a quarter. The drawer starts at -94: after
  // one quarter -94 * 3/4 = -70.5, cut toward zero to -70, then -47, then -23.5 to -23. On the way
  // out the shares are -23.5, -47 and -70.5, cut the same way.
  int in[4];   // dy while sliding into view
  int out[4];  // dy while sliding out of view
};

TEST_F(AdventureTest, SlidesMoveTheirGroupByTheTruncatedShareAndResetAtHalfASecond) {
  const SlideCase cases[] = {
      {10, 11, 3, {-94, -70, -47, -23}, {0, -23, -47, -70}},  // the drawer comes down
      {1, 2, 4, {100, 75, 50, 25}, {0, 25, 50, 75}},          // the subtitle box rises
      {5, 6, 5, {100, 75, 50, 25}, {0, 25, 50, 75}},          // so does the dialogue box
  };
  // One open serves all three cases. Each works on its own group and ends with that group hidden,
  // so the next case finds its own group untouched.
  Open();
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.group);
    const std::string move = "MoveGroup(" + std::to_string(c.group);
    const std::string show = "ShowGroup(" + std::to_string(c.group);
    Message(c.inCode);
    for (int i = 0; i < 4; ++i) {
      // The first frame moves no time, so it shows the slide at its very start, before any share
      // of the way is done.
      Frame(i == 0 ? 0 : 125);
      EXPECT_EQ(screen_.offset[c.group], c.in[i]) << i;
      EXPECT_TRUE(screen_.shown[c.group]) << "shown every frame of the way in";
    }
    // Empties the log, so that the counts below cover just the frame that reaches half a second.
    screen_.Take();
    Frame(125);
    CallLog calls = screen_.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ResetGroup(" + std::to_string(c.group) + ")"),
              1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), move + ",0,0)"), 0) << "reset, not moved";
    EXPECT_TRUE(screen_.shown[c.group]);
    // A slide that had not switched itself off would still log a MoveGroup here.
    Frame(125);
    EXPECT_TRUE(screen_.Take(move).empty()) << "the slide has ended";

    Message(c.outCode);
    for (int i = 0; i < 4; ++i) {
      Frame(i == 0 ? 0 : 125);
      EXPECT_EQ(screen_.offset[c.group], c.out[i]) << i;
      EXPECT_TRUE(screen_.shown[c.group]) << "visible until the slide ends";
    }
    Frame(125);
    // The offset goes back to 0 along with the hiding, so the group is in its place when something
    // later shows it without a slide.
    EXPECT_EQ(screen_.offset[c.group], 0);
    EXPECT_FALSE(screen_.shown[c.group]);
  }
}

TEST_F(AdventureTest, SlidesStandStillWhileTheGameClockIsPaused) {
  Open();
  Message(10);
  Frame(125);
  g_gameClock->Pause();
  // A whole second passes, twice the length of a slide, yet the offset stays where 125 ms put it.
  // After the resume another 125 ms makes 250 ms of game time, which is half the way: -47.
  Frame(1000);
  EXPECT_EQ(screen_.offset[3], -70);
  g_gameClock->Resume();
  Frame(125);
  EXPECT_EQ(screen_.offset[3], -47);
}

struct ClosedCase {
  std::vector<std::pair<int, int>> messages;  // code, a
  // Groups left out of a case are not checked, so each row names just the ones its messages bear
  // on.
  std::map<int, bool> groups;                 // as the open shows them
};

TEST_F(AdventureTest, MessagesWhileClosedShowWhenTheScreenOpens) {
  // The later message decides: 11 undoes 10, 4 undoes 1, and 5 puts the dialogue in place of the
  // subtitle. The flag from 29 is kept over the open too, while the reduced panel asked for by 9
  // is not.
  const ClosedCase cases[] = {
      {{}, {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}}},
      {{{10, 0}}, {{3, true}}},
      {{{10, 0}, {11, 0}}, {{3, false}}},
      {{{13, 1}}, {{3, true}}},
      {{{1, 0}}, {{4, true}}},
      {{{1, 0}, {4, 0}}, {{4, false}}},
      {{{1, 0}, {5, 2}}, {{4, false}, {5, true}}},
      {{{7, 1}}, {{5, true}}},
      {{{29, 0}}, {{1, false}, {2, false}}},
      {{{9, 0}}, {{1, true}, {2, false}}},  // every open brings the full panel
  };
  for (const ClosedCase& c : cases) {
    // A fresh controller for each case, since the state left by messages is what is under test.
    // The screen is shared.
    AdventureController controller;
    controller.SetHost(&screen_);
    for (const auto& [code, a] : c.messages) EXPECT_EQ(controller.OnMessage(code, a, nullptr), 0);
    // Forgets what earlier cases showed, so that the count of 1 below proves this open itself set
    // the group, even where it set it to hidden.
    screen_.shown.clear();
    controller.OnOpen();
    for (const auto& [group, shown] : c.groups) {
      EXPECT_EQ(screen_.shown.count(group), 1u);
      EXPECT_EQ(screen_.shown[group], shown)
          << "group " << group << " after " << c.messages.size() << " messages";
    }
    controller.OnClose();
  }
}

TEST_F(AdventureTest, TheOpenSetsUpTheScreenAndFillsTheSlots) {
  // Places maps a place in the inventory to an item id. Here and below 1 is the key, 2 the gem and
  // 3 the box.
  Places({{0, 1}, {1, 2}});
  controller_->OnOpen();
  const CallLog calls = screen_.Take();
  auto has = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  };
  EXPECT_TRUE(has("Send(38,1,0,null)")) << "the clock hidden at once";
  EXPECT_TRUE(has("ShowControl(200,false)"));
  EXPECT_TRUE(has("SetHintFont(8)"));
  EXPECT_EQ(screen_.slotImage[0], Find("key")->icon.image);
  EXPECT_EQ(screen_.slotTip[0], "the key");
  EXPECT_EQ(screen_.slotUse[0], 0);
  EXPECT_EQ(screen_.slotImage[1], Find("gem")->icon.image);
  EXPECT_EQ(screen_.slotUse[1], 1) << "the gem can be used from the inventory";
  // Id 29 is slot_3, which shows place 2, the first free one. The controller keeps a mirror of
  // what each slot was last sent and sends differences, and a cleared mirror already equals a free
  // place.
  EXPECT_FALSE(has("Send(29,0,0,null)")) << "a free place matches the cleared mirror";
  EXPECT_FALSE(controller_->DrawerOpen()) << "the open refreshes without opening the drawer";
  EXPECT_TRUE(controller_->Bank().Count() == 3);
}

TEST_F(AdventureTest, UnsavedPlayShowsTheReducedPanelAndNeverRefreshes) {
  game_.unsaved = true;
  // An item is there to be shown, so the empty slot below means that the refresh was skipped and
  // not that it had nothing to send.
  Places({{0, 1}});
  controller_->OnOpen();
  EXPECT_FALSE(screen_.shown[1]);
  EXPECT_TRUE(screen_.shown[2]);
  Frame(16);
  EXPECT_TRUE(screen_.Take("Send(27").empty());
  EXPECT_EQ(screen_.slotImage[0], nullptr);
}

TEST_F(AdventureTest, ClosingClearsTheSlotsSoAnUnsavedOpenShowsNoLeftoverPicture) {
  Places({{0, 1}, {3, 3}});
  Open();
  ASSERT_EQ(screen_.slotImage[3], Find("box")->icon.image);
  // Closing has to empty the slots itself: an open in unsaved play does not refresh them, so a
  // picture left here would stay on the screen.
  controller_->OnClose();
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(screen_.slotImage[k], nullptr) << k;
    EXPECT_EQ(screen_.slotTip[k], "") << k;
  }
  game_.unsaved = true;  // a board game started from the main menu
  Open();
  Frame(16);
  EXPECT_EQ(screen_.slotImage[0], nullptr);
  controller_->OnClose();
  game_.unsaved = false;
  // The inventory has not changed since the first open. The box comes back only if the mirror was
  // cleared with the slots, as otherwise no difference would be found and nothing sent.
  Open();
  EXPECT_EQ(screen_.slotImage[3], Find("box")->icon.image) << "the mirrors were cleared too";
}

TEST_F(AdventureTest, TheFullPanelMessageOnAFullPanelDoesNothing) {
  Open();
  // The panel is full after an open, and Open leaves the log empty, so a single call caused by the
  // message would show below.
  Message(8);
  EXPECT_FALSE(controller_->SwingRunning());
  EXPECT_TRUE(screen_.Take().empty());
}

TEST_F(AdventureTest, TheReducedPanelClosesTheDrawerAndSwapsTheGroupsWhenTheSwingEnds) {
  Open();
  Message(10);
  // Runs the drawer's slide to its end, so that the slide found active after message 9 is a new
  // one, out of view.
  Frame(500);
  Frame(16);
  ASSERT_TRUE(controller_->DrawerOpen());
  Message(9);
  EXPECT_FALSE(controller_->DrawerOpen());
  EXPECT_TRUE(controller_->DrawerSlide().active);
  EXPECT_FALSE(controller_->DrawerSlide().target);
  // During the swing neither panel group is shown: the old one goes at once and the new one comes
  // when the swing ends.
  EXPECT_FALSE(screen_.shown[1]);
  EXPECT_FALSE(screen_.shown[2]);
  // The swing lasts 353 ms: after 352 it still runs, and one more ends it. The 400 ms frames used
  // further on are simply past that end.
  Frame(352);
  EXPECT_TRUE(controller_->SwingRunning());
  EXPECT_FALSE(screen_.shown[2]);
  Frame(1);
  EXPECT_FALSE(controller_->SwingRunning());
  EXPECT_FALSE(screen_.shown[1]);
  EXPECT_TRUE(screen_.shown[2]);
  Message(9);
  EXPECT_FALSE(controller_->SwingRunning()) << "already reduced";
  Message(8);
  Frame(400);
  EXPECT_TRUE(screen_.shown[1]);
  EXPECT_FALSE(screen_.shown[2]);
}

TEST_F(AdventureTest, TheInterfaceFlagShowsThePanelOfTheCurrentState) {
  Open();
  Message(29, 0);
  EXPECT_FALSE(screen_.shown[1]);
  EXPECT_FALSE(screen_.shown[2]);
  // The flag carries no panel of its own. It brings back group 1 or 2 according to the state,
  // which is full here and reduced after message 9 below.
  Message(29, 1);
  EXPECT_TRUE(screen_.shown[1]);
  EXPECT_FALSE(screen_.shown[2]);
  Message(9);
  Frame(400);
  Message(29, 1);
  EXPECT_FALSE(screen_.shown[1]);
  EXPECT_TRUE(screen_.shown[2]);
}

TEST_F(AdventureTest, TheDialogueBoxComesAsTheSubtitleBoxGoesInTheSameFrame) {
  Open();
  Message(1);
  // Lets the subtitle slide finish, so that the box starts its way out from offset 0.
  Frame(600);
  ASSERT_TRUE(screen_.shown[4]);
  const char* options = "options";
  // The number of options and the pointer to them are handed on to the dialogue control, 26, as
  // they came.
  Message(5, 3, options);
  const CallLog sent = screen_.Take("Send(26");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "Send(26,0,3,ptr)");
  Frame(125);
  const CallLog moves = screen_.Take("MoveGroup");
  // Both slides started with the same message, so after a quarter of the time one has gone 25 down
  // and the other has 75 left to rise. The comparison also fixes the order: subtitle first, then
  // dialogue.
  EXPECT_EQ(moves, (CallLog{"MoveGroup(4,0,25)", "MoveGroup(5,0,75)"}));
  Frame(375);
  EXPECT_FALSE(screen_.shown[4]);
  EXPECT_TRUE(screen_.shown[5]);
  EXPECT_TRUE(controller_->DialogueShown());
  EXPECT_FALSE(controller_->SubtitleShown());
}

TEST_F(AdventureTest, ADialogueChoiceGoesToTheGameAndTheBoxGoes) {
  Open();
  Message(5, 2, "x");
  Frame(600);
  // For the dialogue control the second argument is the chosen option, not a kind of click.
  controller_->OnCommand(26, 1);
  EXPECT_EQ(TakeGame(), CallLog{"SelectDialogueOption(1)"});
  // The flag tells where the box is heading, not what can be seen: it is already false while the
  // slide out still runs.
  EXPECT_FALSE(controller_->DialogueShown());
  EXPECT_TRUE(controller_->DialogueSlide().active);
}

TEST_F(AdventureTest, TheDrawerHiddenAtOnceOpensAgainWithOneToggle) {
  Open();
  Message(10);
  Frame(125);
  // With 0, message 13 ends the slide, resets the offset and hides the group in one go. It must
  // also mark the drawer closed, or the toggle below would close it instead of opening it.
  Message(13, 0);
  EXPECT_EQ(screen_.offset[3], 0);
  EXPECT_FALSE(screen_.shown[3]);
  EXPECT_FALSE(controller_->DrawerSlide().active);
  Message(12);
  EXPECT_TRUE(controller_->DrawerOpen());
  Frame(0);
  EXPECT_TRUE(screen_.shown[3]);
  EXPECT_EQ(screen_.offset[3], -94);
}

TEST_F(AdventureTest, SpaceInventoryAndMessage12ToggleTheDrawerExceptInUnsavedPlay) {
  enum Input { kSpace, kButton, kMessage, kOtherChar };
  const struct {
    Input input;
    bool unsaved;
    bool opens;
  } cases[] = {
      {kSpace, false, true},      {kButton, false, true}, {kMessage, false, true},
      {kSpace, true, false},      {kButton, true, false}, {kMessage, true, false},
      {kOtherChar, false, false},
  };
  for (const auto& c : cases) {
    AdventureController controller;
    controller.SetHost(&screen_);
    game_.unsaved = c.unsaved;
    controller.OnOpen();
    // The first press opens and the second closes, so the drawer is expected open after press 0
    // alone, and after neither in the cases where the input must do nothing.
    for (int press = 0; press < 2; ++press) {
      if (c.input == kSpace) controller.OnChar(' ');
      if (c.input == kButton) controller.OnCommand(22, 0);
      if (c.input == kMessage) controller.OnMessage(12, 0, nullptr);
      if (c.input == kOtherChar) controller.OnChar('i');
      EXPECT_EQ(controller.DrawerOpen(), c.opens && press == 0) << c.input << " " << c.unsaved;
    }
    controller.OnCommand(22, 1);  // the pointer entering the button is no click
    EXPECT_FALSE(controller.DrawerOpen());
    controller.OnClose();
  }
}

TEST_F(AdventureTest, LongSubtitlesPageEvery7AndAHalfSecondsUntilThreeLinesRemain) {
  const struct {
    int lines;
    // Three lines fit, so a text of n lines scrolls n - 3 times: 6 lines give 3 scrolls, at 7.5,
    // 15 and 22.5 s.
    std::vector<int> scrolls;  // ms after the text
  } cases[] = {
      {3, {}},
      {4, {7500}},
      {6, {7500, 15000, 22500}},
  };
  for (const auto& c : cases) {
    AdventureController controller;
    controller.SetHost(&screen_);
    controller.OnOpen();
    // Must be set before the text is sent, because paging is decided while the message is handled:
    // PagingOn is checked with no frame in between.
    screen_.subtitleLines = c.lines;
    controller.OnMessage(3, 0, "text");
    EXPECT_EQ(controller.PagingOn(), c.lines > 3);
    screen_.Take();
    std::vector<int> scrolls;
    // Steps of 250 ms hit 7500 exactly, on the 30th. Going on to 40 s leaves room for a fourth
    // scroll at 30 s, which must not come.
    for (int ms = 250; ms <= 40000; ms += 250) {
      time_.AdvanceMs(250);
      controller.Update();
      if (!screen_.Take("Send(25,3").empty()) scrolls.push_back(ms);
    }
    EXPECT_EQ(scrolls, c.scrolls) << c.lines << " lines";
    controller.OnClose();
  }
}

TEST_F(AdventureTest, PagingWaitsWhileTheSubtitleBoxIsHidden) {
  Open();
  screen_.subtitleLines = 5;
  Message(3, 0, "text");
  Message(2);
  // Past the 7.5 s at which a shown text of five lines would have scrolled.
  Frame(8000);
  EXPECT_TRUE(screen_.Take("Send(25,3").empty());
}

TEST_F(AdventureTest, TextsSetTheSubtitleAndOnlyAHiddenBoxSlidesIn) {
  Open();
  Message(3, 0, "first");
  EXPECT_EQ(screen_.subtitleText, "first");
  EXPECT_TRUE(controller_->SubtitleSlide().active);
  Frame(600);
  Message(3, 0, "second");
  EXPECT_EQ(screen_.subtitleText, "second") << "a shown box takes the new text";
  EXPECT_FALSE(controller_->SubtitleSlide().active);
  Message(1);
  EXPECT_EQ(screen_.subtitleText, "second") << "already shown: nothing is cleared";
  // Message 4 empties the text and hides the box without a slide, as no frame runs before the
  // checks. It leaves the box marked hidden, so message 1 can show it again.
  Message(4, 0);
  EXPECT_EQ(screen_.subtitleText, "");
  EXPECT_FALSE(screen_.shown[4]);
  Message(1);
  EXPECT_TRUE(controller_->SubtitleShown());
}

TEST_F(AdventureTest, ANewItemBeyondTheSlotsScrollsToItAndOpensTheDrawerFor2AndAHalfSeconds) {
  std::map<int, int> places;
  for (int i = 0; i < 12; ++i) places[i] = 1 + i % 3;
  Places(places);
  Open();
  // The twelve places are new to the open and the last is 11. Six slots are visible, so putting it
  // in the last one gives 11 - 5 = 6.
  EXPECT_EQ(controller_->ScrollOffset(), 6) << "the open follows the last changed place";
  // Goes back to the start, so that place 12 is out of view when it is filled.
  for (int i = 0; i < 6; ++i) controller_->ScrollInventoryLeft();
  ASSERT_EQ(controller_->ScrollOffset(), 0);
  screen_.Take();

  places[12] = 2;
  Places(places);
  Frame(16);
  // 12 - 5 = 7, and slot index 5 then shows place 12.
  EXPECT_EQ(controller_->ScrollOffset(), 7) << "place 12 in the last slot";
  EXPECT_EQ(screen_.slotImage[5], Find("gem")->icon.image);
  EXPECT_TRUE(controller_->DrawerOpen());
  // The 2.5 s count from the frame that noticed the change: 2400 ms is short of them and 100 more
  // reaches them.
  Frame(2400);
  EXPECT_TRUE(controller_->DrawerOpen());
  Frame(100);
  EXPECT_FALSE(controller_->DrawerOpen());
  EXPECT_TRUE(controller_->DrawerSlide().active);
  EXPECT_FALSE(controller_->DrawerSlide().target);

  places.erase(0);
  Places(places);
  // Place 0 lies before the offset of 7, so the offset drops to the changed place itself and not
  // to five less. Emptying a place counts as a change like filling one.
  Frame(16);
  EXPECT_EQ(controller_->ScrollOffset(), 0) << "a change before the slots scrolls back to it";
}

TEST_F(AdventureTest, AChangeWhileTheDrawerIsOpenLeavesItOpen) {
  Open();
  // The drawer is opened before the change arrives. The timed closing belongs to a drawer that the
  // change itself opened, so 5 s, twice that time, must not close it.
  Message(10);
  Places({{0, 1}});
  Frame(16);
  Frame(5000);
  EXPECT_TRUE(controller_->DrawerOpen()) << "no auto-close for a drawer opened by the player";
}

TEST_F(AdventureTest, TheArrowsScrollOnlyWhileThereIsMoreAndShowIt) {
  Places({{0, 1}, {1, 2}, {2, 3}, {3, 1}, {4, 2}, {5, 3}});
  Open();
  Frame(16);
  // Look 21 marks an arrow with nothing more on its side and 20 one that can still scroll. Control
  // 36 is the right arrow and 35 the left.
  EXPECT_EQ(screen_.look[36], 21) << "nothing beyond the six";
  EXPECT_EQ(screen_.look[35], 21);
  controller_->OnCommand(36, 0);
  EXPECT_EQ(controller_->ScrollOffset(), 0);
  // The prefix matches ids 20 to 29 and so covers slots 1 to 3, while the arrows' own 35 and 36
  // stay out of it.
  EXPECT_TRUE(screen_.Take("Send(2").empty()) << "no slot changes";

  Places({{0, 1}, {1, 2}, {2, 3}, {3, 1}, {4, 2}, {5, 3}, {9, 2}});
  Frame(16);
  // Place 9 changed: the offset follows it and the drawer opens.
  EXPECT_EQ(controller_->ScrollOffset(), 4);
  // Offset 4 shows places 4 to 9 and nothing lies beyond 9, while 0 to 3 are hidden on the left.
  EXPECT_EQ(screen_.look[36], 21);
  EXPECT_EQ(screen_.look[35], 20);
  controller_->OnCommand(35, 0);
  controller_->OnCommand(35, 0);
  EXPECT_EQ(controller_->ScrollOffset(), 2);
  EXPECT_EQ(screen_.look[36], 20);
  EXPECT_EQ(screen_.slotImage[0], Find("box")->icon.image);
  controller_->OnCommand(36, 1);  // a hover is no click
  EXPECT_EQ(controller_->ScrollOffset(), 2);
  controller_->OnCommand(36, 0);
  controller_->OnCommand(36, 0);
  // The third click is one too many: 2 goes to 3 and 4, and there the last filled place is in
  // view.
  controller_->OnCommand(36, 0);
  EXPECT_EQ(controller_->ScrollOffset(), 4);
  for (int i = 0; i < 10; ++i) controller_->OnCommand(35, 0);
  EXPECT_EQ(controller_->ScrollOffset(), 0);
}

TEST_F(AdventureTest, OnlyChangedSlotsAreSent) {
  Places({{0, 1}, {1, 2}, {2, 3}});
  Open();
  Frame(16);
  // Drops the calls of the first fill, so that what follows is due to the changed place alone.
  screen_.Take();
  Places({{0, 1}, {1, 3}, {2, 3}});
  Frame(16);
  CallLog sent;
  // The arrows' looks are left out, as this test is about the slots. Place 1 goes from gem to box,
  // so slot_2, id 28, gets its picture and its tip, and its unchanged neighbours get nothing.
  for (const std::string& call : screen_.Take("Send(")) {
    if (call.rfind("Send(35", 0) != 0 && call.rfind("Send(36", 0) != 0) sent.push_back(call);
  }
  EXPECT_EQ(sent, (CallLog{"Send(28,0,0,ptr)", "Send(28,1,0,ptr)"}));
  EXPECT_EQ(screen_.slotTip[1], "the box");
}

TEST_F(AdventureTest, WithoutALevelThereIsNothingToRefresh) {
  // Opening, a frame, an arrow click and a slot click must all cope with a null inventory.
  g_inventory = nullptr;
  Open();
  Frame(16);
  controller_->OnCommand(36, 0);
  controller_->OnCommand(27, 0);
  EXPECT_TRUE(screen_.Take("Send(2").empty());
  EXPECT_TRUE(TakeGame().empty());
}

TEST_F(AdventureTest, SlotEventsByKindHeldItemAndPlace) {
  constexpr int kUnknown = 9;  // an id without an item record
  const struct {
    // 0 is a click, 1 the pointer entering, 2 the pointer leaving and 3 the request to use the
    // item.
    int kind;
    const char* held;  // null: nothing
    int place;         // item id in the place, -1 free
    CallLog game;
    const char* heldAfter;
    int placeAfter;
    // The place in the inventory, not the slot: slot 1 at offset 3 gives 3. It is set when a held
    // item enters an occupied place and is -1 in the other cases.
    int hovered;
  } cases[] = {
      {0, nullptr, 1, {}, "key", -1, -1},  // picked up
      {0, "gem", 1, {"CombineHeldItem(key)"}, "gem", 1, -1},
      {0, "gem", kUnknown, {"CombineHeldItem(<none>)"}, "gem", kUnknown, -1},
      {0, "gem", -1, {}, nullptr, 2, -1},  // put down
      {0, nullptr, -1, {}, nullptr, -1, -1},
      {3, nullptr, 2, {"UseItem(gem)"}, nullptr, 2, -1},
      {3, nullptr, 1, {}, nullptr, 1, -1},  // the key cannot be used from the inventory
      {3, "key", 2, {}, "key", 2, -1},
      {3, nullptr, -1, {}, nullptr, -1, -1},
      {1, "gem", 1, {"UpdateItemCursor(key)"}, "gem", 1, 3},
      {1, "gem", kUnknown, {"UpdateItemCursor(<none>)"}, "gem", kUnknown, 3},
      {1, "gem", -1, {}, "gem", -1, -1},
      {1, nullptr, 1, {}, nullptr, 1, -1},
      {2, "gem", 1, {}, "gem", 1, -1},
      {2, nullptr, 1, {}, nullptr, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + (c.held ? c.held : "-") + " " +
                 std::to_string(c.place));
    AdventureController controller;
    controller.SetHost(&screen_);
    // An item still held from the case before would turn a pick-up into a combination, so each
    // case starts with nothing held.
    inventory_.PutBackHeldItem();
    // Seven places in front, so that slot 1 shows place 3 once the offset has followed them.
    std::map<int, int> places = {{0, 3}, {1, 3}, {2, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}};
    if (c.place != -1) places[3] = c.place;
    Places(places);
    controller.OnOpen();
    // Place 8 is the last one filled, so the offset is 8 - 5 = 3 and slot 1 shows place 3, whether
    // or not that place is free.
    ASSERT_EQ(controller.ScrollOffset(), 3);
    if (c.held != nullptr) inventory_.SetHeld(Find(c.held));
    // Clears the picture and then the log after the set-up, so the checks see just what the
    // command did.
    cursors_.SetDragImage(nullptr);
    TakeGame();
    controller.OnCommand(27, c.kind);
    EXPECT_EQ(TakeGame(), c.game);
    EXPECT_EQ(inventory_.Held(), c.heldAfter ? Find(c.heldAfter) : nullptr);
    EXPECT_EQ(inventory_.Slot(3), c.placeAfter);
    EXPECT_EQ(controller.HoveredPlace(), c.hovered);
    if (c.kind == 1 || c.kind == 2) {
      // Over a free place or on leaving, the controller itself sets the held item's own cursor.
      // Over an occupied place it leaves the cursor to the game's UpdateItemCursor, which is just
      // logged here, so the picture stays null.
      const bool dragSet = c.held != nullptr && (c.kind == 2 || c.place == -1);
      EXPECT_EQ(cursors_.DragImage(), dragSet ? Find(c.held)->cur.image : nullptr);
    }
    if (c.hovered >= 0) {
      time_.AdvanceMs(16);
      controller.Update();
      EXPECT_EQ(TakeGame(), c.game) << "the hovered item's cursor every frame";
      // Leaving the slot ends the hover, so the next update must not ask for the cursor again.
      controller.OnCommand(27, 2);
      controller.Update();
      EXPECT_TRUE(TakeGame().empty());
    }
    controller.OnClose();
  }
  inventory_.PutBackHeldItem();
}

TEST_F(AdventureTest, AHintIsCopiedDrawnOnceAndCut) {
  Open();
  char buffer[200];
  std::strcpy(buffer, "The door@");
  Message(22, 0, buffer);
  // The buffer is reused between the message and the frame that draws the hint. A controller that
  // had kept the pointer would draw "gone".
  std::strcpy(buffer, "gone");  // the node that sent it has been left
  Frame(0);
  // The second frame shows that a hint is drawn for one frame and then dropped.
  Frame(0);
  EXPECT_EQ(screen_.hints, std::vector<std::string>{"The door@"});
  std::memset(buffer, 'x', sizeof(buffer) - 1);
  buffer[sizeof(buffer) - 1] = '\0';
  Message(22, 0, buffer);
  Frame(0);
  ASSERT_EQ(screen_.hints.size(), 2u);
  // The text sent has 199 characters, of which the first 99 are kept.
  EXPECT_EQ(screen_.hints[1], std::string(99, 'x'));
  Message(22, 0, buffer);
  // A null text also withdraws the hint still waiting from the message before, so the frame draws
  // neither.
  Message(22, 0, nullptr);
  Frame(0);
  EXPECT_EQ(screen_.hints.size(), 2u) << "no text, no hint";
  screen_.Take();
  Message(21, 0, "hall");  // node names are not shown
  EXPECT_TRUE(screen_.Take().empty());
}

TEST_F(AdventureTest, ButtonsAndMessagesThatCallTheGameOrTheScreen) {
  RecordingNode node(game_log_);
  SetClockCallback(&node, "on_clock");
  Open();
  controller_->OnCommand(21, 0);
  controller_->OnCommand(23, 0);
  Message(14);
  controller_->OnCommand(40, 0);
  controller_->OnCommand(38, 7);
  // A hover on exit and a control id with no meaning here leave no entry in the log compared
  // below.
  controller_->OnCommand(40, 1);
  controller_->OnCommand(99, 0);
  EXPECT_EQ(TakeGame(),
            (CallLog{"ShowRules()", "ShowRules()", "WalkBack()", "SetVariable(system.clock,7)"}));
  Message(23);
  Message(24);
  EXPECT_EQ(screen_.Take(),
            (CallLog{"PushScreen(notebook)", "Send(38,0,1,null)", "Send(38,1,1,null)"}));
  EXPECT_FALSE(controller_->FadeRunning()) << "exit walks back outside unsaved play";
  // The node is a local of this test, so the callback that refers to it has to go before it does.
  DropNodeCallbacks(&node);
}

}  // namespace
