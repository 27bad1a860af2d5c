#pragma once
// Silence of a given number of bytes, 16-bit mono at 44100 Hz: a sound of known length for
// tests that play sounds on the manual sound back end.

#include <cstring>

#include "audio/PcmSource.h"

class SilentPcmSource : public PcmSource {
 public:
  static constexpr int kRate = 44100;

  explicit SilentPcmSource(int bytes) : length_(bytes) {}
  // `ms` milliseconds of silence.
  static SilentPcmSource* Lasting(int ms) { return new SilentPcmSource(kRate * 2 * ms / 1000); }

  int SampleRate() override { return kRate; }
  bool IsStereo() override { return false; }
  int Length() override { return length_; }
  int Position() override { return position_; }
  int Read(void* buffer, int count) override {
    const int n = count < length_ - position_ ? count : length_ - position_;
    std::memset(buffer, 0, static_cast<size_t>(n));
    position_ += n;
    return n;
  }
  int Seek(int position) override {
    position_ = position < 0 ? 0 : position > length_ ? length_ : position;
    return position_;
  }

 private:
  int length_;
  int position_ = 0;
};
