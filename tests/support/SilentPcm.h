#pragma once
// Silence of 16-bit samples at 44100 Hz, a tenth of a second of stereo unless told otherwise:
// for tests whose sound files only need to open and play, and for those that need sounds of a
// known length on the manual sound back end.

#include <algorithm>

#include "GeneratedPcm.h"

class SilentPcm : public GeneratedPcm {
 public:
  static constexpr int kRate = 44100;

  explicit SilentPcm(int ms = 100, bool stereo = true)
      : stereo_(stereo), length_(kRate / 10 * (stereo ? 4 : 2) * ms / 100) {}

  int SampleRate() override { return kRate; }
  bool IsStereo() override { return stereo_; }
  int Length() override { return length_; }

 protected:
  void Generate(uint8_t* out, int, int count) override { std::fill_n(out, count, 0); }

 private:
  bool stereo_;
  int length_;
};
