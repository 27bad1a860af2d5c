/*
 * Copies a disk file, or part of another stream, into one buffer and serves reads from it through
 * a position kept within 0 .. size. The disk file is closed again before Open returns.
 */
#include "core/MemoryFile.h"

#include <cstring>

#include "core/DiskFile.h"

bool MemoryFile::Open(const char* name, int mode) {
  DiskFile file;
  if (!file.Open(name, mode)) return false;
  bool loaded = LoadFrom(file, file.Size());
  file.Close();
  return loaded;
}

bool MemoryFile::LoadFrom(Stream& stream, int count) {
  position_ = 0;
  if (count < 0) count = 0;
  // A short read would leave the tail of the buffer uninitialised; nothing of it is kept.
  if (!buffer_.ReadFrom(stream, static_cast<size_t>(count))) {
    buffer_.Free();
    return false;
  }
  return true;
}

int MemoryFile::Read(void* buffer, int count) {
  const int size = Size();
  if (buffer == nullptr || count <= 0 || position_ >= size) return 0;
  const int n = count < size - position_ ? count : size - position_;
  std::memcpy(buffer, buffer_.Data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int MemoryFile::Seek(int offset, int origin) {
  const long long size = Size();
  // Added in 64 bits so that a large offset cannot overflow before the clamp: at 90 of 100 bytes,
  // +20 with kSeekCur gives 110 and ends at 100.
  long long pos = origin == kSeekCur   ? position_ + static_cast<long long>(offset)
                  : origin == kSeekEnd ? size + offset
                                       : offset;
  if (pos < 0) pos = 0;
  if (pos > size) pos = size;
  position_ = static_cast<int>(pos);
  return position_;
}
