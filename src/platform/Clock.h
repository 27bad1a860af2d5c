#pragma once
// Time sources standing in for the performance counter and the millisecond tick.
// Tests install a TimeSource of their own to make time pass exactly as they say.

#include <atomic>
#include <cstdint>

namespace platform {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Monotonic nanoseconds from an arbitrary origin.
  virtual int64_t Nanoseconds() = 0;
};

// Installs `source` for every clock reading of the process; null restores the system clock.
// The caller keeps ownership and must restore before destroying it.
void SetTimeSource(TimeSource* source);

// Counts of the performance counter and their frequency (counts per second).
int64_t PerformanceCounter();
int64_t PerformanceFrequency();

// Milliseconds since the process started, wrapping like a 32-bit tick.
uint32_t TickCount();

// Gives up the processor for at least `ms` milliseconds (0 yields).
void SleepMs(uint32_t ms);

// Local wall-clock time, for save names and dates shown to the player.
struct LocalTime {
  int year, month, day, hour, minute, second;
};
LocalTime GetLocalTime();

// A manually driven clock for tests; worker threads may read it while the test advances it.
class ManualTimeSource : public TimeSource {
 public:
  int64_t Nanoseconds() override { return now_.load(std::memory_order_acquire); }
  void Advance(int64_t ns) { now_.fetch_add(ns, std::memory_order_acq_rel); }
  void AdvanceMs(int64_t ms) { Advance(ms * 1000000); }
  void Set(int64_t ns) { now_.store(ns, std::memory_order_release); }

 private:
  std::atomic<int64_t> now_{1000000000};  // not zero, so "start at 0" mistakes show
};

}  // namespace platform
