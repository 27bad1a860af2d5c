/*
 * Feeds hand-written settings text through ProfileFile and checks lookup, editing in place and
 * reading back. Whole texts are compared, so that comments, blank lines and line endings are shown
 * to survive an edit. The first tests stay in memory with Parse, Find, Set and Text; the last two
 * go through the path-based read and write functions against a temporary folder.
 */
#include "platform/ProfileFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TempDir.h"

namespace {

using platform::ProfileFile;

// A semicolon starts a comment only at the start of a line; after a value it belongs to the value,
// as in "easy ; comment". The first of two equal keys wins, and the search ends with the first
// section of a name, so Late under the second [display] is not found.
TEST(ProfileFile, LooksUpKeysAsTheSettingsFileIsWrittenByHand) {
  const std::string text =
      "; written by hand\r\n"
      "Orphan=before any section\r\n"
      "[Display]\r\n"
      "  FullScr =  true  \r\n"
      "FullDepth=32\r\n"
      ";Commented=1\r\n"
      "Empty=\r\n"
      "Dup=first\r\n"
      "Dup=second\r\n"
      "no equals sign here\r\n"
      "\r\n"
      "[ GAME ]\r\n"
      "Difficult=easy ; comment\r\n"
      "\tSubtitle\t=\tde\t\r\n"
      "[display]\r\n"
      "Late=in a second section of the same name\r\n"
      "[Last]\r\n"
      "Tail=no newline";
  ProfileFile file;
  file.Parse(text);
  struct Case {
    const char* section;
    const char* key;
    bool found;
    const char* value;
  } cases[] = {
      {"Display", "FullScr", true, "true"},
      {"DISPLAY", "fullscr", true, "true"},
      {"display", "FULLDEPTH", true, "32"},
      {"Display", "Empty", true, ""},
      {"Display", "Dup", true, "first"},
      {"Display", "Commented", false, ""},
      {";Commented", "1", false, ""},
      {"Display", "Orphan", false, ""},
      {"Display", "no equals sign here", false, ""},
      {"Display", "Late", false, ""},
      {"Display", "Difficult", false, ""},
      {"game", "Difficult", true, "easy ; comment"},
      {"Game", "Subtitle", true, "de"},
      {"Missing", "FullScr", false, ""},
      {"Last", "Tail", true, "no newline"},
  };
  for (const Case& c : cases) {
    // The marker tells a key with an empty value from one whose value was not delivered: Empty has
    // to turn "untouched" into "".
    std::string value = "untouched";
    EXPECT_EQ(file.Find(c.section, c.key, value), c.found) << c.section << "/" << c.key;
    if (c.found) {
      EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
    }
  }
  EXPECT_EQ(file.Text(), text) << "parsing alone changes nothing";
}

TEST(ProfileFile, SettingAKeyChangesOnlyItsLine) {
  ProfileFile file;
  file.Parse(
      "; settings\n"
      "[Display]\n"
      "FullScr = true ; was full screen\n"
      "; depth in bits\n"
      "FullDepth=32\n"
      "\n"
      "; the sound manager's\n"
      "[SOUND]\n"
      "Music=38\n");
  // The line is written anew as key=value, so the blanks around the equals sign and the text after
  // the old value go.
  EXPECT_TRUE(file.Set("DISPLAY", "fullscr", "false"));  // spelling of the file stays
  EXPECT_TRUE(file.Set("Display", "Refresh", "60"));     // after the section's last key
  EXPECT_TRUE(file.Set("SOUND", "Noise", "48"));          // at the end of the last section
  EXPECT_TRUE(file.Set("GAME", "Subtitle", "none"));      // a new section at the end
  // Refresh lands right under FullDepth, ahead of the blank line and the comment that introduce
  // [SOUND], so both stay with the section they describe.
  EXPECT_EQ(file.Text(),
            "; settings\n"
            "[Display]\n"
            "FullScr=false\n"
            "; depth in bits\n"
            "FullDepth=32\n"
            "Refresh=60\n"
            "\n"
            "; the sound manager's\n"
            "[SOUND]\n"
            "Music=38\n"
            "Noise=48\n"
            "\n"
            "[GAME]\n"
            "Subtitle=none\n");
}

TEST(ProfileFile, AddedLinesFollowTheFilesLineEndings) {
  ProfileFile file;
  file.Parse("[A]\r\nx=1");  // Windows endings, last line without one
  EXPECT_TRUE(file.Set("A", "y", "2"));
  EXPECT_TRUE(file.Set("B", "z", "3"));
  // The last line first gets its missing ending, or y=2 would run on from x=1. A new section is
  // set off by a blank line, which uses the same ending.
  EXPECT_EQ(file.Text(), "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");

  // With no text to take an ending from, a bare \n is used, and no blank line goes before the very
  // first section.
  ProfileFile empty;
  EXPECT_TRUE(empty.Set("A", "x", "1"));
  EXPECT_EQ(empty.Text(), "[A]\nx=1\n");

  ProfileFile headerOnly;
  headerOnly.Parse("[A]\n; nothing yet\n\n[B]\n");
  // With no key to follow, the new line goes after the section's comment but before the blank line
  // that leads to [B].
  EXPECT_TRUE(headerOnly.Set("A", "x", "1"));
  EXPECT_EQ(headerOnly.Text(), "[A]\n; nothing yet\nx=1\n\n[B]\n");
}

TEST(ProfileFile, ALastLineClosedByACarriageReturnReadsAsItWillOnceTextFollows) {
  // The text ends inside a header whose closing bracket is missing; setting a key there and
  // reading the written text again must find the key in the same section.
  ProfileFile file;
  file.Parse("[A]\nx=1\n[SOUND\r");
  EXPECT_EQ(file.Text(), "[A]\nx=1\n[SOUND\r");
  EXPECT_TRUE(file.Set("SOUND", "Music", "38"));
  ProfileFile again;
  again.Parse(file.Text());
  std::string value;
  EXPECT_TRUE(again.Find("SOUND", "Music", value));
  EXPECT_EQ(value, "38");
  // The lone \r is completed to \r\n instead of getting a second line ending, while the added line
  // ends in \n like the rest of the text.
  EXPECT_EQ(file.Text(), "[A]\nx=1\n[SOUND\r\nMusic=38\n");
}

TEST(ProfileFile, RefusesNamesAndValuesThatWouldNotReadBack) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"", "k", "v"},        {"A]", "k", "v"},      {" A", "k", "v"},     {"A\nB", "k", "v"},
      {"A", "", "v"},        {"A", "k=1", "v"},     {"A", "[k", "v"},     {"A", ";k", "v"},
      {"A", "k ", "v"},      {"A", "k\r", "v"},     {"A", "k", "v\nw=1"},
  };
  // Each case would come back as something else: "k=1" splits at its equals sign, ";k" becomes a
  // comment, "[k" a header, outer blanks are trimmed, and the line break in the last value would
  // add a key w. A refused Set must leave the text as it was.
  for (const Case& c : cases) {
    ProfileFile file;
    file.Parse("[A]\nk=old\n");
    EXPECT_FALSE(file.Set(c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_EQ(file.Text(), "[A]\nk=old\n");
  }
}

TEST(ProfileFile, WritingCreatesTheFileAndReadingFindsItInAnyLetterCase) {
  TempDir dir;
  const std::string path = dir.File("VORN.ini");
  char buffer[16];
  // The result counts the characters copied without the terminator: 6 for the default here, and 15
  // below, where the value is cut to fit 16 bytes.
  EXPECT_EQ(platform::ReadProfileString(path.c_str(), "A", "k", "<none>", buffer, sizeof(buffer)),
            6);
  EXPECT_STREQ(buffer, "<none>");

  EXPECT_TRUE(platform::WriteProfileString(path.c_str(), "A", "k", "a value too long to fit"));
  EXPECT_TRUE(platform::ProfileFileExists(path.c_str()));
  EXPECT_EQ(dir.Read("VORN.ini"), "[A]\nk=a value too long to fit\n");
  EXPECT_EQ(platform::ReadProfileString(path.c_str(), "a", "K", "<none>", buffer, sizeof(buffer)),
            15);
  EXPECT_STREQ(buffer, "a value too lon");

  // A file named in other letters is the same file.
  TempDir other;
  other.Write("vorn.ini", "[a]\nk=found\n");
  const std::string upper = other.File("VORN.INI");
  EXPECT_EQ(platform::ReadProfileString(upper.c_str(), "A", "K", "<none>", buffer, sizeof(buffer)),
            5);
  EXPECT_STREQ(buffer, "found");
  // Writing has to find the file the same way as reading, or a second file would appear beside
  // vorn.ini and the old value would stay there.
  EXPECT_TRUE(platform::WriteProfileString(upper.c_str(), "A", "K", "changed"));
  EXPECT_EQ(other.Read("vorn.ini"), "[a]\nk=changed\n");
}

TEST(ProfileFile, AFileThatCannotBeWrittenIsLeftAlone) {
  TempDir dir;
  // A folder where the file should be: neither read nor replaced.
  dir.Write("VORN.ini/keep", "x");
  const std::string path = dir.File("VORN.ini");
  EXPECT_FALSE(platform::WriteProfileString(path.c_str(), "A", "k", "v"));
  EXPECT_EQ(dir.Read("VORN.ini/keep"), "x");
  // Missing parent folders make the write report failure.
  EXPECT_FALSE(platform::WriteProfileString(dir.File("no/such/folder/VORN.ini").c_str(), "A", "k",
                                            "v"));
}

}  // namespace
