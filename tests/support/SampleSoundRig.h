#pragma once
// The sample build's system package mounted on the Data folder beside the tests, and the
// program's sound manager started over SDL's dummy audio driver (which consumes audio at about
// real time), with its VORN.ini in a folder of its own. Everything is put back on destruction.
// Tests check Available() first and skip without the sample Data.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TempDir.h"
#include "audio/SoundManager.h"
#include "core/FileSystem.h"
#include "core/IniFile.h"

class SampleSoundRig {
 public:
  SampleSoundRig() : savedFileSystem_(g_FileSystem) {}
  ~SampleSoundRig() {
    DestroySoundManager();
    SetIniFilePath(nullptr);
    g_FileSystem = savedFileSystem_;
  }
  SampleSoundRig(const SampleSoundRig&) = delete;
  SampleSoundRig& operator=(const SampleSoundRig&) = delete;

  static std::string DataFolder() { return std::string(VORN_TEST_BINARY_DIR) + "/Data"; }
  static bool Available() { return std::filesystem::exists(DataFolder() + "/System/system.kfl"); }

  // False when the package does not mount or the manager does not start.
  bool Start() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fileSystem_ = std::make_unique<FileSystem>((DataFolder() + "/").c_str());
    if (!fileSystem_->Mount("System\\system.kfl")) return false;
    g_FileSystem = fileSystem_.get();
    SetIniFilePath(dir_.File("VORN.ini").c_str());
    return CreateSoundManager(nullptr);
  }

 private:
  TempDir dir_;
  FileSystem* savedFileSystem_;
  std::unique_ptr<FileSystem> fileSystem_;
};
