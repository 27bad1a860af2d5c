/*
 * Owns one heap block and moves its contents to or from a stream in a single call. Lengths beyond
 * INT_MAX are refused because the stream calls count in int.
 */
#include "core/ByteBuffer.h"

#include <climits>

#include "core/DiskFile.h"
#include "core/Stream.h"

bool ByteBuffer::Resize(size_t n) {
  if (data_ == nullptr || n != capacity_) {
    Free();
    data_ = static_cast<unsigned char*>(MemoryManager::Alloc(n));
    if (data_ == nullptr) {
      size_ = capacity_ = 0;
      return false;
    }
    capacity_ = n;
  }
  size_ = n;
  return true;
}

void ByteBuffer::Free() {
  MemoryManager::Free(data_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

bool ByteBuffer::ReadFrom(Stream& stream, size_t n) {
  // Tested before Resize, so a refused length leaves the present contents alone.
  if (n > static_cast<size_t>(INT_MAX)) return false;
  if (!Resize(n)) return false;
  // After a short read the size is still n, so callers must not use the contents on false.
  return stream.Read(data_, static_cast<int>(n)) == static_cast<int>(n);
}

bool ByteBuffer::WriteTo(Stream& stream) const {
  if (data_ == nullptr || size_ == 0) return true;
  if (size_ > static_cast<size_t>(INT_MAX)) return false;
  return stream.Write(data_, static_cast<int>(size_)) == static_cast<int>(size_);
}

bool ByteBuffer::SaveToFile(const char* path) const {
  DiskFile file;
  if (!file.Open(path, kStreamWrite)) return false;
  return WriteTo(file);
}
