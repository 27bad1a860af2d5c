#pragma once
// An engine Stream that keeps every byte written to it: saves are put together in one before a
// byte of them reaches the disk, and writers' tests read back what was written.

#include <string>

#include "core/Stream.h"

class StringSink : public Stream {
 public:
  bool Open(const char*, int) override { return true; }
  void Close() override {}
  int Read(void*, int) override { return 0; }
  int Write(const void* buffer, int count) override {
    if (count <= 0) return 0;
    bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    return count;
  }
  int Tell() override { return static_cast<int>(bytes.size()); }
  int Size() override { return static_cast<int>(bytes.size()); }
  int Seek(int, int) override { return Tell(); }

  std::string bytes;
};
