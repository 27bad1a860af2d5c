#pragma once
// The soundtrack of a movie as a stream of its own: a second handle on the movie file whose
// position 0 is the audio offset. The sound's refill thread reads it; the movie's reader thread
// holds Lock() around each block it reads, so the two never read the file at the same moment.

#include "core/DiskFile.h"
#include "core/Stream.h"
#include "platform/Threads.h"

class MovieAudioSource : public Stream {
 public:
  // Opens its own handle on the file and seeks it to the soundtrack.
  bool OpenTrack(const char* path, int offset);
  // The stream's own open and close do nothing: the source lives as long as its movie.
  bool Open(const char*, int) override { return true; }
  void Close() override {}
  void Shut();

  int Read(void* buffer, int count) override;
  int Write(const void*, int) override { return 0; }
  int Tell() override;
  int Size() override;
  // The target is clamped to 0..Size(); answers it.
  int Seek(int offset, int origin) override;

  platform::CriticalSection& Lock() { return lock_; }

 private:
  DiskFile file_;
  int offset_ = 0;
  platform::CriticalSection lock_;
};
