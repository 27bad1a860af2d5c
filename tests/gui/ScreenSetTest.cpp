// Screen sets: loading a list, the stack of open screens, messages, and a frame's input.

#include <gtest/gtest.h>

#include "GuiTestKit.h"

namespace {

// Screens a to e, each with one probe covering (100, 100) to (200, 200) whose id is the
// screen's number.
const char* const kFiveScreens =
    "<screens name=\"menus\"><screen name=\"a\" file=\"a.xml\"/><screen name=\"b\" "
    "file=\"b.xml\"/><screen name=\"c\" file=\"c.xml\"/><screen name=\"d\" file=\"d.xml\"/>"
    "<screen name=\"e\" file=\"e.xml\"/></screens>";

// Tests build a set from small XML files, drive it by pushes, pops, messages or frames of input,
// and compare the shared call log with the exact order expected. The log also records loading and
// opening, so most tests clear it just before the step they examine.
class ScreenSet : public GuiTest {
 protected:
  // Gives screens a to e the probes c1 to c5, which get the ids 1 to 5. The text in extra goes
  // into every probe element as further attributes.
  ScreenManager& FiveScreens(const char* extra = "") {
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) {
      WriteData(std::string("screens/") + names[i] + ".xml",
                "<screen pos=\"0,0\" size=\"800,600\"><probe id=\"c" + std::to_string(i + 1) +
                    "\" pos=\"100,100\" size=\"100,100\" " + extra + "/></screen>");
    }
    // The screen files must be written by now, since loading the list reads them.
    return LoadSet(kFiveScreens);
  }
};

TEST_F(ScreenSet, EachListedScreenGetsItsControllerBeforeItsFileIsRead) {
  WriteData("screens/one.xml", "<screen><properties v=\"1\"/><probe id=\"c4\"/></screen>");
  WriteData("screens/list.xml",
            "<screens name=\"game\"><screen name=\"one\" file=\"one.xml\"/><comment/>"
            "<screen name=\"two\" file=\"EMPTY\"/><screen name=\"unknown\" file=\"empty\"/>"
            "<screen name=\"nomemory\" file=\"empty\"/></screens>");
  // Constructing the set is enough to switch on the input device's queue.
  ScreenManager set(&input_);
  EXPECT_TRUE(input_.queueEnabled);
  ASSERT_TRUE(set.Load("screens\\list.xml", factory_));
  EXPECT_STREQ(set.Name(), "game");
  // "make one" comes before the properties line because the controller receives the properties
  // while the file is read. The file name "empty", in either case, stands for a screen without a
  // file.
  EXPECT_EQ(CallLog(), (Log{"make one", "one:properties 1", "make two", "make unknown",
                            "make nomemory"}));
  // A slot per child of the root; the one left over has no name and is never found.
  ASSERT_EQ(set.ScreenCount(), 5);
  // The root has five children but only four are screens. The screens fill the slots from the
  // front, so the comment element leaves the last one unused.
  EXPECT_STREQ(set.ScreenAt(4)->Name(), "");
  EXPECT_EQ(set.FindScreen(""), nullptr);
  // Screen names are found without regard to case.
  Screen* one = set.FindScreen("ONE");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetController()->Host(), one);
  ASSERT_EQ(one->ControlCount(), 1);
  EXPECT_EQ(one->ControlAtIndex(0)->id, 4);
  EXPECT_EQ(set.FindScreen("two")->ControlCount(), 0);
  // Names the factory does not know, and controllers it could not make, get the plain one.
  for (int i = 0; i < set.ScreenCount(); ++i) {
    ASSERT_NE(set.ScreenAt(i)->GetController(), nullptr) << i;
  }
  // The plain controller answers 0, where the probe controller answers the sum of the two numbers:
  // 5 + 6 = 11 for screen one below.
  EXPECT_EQ(set.SendScreenMessage("unknown", 5, 6, nullptr), 0);
  EXPECT_EQ(set.SendScreenMessage("nomemory", 5, 6, nullptr), 0);
  EXPECT_EQ(set.SendScreenMessage("one", 5, 6, nullptr), 11) << "reaches a closed screen";
  EXPECT_EQ(set.SendScreenMessage("three", 5, 6, nullptr), 0);
  // Nothing has been pushed, so there is no current screen to answer.
  EXPECT_EQ(set.SendCurrentMessage(5, 6, nullptr), 0);
  EXPECT_STREQ(ScreenManager(&input_).Name(), "noname");
  EXPECT_FALSE(ScreenManager(&input_).Load("screens\\missing.xml", factory_));
}

