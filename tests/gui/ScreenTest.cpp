// Screen files to screens and controls: layout, common widget attributes, hit tests, hotkeys,
// focus, hints, rebuilding, and the services controllers use.

#include <gtest/gtest.h>

#include <string>

#include "../../tools/kimpack/KimWriter.h"
#include "GuiTestKit.h"

namespace {

// The tests write screen and hint files under the test's data folder, build a Screen from them,
// and then drive it directly or through the ScreenManager set_. Results are read in two ways:
// geometry and state from the Screen and its controls, and the order of calls from CallLog(),
// where probe controls write "id:event" and the screen writes "s:event". Tests clear that log just
// before the step they check, since earlier pushes and moves may write to it too.
class ScreenFile : public GuiTest {
 protected:
  // A .kim file of that size under Data (a header is all layout reads).
  void WriteKimHeader(const std::string& relative, int width, int height) {
    // One tile across and one down, with no pixels filled in: the size fields are what these tests
    // need from the image.
    KimImage image;
    image.width = width;
    image.height = height;
    image.across = 1;
    image.down = 1;
    WriteData(relative, WriteKim(image));
  }
};

TEST_F(ScreenFile, TheRootGivesPositionSizeAndTransparency) {
  WriteKimHeader("screens/bg.kim", 64, 32);
  struct Case {
    const char* root;
    int x, y, width, height;
    bool transparent;
  };
  // Without "pos" the screen is centred in 800 by 600, rounding down: a width of 201 gives (800 -
  // 201) / 2 = 299. A background's own size replaces "size", so 64 by 32 lands at 368,284. A
  // background that gives no size leaves 0 by 0 at the centre, even when "size" is present, and so
  // does a "size" with one number. "TRUE" makes the screen transparent, "1" does not.
  const Case cases[] = {
      {"<screen pos=\"100,50\" size=\"200,100\"/>", 100, 50, 200, 100, false},
      {"<screen size=\"200,100\" transparent=\"TRUE\"/>", 300, 250, 200, 100, true},
      {"<screen size=\"201,101\" transparent=\"1\"/>", 299, 249, 201, 101, false},
      {"<screen size=\"900\"/>", 400, 300, 0, 0, false},
      {"<screen/>", 400, 300, 0, 0, false},
      {"<screen background=\"bg.kim\" size=\"10,10\"/>", 368, 284, 64, 32, false},
      {"<screen background=\"BG.KIM\" pos=\"5,6\"/>", 5, 6, 64, 32, false},
      {"<screen background=\"missing.kim\" size=\"10,10\"/>", 400, 300, 0, 0, false},
      {"<screen background=\"bg.jpg\"/>", 400, 300, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    Screen& screen = LoadScreen(c.root);
    EXPECT_EQ(screen.X(), c.x);
    EXPECT_EQ(screen.Y(), c.y);
    EXPECT_EQ(screen.Width(), c.width);
    EXPECT_EQ(screen.Height(), c.height);
    EXPECT_EQ(screen.IsTransparent(), c.transparent);
  }
}

TEST_F(ScreenFile, WidgetsTakeTheirPlaceFromTheScreenAndTheirCommonAttributes) {
  Screen& screen = LoadScreen(
      "<screen pos=\"100,50\">"
      "<probe id=\"c1\" pos=\"10,20\" size=\"30,40\" group=\"3\" cursor=\"5\" ontop=\"True\"/>"
      "<probe/><aclock id=\"c9\"/><unknown id=\"c9\"/>"
      "<probe id=\"New\" hotkey_code=\"65\"/><probe id=\"c2\" hotkey=\"\\n\"/>"
      "<probe id=\"c3\" hotkey_code=\"66\" hotkey=\"\\t\"/>"
      "<probe id=\"c4\" hotkey_code=\"66\" hotkey=\"70\"/></screen>");
  // The six are c1, the bare probe, "New", c2, c3 and c4. The skipped elements leave no gap, so
  // the indices below count built controls and not XML elements.
  ASSERT_EQ(screen.ControlCount(), 6) << "kinds not built yet and other names are skipped";
  const Control& first = *screen.ControlAtIndex(0);
  EXPECT_EQ(first.id, 1);
  // File positions are relative to the screen: 100 + 10 = 110 and 50 + 20 = 70. Adding the size
  // 30,40 gives the right and bottom edges, 140 and 110.
  EXPECT_EQ(first.left, 110);
  EXPECT_EQ(first.top, 70);
  EXPECT_EQ(first.right, 140);
  EXPECT_EQ(first.bottom, 110);
  EXPECT_EQ(first.group, 3);
  EXPECT_EQ(first.cursor, 5);
  EXPECT_TRUE(first.onTop);
  EXPECT_EQ(first.parent, &screen);
  EXPECT_EQ(static_cast<const ProbeControl&>(first).folder_, "screens\\");
  // Without "id" the id is -1, without "pos" the control sits at the screen's position.
  const Control& bare = *screen.ControlAtIndex(1);
  EXPECT_EQ(bare.id, -1);
  EXPECT_EQ(bare.left, 100);
  EXPECT_EQ(bare.top, 50);
  EXPECT_EQ(bare.width, 0);
  EXPECT_EQ(bare.hotkey, -1);
  EXPECT_EQ(bare.group, -1);
  EXPECT_FALSE(bare.onTop);
  // These are the controls at indices 2 to 5. An id that is not "c" and a number becomes -1. The
  // two characters \n in "hotkey" give 13. With both attributes present, the number 70 replaces
  // code 66, while \t leaves 66 in place.
  const int expectedIds[] = {-1, 2, 3, 4};
  const int expectedHotkeys[] = {65, 13, 66, 70};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(screen.ControlAtIndex(2 + i)->id, expectedIds[i]) << i;
    EXPECT_EQ(screen.ControlAtIndex(2 + i)->hotkey, expectedHotkeys[i]) << i;
  }
}

TEST_F(ScreenFile, TheLaterOfOverlappingControlsTakesThePointUnlessItsHitTestRefuses) {
  Screen& screen = LoadScreen(
      "<screen pos=\"0,0\"><probe id=\"c1\" pos=\"10,10\" size=\"100,50\"/>"
      "<probe id=\"c2\" pos=\"60,10\" size=\"100,50\"/>"
      "<probe id=\"c3\" pos=\"60,10\" size=\"100,50\" refuse=\"true\"/></screen>");
  struct Case {
    int x, y;
    int expected;  // id, 0 for none
    bool over;
  };
  // c1 covers x 10 to 110 and c2 covers 60 to 160, both with y 10 to 60 and edges included. So
  // 110,60 lies on both and goes to c2, the later one, while 161, 9 and 61 fall just outside. c3
  // has the same rectangle as c2 and comes after it, but refuses, so the search goes on below it.
  const Case cases[] = {
      {10, 10, 1, true},  {110, 60, 2, true}, {60, 30, 2, true}, {160, 60, 2, true},
      {161, 60, 0, false}, {9, 10, 0, false}, {110, 61, 0, false}, {40, 20, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Control* at = screen.ControlAt(c.x, c.y);
    EXPECT_EQ(at != nullptr ? at->id : 0, c.expected);
    EXPECT_EQ(screen.IsPointOverControl(c.x, c.y), c.over) << "HitTest is not asked";
  }
  // With c2 disabled the point falls through to c1, whose corner is exactly 110,60. Hiding c1 as
  // well leaves just the refusing c3 there.
  screen.EnableControl(2, false);
  EXPECT_EQ(screen.ControlAt(110, 60)->id, 1);
  screen.ShowControl(1, false);
  EXPECT_EQ(screen.ControlAt(110, 60), nullptr);
  EXPECT_TRUE(screen.IsPointOverControl(110, 60)) << "the refusing control is still there";
}

TEST_F(ScreenFile, HotkeysClickHiddenAndDisabledControlsAndStopTheCharacter) {
  Screen& screen = LoadScreen(
      "<screen pos=\"0,0\"><probe id=\"c1\" hotkey_code=\"65\"/>"
      "<probe id=\"c2\" hotkey_code=\"65\"/><probe id=\"c3\" hotkey_code=\"97\"/></screen>");
  screen.ShowControl(1, false);
  screen.EnableControl(2, false);
  CallLog().clear();
  // Both cases of the letter reach c1, the first control with hotkey 65. The search stops there:
  // c2 has the same key and c3 has 97, yet neither is clicked, and no "s:char" line appears
  // because a used hotkey does not reach the screen.
  screen.OnChar('a');
  screen.OnChar('A');
  EXPECT_EQ(CallLog(), (Log{"1:click", "1:leave", "1:click", "1:leave"}));
  CallLog().clear();
  // No control has this hotkey and none is focused, so the character goes to the screen itself.
  screen.OnChar('b');
  EXPECT_EQ(CallLog(), Log{"s:char 98"});
}

TEST_F(ScreenFile, TabMovesTheFocusToTheNextFocusableControl) {
  Screen& screen = LoadScreen(
      "<screen pos=\"0,0\"><probe id=\"c1\" focus=\"true\"/><probe id=\"c2\"/>"
      "<probe id=\"c3\" focus=\"true\"/><probe id=\"c4\" focus=\"true\"/></screen>");
  EXPECT_EQ(CallLog(), Log{}) << "the load's focus went before the log was cleared";
  ASSERT_NE(screen.Focused(), nullptr);
  EXPECT_EQ(screen.Focused()->id, 1);
  // Tab skips c2, which takes no focus. The focus moves before the character is passed on, so c3
  // and not c1 receives the 9, and the screen gets it last.
  screen.OnChar(9);
  EXPECT_EQ(CallLog(), (Log{"1:killfocus", "3:setfocus", "3:char 9", "s:char 9"}));
  CallLog().clear();
  // The search from c3 passes the hidden c4 and wraps round to c1.
  screen.ShowControl(4, false);
  screen.OnChar(9);
  EXPECT_EQ(CallLog(), (Log{"3:killfocus", "1:setfocus", "1:char 9", "s:char 9"}));
  // The only focusable control keeps the focus without being told.
  screen.EnableControl(3, false);
  CallLog().clear();
  screen.OnChar(9);
  EXPECT_EQ(CallLog(), (Log{"1:char 9", "s:char 9"}));
  // The host's focus moves tell both when none other qualifies.
  CallLog().clear();
  // Unlike Tab in the step above, FocusNext sends the kill and set pair even when it comes back to
  // the same control.
  screen.FocusNext();
  EXPECT_EQ(CallLog(), (Log{"1:killfocus", "1:setfocus"}));
  // A focused control that can no longer take the focus loses it.
  screen.ShowControl(1, false);
  CallLog().clear();
  screen.OnChar(9);
  EXPECT_EQ(CallLog(), (Log{"1:killfocus", "s:char 9"}));
  EXPECT_EQ(screen.Focused(), nullptr);
  // A press on a focusable control gives it the focus.
  screen.EnableControl(3, true);
  // The controls have no size, so each covers the single point 0,0. c1 and c4 are hidden by now,
  // which leaves c3 as the last one shown there.
  screen.OnMouseDown(1, 0, 0);
  EXPECT_EQ(screen.Focused(), screen.FindControl(3));
}

TEST_F(ScreenFile, RebuildingFromAShorterOrUnreadableFileForgetsHoverAndFocus) {
  WriteData("screens/short.xml", "<screen pos=\"0,0\"><probe id=\"c7\"/></screen>");
  Screen& screen = LoadScreen(
      "<screen pos=\"0,0\"><probe id=\"c1\"/><probe id=\"c2\"/>"
      "<probe id=\"c3\" focus=\"true\" size=\"10,10\"/></screen>");
  ScreenManager& set = *set_;
  set.PushScreen("s");
  // Hover and focus both rest on index 2. The files opened below hold one control and none, so
  // anything kept from before would refer to a control that is gone.
  screen.OnMouseMove(5, 5);
  ASSERT_EQ(screen.Hovered(), screen.ControlAtIndex(2));
  ASSERT_EQ(screen.Focused(), screen.ControlAtIndex(2));
  for (const char* file : {"screens\\short.xml", "screens\\missing.xml"}) {
    SCOPED_TRACE(file);
    // Opening under the same name refills the same Screen object, which is why the reference taken
    // above stays usable through both rounds.
    set.OpenScreen("s", file);
    // The reopened screen may hover only a control it holds now.
    const bool held = screen.ControlCount() == 1 && screen.Hovered() == screen.ControlAtIndex(0);
    EXPECT_TRUE(screen.Hovered() == nullptr || held);
    EXPECT_EQ(screen.Focused(), nullptr);
    CallLog().clear();
    // With nothing focused, Tab, a letter and a key must each reach the screen alone. A stale
    // focus would show up here as an extra control line or a call on a deleted control.
    screen.OnChar(9);
    screen.OnChar('x');
    screen.OnKey(13);
    EXPECT_EQ(CallLog(), (Log{"s:char 9", "s:char 120", "s:key 13"}));
  }
  EXPECT_EQ(screen.ControlCount(), 0);
}

TEST_F(ScreenFile, HintsFillTheTextsOfTheControlsTheyName) {
  Screen& screen = LoadScreen(
      "<screen pos=\"0,0\"><probe id=\"c1\"/><probe id=\"c2\"/></screen>");
  const std::string longText(150, 'h');
  // Four cases in one file: a text of 150 characters that is cut to 100, an id no control has, an
  // id that is not a control number, and a hint without text, which leaves c2's hint empty.
  WriteData("screens/hints.xml", "<hints><hint id=\"c1\" text=\"" + longText +
                                     "\"/><hint id=\"c5\" text=\"none\"/>"
                                     "<hint id=\"x\" text=\"none\"/><hint id=\"c2\"/></hints>");
  screen.LoadHints("screens\\hints.xml");
  EXPECT_EQ(std::string(screen.ControlAtIndex(0)->hint), longText.substr(0, 100));
  EXPECT_STREQ(screen.ControlAtIndex(1)->hint, "");
  // A file that cannot be read leaves the earlier hints as they were.
  screen.LoadHints("screens\\missing.xml");
  EXPECT_EQ(std::string(screen.ControlAtIndex(0)->hint), longText.substr(0, 100));
}

TEST_F(ScreenFile, ServicesShowMoveAndMessageControlsByIdAndGroup) {
  Screen& screen = LoadScreen(
      "<screen pos=\"100,100\"><probe id=\"c1\" pos=\"0,0\" size=\"10,10\" group=\"2\"/>"
      "<probe id=\"c2\" pos=\"20,0\" size=\"10,10\" group=\"2\"/>"
      "<probe id=\"c3\" pos=\"40,0\" size=\"10,10\"/></screen>");
  set_->PushScreen("s");
  screen.OnMouseMove(105, 105);
  EXPECT_TRUE(screen.IsHovered(1));
  CallLog().clear();
  // Hiding the hovered control ends its hover at once; a range is hidden without that.
  screen.ShowIdRange(1, 2, false);
  EXPECT_TRUE(screen.IsHovered(1));
  screen.ShowGroup(2, true);
  EXPECT_FALSE(screen.IsHovered(1));
  EXPECT_EQ(CallLog(), Log{"1:leave"});
  CallLog().clear();
  // Group 2 is c1 and c2, so the group move lays out both and the single move lays out c2 once
  // more. c1 goes from left 100 to 105 and from bottom 110 to 105.
  screen.MoveGroup(2, 5, -5);
  screen.MoveControl(2, 1, 1);
  EXPECT_EQ(CallLog(), (Log{"1:relayout", "2:relayout", "2:relayout"}));
  EXPECT_EQ(screen.FindControl(1)->left, 105);
  EXPECT_EQ(screen.FindControl(1)->bottom, 105);
  // The second move replaces the first: 100 + 20 + 1 = 121, where adding them up would give 126.
  EXPECT_EQ(screen.FindControl(2)->left, 121) << "moves count from the file position";
  screen.ResetGroup(2);
  EXPECT_EQ(screen.FindControl(2)->left, 120);
  EXPECT_EQ(screen.FindControl(2)->right, 130);
  // The control's own answer comes back to the caller, and an id that no control has answers 0.
  EXPECT_EQ(screen.SendControlMessage(3, 2, 3, 4), 207);
  EXPECT_EQ(screen.SendControlMessage(9, 2, 3, 4), 0);
}

TEST_F(ScreenFile, AClickThatRebuildsItsOwnScreenReleasesNothingItDeleted) {
  WriteData("screens/other.xml", "<screen pos=\"0,0\"><probe id=\"c8\" size=\"10,10\"/></screen>");
  Screen& screen = LoadScreen(
      "<screen pos=\"0,0\"><probe id=\"c1\" size=\"10,10\" hotkey_code=\"65\" "
      "open=\"screens\\other.xml\"/></screen>");
  // This names the screen that the probe's click opens, from the file in its "open" attribute. It
  // is static and outlives the test, so it is emptied again at the end.
  ProbeControl::openScreen = "s";
  set_->PushScreen("s");
  screen.OnMouseMove(5, 5);
  screen.OnMouseDown(1, 5, 5);
  CallLog().clear();
  // The click is sent first and deletes the pressed control during the call. The screen must
  // therefore look up its target again before sending the release, or it would call into c1 after
  // its deletion.
  screen.OnMouseUp(5, 5);
  // The screen is rebuilt and opened again at once (the set's pointer is still at 0, 0); the
  // release goes to what it hovers now.
  EXPECT_EQ(CallLog(),
            (Log{"1:click", "8:activate", "s:open", "8:enter", "8:move 0,0", "8:up 5,5"}));
  EXPECT_EQ(screen.ControlAtIndex(0)->id, 8);
  ProbeControl::openScreen = "";
}

}  // namespace
