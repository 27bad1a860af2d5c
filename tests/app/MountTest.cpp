// The packages start-up mounts over the Data folder, and the episode it describes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestKit.h"
#include "KflFixture.h"
#include "app/Application.h"
#include "core/EpisodeInfo.h"
#include "core/FileSystem.h"
#include "platform/MessageBox.h"

namespace {

class Mounting : public ProgramFolderTest {
 protected:
  void TearDown() override {
    app_.ShutdownData();
    delete g_config;
    g_config = nullptr;
    ProgramFolderTest::TearDown();
  }

  // A package Data/System/<file> that holds "which.txt" naming itself.
  void Pack(const std::string& file) {
    std::string error;
    ASSERT_TRUE(WriteKfl(dir_.File("Data/System/" + file), "system",
                         {{"which.txt", file}, {file + ".txt", "x"}}, &error))
        << error;
  }

  void InitData() {
    platform::InvalidatePathCache();
    g_config = new Config;
    g_config->Load();
    ASSERT_TRUE(app_.InitData());
  }

  // The packages whose own member can be found, in the order of the list below.
  std::vector<std::string> Mounted() {
    std::vector<std::string> names;
    for (const char* file : {"system.kfl", "update_01.kfl", "update_02.kfl", "update_03.kfl",
                             "update_04.kfl", "system_fr.kfl", "update_fr_01.kfl",
                             "update_fr_02.kfl", "system_de.kfl", "update_de_01.kfl"}) {
      InputStream* s = g_FileSystem->Open(("system\\" + std::string(file) + ".txt").c_str());
      if (s != nullptr) names.push_back(file);
      g_FileSystem->Close(s);
    }
    return names;
  }

  std::string Newest() {
    InputStream* s = g_FileSystem->Open("system\\which.txt");
    if (s == nullptr) return "<none>";
    std::string out(static_cast<size_t>(s->Size()), '\0');
    s->Read(out.data(), static_cast<int>(out.size()));
    g_FileSystem->Close(s);
    return out;
  }

  int PackageCount() {
    int n = 0;
    for (const Package* p = g_FileSystem->Packages(); p != nullptr; p = p->next) ++n;
    return n;
  }

  Application app_;
};

TEST_F(Mounting, UpdatePackagesMountInNumberOrderUntilOneIsMissing) {
  Pack("system.kfl");
  Pack("update_01.kfl");
  Pack("update_02.kfl");
  Pack("update_04.kfl");  // beyond the gap at 03: never looked at
  InitData();
  EXPECT_EQ(Mounted(), (std::vector<std::string>{"system.kfl", "update_01.kfl", "update_02.kfl"}));
  EXPECT_EQ(PackageCount(), 3);
  EXPECT_EQ(Newest(), "update_02.kfl");
}

TEST_F(Mounting, TheContentLanguageChoosesTheLanguagePackages) {
  struct Case {
    const char* name;
    const char* ini;
    std::vector<std::string> mounted;
  };
  const Case cases[] = {
      // The first language is the spoken one, so subtitles stay off; its packages still hold
      // the language's files.
      {"none takes the first language",
       "",
       {"system.kfl", "system_fr.kfl", "update_fr_01.kfl", "update_fr_02.kfl"}},
      {"a chosen subtitle language",
       "[GAME]\nSubtitle=de\n",
       {"system.kfl", "system_de.kfl", "update_de_01.kfl"}},
      {"a language that names no package", "[GAME]\nSubtitle=it\n", {"system.kfl"}},
      // A setting that reaches outside the System folder is no language of ours.
      {"a path in the setting", "[GAME]\nSubtitle=..\\..\\fr\n", {"system.kfl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* file : {"system.kfl", "system_fr.kfl", "update_fr_01.kfl", "update_fr_02.kfl",
                             "system_de.kfl", "update_de_01.kfl"}) {
      Pack(file);
    }
    dir_.Write("Data/languages.xml",
               "<languages><language name=\"Francais\" suffix=\"fr\" audio=\"true\"/>"
               "<language name=\"Deutsch\" suffix=\"de\"/></languages>");
    WriteIni(c.ini);
    InitData();
    EXPECT_EQ(Mounted(), c.mounted);
    if (c.ini[0] == '\0') {
      EXPECT_STREQ(g_config->subtitle, "none");
    }
    app_.ShutdownData();
    delete g_config;
    g_config = nullptr;
  }
}

TEST_F(Mounting, TheEpisodeIsPublishedWithItsLevels) {
  Pack("system.kfl");
  InitData();
  ASSERT_NE(g_episodeInfo, nullptr);
  EXPECT_STREQ(g_episodeInfo->GetName(0), "Varesk");
  EXPECT_STREQ(g_episodeInfo->GetName(2), "Varesk");
  EXPECT_STREQ(g_episodeInfo->StartLevelId(), "level_03");
  EXPECT_EQ(g_episodeInfo->GetLevelCount(), 1);
  EXPECT_STREQ(g_episodeInfo->GetLevelId(0), "level_03");
  EXPECT_STREQ(g_episodeInfo->GetLevelId(1), "level_03b");
  EXPECT_STREQ(g_episodeInfo->GetLevelId(2), "level_03c");
  EXPECT_EQ(g_episodeInfo->GetLevelId(3), nullptr);
  EXPECT_EQ(g_episodeInfo->GetLevelId(-1), nullptr);
}

// Without its Data folder or System package the program cannot start, and says why where a
// terminal shows it as well as in a box.
TEST_F(Mounting, AMissingDataFolderOrSystemPackageFailsAndSaysWhy) {
  struct Case {
    const char* name;
    bool makeData;
    const char* expected;
  };
  const Case cases[] = {
      {"no Data folder", false, "The Data folder was not found: "},
      {"Data without the System package", true, "The System package could not be opened: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.makeData) dir_.Write("Data/System/readme.txt", "no package here");
    platform::InvalidatePathCache();
    std::vector<std::string> boxes;
    platform::SetMessageBoxSink([&](const std::string& caption, const std::string& text,
                                    platform::MessageBoxKind, const std::string&) {
      boxes.push_back(caption + ": " + text);
    });
    g_config = new Config;
    g_config->Load();
    testing::internal::CaptureStderr();
    const bool ok = app_.InitData();
    const std::string said = testing::internal::GetCapturedStderr();
    platform::SetMessageBoxSink(nullptr);
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(std::string("ERROR: ") + c.expected, 0), 0u) << boxes[0];
    EXPECT_NE(said.find(std::string("vorn: ") + c.expected), std::string::npos) << said;
    EXPECT_NE(said.find(dir_.Path()), std::string::npos) << "the path it looked at: " << said;
    app_.ShutdownData();
    delete g_config;
    g_config = nullptr;
  }
}

}  // namespace
