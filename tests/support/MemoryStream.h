#pragma once
// A read-only engine Stream over bytes held in memory, for readers, tests, benchmarks and fuzz
// targets that take any Stream. Header-only and free of the test framework, so that the
// benchmark and fuzz programs can include it too. Seeks behave as on a file opened for
// reading, except that they stop at the end: before the start fails with -1 and leaves the
// position where it was.

#include <cstring>
#include <string>
#include <utility>

#include "core/Stream.h"

class MemoryStream : public Stream {
 public:
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

  bool Open(const char*, int) override { return true; }
  void Close() override {}
  int Read(void* buffer, int count) override {
    const int left = Size() - position_;
    const int n = count < left ? count : left;
    if (n <= 0) return 0;
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
  }
  int Write(const void*, int) override { return 0; }
  int Tell() override { return position_; }
  int Size() override { return static_cast<int>(bytes_.size()); }
  int Seek(int offset, int origin) override {
    const long long base = origin == kSeekCur ? position_ : origin == kSeekEnd ? Size() : 0;
    const long long to = base + offset;
    if (to < 0) return -1;
    position_ = to > Size() ? Size() : static_cast<int>(to);
    return position_;
  }

 private:
  std::string bytes_;
  int position_ = 0;
};
