#pragma once
// A tenth of a second of 16-bit stereo silence at 44100 Hz, for tests whose sound files only
// need to open and play.

#include <algorithm>

#include "audio/PcmSource.h"

class SilentPcm : public PcmSource {
 public:
  int SampleRate() override { return 44100; }
  bool IsStereo() override { return true; }
  int Length() override { return 4410 * 4; }
  int Position() override { return position_; }
  int Read(void* buffer, int count) override {
    const int n = std::max(0, std::min(count, Length() - position_));
    std::fill_n(static_cast<char*>(buffer), n, 0);
    position_ += n;
    return n;
  }
  int Seek(int position) override {
    position_ = std::clamp(position, 0, Length());
    return position_;
  }

 private:
  int position_ = 0;
};
