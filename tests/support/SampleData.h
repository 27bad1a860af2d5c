#pragma once
// The shell's data start-up on the Data folder beside the program, as it runs after the logos:
// the configuration, the file system with the system package (and the one of the subtitle
// language), the languages, the episode, and the makers of the controllers and the game
// screens. Header-only, for the tests and the benchmarks.

#include <cstdio>
#include <string>

#include "core/Config.h"
#include "core/EpisodeInfo.h"
#include "core/FileSystem.h"
#include "gui/GameScreens.h"
#include "screens/ScreenControllers.h"

// `subtitle` null keeps the configuration's own setting.
inline void StartSampleData(const char* subtitle = nullptr) {
  g_config = new Config;
  g_FileSystem = CreateFileSystem("Data");
  g_FileSystem->Mount("System\\system.kfl");
  g_config->LoadLanguages();
  if (subtitle != nullptr) {
    std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "%s", subtitle);
  }
  if (IsPackageLanguage(g_config->ContentLanguage())) {
    g_FileSystem->Mount(
        (std::string("System\\system_") + g_config->ContentLanguage() + ".kfl").c_str());
  }
  g_episodeInfo = new EpisodeInfo;
  g_episodeInfo->Init();
  InstallScreenControllers();
  InstallGameScreens();
}

inline void StopSampleData() {
  delete g_episodeInfo;
  g_episodeInfo = nullptr;
  delete g_FileSystem;
  g_FileSystem = nullptr;
  delete g_config;
  g_config = nullptr;
}
