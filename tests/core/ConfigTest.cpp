/*
 * Exercises loading and saving the settings in VORN.ini and reading the language table from
 * languages.xml. ConfigTest points the program folder at a temporary directory; LoadFrom writes an
 * ini text there and loads it, and Saved returns the file so that whole texts can be compared.
 * LanguagesTest adds XML read from a stream, and LanguagesFileTest publishes a file system so that
 * the table is looked up by name. LoadLanguages comes after Load, because its result depends on
 * the subtitle that Load has read.
 */
#include "core/Config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CommaLocale.h"
#include "KflFixture.h"
#include "TempDir.h"
#include "TextStream.h"
#include "core/FileSystem.h"
#include "core/IniFile.h"
#include "platform/Paths.h"

namespace {

// A program folder of its own, with or without a VORN.ini in it.
class ConfigTest : public ::testing::Test {
 protected:
  // The old folder is read in the initialiser list, before the body replaces it.
  ConfigTest() : savedFolder_(platform::ProgramFolder()) {
    platform::SetProgramFolder(dir_.Path());
  }
  // The ini path and the program folder are shared by the whole process, so they are put back;
  // otherwise the next test would start with this test's folder.
  ~ConfigTest() override {
    SetIniFilePath(nullptr);
    platform::SetProgramFolder(savedFolder_);
  }

  // A configuration loaded from a VORN.ini holding `ini`.
  std::unique_ptr<Config> LoadFrom(const std::string& ini) {
    // The file has to be in place before Load. Each call replaces it and makes a new Config, so no
    // value carries over from one case of a loop to the next.
    dir_.Write("VORN.ini", ini);
    auto config = std::make_unique<Config>();
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(config->Load());
    return config;
  }
  std::string Saved() const { return dir_.Read("VORN.ini"); }

