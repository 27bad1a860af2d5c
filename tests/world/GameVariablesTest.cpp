// The game's variables on its current level, read from the file level.xml names, the clock
// callback writing system.clock, and the game's script timer list.

#include <gtest/gtest.h>

#include <vector>

#include "TestNode.h"
#include "WorldTestKit.h"
#include "audio/SoundCallback.h"
#include "core/GameClock.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/ScriptCallback.h"
#include "world/ScriptTimerList.h"

namespace {

const char* const kLevel =
    "<level><scenes><scene name=\"Hall\" path=\"scene_01\"/></scenes>"
    "<variables file=\"Vars\\vars.xml\"/></level>";
// Three variables in two classes. Only kitchen declares a def, so it starts at 1, while clock,
// without one, reads 0.
const char* const kVariables =
    "<variables><class name=\"system\"><var name=\"clock\"/></class>"
    "<class name=\"door\"><var name=\"kitchen\" def=\"1\"/><var name=\"cellar\"/></class>"
    "</variables>";

class GameVariables : public GameFolderTest {};

TEST_F(GameVariables, TheCurrentLevelsVariablesComeFromTheFileItsLevelXmlNames) {
  WriteData("level_03/level.xml", kLevel);
  WriteData("level_03/Vars/vars.xml", kVariables);
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  // The count is already 3 here, so Init reads the variables file of a level before that level is
  // made current.
  EXPECT_EQ(game.LevelAt(0)->Variables().Count(), 3);
  // No level is current yet: nothing to read or write.
  EXPECT_EQ(game.GetVariable("door.kitchen"), 0);
  EXPECT_EQ(game.SetVariable("door.kitchen", 4), nullptr);
  EXPECT_FALSE(game.ClassHasValue("door", 1));

  // A name no level has leaves the current level null. The next attempt succeeds in other letter
  // case.
  EXPECT_FALSE(game.MakeLevelCurrent("level_09"));
  EXPECT_EQ(game.CurrentLevel(), nullptr);
  ASSERT_TRUE(game.MakeLevelCurrent("LEVEL_03"));
  EXPECT_EQ(game.CurrentLevel(), game.LevelAt(0));
  EXPECT_EQ(game.GetVariable("DOOR.KITCHEN"), 1);
  // SetVariable hands back the variable it wrote, which makes a null result the sign that nothing
  // was set.
  Variable* cellar = game.SetVariable("door.cellar", 6);
  ASSERT_NE(cellar, nullptr);
  EXPECT_EQ(cellar->value, 6);
  EXPECT_EQ(game.GetVariable("door.cellar"), 6);
  // A name the file does not declare is never made.
  EXPECT_EQ(game.SetVariable("door.attic", 2), nullptr);
  EXPECT_EQ(game.GetVariable("door.attic"), 0);
  EXPECT_EQ(game.LevelAt(0)->Variables().Count(), 3);
  // SetClass writes every variable of the class: kitchen goes from 1 to 0 and cellar from 6 to 0,
  // which is why no door variable holds 6 afterwards.
  game.SetClass("Door", 0);
  EXPECT_EQ(game.GetVariable("door.kitchen"), 0);
  EXPECT_TRUE(game.ClassHasValue("door", 0));
  EXPECT_FALSE(game.ClassHasValue("door", 6));
  EXPECT_EQ(game.GetVariable("system.clock"), 0);
}

TEST_F(GameVariables, WithoutItsFileOrElementALevelHasNoVariables) {
  // A missing file, an element without a file attribute and no element at all each leave the level
  // usable but empty. Each pass needs a new Game because the level is read during Init.
  for (const char* level : {"<level><variables file=\"missing.xml\"/></level>",
                            "<level><variables/></level>", "<level/>"}) {
    WriteData("level_03/level.xml", level);
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
    EXPECT_EQ(game.LevelAt(0)->Variables().Count(), 0) << level;
    EXPECT_EQ(game.SetVariable("system.clock", 1), nullptr);
  }
}

TEST_F(GameVariables, TheClockCallbackSetsSystemClockThenCallsAndStays) {
  WriteData("level_03/level.xml", kLevel);
  WriteData("level_03/Vars/vars.xml", kVariables);
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
  TestNode node("desk", "<functions><function name=\"tick\"/></functions>");
  EXPECT_FALSE(RunClockCallback(5));
  EXPECT_EQ(game.GetVariable("system.clock"), 0) << "nothing is set without a callback";
  SetClockCallback(&node, "tick");
  SetClockCallback(&node, nullptr);  // clock_on without a callback keeps the one there
  EXPECT_TRUE(RunClockCallback(1230));
  EXPECT_EQ(game.GetVariable("system.clock"), 1230);
  EXPECT_TRUE(RunClockCallback(1231));
  EXPECT_EQ(game.GetVariable("system.clock"), 1231);
  SetClockCallback(&node, "other");  // the next clock_on replaces it
  // The node has no function called other, so the call fails, yet the clock still becomes 1232:
  // the variable is written before the function is tried.
  EXPECT_FALSE(RunClockCallback(1232));
  EXPECT_EQ(game.GetVariable("system.clock"), 1232);
}

// Counts both ways a timer can end for its callback: Notify when it fires and Release when it is
// given up.
class Released : public SoundCallback {
 public:
  void Notify(void*) override { ++notified; }
  void Release(void*) override { ++released; }
  int notified = 0;
  int released = 0;
};

TEST_F(GameVariables, TheGameMakesItsTimerListOnTheGameClockAndCancelsItAtItsEnd) {
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    EXPECT_EQ(g_scriptTimers, nullptr) << "no game clock, no game time";
  }
  platform::ManualTimeSource time;
  platform::SetTimeSource(&time);
  CreateGameClock();
  Released callback;
  {
    // The inner block ends the Game while the callback, the time source and the clock still live,
    // since ending it calls Release on the callback.
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_NE(g_scriptTimers, nullptr);
    EXPECT_NE(g_scriptCallback, nullptr);
    ASSERT_TRUE(g_scriptTimers->Add(1.0f, &callback, nullptr));
    ASSERT_TRUE(g_scriptTimers->Add(9.0f, &callback, nullptr));
    // 1000 ms reaches the 1.0 second timer but not the 9.0 second one, so one Notify arrives and
    // the other timer is still waiting when the Game ends.
    time.AdvanceMs(1000);
    g_scriptTimers->Poll();
    EXPECT_EQ(callback.notified, 1);
  }
  EXPECT_EQ(g_scriptTimers, nullptr);
  EXPECT_EQ(callback.released, 1);
  EXPECT_EQ(callback.notified, 1);
  DestroyGameClock();
  // The time source is a local of this test, so the global pointer to it must be dropped before
  // returning.
  platform::SetTimeSource(nullptr);
}

TEST(LevelVariables, TwoLevelsKeepTheirOwnVariables) {
  Level first;
  Level second;
  TextStream firstXml(kVariables);
  // A var outside any class element may carry the full dotted name, and the root element's name
  // does not matter.
  TextStream secondXml("<v><var name=\"door.kitchen\" def=\"8\"/></v>");
  ASSERT_TRUE(first.Variables().Load(firstXml));
  ASSERT_TRUE(second.Variables().Load(secondXml));
  second.Variables().Find("door.kitchen")->value = 3;
  first.Variables().SetClass("door", 5);
  // Reset takes first's kitchen from 5 back to its def of 1. Second's stays at 3 rather than its
  // def of 8, so neither call reached the other level.
  first.Variables().Reset();
  EXPECT_EQ(second.Variables().Find("door.kitchen")->value, 3);
  EXPECT_EQ(first.Variables().Find("door.kitchen")->value, 1);
}

}  // namespace
