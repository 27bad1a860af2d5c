#include "core/PackStream.h"

#include "core/FileSystem.h"

bool PackStream::Open(const char* name, int) {
  Close();
  if (g_FileSystem == nullptr) return false;
  stream_ = g_FileSystem->Open(name);
  return stream_ != nullptr;
}

void PackStream::Close() {
  if (stream_ == nullptr) return;
  // The stream outlives the file system only in a faulty shut-down order; it is still freed.
  if (g_FileSystem != nullptr) {
    g_FileSystem->Close(stream_);
  } else {
    delete stream_;
  }
  stream_ = nullptr;
}
