#pragma once
// A sound without an audio device for movie tests, fuzz targets and benchmarks: it accepts any
// soundtrack of at least one byte and plays as the caller says. `active` is what IsActive
// reports while playing; without a voice it never plays.

#include "audio/Sound.h"

class QuietSound : public Sound {
 public:
  QuietSound() : Sound(nullptr) {}
  int LoadFromStream(Stream* stream) override {
    ++loads;
    return stream->Size() > 0 ? 0 : 1;
  }
  int LoadFromSource(PcmSource* source) override {
    delete source;
    return 0;
  }
  void Unload() override { playing = false; }
  void Play(bool) override {
    ++plays;
    playing = hasVoice;
  }
  void Stop() override { playing = false; }
  void Resume() override {}
  bool IsPlaying() override { return playing; }
  bool IsActive() override { return playing && active; }
  float GetLength() override { return 0.0f; }
  void SetPanning(int) override {}

  bool hasVoice = true;
  bool active = true;
  bool playing = false;
  int plays = 0;
  int loads = 0;
};