  TempDir dir_;
  std::string savedFolder_;
};

TEST_F(ConfigTest, AnEmptyFileGivesEveryDefault) {
  auto c = LoadFrom("");
  EXPECT_TRUE(c->fullScreen);
  EXPECT_EQ(c->fullDepth, 32);
  // The display takes the full-screen depth because full screen is the default; in a window this
  // field is 0, whatever FullDepth says.
  EXPECT_EQ(c->display.bitsPerPixel, 32);
  EXPECT_TRUE(c->display.depthBuffer);
  EXPECT_EQ(c->display.depthBits, 16);
  EXPECT_EQ(c->display.stencilBits, 0);
  EXPECT_EQ(c->display.width, 800);
  EXPECT_EQ(c->display.height, 600);
  // A file without the key gives 0, while no file at all gives 83, so an empty file and a missing
  // one are different cases.
  EXPECT_EQ(c->display.refreshRate, 0);
  EXPECT_EQ(c->display.multisampleType, 0);
  EXPECT_TRUE(c->dynamicShadow);
  EXPECT_EQ(c->shadowDetail, 512);
  EXPECT_FALSE(c->softShadow);
  EXPECT_FALSE(c->lowQuality);
  EXPECT_EQ(c->difficulty, 1);
  EXPECT_FLOAT_EQ(c->transSpeed, 0.0066f);
  EXPECT_STREQ(c->subtitle, "none");
}

TEST_F(ConfigTest, WithoutAFileTheRefreshRateIs83) {
  Config c;
  ASSERT_TRUE(c.Load());
  EXPECT_EQ(c.display.refreshRate, 83);
  EXPECT_TRUE(c.fullScreen);
  EXPECT_STREQ(c.subtitle, "none");
}

TEST_F(ConfigTest, ValuesAreCheckedAsTheyAreRead) {
  // Each row sets one of the two member pointers and leaves the other null. The rows show that a
  // refused number falls back to the default instead of being rounded to a near one: AntiAliasing
  // 17 gives 0 and ShadowDetail 300 gives 512. Numbers end at the first character that is no
  // digit, so "2x" is 2. Section, key and the word "easy" match in any case, but the whole value
  // must match: "Easy going" gives the normal difficulty, 1.
  struct Case {
    const char* ini;
    int Config::*intField;  // or null for the display fields below
    int DisplayDesc::*displayField;
    int expected;
  } cases[] = {
      {"[ENGINE]\nAntiAliasing=1\n", nullptr, &DisplayDesc::multisampleType, 0},
      {"[ENGINE]\nAntiAliasing=17\n", nullptr, &DisplayDesc::multisampleType, 0},
      {"[ENGINE]\nAntiAliasing=-2\n", nullptr, &DisplayDesc::multisampleType, 0},
      {"[ENGINE]\nAntiAliasing=4\n", nullptr, &DisplayDesc::multisampleType, 4},
      {"[ENGINE]\nAntiAliasing=16\n", nullptr, &DisplayDesc::multisampleType, 16},
      {"[ENGINE]\nAntiAliasing=2x\n", nullptr, &DisplayDesc::multisampleType, 2},
      {"[ENGINE]\nShadowDetail=300\n", &Config::shadowDetail, nullptr, 512},
      {"[ENGINE]\nShadowDetail=0\n", &Config::shadowDetail, nullptr, 512},
      {"[ENGINE]\nShadowDetail=64\n", &Config::shadowDetail, nullptr, 64},
      {"[ENGINE]\nShadowDetail=256\n", &Config::shadowDetail, nullptr, 256},
      {"[GAME]\nDifficult=easy    ; the player asked\n", &Config::difficulty, nullptr, 0},
      {"[GAME]\nDifficult=EASY\n", &Config::difficulty, nullptr, 0},
      {"[GAME]\nDifficult=Hard\n", &Config::difficulty, nullptr, 1},
      {"[GAME]\nDifficult=Easy going\n", &Config::difficulty, nullptr, 1},
      {"[game]\ndifficult=easy\n", &Config::difficulty, nullptr, 0},
      {"[ENGINE]\nZBufferDepth=24\n", nullptr, &DisplayDesc::depthBits, 24},
      {"[ENGINE]\nDesiredRefreshRate=75\n", nullptr, &DisplayDesc::refreshRate, 75},
      {"[Display]\nFullDepth=16\n", nullptr, &DisplayDesc::bitsPerPixel, 16},
      {"[Display]\nFullScr=false\nFullDepth=16\n", nullptr, &DisplayDesc::bitsPerPixel, 0},
      {"[Display]\nFullScr=false\nFullDepth=16\n", &Config::fullDepth, nullptr, 16},
  };
  for (const Case& c : cases) {
    auto config = LoadFrom(c.ini);
    // The .* operator binds more loosely than -> and the dot, so this reads the chosen field of
    // config->display without further brackets.
    const int got = c.intField != nullptr ? (*config).*c.intField : config->display.*c.displayField;
    EXPECT_EQ(got, c.expected) << c.ini;
  }
}

// Only the first four letters count, in any case, so "truely" passes and "tru" is too short. An
// empty value is false even for FullScr and DynamicShadow, which are true when their key is
// absent.
TEST_F(ConfigTest, SwitchesAreTrueWhenTheyBeginWithTrue) {
  struct Case {
    const char* value;
    bool expected;
  } cases[] = {
      {"true", true}, {"True", true}, {"TRUEx", true}, {"truely", true},
      {"yes", false}, {"1", false},   {"tru", false},  {"", false},
  };
  for (const Case& c : cases) {
    // The same value goes under four keys in three sections, so one row checks that they all
    // follow one rule.
    auto config = LoadFrom(std::string("[Display]\nFullScr=") + c.value +
                           "\n[ENGINE]\nDynamicShadow=" + c.value + "\nSoftShadow=" + c.value +
                           "\n[MOVIE]\nLowQuality=" + c.value + "\n");
    EXPECT_EQ(config->fullScreen, c.expected) << c.value;
    EXPECT_EQ(config->dynamicShadow, c.expected) << c.value;
    EXPECT_EQ(config->softShadow, c.expected) << c.value;
    EXPECT_EQ(config->lowQuality, c.expected) << c.value;
  }
}

// The text ends at the semicolon and the blanks before it are dropped. A value that is only a
// comment gives an empty subtitle, not the default "none", because the key itself is present.
TEST_F(ConfigTest, SubtitleTakesItsTextUpToAComment) {
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"de", "de"},
      {"de   ; German", "de"},
      {"; nothing", ""},
      {"none", "none"},
  };
  for (const Case& c : cases) {
    auto config = LoadFrom(std::string("[GAME]\nSubtitle=") + c.value + "\n");
    EXPECT_STREQ(config->subtitle, c.expected) << c.value;
  }
  auto config = LoadFrom("[GAME]\nSubtitle=" + std::string(150, 'x') + "\n");
  EXPECT_EQ(std::string(config->subtitle), std::string(99, 'x')) << "cut to 99 characters";
}

