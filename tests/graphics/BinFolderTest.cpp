/*
 * Checks that the bin folder is named with backslashes under the program folder, and that such a
 * path finds a file whose folders differ in letter case.
 */
#include "graphics/BinFolder.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/Paths.h"

namespace {

TEST(BinFolder, IsDataBinUnderTheProgramFolderAndResolvesOnDisk) {
  TempDir dir;
  dir.Write("data/BIN/x.txt", "x");
  std::string saved = platform::ProgramFolder();
  platform::SetProgramFolder(dir.Path() + "/");
  std::string bin = GetBinFolder();
  EXPECT_EQ(bin, dir.Path() + "\\Data\\Bin");
  EXPECT_EQ(platform::ToOsPath(bin + "\\x.txt"), dir.File("data/BIN/x.txt"));
  platform::SetProgramFolder(saved);
}

}  // namespace
