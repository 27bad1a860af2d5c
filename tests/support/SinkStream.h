#pragma once
// An engine Stream that keeps every byte written to it, for the writers' tests and fuzz
// targets that read back what was written. Header-only and free of the test framework, as
// MemoryStream is.

#include <string>

#include "core/Stream.h"

class SinkStream : public Stream {
 public:
  bool Open(const char*, int) override { return true; }
  void Close() override {}
  int Read(void*, int) override { return 0; }
  int Write(const void* buffer, int count) override {
    bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    return count;
  }
  int Tell() override { return static_cast<int>(bytes.size()); }
  int Size() override { return static_cast<int>(bytes.size()); }
  int Seek(int, int) override { return Tell(); }

  std::string bytes;
};