// A key that is already in the file is rewritten on its own line, where a trailing comment goes
// with the old value. A missing key is added at the end of its section, ahead of the blank line,
// and a missing section at the end of the file. Added lines take the \r\n endings of the file.
// ZBufferDepth is read but is not among the keys that Save writes, so its line stays only because
// it was there.
TEST_F(ConfigTest, SaveRewritesItsKeysAndKeepsEverythingElse) {
  auto c = LoadFrom(
      "; VORN settings, edited by hand\r\n"
      "[Display]\r\n"
      "FullScr=true\r\n"
      "FullDepth=16\r\n"
      "\r\n"
      "[ENGINE]\r\n"
      "ZBufferDepth=24\r\n"
      "; shadows cost time on old cards\r\n"
      "DynamicShadow=false\r\n"
      "ShadowDetail=256\r\n"
      "Unknown=kept as it is\r\n"
      "\r\n"
      "[SOUND]\r\n"
      "Music=20\r\n"
      "Noise=48\r\n"
      "Speech=64\r\n"
      "Movie=30\r\n"
      "\r\n"
      "[GAME]\r\n"
      "Difficult=easy ; for my daughter\r\n");
  c->subtitle[0] = 'd';
  c->subtitle[1] = 'e';
  c->subtitle[2] = '\0';
  c->display.multisampleType = 4;
  c->transSpeed = 0.0125f;
  // The sound manager writes its volumes just before the configuration is saved.
  ASSERT_TRUE(IniWriteInt("SOUND", "Music", 25));
  // Save has to start from the file as it is now. Writing back a text remembered from Load would
  // return Music to 20.
  ASSERT_TRUE(c->Save());
  EXPECT_EQ(Saved(),
            "; VORN settings, edited by hand\r\n"
            "[Display]\r\n"
            "FullScr=True\r\n"
            "FullDepth=16\r\n"
            "\r\n"
            "[ENGINE]\r\n"
            "ZBufferDepth=24\r\n"
            "; shadows cost time on old cards\r\n"
            "DynamicShadow=false\r\n"
            "ShadowDetail=256\r\n"
            "Unknown=kept as it is\r\n"
            "DesiredRefreshRate=0\r\n"
            "AntiAliasing=4\r\n"
            "SoftShadow=false\r\n"
            "\r\n"
            "[SOUND]\r\n"
            "Music=25\r\n"
            "Noise=48\r\n"
            "Speech=64\r\n"
            "Movie=30\r\n"
            "\r\n"
            "[GAME]\r\n"
            "Difficult=Easy\r\n"
            "Subtitle=de\r\n"
            "TransSpeed=0.012500\r\n"
            "\r\n"
            "[MOVIE]\r\n"
            "LowQuality=false\r\n");

  // What was saved loads back as it was.
  Config again;
  // A fresh Config shows that the values come from the file and not from fields still set in c.
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.display.multisampleType, 4);
  EXPECT_EQ(again.shadowDetail, 256);
  EXPECT_FALSE(again.dynamicShadow);
  EXPECT_EQ(again.difficulty, 0);
  EXPECT_STREQ(again.subtitle, "de");
  EXPECT_FLOAT_EQ(again.transSpeed, 0.0125f);
}

