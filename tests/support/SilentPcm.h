#pragma once
// Silence of 16-bit samples at 44100 Hz, a tenth of a second of stereo unless told otherwise:
// for tests whose sound files only need to open and play, and for those that need sounds of a
// known length on the manual sound back end.

#include <algorithm>

#include "audio/PcmSource.h"

class SilentPcm : public PcmSource {
 public:
  static constexpr int kRate = 44100;

  explicit SilentPcm(int ms = 100, bool stereo = true)
      : stereo_(stereo), length_(kRate / 10 * (stereo ? 4 : 2) * ms / 100) {}

  int SampleRate() override { return kRate; }
  bool IsStereo() override { return stereo_; }
  int Length() override { return length_; }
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
  bool stereo_;
  int length_;
  int position_ = 0;
};
