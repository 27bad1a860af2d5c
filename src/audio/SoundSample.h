#pragma once
// A whole sound in memory: decoded at load into one voice buffer, played from it. For short
// effects.

#include "audio/Sound.h"

class SoundSample : public Sound {
 public:
  explicit SoundSample(AudioSystem* audio) : Sound(audio) {}
  ~SoundSample() override;

  // A sample reads only files or sources: kAudioBadCall.
  int LoadFromStream(Stream* stream) override;
  int LoadFromSource(PcmSource* source) override;
  void Unload() override;
  void Play(bool loop) override;
  void Stop() override;
  void Resume() override;
  bool IsPlaying() override;
  bool IsActive() override { return IsPlaying(); }
  float GetLength() override { return length_; }
  void SetPanning(int panning) override;

  uint32_t ByteLength() const { return bytes_; }

 private:
  uint32_t bytes_ = 0;
  int panning_ = 128;
};