TEST_F(ConfigTest, SaveWithoutAFileWritesEveryKeyInOrder) {
  Config c;
  ASSERT_TRUE(c.Load());
  ASSERT_TRUE(c.Save());
  // With no lines to reuse, the keys stand in the order in which Save writes them, so Subtitle
  // comes before Difficult here, while the test above keeps the order of its file. Lines end in
  // \n, true is written with a capital and false without, and the speed has six decimals.
  EXPECT_EQ(Saved(),
            "[Display]\n"
            "FullScr=True\n"
            "FullDepth=32\n"
            "\n"
            "[ENGINE]\n"
            "DesiredRefreshRate=83\n"
            "AntiAliasing=0\n"
            "DynamicShadow=True\n"
            "ShadowDetail=512\n"
            "SoftShadow=false\n"
            "\n"
            "[MOVIE]\n"
            "LowQuality=false\n"
            "\n"
            "[GAME]\n"
            "Subtitle=none\n"
            "Difficult=Normal\n"
            "TransSpeed=0.006600\n");
}

TEST_F(ConfigTest, FullDepthSavedIsTheDisplaysInFullScreenAndTheStoredOneWindowed) {
  struct Case {
    const char* ini;
    bool fullScreenAtSave;
    int bitsAtSave;
    const char* expectedLine;
  } cases[] = {
      // A windowed run keeps the depth read at start, not the 0 of its display.
      {"[Display]\nFullScr=false\nFullDepth=24\n", false, 0, "FullDepth=24\n"},
      {"[Display]\nFullScr=true\nFullDepth=24\n", true, 16, "FullDepth=16\n"},
      // Switched to full screen by the options screen after a windowed start.
      {"[Display]\nFullScr=false\nFullDepth=24\n", true, 32, "FullDepth=32\n"},
  };
  for (const Case& c : cases) {
    auto config = LoadFrom(c.ini);
    // The fields are changed between Load and Save, so the case shows that the choice depends on
    // fullScreen at the time of saving. The third row loads a windowed 24, switches to full screen
    // at 32 and saves 32.
    config->fullScreen = c.fullScreenAtSave;
    config->display.bitsPerPixel = c.bitsAtSave;
    ASSERT_TRUE(config->Save());
    // The newline in the expected text makes the number match to the end of its line.
    EXPECT_NE(Saved().find(c.expectedLine), std::string::npos) << c.ini << Saved();
  }
}

TEST_F(ConfigTest, TransSpeedReadsAndWritesWithAPointInACommaLocale) {
  // The locale is set before the file is read, so that parsing and formatting both run under it.
  // The C library's number functions follow the locale: with a comma as decimal sign, "0.5" would
  // be read as 0 and 0.25 written as 0,250000.
  CommaLocale locale;
  // Without an active comma locale the test would pass and prove nothing, so it stops here with a
  // message.
  ASSERT_TRUE(locale.Active()) << CommaLocale::kMissing;
  auto c = LoadFrom("[GAME]\nTransSpeed=0.5\n");
  EXPECT_FLOAT_EQ(c->transSpeed, 0.5f);
  c->transSpeed = 0.25f;
  ASSERT_TRUE(c->Save());
  EXPECT_NE(Saved().find("TransSpeed=0.250000\n"), std::string::npos) << Saved();
}

