/*
 * Runs the stream classes and ByteBuffer's saving on real files in a temporary directory.
 * MemoryFile serves reads from contents loaded up front, DiskFile works on the file itself, and
 * PackStream finds its file through the global g_FileSystem, which must be set before Open.
 * Failures are reported by return values alone, and names are found whatever their case. The tests
 * write a file, act on it through a stream, close it, and compare the bytes left on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "core/ByteBuffer.h"
#include "core/DiskFile.h"
#include "core/FileSystem.h"
#include "core/MemoryFile.h"
#include "core/PackStream.h"

namespace {

std::string ReadAll(Stream& s) {
  std::string out;
  char buf[7];
  // The small buffer forces several reads: twelve bytes arrive as 7 and 5, and the next read
  // returns 0 and ends the loop. Reading starts at the current position, not at the beginning.
  for (int n; (n = s.Read(buf, sizeof(buf))) > 0;) out.append(buf, static_cast<size_t>(n));
  return out;
}

// A stream that gives fewer bytes than it claims to hold, as a truncated file does.
class ShortStream : public Stream {
 public:
  bool Open(const char*, int) override { return true; }
  void Close() override {}
  int Read(void* buffer, int count) override {
    int n = count < 3 ? count : 3;
    std::memset(buffer, 'z', static_cast<size_t>(n));
    return n;
  }
  int Write(const void*, int) override { return 0; }
  int Tell() override { return 0; }
  int Size() override { return 100; }
  int Seek(int, int) override { return 0; }
};

TEST(MemoryFile, ReadsPastTheEndReturnOnlyWhatIsLeftThenNothing) {
  TempDir dir;
  std::string bytes(50, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  dir.Write("Data/Blob.bin", bytes);
  MemoryFile file;
  ASSERT_TRUE(file.Open((dir.Path() + "/data/blob.BIN").c_str(), kStreamRead));
  ASSERT_EQ(file.Size(), 50);
  // Seek returns the new position, 50 - 10 = 40, which leaves ten bytes for a read that asks for a
  // hundred.
  EXPECT_EQ(file.Seek(-10, kSeekEnd), 40);
  char buf[100];
  EXPECT_EQ(file.Read(buf, 100), 10);
  EXPECT_EQ(std::string(buf, 10), bytes.substr(40));
  EXPECT_EQ(file.Tell(), 50);
  EXPECT_EQ(file.Read(buf, 100), 0);
  EXPECT_EQ(file.Write("x", 1), 0);
}

TEST(MemoryFile, SeeksAreClampedToTheContents) {
  MemoryFile file;
  // The cases run in order on one open file, since the kSeekCur ones start where the case before
  // ended: 7 + 3 gives 10, + 100 is cut to 20, - 4 gives 16.
  struct Case {
    int offset, origin, expected;
  } cases[] = {{-5, kSeekSet, 0},  {5, kSeekEnd, 20},         {-25, kSeekEnd, 0},
               {7, kSeekSet, 7},   {3, kSeekCur, 10},         {100, kSeekCur, 20},
               {-4, kSeekCur, 16}, {-2147483647, kSeekCur, 0}};
  TempDir dir;
  dir.Write("twenty", std::string(20, 'q'));
  ASSERT_TRUE(file.Open(dir.File("twenty").c_str(), kStreamRead));
  for (const Case& c : cases) {
    EXPECT_EQ(file.Seek(c.offset, c.origin), c.expected) << c.offset << "," << c.origin;
    EXPECT_EQ(file.Tell(), c.expected);
  }
}

TEST(MemoryFile, AShortReadIsAFailureAndKeepsNoBytes) {
  ShortStream source;
  MemoryFile file;
  // The source never runs dry, so a loader that kept asking would reach 100 bytes. Failing here
  // means that a single short read settles it.
  EXPECT_FALSE(file.LoadFrom(source, 100));
  EXPECT_EQ(file.Size(), 0);
  char buf[4];
  EXPECT_EQ(file.Read(buf, 4), 0);
  // Three bytes are all that one read gives, so the same object loads after its failure.
  EXPECT_TRUE(file.LoadFrom(source, 3));
  EXPECT_EQ(ReadAll(file), "zzz");
  EXPECT_FALSE(file.Open("/no/such/file", kStreamRead));
}

TEST(DiskFile, WriteModeKeepsTheTailAndCreateModeTruncates) {
  TempDir dir;
  dir.Write("Save/slot.sav", "0123456789");
  // Differs from the file on disk in both case and separators, and must still open that file
  // rather than create a second one.
  const std::string name = dir.Path() + "\\SAVE\\Slot.sav";
  DiskFile file;
  ASSERT_TRUE(file.Open(name.c_str(), kStreamWrite));
  // Writing starts at offset 0 and replaces two bytes; the other eight remain.
  EXPECT_EQ(file.Write("ab", 2), 2);
  file.Close();
  EXPECT_EQ(dir.Read("Save/slot.sav"), "ab23456789");

  ASSERT_TRUE(file.Open(name.c_str(), kStreamCreate));
  EXPECT_EQ(file.Write("xy", 2), 2);
  EXPECT_EQ(file.Size(), 2);
  file.Close();
  EXPECT_EQ(dir.Read("Save/slot.sav"), "xy");
}

TEST(DiskFile, ANewFileIsFoundAtOnceWhateverTheCaseAsked) {
  TempDir dir;
  dir.Write("Shots/.keep", "");
  DiskFile file;
  ASSERT_TRUE(file.Open((dir.Path() + "\\Shots\\Shot01.bmp").c_str(), kStreamCreate));
  EXPECT_EQ(file.Write("BM", 2), 2);
  file.Close();
  // The lookup must see an entry created a moment ago, so a directory listing remembered from
  // before the create would not do.
  ASSERT_TRUE(file.Open((dir.Path() + "\\shots\\SHOT01.BMP").c_str(), kStreamRead));
  EXPECT_EQ(ReadAll(file), "BM");
}

TEST(DiskFile, FailuresShowOnlyInTheResults) {
  TempDir dir;
  dir.Write("Folder/file", "abc");
  DiskFile file;
  EXPECT_FALSE(file.Open(dir.File("missing").c_str(), kStreamRead));
  EXPECT_FALSE(file.Open(dir.File("Folder").c_str(), kStreamRead));
  EXPECT_FALSE(file.Open(dir.File("Folder").c_str(), kStreamWrite));
  // Create mode makes the file but not a missing folder on its path.
  EXPECT_FALSE(file.Open(dir.File("nofolder/new").c_str(), kStreamCreate));
  char buf[4];
  EXPECT_EQ(file.Read(buf, 4), 0);
  EXPECT_EQ(file.Write("x", 1), 0);
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_EQ(file.Size(), 0);
  EXPECT_EQ(file.Seek(2, kSeekSet), 0);
  file.Close();
  file.Close();

  ASSERT_TRUE(file.Open(dir.File("Folder/file").c_str(), kStreamRead));
  EXPECT_EQ(file.Write("x", 1), 0);
  // Unlike MemoryFile, which clamps to 0, a seek before the start fails with -1. The next seek,
  // one back from the end of three bytes, gives 2 and leaves only the 'c'.
  EXPECT_EQ(file.Seek(-1, kSeekSet), -1);
  EXPECT_EQ(file.Seek(-1, kSeekEnd), 2);
  EXPECT_EQ(file.Read(buf, 4), 1);
  EXPECT_EQ(buf[0], 'c');
}

TEST(ByteBuffer, SaveToFileWritesOverAnOlderFileWithoutTruncating) {
  TempDir dir;
  dir.Write("shot.bmp", "old-old-old");
  ByteBuffer b;
  ASSERT_TRUE(b.Resize(3));
  std::memcpy(b.Data(), "NEW", 3);
  ASSERT_TRUE(b.SaveToFile(dir.File("SHOT.bmp").c_str()));
  // Three bytes replace the first three of eleven, so the old tail is still there.
  EXPECT_EQ(dir.Read("shot.bmp"), "NEW-old-old");
  ASSERT_TRUE(b.SaveToFile(dir.File("fresh.bmp").c_str()));
  EXPECT_EQ(dir.Read("fresh.bmp"), "NEW");
  EXPECT_FALSE(b.SaveToFile(dir.File("no/such/folder.bmp").c_str()));
}

TEST(PackStream, ReadsThroughTheFileSystemAndNeverWrites) {
  TempDir dir;
  dir.Write("Data/languages.xml", "<languages/>");
  FileSystem fs((dir.Path() + "/Data\\").c_str());
  // The global is shared by the whole process, so its value is kept here and put back at the end.
  FileSystem* saved = g_FileSystem;
  g_FileSystem = nullptr;
  PackStream stream;
  EXPECT_FALSE(stream.Open("languages.xml", kStreamRead));  // no file system yet
  g_FileSystem = &fs;
  // The same stream object failed before the global was set, and its later success shows that Open
  // looks the file system up on each call.
  EXPECT_FALSE(stream.Open("missing.xml", kStreamRead));
  char buf[4];
  EXPECT_EQ(stream.Read(buf, 4), 0);
  EXPECT_EQ(stream.Size(), 0);
  ASSERT_TRUE(stream.Open("Languages.XML", kStreamCreate));  // the mode is ignored
  EXPECT_EQ(stream.Write("zz", 2), 0);
  EXPECT_EQ(stream.Size(), 12);
  EXPECT_EQ(ReadAll(stream), "<languages/>");
  // The reads above left the position at the end, so without this rewind the next read would
  // return 0.
  EXPECT_EQ(stream.SeekStart(), 0);
  EXPECT_EQ(stream.Read(buf, 4), 4);
  EXPECT_EQ(stream.SeekEnd(), 12);
  stream.Close();
  stream.Close();
  EXPECT_EQ(dir.Read("Data/languages.xml"), "<languages/>");
  g_FileSystem = saved;
}

}  // namespace
