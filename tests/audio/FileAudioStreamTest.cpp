/*
 * Opens one 1000-byte file both through the global file system and straight from disk, and expects
 * -1 for a missing name. The program folder and g_FileSystem are replaced during the test and
 * reset at its end.
 */
#include "audio/FileAudioStream.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "core/FileSystem.h"
#include "platform/Paths.h"

namespace {

TEST(FileAudioStream, OpensSoundsFromTheFileSystemOrFromDisk) {
  TempDir dir;
  dir.Write("Data/sound/beep.mp3", std::string(1000, '\x55'));
  std::string saved = platform::ProgramFolder();
  platform::SetProgramFolder(dir.Path());
  g_FileSystem = CreateFileSystem("Data");

  FileAudioStream packaged;
  // Backslash and capitals still find Data/sound/beep.mp3.
  ASSERT_EQ(packaged.Open("sound\\BEEP.mp3", true), 0);
  EXPECT_EQ(packaged.Length(), 1000);

  FileAudioStream disk;
  ASSERT_EQ(disk.Open(dir.File("Data/sound/beep.mp3").c_str(), false), 0);
  EXPECT_EQ(disk.Length(), 1000);

  FileAudioStream missing;
  EXPECT_EQ(missing.Open("sound\\none.mp3", true), -1);

  // Closed before the file system it came from is deleted.
  packaged.Close();
  delete g_FileSystem;
  g_FileSystem = nullptr;
  platform::SetProgramFolder(saved);
}

}  // namespace
