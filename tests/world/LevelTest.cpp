// A level's scenes, start and board from its level.xml, with display names from the language
// file, and the scene look-up by id.

#include <gtest/gtest.h>

#include <string>

#include "TextStream.h"
#include "WorldTestKit.h"
#include "world/Level.h"

namespace {

// The tests write a level's XML files with WriteData first and call LoadLevel afterwards, since
// Load reads the folder at that moment. The stream tests at the end of the file need no folder and
// use plain TEST instead.
class LevelFile : public GameFolderTest {
 protected:
  // SetIdentity has to come first: Load(language) gets no folder of its own and finds level.xml
  // through the identity. The level is returned by value, so its records must survive leaving this
  // function.
  Level LoadLevel(const char* folder, const char* language = "en") {
    Level level;
    level.SetIdentity("Varesk", folder);
    level.Load(language);
    return level;
  }
};

// Gives "path=name" for each scene in index order, so that one string comparison checks the count,
// the order and both fields. A scene without a name ends in "=", and a level without scenes gives
// "".
std::string Names(const Level& level) {
  std::string out;
  for (int i = 0; i < level.SceneCount(); ++i) {
    // The separator stands before each scene but the first: index 0 gets an empty prefix.
    out += std::string(i ? " | " : "") + level.Scene(i).path + "=" + level.Scene(i).name;
  }
  return out;
}

TEST_F(LevelFile, ReadsScenesStartAndBoardInFileOrderPastCommentsAndUnknownElements) {
  WriteData("level_03/level.xml",
            "<?xml version=\"1.0\"?>\n<!-- before the root -->\n<level>\n"
            "  <music file=\"ignored.mp3\"/>\n"
            "  <scenes>\n"
            "    <scene name=\"Hall\" path=\"scene_01\"/>\n"
            "    <!-- a comment between scenes -->\n"
            "    <room name=\"Not a scene\" path=\"scene_09\"/>\n"
            "    text between scenes\n"
            "    <scene name=\"Garden\" path=\"scene_02\"/>\n"
            "    <scene path=\"scene_03\"/>\n"
            "  </scenes>\n"
            "  <start scene=\"scene_02\"/>\n"
            "  <board scene=\"scene_03\" node=\"table\"/>\n"
            "</level>\n");
  Level level = LoadLevel("level_03", "none");
  // The room element and the loose text add nothing, while the scene without a name keeps its
  // place with an empty one.
  EXPECT_EQ(Names(level), "scene_01=Hall | scene_02=Garden | scene_03=");
  EXPECT_STREQ(level.StartScene(), "scene_02");
  EXPECT_STREQ(level.BoardScene(), "scene_03");
  EXPECT_STREQ(level.BoardNode(), "table");
}

// The language file lists its scenes directly under the root. SCENE_01 renames the scene but
// leaves the path as level.xml spells it, Garden keeps its name for want of an entry, and scene_07
// adds no scene.
TEST_F(LevelFile, TheLanguageFileNamesScenesByPathInAnyLetterCase) {
  WriteData("level_03/level.xml",
            "<level><scenes><scene name=\"Hall\" path=\"scene_01\"/>"
            "<scene name=\"Garden\" path=\"scene_02\"/></scenes></level>");
  WriteData("level_03/level_de.xml",
            "<level><scene name=\"Halle\" path=\"SCENE_01\"/>"
            "<scene name=\"Keller\" path=\"scene_07\"/></level>");
  EXPECT_EQ(Names(LoadLevel("level_03", "de")), "scene_01=Halle | scene_02=Garden");
  // No file for the language, or a language whose suffix is no plain name: level.xml's names.
  EXPECT_EQ(Names(LoadLevel("level_03", "fr")), "scene_01=Hall | scene_02=Garden");
  // Put between "level_" and ".xml", the suffix gives level_03/level_..\..\x.xml, which folds to
  // level_03/x.xml. With that file in place, a suffix used as it stands would show up as
  // "Outside".
  WriteData("level_03/x.xml", "<level><scene name=\"Outside\" path=\"scene_01\"/></level>");
  EXPECT_EQ(Names(LoadLevel("level_03", "..\\..\\x")), "scene_01=Hall | scene_02=Garden");
}

TEST_F(LevelFile, WithoutLevelXmlOrWithABrokenOneTheLevelHasNoScenes) {
  EXPECT_EQ(LoadLevel("level_05").SceneCount(), 0);
  WriteData("level_06/level.xml", "<level><scenes><scene name=\"Hall\" path=\"scene_01\"/>");
  Level broken = LoadLevel("level_06");
  // The one scene element is complete, but its parents are not closed, so nothing of the file is
  // kept. The start is then an empty string and not null.
  EXPECT_EQ(broken.SceneCount(), 0);
  EXPECT_STREQ(broken.StartScene(), "");
  EXPECT_EQ(broken.FindScene("scene_01"), nullptr);
}

TEST_F(LevelFile, TwoLevelsKeepTheirOwnRecords) {
  WriteData("level_03/level.xml",
            "<level><scenes><scene name=\"Hall\" path=\"scene_01\"/></scenes>"
            "<start scene=\"scene_01\"/></level>");
  WriteData("level_04/level.xml",
            "<level><scenes><scene name=\"Cave\" path=\"scene_01\"/>"
            "<scene name=\"Lake\" path=\"scene_02\"/></scenes><start scene=\"scene_02\"/></level>");
  // Both levels are loaded before either is checked, and both have a scene_01, so records shared
  // between them would show the second level's names in the first.
  Level first = LoadLevel("level_03");
  Level second = LoadLevel("level_04");
  EXPECT_EQ(Names(first), "scene_01=Hall");
  EXPECT_STREQ(first.StartScene(), "scene_01");
  EXPECT_EQ(Names(second), "scene_01=Cave | scene_02=Lake");
  EXPECT_STREQ(second.StartScene(), "scene_02");
  first.Load("en");  // loading one again leaves the other alone
  EXPECT_EQ(Names(second), "scene_01=Cave | scene_02=Lake");
}

TEST(LevelScenes, TheLookUpByIdIgnoresLetterCaseAndTakesTheFirstMatch) {
  Level level;
  TextStream xml(
      "<level><scenes><scene name=\"One\" path=\"Scene_01\"/><scene name=\"Two\" "
      "path=\"scene_02\"/>"
      "<scene name=\"Again\" path=\"SCENE_01\"/></scenes></level>");
  level.Load(xml, "none");
  // Two paths differ from each other in letter case alone, and both match. The assertion also
  // guards the dereferences below.
  ASSERT_NE(level.FindScene("scene_01"), nullptr);
  EXPECT_STREQ(level.FindScene("scene_01")->name, "One");
  EXPECT_STREQ(level.FindScene("SCENE_02")->name, "Two");
  EXPECT_EQ(level.FindScene("scene_03"), nullptr);
  EXPECT_EQ(level.FindScene(nullptr), nullptr);
  EXPECT_EQ(level.FindScene(""), nullptr);
}

TEST(LevelScenes, LongNamesAreCutToTheirFields) {
  Level level;
  const std::string longName(300, 'n');
  TextStream xml("<level><scenes><scene name=\"" + longName + "\" path=\"" + longName +
                 "\"/></scenes><start scene=\"" + longName + "\"/></level>");
  level.Load(xml, "none");
  ASSERT_EQ(level.SceneCount(), 1);
  // 300 letters go in and 99 come out: a field of 100 bytes keeps one for the NUL. The scene
  // itself is kept, not refused.
  EXPECT_EQ(std::string(level.Scene(0).name), longName.substr(0, 99));
  EXPECT_EQ(std::string(level.StartScene()), longName.substr(0, 99));
}

}  // namespace
