// The game's narration services: the level's list read with level.xml and its subtitles in the
// configured language, published once the level is current, the played flag set by name, and
// the texts reloaded when the language changes.

#include <gtest/gtest.h>

#include "SubtitleRecorder.h"
#include "WorldTestKit.h"
#include "world/NarrationList.h"
#include "world/ScriptPieces.h"

namespace {

// Checks one narration, "Desk", from the level's files through to the script functions. SetUp
// writes the level, its narration list and an English and a German subtitle file, with English
// configured. The test then starts a SubtitleRecorder as the game, makes the level current and
// uses the same Narration object throughout, so flag changes and text reloads must show up in
// place.
class GameNarrations : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    WriteData("level_03/level.xml",
              "<level><narrations file=\"talk.xml\"/><start scene=\"scene_01\"/></level>");
    WriteData("level_03/talk.xml",
              "<narrations><narration name=\"Desk\" file=\"d.mp3\" single=\"true\"/></narrations>");
    WriteData("level_03/Narration/narration_en.xml",
              "<subtitles><subtitle name=\"Desk\" text=\"A desk.\"/></subtitles>");
    WriteData("level_03/Narration/narration_de.xml",
              "<subtitles><subtitle name=\"Desk\" text=\"Ein Tisch.\"/></subtitles>");
    std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "%s", "en");
  }
};

TEST_F(GameNarrations, TheCurrentLevelsNarrationsAnswerByNameAndFollowTheLanguage) {
  SubtitleRecorder game;
  ASSERT_TRUE(game.Init("game.xml"));
  // The lookup goes through the current level, so before MakeLevelCurrent even an existing name
  // gives null.
  EXPECT_EQ(game.SetNarrationPlayed("Desk", true), nullptr) << "no level is current yet";
  EXPECT_EQ(g_narrations, nullptr);

  Level* level = game.LevelAt(0);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(game.MakeLevelCurrent("LEVEL_03"));
  EXPECT_EQ(g_narrations, &level->Narrations());
  EXPECT_STREQ(game.Cutscene().Folder(), "level_03");
  ASSERT_EQ(level->Narrations().Count(), 1);
  Narration& desk = level->Narrations().At(0);
  EXPECT_EQ(desk.subtitle, "A desk.");

  // Names match without regard to case, and the returned pointer is the list's own entry, not a
  // copy.
  EXPECT_EQ(game.SetNarrationPlayed("DESK", true), &desk);
  EXPECT_TRUE(desk.played);
  EXPECT_EQ(game.SetNarrationPlayed("Desk", false), &desk);
  EXPECT_FALSE(desk.played);
  EXPECT_EQ(game.SetNarrationPlayed("Shelf", true), nullptr);

  // What scripts see of the published list.
  bool played = true;
  // The variable starts as true, so the false seen below must have been written by the call.
  EXPECT_TRUE(FindNarrationPlayed("desk", played));
  EXPECT_FALSE(played);
  desk.played = true;
  EXPECT_TRUE(FindNarrationPlayed("Desk", played));
  EXPECT_TRUE(played);
  EXPECT_FALSE(FindNarrationPlayed("Shelf", played));
  // A missing name also writes false: the variable was true from the lookup before.
  EXPECT_FALSE(played);
  // "Desk" is marked single and its played flag was set above, so nothing starts and the length is
  // 0.
  EXPECT_EQ(PlayNarration("Desk", true), 0.0f) << "a single narration already played";
  EXPECT_FALSE(IsNarrationPlaying());

  std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "%s", "de");
  game.ReloadTexts();
  EXPECT_EQ(desk.subtitle, "Ein Tisch.");
  std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "%s", "none");
  // With "none" the German text is not kept: the entry loses its subtitle but stays in the list.
  game.ReloadTexts();
  EXPECT_FALSE(desk.hasSubtitle);
}

}  // namespace
