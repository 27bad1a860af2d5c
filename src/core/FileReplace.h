#pragma once
// Putting a whole file in place so that a crash, a full disk or a power cut at any moment
// leaves either the old file or the new one, never a mixture: the bytes go to "<path>.tmp"
// beside it, are flushed to the disk, and the temporary file is renamed over the old one.

#include <cstddef>
#include <string>

// The system calls the replacement makes, one virtual each, so that tests can make any one of
// them fail (a write that stops after some bytes, a refused sync or rename).
class FileReplaceCalls {
 public:
  virtual ~FileReplaceCalls() = default;
  // Created or truncated, write only; -1 on failure.
  virtual int Create(const char* path);
  // The bytes taken, which may be fewer than asked; -1 on failure.
  virtual long Write(int fd, const void* data, size_t size);
  virtual bool Sync(int fd);
  virtual bool Close(int fd);
  virtual bool Rename(const char* from, const char* to);
  virtual bool SyncFolder(const char* folder);
  virtual void Remove(const char* path);
};

// The calls as the system answers them.
FileReplaceCalls& SystemFileCalls();

// Writes `size` bytes to "<hostPath>.tmp", checking every write, syncs and closes it, renames
// it over `hostPath` and syncs the folder so that the rename itself lasts. On a failure before
// the rename the temporary file is removed and the old file is untouched; false. A failing
// folder sync comes after the rename: the new file is in place but may not survive a power
// cut, and the result is false all the same.
bool ReplaceFileWhole(const std::string& hostPath, const void* data, size_t size,
                      FileReplaceCalls& calls = SystemFileCalls());