TEST_F(ScreenSet, APopReturnsToTheScreenBeneathWithoutReopeningIt) {
  ScreenManager& set = FiveScreens();
  input_.x = 150;
  input_.y = 150;
  set.PushScreen("a");
  set.Update();  // the pointer reaches the set
  CallLog().clear();
  set.PushScreen("b");
  // Depth counts the screens beneath the current one, not the current one itself.
  EXPECT_EQ(set.Depth(), 1);
  set.PopScreen();
  EXPECT_EQ(set.Current(), set.FindScreen("a"));
  EXPECT_EQ(set.Depth(), 0);
  // On opening, b is handed the pointer position the set already knows; 150 - 100 gives 50 within
  // the probe. Controls are deactivated before their screen closes. Back on a there is only a
  // move, with no open, activate or enter.
  EXPECT_EQ(CallLog(), (Log{"2:activate", "b:open", "2:enter", "2:move 50,50", "2:deactivate",
                            "b:close", "1:move 50,50"}));
  EXPECT_EQ(set.MessageToStackTop(1, 2, nullptr), 0);
}

TEST_F(ScreenSet, PopToScreenClosesEveryScreenAboveItTopFirst) {
  ScreenManager& set = FiveScreens();
  for (const char* name : {"a", "b", "c", "d"}) set.PushScreen(name);
  // With d current, the top of the stack is c. It is c that answers 1 + 2 = 3.
  EXPECT_EQ(set.MessageToStackTop(1, 2, nullptr), 3);
  EXPECT_EQ(CallLog().back(), "c:message 1 2");
  CallLog().clear();
  set.FindScreen("a")->PopToThis();
  EXPECT_EQ(CallLog(), (Log{"4:deactivate", "d:close", "3:deactivate", "c:close",
                            "2:deactivate", "b:close"}));
  EXPECT_EQ(set.Current(), set.FindScreen("a"));
  EXPECT_EQ(set.Depth(), 0);
  // A target neither current nor stacked changes nothing, and neither does the current one.
  CallLog().clear();
  set.PushScreen("b");
  CallLog().clear();
  // Screen e is not open and b is already current, so both calls have to leave the log empty.
  set.FindScreen("e")->PopToThis();
  set.FindScreen("b")->PopToThis();
  EXPECT_EQ(CallLog(), Log{});
  EXPECT_EQ(set.Current(), set.FindScreen("b"));
  EXPECT_EQ(set.Depth(), 1);
}

TEST_F(ScreenSet, APushOntoAFullStackDoesNothing) {
  ScreenManager& set = FiveScreens();
  // The first push only makes a current and stacks nothing, hence one round more than kStackSize.
  // The same screen may be stacked repeatedly.
  for (int i = 0; i <= ScreenManager::kStackSize; ++i) set.PushScreen("a");
  EXPECT_EQ(set.Depth(), ScreenManager::kStackSize);
  CallLog().clear();
  set.PushScreen("b");
  // Had this gone through, b would have been read from a.xml and its probe would have id 1 instead
  // of 2.
  set.OpenScreen("b", "screens\\a.xml");
  EXPECT_EQ(CallLog(), Log{});
  EXPECT_EQ(set.Current(), set.FindScreen("a"));
  EXPECT_EQ(set.FindScreen("b")->ControlAtIndex(0)->id, 2) << "b was not reloaded";
  set.PushScreen("nothing");
  EXPECT_EQ(set.Depth(), ScreenManager::kStackSize);
}

TEST_F(ScreenSet, DestroyingTheSetClosesItsOpenScreensAndReleasesEachControllerOnce) {
  {
    ScreenManager& set = FiveScreens();
    set.PushScreen("a");
    set.PushScreen("b");
    // Closes b now, so destroying the set must not close it again, though its controller is still
    // released.
    set.PopScreen();
    set.PushScreen("c");
    CallLog().clear();
    // Ends the set itself; the reference above is dead from here on.
    set_->Release();
    set_ = nullptr;
  }
  // Open screens close from the current one down, and only then are the controllers released, last
  // listed first.
  EXPECT_EQ(CallLog(), (Log{"3:deactivate", "c:close", "1:deactivate", "a:close",
                            "e:released", "d:released", "c:released", "b:released",
                            "a:released"}));
  EXPECT_EQ(ProbeController::alive, 0);
}

