#pragma once
// 16-bit PCM made as it is read, for sources whose bytes follow a rule: read in any byte
// counts, seekable within its Length, each kind saying only what its bytes are.

#include <algorithm>
#include <cstdint>

#include "audio/PcmSource.h"

class GeneratedPcm : public PcmSource {
 public:
  int Position() override { return position_; }
  int Read(void* buffer, int count) override {
    const int n = std::max(0, std::min(count, Length() - position_));
    Generate(static_cast<uint8_t*>(buffer), position_, n);
    position_ += n;
    return n;
  }
  int Seek(int position) override {
    position_ = std::clamp(position, 0, Length());
    return position_;
  }

 protected:
  // The `count` bytes from byte `from` on.
  virtual void Generate(uint8_t* out, int from, int count) = 0;

 private:
  int position_ = 0;
};
