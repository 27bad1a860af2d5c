#pragma once
// What a sound plays from: a decoded source of 16-bit little-endian PCM with a known length.
// The decoder chain puts one behind each sound file; tests and the movie player may hand a
// sound any source of their own.
//
// A source is read by one thread at a time: the main thread while a sound loads or seeks, the
// refill thread of a streamed sound while it plays. It takes no lock.

#include "core/MemoryManager.h"
#include "core/Stream.h"

class PcmSource : public EngineObject {
 public:
  virtual ~PcmSource() = default;
  virtual int SampleRate() = 0;
  virtual bool IsStereo() = 0;
  // Total decoded bytes; may be an estimate that a read falls short of.
  virtual int Length() = 0;
  // The byte position of the next read.
  virtual int Position() = 0;
  // Up to `count` bytes (any count, not only whole frames); 0 at the end.
  virtual int Read(void* buffer, int count) = 0;
  // Moves to `position` (clamped to 0..length) and returns the position actually reached.
  virtual int Seek(int position) = 0;
};

// Opens the decoded source of a sound file. The decoder chain installs the real one; until it
// does, sounds load nothing and answer "Bad file format".
class PcmSourceOpener {
 public:
  virtual ~PcmSourceOpener() = default;
  // By name, through the package file system when `packaged` is set, else from the disk.
  virtual PcmSource* OpenFile(const char* name, bool packaged) = 0;
  // Over an engine stream that stays the caller's and open while the source lives.
  virtual PcmSource* OpenStream(Stream* stream) = 0;
};

// Installs the opener every sound uses; null removes it. The caller keeps ownership.
void SetPcmSourceOpener(PcmSourceOpener* opener);
PcmSourceOpener* GetPcmSourceOpener();
