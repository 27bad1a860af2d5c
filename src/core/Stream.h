#pragma once
// The byte-stream interfaces every file reader and writer goes through.

#include "core/MemoryManager.h"

enum StreamMode {
  kStreamRead = 1,    // an existing file; others may read it too
  kStreamWrite = 2,   // opened or created, not truncated
  kStreamCreate = 4,  // created or truncated
};

enum SeekOrigin { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

class Stream : public EngineObject {
 public:
  virtual ~Stream() = default;
  virtual bool Open(const char* name, int mode) = 0;
  virtual void Close() = 0;
  // Both return the number of bytes transferred; fewer than asked at the end or on an error.
  virtual int Read(void* buffer, int count) = 0;
  virtual int Write(const void* buffer, int count) = 0;
  virtual int Tell() = 0;
  virtual int Size() = 0;
  virtual int Seek(int offset, int origin) = 0;
  virtual int SeekStart() { return Seek(0, kSeekSet); }
  virtual int SeekEnd() { return Seek(0, kSeekEnd); }
};

// The bytes from the position to the end, 0 past it: what a count or size read from a file
// is checked against before anything is allocated or read for it.
inline int BytesLeft(Stream& stream) {
  const int left = stream.Size() - stream.Tell();
  return left > 0 ? left : 0;
}

// What the file system hands out: read-only, released with FileSystem::Close.
class InputStream : public EngineObject {
 public:
  virtual ~InputStream() = default;
  virtual int Read(void* buffer, int count) = 0;
  virtual int Tell() = 0;
  virtual int Size() = 0;
  virtual int Seek(int offset, int origin) = 0;
  virtual int SeekStart() { return Seek(0, kSeekSet); }
  virtual int SeekEnd() { return Seek(0, kSeekEnd); }
};
