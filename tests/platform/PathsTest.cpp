/*
 * Builds small folder trees in a temporary directory and checks how engine-style paths, with
 * backslashes, any letter case and dot parts, turn into paths on disk. The lookup tests pass the
 * root in; the relative-path test swaps the process-wide program folder instead.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace {

TEST(Paths, EnginePathsFindExistingFilesWhateverTheirCase) {
  TempDir dir;
  dir.Write("Data/System/System.KFL", "x");
  struct Case {
    const char* engine;
    const char* expected;
  } cases[] = {
      {"Data\\System\\system.kfl", "/Data/System/System.KFL"},
      {"DATA\\\\system\\SYSTEM.kfl", "/Data/System/System.KFL"},
      {"data/./system/../System/system.kfl", "/Data/System/System.KFL"},
      {"Data\\screens\\..\\System\\system.kfl", "/Data/System/System.KFL"},
      {"Data\\Save\\New.sav", "/Data/Save/New.sav"},  // missing parts keep their case
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(platform::ToOsPathUnder(dir.Path(), c.engine, out)) << c.engine;
    EXPECT_EQ(out, dir.Path() + c.expected) << c.engine;
  }
}

TEST(Paths, ClimbingAboveTheRootIsRefused) {
  TempDir dir;
  std::string out;
  EXPECT_FALSE(platform::ToOsPathUnder(dir.Path(), "..\\..\\etc\\passwd", out));
  // The a cancels the first "..", so the second would step above the root. The next path has one
  // ".." and ends at the root itself.
  EXPECT_FALSE(platform::ToOsPathUnder(dir.Path(), "a\\..\\..\\x", out));
  EXPECT_TRUE(platform::ToOsPathUnder(dir.Path(), "a\\..\\x", out));
  EXPECT_EQ(out, dir.Path() + "/x");
}

TEST(Paths, RelativePathsStartAtTheProgramFolder) {
  TempDir dir;
  dir.Write("VORN.ini", "");
  // Later tests in the same process share this setting, so it is put back at the end.
  std::string saved = platform::ProgramFolder();
  platform::SetProgramFolder(dir.Path());
  EXPECT_EQ(platform::ToOsPath("vorn.INI"), dir.Path() + "/VORN.ini");
  platform::SetProgramFolder(saved);
}

TEST(Paths, CreateDirectoriesMakesTheMissingParents) {
  TempDir dir;
  // The last part names a file: were file.sav made a folder too, the write below would fail.
  ASSERT_TRUE(platform::CreateDirectories(dir.File("a/b/c/file.sav"), true));
  dir.Write("a/b/c/file.sav", "1");
  EXPECT_EQ(dir.Read("a/b/c/file.sav"), "1");
}

}  // namespace
