#pragma once
// An owned block of bytes for codecs, loaders and saves.

#include <cstddef>

#include "core/MemoryManager.h"

class Stream;

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ~ByteBuffer() { Free(); }
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // Makes the buffer n bytes long. The block is kept (with its contents) only when its capacity
  // is already n; otherwise a new one is taken and the old contents are gone. False when memory
  // ran out, leaving the buffer empty.
  bool Resize(size_t n);
  void Free();
  // Resize(n), then one read of n bytes; true when exactly n bytes came.
  bool ReadFrom(Stream& stream, size_t n);
  // One write of the whole contents; true at once when there is nothing to write.
  bool WriteTo(Stream& stream) const;
  // Writes the contents to a disk file, opened or created and not truncated.
  bool SaveToFile(const char* path) const;

  unsigned char* Data() { return data_; }
  const unsigned char* Data() const { return data_; }
  size_t Size() const { return data_ != nullptr ? size_ : 0; }
  size_t Capacity() const { return data_ != nullptr ? capacity_ : 0; }

 private:
  unsigned char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
