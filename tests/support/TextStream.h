#pragma once
// A read-only Stream over a string held in memory, for readers that take any Stream.

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Stream.h"

class TextStream : public Stream {
 public:
  explicit TextStream(std::string bytes) : bytes_(std::move(bytes)) {}

  bool Open(const char*, int) override { return true; }
  void Close() override {}
  int Read(void* buffer, int count) override {
    if (count <= 0) return 0;
    const int n = std::min(count, Size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
  }
  int Write(const void*, int) override { return 0; }
  int Tell() override { return position_; }
  int Size() override { return static_cast<int>(bytes_.size()); }
  int Seek(int offset, int origin) override {
    long long target = origin == kSeekCur ? position_ + static_cast<long long>(offset)
                       : origin == kSeekEnd ? Size() + static_cast<long long>(offset)
                                            : offset;
    position_ = static_cast<int>(std::clamp<long long>(target, 0, Size()));
    return position_;
  }

 private:
  std::string bytes_;
  int position_ = 0;
};
