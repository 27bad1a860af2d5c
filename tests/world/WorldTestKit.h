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

class GameFolderTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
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
