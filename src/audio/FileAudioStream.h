#pragma once
// The first link of a sound's stream chain: an engine Stream read as a file-backed AudioStream.

#include "audio/AudioStream.h"
#include "core/Stream.h"

class FileAudioStream : public AudioStream {
 public:
  ~FileAudioStream() override;

  // Opens `stream` (a fresh, unopened one that this stream then owns and deletes) by name for
  // reading; 0, or -1 when it does not open (the stream is deleted then too).
  int OpenOwned(Stream* stream, const char* name);
  // Uses an already open stream without owning it; 0, or -1 for null.
  int Attach(Stream* stream);

  void Close() override;
  int ReadRaw(void* buffer, int count) override;
  int PeekRaw(void* buffer, int count) override;
  int SeekRaw(int position) override;

 private:
  Stream* stream_ = nullptr;
  bool owned_ = false;
};
