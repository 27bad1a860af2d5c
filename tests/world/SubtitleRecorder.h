#pragma once
// A game that records what reaches its subtitle service, published as g_game while it lives,
// and a sound manager of scripted sounds.

#include <cstdio>
#include <string>
#include <vector>

#include "../audio/AudioTestKit.h"
#include "audio/MpegSource.h"
#include "audio/SoundManager.h"
#include "core/IniFile.h"
#include "world/Game.h"

class SubtitleRecorder : public Game {
 public:
  SubtitleRecorder() { g_game = this; }
  ~SubtitleRecorder() override { g_game = nullptr; }
  void ShowSubtitle(const char* text) override {
    events.push_back(std::string("show:") + text);
    Game::ShowSubtitle(text);
  }
  void HideSubtitle() override {
    events.push_back("hide");
    Game::HideSubtitle();
  }
  // The events since the last call, joined with " | ".
  std::string Take() {
    std::string out;
    for (const std::string& e : events) out += (out.empty() ? "" : " | ") + e;
    events.clear();
    return out;
  }
  std::vector<std::string> events;
};

// A sound manager on the manual mixer output whose sounds are test patterns: a name ending in
// "\tone<frames>.mp3" opens a mono 44100 Hz sound of that many frames, any other name fails;
// streams (movie soundtracks) are decoded as MPEG audio.
// The sounds end as Render passes them.
class ScriptedSounds : public audiotest::PatternOpener {
 public:
  explicit ScriptedSounds(const std::string& iniPath) {
    platform::SetSoundBackend(&backend);
    SetPcmSourceOpener(this);
    SetIniFilePath(iniPath.c_str());
    g_SoundManager = new SoundManager(nullptr);
  }
  ~ScriptedSounds() override {
    delete g_SoundManager;
    g_SoundManager = nullptr;
    SetIniFilePath(nullptr);
    SetPcmSourceOpener(nullptr);
    platform::SetSoundBackend(nullptr);
  }
  PcmSource* OpenFile(const char* name, bool) override {
    const std::string path = name;
    const size_t slash = path.rfind('\\');
    int frames = 0;
    if (std::sscanf(path.c_str() + (slash == std::string::npos ? 0 : slash + 1), "tone%d.mp3",
                    &frames) != 1 ||
        frames <= 0) {
      return nullptr;
    }
    return new audiotest::PatternSource(44100, false, frames);
  }
  // Movie soundtracks are real MPEG audio.
  PcmSource* OpenStream(Stream* stream) override { return MpegSourceOpener()->OpenStream(stream); }
  // Plays `frames` of output, then delivers the finish notifications of what has ended.
  void Pass(int frames) {
    backend.Render(frames);
    g_SoundManager->PollFinishedSounds();
  }

  platform::ManualSoundBackend backend;
};