// languages.xml as the sample data writes it, read from a stream.
class LanguagesTest : public ConfigTest {
 protected:
  std::unique_ptr<Config> WithLanguages(const char* subtitle, const std::string& xml,
                                        bool expectRead = true) {
    // The subtitle goes through the ini file first, since LoadLanguages replaces it only when it
    // is "none".
    auto c = LoadFrom(std::string("[GAME]\nSubtitle=") + subtitle + "\n");
    TextStream stream(xml);
    EXPECT_EQ(c->LoadLanguages(stream), expectRead) << xml;
    return c;
  }
};

TEST_F(LanguagesTest, SubtitlesFollowTheFirstLanguageUnlessItIsTheSpokenOne) {
  const std::string german =
      "<?xml version=\"1.0\"?>\n<!-- languages of this build -->\n<languages>\n"
      "  <language name=\"Deutsch\" suffix=\"de\"/>\n"
      "  <language name=\"English\" suffix=\"en\" audio=\"true\"/>\n"
      "</languages>\n";
  const std::string spoken =
      "<languages><language name=\"English\" suffix=\"en\" audio=\"TRUE\"/>"
      "<!-- text only --><language name=\"Deutsch\" suffix=\"de\"/></languages>";
  // With "none" and Deutsch first, which has no audio, the subtitle becomes "de". With English
  // first and spoken, the subtitle stays "none" and the content language is "en". A subtitle set
  // in the ini wins over both, even "fr", which the table does not list.
  struct Case {
    const char* subtitle;
    const std::string* xml;
    const char* subtitleAfter;
    const char* content;
  } cases[] = {
      {"none", &german, "de", "de"},
      {"none", &spoken, "none", "en"},
      {"en", &german, "en", "en"},
      {"fr", &spoken, "fr", "fr"},
  };
  for (const Case& c : cases) {
    auto config = WithLanguages(c.subtitle, *c.xml);
    EXPECT_STREQ(config->subtitle, c.subtitleAfter) << c.subtitle << *c.xml;
    EXPECT_STREQ(config->ContentLanguage(), c.content) << c.subtitle << *c.xml;
    ASSERT_EQ(config->LanguageCount(), 2);
  }
  auto config = WithLanguages("none", spoken);
  EXPECT_STREQ(config->Languages()[0].name, "English");
  EXPECT_STREQ(config->Languages()[0].suffix, "en");
  // The attribute was written "TRUE", so its case does not matter.
  EXPECT_TRUE(config->Languages()[0].audio);
  EXPECT_STREQ(config->Languages()[1].name, "Deutsch");
  EXPECT_STREQ(config->Languages()[1].suffix, "de");
  EXPECT_FALSE(config->Languages()[1].audio) << "audio is read for the first language only";
}

// A well-formed file without a language element counts as read; comments and other elements such
// as lang are passed over. An unclosed or empty text fails, and the language met before the break
// is not kept: the count stays 0.
TEST_F(LanguagesTest, WithoutALanguageNothingChangesAndNoLanguageIsChosen) {
  struct Case {
    const char* xml;
    bool read;
  } cases[] = {
      {"<languages/>", true},
      {"<languages><!-- none yet --><lang suffix=\"de\"/></languages>", true},
      {"<languages><language suffix=\"de\">", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto config = WithLanguages("none", c.xml, c.read);
    EXPECT_EQ(config->LanguageCount(), 0) << c.xml;
    EXPECT_STREQ(config->subtitle, "none") << c.xml;
    EXPECT_STREQ(config->ContentLanguage(), "none") << c.xml;
  }
}

// The 16 letters of the suffix are cut to 10 and the 120 of the name to 99, and the cut suffix is
// what becomes the subtitle. An element without attributes still takes a place in the table, with
// empty strings.
TEST_F(LanguagesTest, LongNamesAndSuffixesAreCutAndMissingOnesStayEmpty) {
  auto c = WithLanguages("none",
                         "<languages><language suffix=\"abcdefghijklmnop\" name=\"" +
                             std::string(120, 'n') + "\"/><language/></languages>");
  ASSERT_EQ(c->LanguageCount(), 2);
  EXPECT_STREQ(c->Languages()[0].suffix, "abcdefghij");
  EXPECT_EQ(std::string(c->Languages()[0].name), std::string(99, 'n'));
  EXPECT_STREQ(c->subtitle, "abcdefghij");
  EXPECT_STREQ(c->Languages()[1].suffix, "");
  EXPECT_STREQ(c->Languages()[1].name, "");
}

}  // namespace

