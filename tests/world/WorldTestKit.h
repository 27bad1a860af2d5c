#pragma once
// What the game's tests share: a program folder of their own with a Data folder, a file system
// on it that logs every mount, the configuration with a language table, and the episode.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ProgramFolderTest.h"
#include "TextStream.h"
#include "core/Config.h"
#include "core/EpisodeInfo.h"
#include "core/FileSystem.h"
#include "platform/Paths.h"
#include "world/GameGui.h"

// Loose files under Data answer as usual; a mount succeeds only for the names in `present`.
class MountLoggingFileSystem : public FileSystem {
 public:
  using FileSystem::FileSystem;
  bool Mount(const char* path) override {
    mounts.push_back(path);
    return present.count(path) != 0;
  }

  std::vector<std::string> mounts;
  std::set<std::string> present;
};

// The game's interface as a log of what the game asked of it, one line a call ("push 0 main_menu"
// for the menu set); the log outlives the GUI, which the game deletes.
class RecordingGameGui : public GameGui {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static GameGui* Make(InputDevice* /*input*/) { return new RecordingGameGui; }

  void LoadScreens() override { Add("load"); }
  void MakeActive(GameScreenSet set) override {
    active_ = set;
    Add("active " + std::to_string(set));
  }
  bool IsActive(GameScreenSet set) const override { return active_ == set; }
  void PushScreen(GameScreenSet set, const char* screen) override {
    Add("push " + std::to_string(set) + " " + screen);
  }
  void PopScreen(GameScreenSet set) override { Add("pop " + std::to_string(set)); }
  void OpenScreen(GameScreenSet set, const char* screen, const char* file) override {
    Add("open " + std::to_string(set) + " " + screen + " " + file);
  }
  int SendScreenMessage(GameScreenSet set, const char* screen, int code, int a,
                        const void* /*p*/) override {
    Add("message " + std::to_string(set) + " " + screen + " " + std::to_string(code) + " " +
        std::to_string(a));
    return 0;
  }
  int SendCurrentMessage(GameScreenSet set, int code, int a, const void* /*p*/) override {
    Add("current " + std::to_string(set) + " " + std::to_string(code) + " " + std::to_string(a));
    return 0;
  }
  void Begin2D() override { Add("2d"); }
  void Update() override { Add("update"); }
  void DrawCursor() override { Add("cursor"); }

 private:
  static void Add(const std::string& line) { Log().push_back(line); }
  int active_ = -1;
};

class GameFolderTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    RecordingGameGui::Log().clear();
    g_gameGuiMaker = RecordingGameGui::Make;
    fileSystem_ = new MountLoggingFileSystem((dir_.Path() + "/Data\\").c_str());
    g_FileSystem = fileSystem_;
    g_config = new Config;
    SetLanguages(
        "<languages><language suffix=\"en\" audio=\"true\"/>"
        "<language suffix=\"de\"/></languages>");
    g_episodeInfo = new EpisodeInfo;
    g_episodeInfo->Init();
  }
  void TearDown() override {
    g_gameGuiMaker = nullptr;
    delete g_episodeInfo;
    g_episodeInfo = nullptr;
    delete g_config;
    g_config = nullptr;
    delete fileSystem_;
    g_FileSystem = nullptr;
    ProgramFolderTest::TearDown();
  }

  void SetLanguages(const std::string& xml) {
    TextStream stream(xml);
    g_config->LoadLanguages(stream);
  }
  // A loose file under Data.
  void WriteData(const std::string& relative, const std::string& text) {
    dir_.Write("Data/" + relative, text);
    platform::InvalidatePathCache();
  }

  MountLoggingFileSystem* fileSystem_ = nullptr;
};
