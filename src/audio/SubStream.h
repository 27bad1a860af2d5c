#pragma once
// A window on another AudioStream: the part of a sound file that holds the audio.

#include "audio/AudioStream.h"

class SubStream : public AudioStream {
 public:
  ~SubStream() override { Close(); }

  // 0, or -1 when the source has no flags left or, not being file-backed, does not stand at
  // `offset`. For a file-backed source the window is clamped to the source's length.
  int Setup(AudioStream* source, int offset, int length);

  int ReadRaw(void* buffer, int count) override;
  int PeekRaw(void* buffer, int count) override;
  int WriteRaw(const void* data, int count) override;
  int SeekRaw(int position) override;

 private:
  int Remaining() const { return length_ - window_ > 0 ? length_ - window_ : 0; }
  // Puts a file-backed source at the window position.
  void Align();

  AudioStream* source_ = nullptr;
  int offset_ = 0;
  int window_ = 0;  // position within the window
};
