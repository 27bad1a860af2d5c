#pragma once
// The usual way to read data: a name looked up through g_FileSystem (packages, then loose
// files under Data). Read-only whatever the mode.

#include "core/Stream.h"

class PackStream : public Stream {
 public:
  PackStream() = default;
  ~PackStream() override { Close(); }
  PackStream(const PackStream&) = delete;
  PackStream& operator=(const PackStream&) = delete;

  // Closes what was open first. False when the name is found nowhere or there is no file system.
  bool Open(const char* name, int mode) override;
  void Close() override;
  int Read(void* buffer, int count) override { return stream_ ? stream_->Read(buffer, count) : 0; }
  int Write(const void*, int) override { return 0; }
  int Tell() override { return stream_ ? stream_->Tell() : 0; }
  int Size() override { return stream_ ? stream_->Size() : 0; }
  int Seek(int offset, int origin) override { return stream_ ? stream_->Seek(offset, origin) : 0; }

  bool IsOpen() const { return stream_ != nullptr; }

 private:
  InputStream* stream_ = nullptr;
};