namespace {

// A Data folder with its file system published, as start-up makes it.
class LanguagesFileTest : public ConfigTest {
 protected:
  // Members are built in the order of their declaration: data_ comes first because the file system
  // needs its path, and saved_ takes the old global before the body replaces it.
  LanguagesFileTest() : saved_(g_FileSystem), fileSystem_(CreateFileSystem(data_.Path().c_str())) {
    g_FileSystem = fileSystem_.get();
  }
  // The old pointer is put back before the members are destroyed, so g_FileSystem never points at
  // a deleted file system.
  ~LanguagesFileTest() override { g_FileSystem = saved_; }

  static std::string OneLanguage(const char* suffix) {
    return std::string("<languages><language name=\"x\" suffix=\"") + suffix +
           "\"/></languages>";
  }

  TempDir data_;
  FileSystem* saved_;
  std::unique_ptr<FileSystem> fileSystem_;
};

TEST_F(LanguagesFileTest, IsFoundLooseInDataOrInAPackageOfDataFiles) {
  Config c;
  ASSERT_TRUE(c.Load());
  data_.Write("languages.xml", OneLanguage("en"));
  ASSERT_TRUE(c.LoadLanguages());
  EXPECT_STREQ(c.ContentLanguage(), "en");

  // A package whose root name is empty holds files of Data itself; it is searched first.
  ASSERT_TRUE(WriteKfl(data_.File("System/texts.kfl"), "", {{"languages.xml", OneLanguage("de")}}));
  ASSERT_TRUE(fileSystem_->Mount("System\\texts.kfl"));
  // The first load has set the subtitle to "en", which the second would keep, so it is reset to
  // let the table decide again.
  std::strcpy(c.subtitle, "none");
  ASSERT_TRUE(c.LoadLanguages());
  // A count of 1 shows that the second load replaced the table instead of adding to it, and "de"
  // that the package won over the loose file still on disk.
  ASSERT_EQ(c.LanguageCount(), 1);
  EXPECT_STREQ(c.Languages()[0].suffix, "de");
  EXPECT_STREQ(c.subtitle, "de");
}

TEST_F(LanguagesFileTest, AMissingFileLeavesNoTableAndTheSubtitleAsRead) {
  auto c = LoadFrom("[GAME]\nSubtitle=none\n");
  // Only in a folder of Data, where the bare name does not look.
  data_.Write("System/languages.xml", OneLanguage("en"));
  EXPECT_FALSE(c->LoadLanguages());
  EXPECT_EQ(c->LanguageCount(), 0);
  EXPECT_STREQ(c->subtitle, "none");
  EXPECT_STREQ(c->ContentLanguage(), "none");
}

TEST_F(LanguagesFileTest, TheSampleDataListsTwoLanguages) {
  // VORN_SOURCE_DIR has to be defined by the build. The file is copied into the temporary Data
  // folder, so it is found by the same lookup as in the tests above.
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/sample/languages.xml", std::ios::binary);
  ASSERT_TRUE(in);
  data_.Write("languages.xml", std::string(std::istreambuf_iterator<char>(in), {}));
  auto c = LoadFrom("");
  ASSERT_TRUE(c->LoadLanguages());
  ASSERT_EQ(c->LanguageCount(), 2);
  EXPECT_STREQ(c->Languages()[0].suffix, "en");
  EXPECT_STREQ(c->Languages()[1].suffix, "de");
  EXPECT_STREQ(c->ContentLanguage(), "en");
}

}  // namespace
