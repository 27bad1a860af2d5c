#pragma once
// The one locking idiom of the program: enters a critical section when made, leaves when destroyed.

#include "platform/Threads.h"

using platform::CriticalSection;

class ScopedLock {
 public:
  explicit ScopedLock(CriticalSection* section) : section_(section) { section_->Enter(); }
  ~ScopedLock() { section_->Leave(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  CriticalSection* section_;
};
