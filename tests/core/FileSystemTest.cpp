/*
 * Tests the file system that serves backslash names from mounted packages and from loose files
 * under a Data folder. The DataFolder fixture builds such a folder in a temporary directory: Pack
 * writes a package, Mount makes its members visible, and Contents opens, reads and closes one
 * name. A lookup asks the newest package first, then the older ones, then the disk. The damage
 * tests patch single fields of a sound package through Field and SetField, and the last tests
 * cover the package writer and the kflpack tool.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "KflFixture.h"
#include "TempDir.h"
#include "core/FileSystem.h"
#include "core/KflFormat.h"
#include "platform/Paths.h"

namespace {

std::string ReadAll(InputStream* s) {
  std::string out;
  // The small buffer forces several reads per file, so the position kept between reads is tested
  // too: ten bytes take two full reads and a third that returns 0.
  char buf[5];
  for (int n; (n = s->Read(buf, sizeof(buf))) > 0;) out.append(buf, static_cast<size_t>(n));
  return out;
}

// A Data folder in a temporary directory with a file system on it.
class DataFolder : public ::testing::Test {
 protected:
  // dir_ is declared before fs_, so its path is ready here. Writing the .keep file is what creates
  // the Data folder on disk.
  DataFolder() : fs_((dir_.Path() + "/Data\\").c_str()) { dir_.Write("Data/.keep", ""); }

  // Writes Data/<relative> as a package.
  void Pack(const std::string& relative, const std::string& root, const KflMembers& members) {
    std::string error;
    ASSERT_TRUE(WriteKfl(dir_.File("Data/" + relative), root, members, &error)) << error;
  }
  // The contents of `name` through the file system, or "<none>".
  std::string Contents(const char* name) {
    InputStream* s = fs_.Open(name);
    if (s == nullptr) return "<none>";
    std::string out = ReadAll(s);
    fs_.Close(s);
    return out;
  }

  TempDir dir_;
  FileSystem fs_;
};

TEST(NormalizeName, FoldsCaseDotsAndDoubledSeparators) {
  // A ".." removes the part before it, so a\b\..\c.xml becomes a\c.xml. When no part is left, the
  // separator stays, as in \c.xml, and a ".." above the top is dropped, so ..\..\x ends as \x.
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"System\\Screens\\Main.xml", "system\\screens\\main.xml"},
      {".\\system\\screens\\main.xml", "system\\screens\\main.xml"},
      {"system\\\\screens\\\\\\main.xml", "system\\screens\\main.xml"},
      {"a\\b\\..\\c.xml", "a\\c.xml"},
      {"a\\.\\b\\.\\c.xml", "a\\b\\c.xml"},
      {"a\\b\\c\\..\\..\\d.xml", "a\\d.xml"},
      {"b\\..\\c.xml", "\\c.xml"},
      {"..\\..\\x", "\\x"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeName(c.name), c.expected) << c.name;
}

TEST_F(DataFolder, EveryWayOfWritingANameFindsTheSameMember) {
  // Two members are called main.xml in different folders, so a lookup that ignored the folder
  // could return the wrong one.
  Pack("System/system.kfl", "system",
       {{"fonts\\main.xml", "<font/>"},
        {"screens\\main.xml", "<main/>"},
        {"screens\\Other.xml", "<other/>"},
        {"top.xml", "top"}});
  ASSERT_TRUE(fs_.Mount("System\\system.kfl"));
  for (const char* name : {"System\\Screens\\Main.xml", ".\\system\\screens\\main.xml",
                           "system\\\\screens\\\\main.xml", "system\\fonts\\..\\screens\\main.xml",
                           "\\system\\.\\screens\\main.xml", "system\\screens\\\\\\MAIN.XML"}) {
    EXPECT_EQ(Contents(name), "<main/>") << name;
  }
  EXPECT_EQ(Contents("system\\screens\\other.xml"), "<other/>");
  EXPECT_EQ(Contents("system\\top.xml"), "top");
  EXPECT_EQ(Contents("system\\fonts\\main.xml"), "<font/>");
}

// The root name given to Pack is the first part of each member's name and is not taken from the
// place of the package on disk. With an empty root the members are named as if they lay directly
// in Data.
TEST_F(DataFolder, ANameMustStartWithThePackagesRootFolder) {
  Pack("System/system.kfl", "system", {{"screens\\main.xml", "in-system"}});
  Pack("loose.kfl", "", {{"game.xml", "in-root"}});
  ASSERT_TRUE(fs_.Mount("System\\system.kfl"));
  ASSERT_TRUE(fs_.Mount("loose.kfl"));
  EXPECT_EQ(Contents("system\\screens\\main.xml"), "in-system");
  EXPECT_EQ(Contents("screens\\main.xml"), "<none>");
  EXPECT_EQ(Contents("level_03\\screens\\main.xml"), "<none>");
  EXPECT_EQ(Contents("game.xml"), "in-root");
  EXPECT_EQ(Contents("system\\game.xml"), "<none>");
  EXPECT_EQ(Contents("system\\screens"), "<none>");  // a folder is not a member
}

TEST_F(DataFolder, NewestMountWinsThenLooseFiles) {
  Pack("System/system.kfl", "system", {{"a.xml", "old-a"}, {"b.xml", "old-b"}});
  Pack("System/update_01.kfl", "system", {{"a.xml", "new-a"}});
  dir_.Write("Data/System/a.xml", "loose-a");
  dir_.Write("Data/System/Loose.xml", "loose");
  // Nothing is mounted yet, so the loose file answers; the same name gives the package's copy
  // after the mount below.
  EXPECT_EQ(Contents("system\\a.xml"), "loose-a");
  ASSERT_TRUE(fs_.Mount("System\\system.kfl"));
  EXPECT_EQ(Contents("system\\a.xml"), "old-a");
  ASSERT_TRUE(fs_.Mount("SYSTEM\\Update_01.KFL"));
  EXPECT_EQ(Contents("system\\a.xml"), "new-a");
  // The update holds only a.xml, so b.xml is still found in the older package.
  EXPECT_EQ(Contents("system\\b.xml"), "old-b");
  // Case is ignored on disk as well: the file was written as System/Loose.xml.
  EXPECT_EQ(Contents("SYSTEM\\loose.XML"), "loose");
  EXPECT_EQ(Contents("system\\missing.xml"), "<none>");
}

TEST_F(DataFolder, NumberedUpdatesAreMountedUpToTheFirstGap) {
  Pack("System/system.kfl", "system", {{"v.txt", "0"}});
  Pack("System/update_01.kfl", "system", {{"v.txt", "1"}});
  Pack("System/update_02.kfl", "system", {{"v.txt", "2"}});
  Pack("System/update_04.kfl", "system", {{"v.txt", "4"}});
  dir_.Write("Data/System/update_03.kfl", "not a package");
  ASSERT_TRUE(fs_.Mount("System\\system.kfl"));
  // The third file exists but is no package, which ends the count just as a missing one would;
  // update_04 is sound but is never tried. The result is the number of packages mounted.
  EXPECT_EQ(MountNumberedPackages(fs_, "System\\update_", ".kfl"), 2);
  EXPECT_EQ(Contents("system\\v.txt"), "2");
  EXPECT_EQ(MountNumberedPackages(fs_, "System\\update_en_", ".kfl"), 0);
}

TEST_F(DataFolder, LooseFilesOutsideDataAreNotReachable) {
  dir_.Write("secret.txt", "secret");
  dir_.Write("Data/System/inside.txt", "inside");
  EXPECT_EQ(Contents("..\\secret.txt"), "<none>");
  EXPECT_EQ(Contents("system\\..\\..\\secret.txt"), "<none>");
  EXPECT_EQ(Contents("/../secret.txt"), "<none>");
  // A ".." that stays below Data is resolved as usual.
  EXPECT_EQ(Contents("system\\..\\system\\inside.txt"), "inside");
  EXPECT_EQ(Contents(""), "<none>");
  EXPECT_EQ(Contents("System"), "<none>");
}

// A member and a loose file agree: reads and seeks stay inside the file.
TEST_F(DataFolder, MemberAndLooseFileReadsAndSeeksStayInsideTheFile) {
  // The other members hold A and Z, so bytes read from outside the member would show up in the
  // result.
  Pack("System/system.kfl", "system",
       {{"first.bin", "AAAA"}, {"member.bin", "0123456789"}, {"last.bin", "ZZZZ"}, {"empty", ""}});
  ASSERT_TRUE(fs_.Mount("System\\system.kfl"));
  dir_.Write("Data/loose.bin", "0123456789");
  for (const char* name : {"system\\member.bin", "loose.bin"}) {
    SCOPED_TRACE(name);
    InputStream* s = fs_.Open(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Size(), 10);
    char buf[32];
    EXPECT_EQ(s->Seek(6, kSeekSet), 6);
    // Four bytes are left after position 6; a read that asks for more returns what there is, and
    // the next one returns 0.
    EXPECT_EQ(s->Read(buf, 32), 4);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(s->Read(buf, 32), 0);
    // The seeks run one after another, so each kSeekCur row starts where the row before it ended.
    // Results are held between 0 and 10: 5 past the end gives 10, and -100 from there gives 0. The
    // unknown origin 7 counts from the start, giving 2 where the current position 4 would have
    // given 6. The last row adds 2147483647 to 2, which does not fit in a 32-bit int and must
    // still end at 10.
    struct Case {
      int offset, origin, expected;
    } seeks[] = {{-1, kSeekSet, 0}, {0, kSeekEnd, 10},         {-3, kSeekEnd, 7},
                 {5, kSeekEnd, 10}, {-100, kSeekCur, 0},       {4, kSeekCur, 4},
                 {2, 7, 2},         {2147483647, kSeekCur, 10}};
    for (const Case& c : seeks) {
      EXPECT_EQ(s->Seek(c.offset, c.origin), c.expected) << c.offset << "," << c.origin;
      EXPECT_EQ(s->Tell(), c.expected);
    }
    EXPECT_EQ(s->SeekStart(), 0);
    EXPECT_EQ(ReadAll(s), "0123456789");
    EXPECT_EQ(s->SeekEnd(), 10);
    fs_.Close(s);
  }
  fs_.Close(nullptr);
  EXPECT_EQ(Contents("system\\empty"), "");
}

TEST_F(DataFolder, OpenMembersAreIndependent) {
  Pack("System/system.kfl", "system", {{"a", "aaaaaa"}, {"b", "bbbbbb"}});
  ASSERT_TRUE(fs_.Mount("System\\system.kfl"));
  InputStream* a = fs_.Open("system\\a");
  InputStream* b = fs_.Open("system\\b");
  // The same member is opened twice. Reads are interleaved, and a still stands at 3 after a2 has
  // read all six bytes, so each stream keeps its own position.
  InputStream* a2 = fs_.Open("system\\a");
  ASSERT_TRUE(a && b && a2);
  char x[3], y[3], z[6];
  ASSERT_EQ(a->Read(x, 3), 3);
  ASSERT_EQ(b->Read(y, 3), 3);
  ASSERT_EQ(a2->Read(z, 6), 6);
  EXPECT_EQ(std::string(x, 3), "aaa");
  EXPECT_EQ(std::string(y, 3), "bbb");
  EXPECT_EQ(std::string(z, 6), "aaaaaa");
  EXPECT_EQ(a->Tell(), 3);
  fs_.Close(a);
  fs_.Close(b);
  fs_.Close(a2);
}

TEST_F(DataFolder, RootPathIsReportedWithItsLength) {
  char root[512];
  const std::string expected = dir_.Path() + "/Data\\";
  EXPECT_EQ(fs_.GetRoot(root, sizeof(root)), static_cast<int>(expected.size()) + 1);
  EXPECT_EQ(std::string(root), expected);
  char small[4];
  // The result is the full length with its terminator even when the buffer is too small, so a
  // caller can learn the size it needs. The four-byte buffer gets three characters and a
  // terminator.
  EXPECT_EQ(fs_.GetRoot(small, sizeof(small)), static_cast<int>(expected.size()) + 1);
  EXPECT_EQ(std::string(small), expected.substr(0, 3));
  // A path with a drive is kept as it is; a relative one is put behind the program folder.
  EXPECT_EQ(ResolveProgramPath("C:\\Games\\Data"), "C:\\Games\\Data");
  EXPECT_EQ(ResolveProgramPath("Data"), platform::ProgramFolder() + "Data");
}

// Reads and writes a little-endian field of a package held in memory.
uint32_t Field(const std::string& bytes, size_t at) {
  // Header fields lie at odd offsets such as 5, so they are read through a byte pointer and not a
  // cast to uint32_t. The caller must leave four bytes after the offset.
  return ReadU32(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}
void SetField(std::string& bytes, size_t at, uint32_t value) {
  WriteU32(reinterpret_cast<unsigned char*>(&bytes[at]), value);
}

TEST_F(DataFolder, DamagedPackagesAreRefusedAndTheRestKeepsWorking) {
  // Folders: 0 root "system", 1 "sub"; files: 0 "a.txt" (in sub), 1 "b.txt" (in sub).
  Pack("good.kfl", "system", {{"sub\\a.txt", "alpha"}, {"sub\\b.txt", "beta"}});
  const std::string good = dir_.Read("Data/good.kfl");
  ASSERT_TRUE(fs_.Mount("good.kfl"));
  // The header holds the offsets of the folder table at 5, the file table at 9 and the names at
  // 13, then the folder count at 17, the file count at 21 and the size of the names at 25. A
  // folder record takes 16 bytes: name, next sibling at 4, first child at 8, first file at 12. A
  // file record takes 17: name, next file at 5, data offset at 9, data size at 13.
  const size_t folders = Field(good, 5), files = Field(good, 9), names = Field(good, 13);
  const uint32_t namesSize = Field(good, 25);
  // The rows below rely on these counts: with two folders and two files, index 2 is the first one
  // out of range.
  ASSERT_EQ(Field(good, 17), 2u);
  ASSERT_EQ(Field(good, 21), 2u);

  // Some values are picked to defeat 32-bit arithmetic. A file count of 0xF0F0F0F1 times 17 bytes
  // is 2^36 + 1, which wraps to 1, and 0x10000000 folders of 16 bytes wrap to 0, so either table
  // would seem to fit. A data size of 0xFFFFFFFF added to the offset wraps to one less than the
  // offset. The index -1 means no link, so -2 is the first bad value below it.
  struct Case {
    const char* what;
    size_t at;  // where a u32 is written, or npos to cut the file at `value` bytes
    uint32_t value;
  } cases[] = {
      {"wrong magic", 1, 0x30314C47},
      {"header cut short", std::string::npos, 20},
      {"tables cut off", std::string::npos, static_cast<uint32_t>(names)},
      {"no root folder", 17, 0},
      {"folder table past the end", 5, 0xFFFFFFF0},
      {"folder count past the end", 17, 0x10000000},
      {"file count wraps 32 bits", 21, 0xF0F0F0F1},
      {"file table past the end", 9, static_cast<uint32_t>(good.size())},
      {"names block past the end", 25, namesSize + 1},
      {"folder name outside the names", folders + 16, namesSize},
      {"file name outside the names", files, 0x7FFFFFFF},
      {"sibling index out of range", folders + 4, 2},
      {"child index below -1", folders + 8, 0xFFFFFFFE},
      {"first file out of range", folders + 16 + 12, 2},
      {"next file out of range", files + 5, 0x7FFFFFFF},
      {"data past the end", files + 9, static_cast<uint32_t>(good.size()) - 2},
      {"data size wraps 32 bits", files + 13, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    if (c.at == std::string::npos) {
      bad.resize(c.value);
    } else {
      SetField(bad, c.at, c.value);
    }
    dir_.Write("Data/bad.kfl", bad);
    EXPECT_FALSE(fs_.Mount("bad.kfl")) << c.what;
  }
  // The last name runs to the end of the names block without its terminator.
  std::string unterminated = good;
  // The last byte of the names block is the terminator of the last name; without it, reading that
  // name would run on into whatever follows.
  unterminated[names + namesSize - 1] = 'x';
  dir_.Write("Data/bad.kfl", unterminated);
  EXPECT_FALSE(fs_.Mount("bad.kfl")) << "unterminated name";

  // The sound package was mounted before the bad ones and still answers after their refusal.
  EXPECT_EQ(Contents("system\\sub\\a.txt"), "alpha");
  EXPECT_FALSE(fs_.Mount("missing.kfl"));
}

TEST_F(DataFolder, CyclicLinksEndTheLookupInsteadOfLooping) {
  Pack("good.kfl", "system", {{"sub\\a.txt", "alpha"}, {"sub\\b.txt", "beta"}});
  std::string bytes = dir_.Read("Data/good.kfl");
  const size_t folders = Field(bytes, 5), files = Field(bytes, 9);
  SetField(bytes, folders + 16 + 4, 1);  // "sub" is its own next sibling
  SetField(bytes, files + 17 + 5, 0);    // b.txt links back to a.txt
  dir_.Write("Data/cyclic.kfl", bytes);
  // The links are all in range, so the package mounts; the loop is left for the lookup to deal
  // with.
  ASSERT_TRUE(fs_.Mount("cyclic.kfl"));
  EXPECT_EQ(Contents("system\\sub\\b.txt"), "beta");
  // Only a name that is not there makes the search follow the whole loop, so these two lookups
  // would hang if nothing ended the walk.
  EXPECT_EQ(Contents("system\\sub\\c.txt"), "<none>");
  EXPECT_EQ(Contents("system\\other\\a.txt"), "<none>");
}

// Names met twice in one folder, which the writer never makes: a lookup finds what walking the
// lists finds first, whether the package is sound or has a loop elsewhere.
TEST_F(DataFolder, TheFirstOfTwoEqualNamesInAFolderIsFound) {
  Pack("good.kfl", "system",
       {{"sub\\a.txt", "alpha"}, {"sub\\b.txt", "beta"}, {"sub2\\c.txt", "gamma"}});
  const std::string good = dir_.Read("Data/good.kfl");
  const size_t folders = Field(good, 5), files = Field(good, 9);
  ASSERT_EQ(Field(good, 17), 3u);
  std::string twice = good;
  // Copying the name offset of the first record is enough to give both records the same name.
  // Files are 17 bytes apart and folders 16, so folders + 32 is the third folder, sub2.
  SetField(twice, files + 17, Field(good, files));          // b.txt is called a.txt too
  SetField(twice, folders + 32, Field(good, folders + 16));  // sub2 is called sub too
  std::string looping = twice;
  SetField(looping, folders + 16 + 4, 1);  // and sub is its own next sibling
  for (const std::string* bytes : {&twice, &looping}) {
    SCOPED_TRACE(bytes == &twice ? "sound lists" : "a looping list");
    // A new file system for each round, so that only the package just written can answer.
    FileSystem fs((dir_.Path() + "/Data\\").c_str());
    dir_.Write("Data/twice.kfl", *bytes);
    ASSERT_TRUE(fs.Mount("twice.kfl"));
    InputStream* s = fs.Open("system\\sub\\a.txt");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ReadAll(s), "alpha");
    fs.Close(s);
    for (const char* gone : {"system\\sub\\b.txt", "system\\sub2\\c.txt"}) {
      EXPECT_EQ(fs.Open(gone), nullptr) << gone << " was renamed";
    }
    EXPECT_EQ(fs.Open("system\\sub\\c.txt"), nullptr) << "the second sub is never entered";
  }
}

TEST_F(DataFolder, AnOpenMemberOutlivesItsFileSystem) {
  Pack("System/system.kfl", "system", {{"a", "abcdef"}});
  InputStream* member = nullptr;
  {
    FileSystem fs((dir_.Path() + "/Data\\").c_str());
    ASSERT_TRUE(fs.Mount("System\\system.kfl"));
    member = fs.Open("system\\a");
    ASSERT_NE(member, nullptr);
  }
  EXPECT_EQ(ReadAll(member), "abcdef");
  // The file system that would close the stream is gone, so the stream is deleted directly. Until
  // then it has to keep alive whatever it reads from.
  delete member;
}

TEST(KflWriter, RefusesNamesNoLookupCouldReach) {
  TempDir dir;
  // Doubled separators and ".." disappear when a name is normalised, so a member stored under such
  // a name would never match. With an empty root a member in a subfolder is refused as well.
  struct Case {
    const char* root;
    const char* member;
  } cases[] = {{"", "sub\\a.txt"},     {"system", ".hidden"}, {"system", "a\\\\b"},
               {"system", "a\\..\\b"}, {"sys\\tem", "a"},     {"system", ""}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteKfl(dir.File("p.kfl"), c.root, {{c.member, "x"}}, &error))
        << c.root << " / " << c.member;
  }
  std::string error;
  // The two names differ only in case, and a lookup could not tell them apart.
  EXPECT_FALSE(WriteKfl(dir.File("p.kfl"), "system", {{"A.txt", "1"}, {"a.TXT", "2"}}, &error));
  EXPECT_NE(error.find("two members"), std::string::npos);
}

std::string Kflpack() { return std::string(VORN_TEST_BINARY_DIR) + "/tools/kflpack"; }

int RunKflpack(const std::string& in, const std::string& out, const std::string& root) {
  // The quotes keep an empty root name as an argument of its own; without them the shell would
  // drop it. Error output is discarded because one call is meant to fail.
  const std::string command =
      "'" + Kflpack() + "' '" + in + "' '" + out + "' '" + root + "' 2>/dev/null";
  return std::system(command.c_str());
}

TEST_F(DataFolder, KflpackPacksAFolderUnderItsRootName) {
  // The tool is a separate program, so a build without it skips the test instead of failing.
  if (!std::filesystem::exists(Kflpack())) GTEST_SKIP() << "kflpack not built";
  dir_.Write("src/Screens/Main.XML", "<main/>");
  dir_.Write("src/Screens/.svn/entries", "hidden");
  dir_.Write("src/Fonts/Big/Font.kim", "font");
  dir_.Write("src/.keep", "");
  ASSERT_EQ(RunKflpack(dir_.File("src"), dir_.File("Data/System/system.kfl"), "System"), 0);
  // The tool writes the package from another process, so cached paths may not know the new file
  // until they are cleared.
  platform::InvalidatePathCache();
  ASSERT_TRUE(fs_.Mount("System\\system.kfl"));
  EXPECT_EQ(Contents("System\\Screens\\Main.xml"), "<main/>");
  EXPECT_EQ(Contents("system\\fonts\\big\\font.kim"), "font");
  // Main.XML and Font.kim; the .svn folder and .keep, whose names begin with a dot, are left out.
  EXPECT_EQ(fs_.Packages()->FileCount(), 2);

  dir_.Write("top/Game.xml", "<game/>");
  ASSERT_EQ(RunKflpack(dir_.File("top"), dir_.File("Data/top.kfl"), ""), 0);
  platform::InvalidatePathCache();
  ASSERT_TRUE(fs_.Mount("top.kfl"));
  EXPECT_EQ(Contents("game.xml"), "<game/>");

  // Packing a folder into itself leaves the package being written out.
  ASSERT_EQ(RunKflpack(dir_.File("top"), dir_.File("top/top.kfl"), ""), 0);
  platform::InvalidatePathCache();
  ASSERT_TRUE(fs_.Mount(dir_.File("top/top.kfl").c_str()));
  // Packages gives the newest mount first, and its one file is Game.xml.
  EXPECT_EQ(fs_.Packages()->FileCount(), 1);

  // Files in subfolders could never be found in a package with an empty root name.
  EXPECT_NE(RunKflpack(dir_.File("src"), dir_.File("Data/bad.kfl"), ""), 0);
  // The failed run leaves no partial package behind.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("Data/bad.kfl")));
}

TEST(SampleData, TheSystemPackageMounts) {
  const std::string data = std::string(VORN_TEST_BINARY_DIR) + "/Data";
  // The sample folder is looked for under the build directory, and the test is skipped when it has
  // not been made.
  if (!std::filesystem::exists(data + "/System/system.kfl")) GTEST_SKIP() << "no sample Data";
  FileSystem fs((data + "\\").c_str());
  EXPECT_TRUE(fs.Mount("System\\system.kfl"));
}

}  // namespace
