#pragma once
// A whole file held in memory; read-only once loaded.

#include "core/ByteBuffer.h"
#include "core/Stream.h"

class MemoryFile : public Stream {
 public:
  // Reads the whole disk file `name` (an engine path), opened with `mode`.
  bool Open(const char* name, int mode) override;
  void Close() override {}
  // Takes `count` bytes from the stream's current position; the position becomes 0. False, and
  // the file is left empty, when the stream gives fewer bytes.
  bool LoadFrom(Stream& stream, int count);
  int Read(void* buffer, int count) override;
  int Write(const void*, int) override { return 0; }
  int Tell() override { return position_; }
  int Size() override { return static_cast<int>(buffer_.Size()); }
  // The result is clamped to 0 ... size.
  int Seek(int offset, int origin) override;

  const unsigned char* Data() const { return buffer_.Data(); }

 private:
  int position_ = 0;
  ByteBuffer buffer_;
};
