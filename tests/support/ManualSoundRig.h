#pragma once
// The program's sound manager on the manual sound back end, opening sound files through the
// given opener, with its VORN.ini at the given path; everything is put back on destruction.
// Nothing plays out unless the test renders the back end.

#include <string>

#include "audio/PcmSource.h"
#include "audio/SoundManager.h"
#include "core/IniFile.h"
#include "platform/SoundMixer.h"

class ManualSoundRig {
 public:
  ManualSoundRig(PcmSourceOpener* opener, const std::string& iniPath) {
    platform::SetSoundBackend(&backend);
    SetPcmSourceOpener(opener);
    SetIniFilePath(iniPath.c_str());
    g_SoundManager = new SoundManager(nullptr);
  }
  ~ManualSoundRig() {
    delete g_SoundManager;
    g_SoundManager = nullptr;
    SetIniFilePath(nullptr);
    SetPcmSourceOpener(nullptr);
    platform::SetSoundBackend(nullptr);
  }
  ManualSoundRig(const ManualSoundRig&) = delete;
  ManualSoundRig& operator=(const ManualSoundRig&) = delete;

  platform::ManualSoundBackend backend;
};
