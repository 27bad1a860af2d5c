#pragma once
// A plain file on disk: saves, screenshots, the package files themselves and the movies.

#include "core/Stream.h"

class DiskFile : public Stream {
 public:
  DiskFile() = default;
  ~DiskFile() override { Close(); }
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  // The name is an engine path (backslashes, any letter case). Closes what was open first.
  // A directory does not open, in any mode.
  bool Open(const char* name, int mode) override;
  // As Open, for a path already mapped to the host file system (platform::ToOsPath).
  bool OpenHostPath(const char* path, int mode);
  // A handle of its own on the file `other` has open (for ReadAt: the position is shared, so
  // Read and Seek on either would disturb the other). Closes what was open first; false when
  // `other` is closed or the system has no handle left.
  bool Duplicate(const DiskFile& other);
  void Close() override;
  int Read(void* buffer, int count) override;
  int Write(const void* buffer, int count) override;
  // Reads at `offset` without using or moving the file position.
  int ReadAt(long long offset, void* buffer, int count);
  // All three give 0 while closed. A seek before the start leaves the position alone and
  // returns -1.
  int Tell() override;
  int Size() override;
  int Seek(int offset, int origin) override;

  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