TEST_F(ScreenSet, AnExternallyOwnedControllerOutlivesItsScreen) {
  ProbeController lent("lent", true);
  {
    Screen screen;
    // The controller lives on the test's stack, so the screen must not destroy it; its count has
    // to be back at 1 once the screen is gone.
    screen.SetController(&lent);
  }
  EXPECT_EQ(lent.RefCount(), 1);
}

// One step of a frame: where the pointer is, which buttons are down, what the queue holds.
struct Step {
  int x, y;
  bool left, right;
  // Values above 255 stand for keys, offset by 255; lower ones are characters.
  std::vector<int> chars;
};

TEST_F(ScreenSet, AFramesInputGoesToTheScreenCurrentAtThatMoment) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Log expected;
  };
  // Positions in the log are relative to the probe: the pointer at (300, 300) is logged as
  // 200,200. A drag is logged when the position is new to the set, so a first frame with the
  // button already down gives press, down and drag together. With no focused control, characters
  // and keys go to the screen's controller.
  const Case cases[] = {
      {"a click in place",
       {{150, 150, false, false, {}}, {150, 150, true, false, {}}, {150, 150, false, false, {}}},
       {"1:enter", "1:move 50,50", "1:press", "1:down 50,50", "1:click", "1:up 50,50"}},
      {"moving off before the release: no click, the release goes to the pressed control",
       {{150, 150, true, false, {}}, {300, 300, true, false, {}}, {300, 300, false, false, {}}},
       {"1:press", "1:down 50,50", "1:drag 50,50", "1:drag 200,200", "1:up 200,200"}},
      {"a right click",
       {{150, 150, false, true, {}}, {150, 150, false, false, {}}},
       {"1:press", "1:down 50,50", "1:drag 50,50", "1:rightclick", "1:up 50,50"}},
      {"the left button wins when both are down",
       {{150, 150, true, true, {}}, {150, 150, false, true, {}}, {150, 150, false, false, {}}},
       {"1:press", "1:down 50,50", "1:drag 50,50", "1:click", "1:up 50,50"}},
      {"a drag never moves",
       {{120, 120, true, false, {}}, {130, 140, true, false, {}}, {130, 140, false, false, {}},
        {131, 140, false, false, {}}},
       {"1:press", "1:down 20,20", "1:drag 20,20", "1:drag 30,40", "1:click", "1:up 30,40",
        "1:move 31,40"}},
      {"characters and keys from the queue",
       {{0, 0, false, false, {65, 255 + 13, 9}}},
       {"a:char 65", "a:key 13", "a:char 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a newly loaded set, but input_ is shared, so the last step of each
    // case leaves both buttons up for the next.
    ScreenManager& set = FiveScreens();
    set.PushScreen("a");
    CallLog().clear();
    for (const Step& step : c.steps) {
      input_.x = step.x;
      input_.y = step.y;
      input_.left = step.left;
      input_.right = step.right;
      for (int ch : step.chars) input_.PushChar(ch);
      set.Update();
    }
    EXPECT_EQ(CallLog(), c.expected);
  }
}

TEST_F(ScreenSet, APressThatPushesAScreenIsReleasedOnTheNewScreen) {
  // Pressing any probe now pushes screen b.
  ScreenManager& set = FiveScreens("push=\"b\"");
  set.PushScreen("a");
  input_.x = 150;
  input_.y = 150;
  // A first frame without the button takes enter and move out of the way, so the log below starts
  // at the press.
  set.Update();
  CallLog().clear();
  input_.left = true;
  // The push happens inside the press: b opens before the pressed control gets its down, which
  // still goes to probe 1 of screen a.
  set.Update();
  input_.left = false;
  set.Update();
  // b gets the pointer at once on opening, and the release without the press: no click.
  EXPECT_EQ(CallLog(), (Log{"1:press", "2:activate", "b:open", "2:enter", "2:move 50,50",
                            "1:down 50,50", "2:up 50,50"}));
  EXPECT_EQ(set.Current(), set.FindScreen("b"));
}

}  // namespace
