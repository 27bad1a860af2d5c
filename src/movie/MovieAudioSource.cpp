/*
 * Shifts positions by the audio offset, so the sound sees a stream that starts at 0, and holds the
 * lock for the whole of each call.
 */
#include "movie/MovieAudioSource.h"

#include <algorithm>

#include "core/ScopedLock.h"

bool MovieAudioSource::OpenTrack(const char* path, int offset) {
  ScopedLock hold(&lock_);
  offset_ = offset;
  if (!file_.Open(path, kStreamRead)) return false;
  file_.Seek(offset, kSeekSet);
  return true;
}

void MovieAudioSource::Shut() {
  ScopedLock hold(&lock_);
  file_.Close();
}

int MovieAudioSource::Read(void* buffer, int count) {
  ScopedLock hold(&lock_);
  return file_.Read(buffer, count);
}

int MovieAudioSource::Tell() {
  ScopedLock hold(&lock_);
  return file_.Tell() - offset_;
}

int MovieAudioSource::Size() {
  ScopedLock hold(&lock_);
  return std::max(0, file_.Size() - offset_);
}

int MovieAudioSource::Seek(int offset, int origin) {
  ScopedLock hold(&lock_);
  // Wide numbers keep base + offset from overflowing before the clamp. With a 5000-byte file and
  // offset_ 1000, seeking -100 from the end gives 3900, byte 4900 of the file.
  const long long size = std::max(0, file_.Size() - offset_);
  long long base = 0;
  if (origin == kSeekCur) base = file_.Tell() - offset_;
  if (origin == kSeekEnd) base = size;
  const int target = static_cast<int>(std::clamp(base + offset, 0LL, size));
  file_.Seek(offset_ + target, kSeekSet);
  return target;
}
