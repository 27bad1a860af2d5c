/*
 * Reads time from the installed source, or from the steady clock when there is none. Sleeping and
 * the local date always use the real system, so an installed source does not shorten a SleepMs.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

std::atomic<TimeSource*> g_source{nullptr};

int64_t SystemNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const int64_t g_processStart = SystemNanoseconds();

int64_t Now() {
  TimeSource* s = g_source.load(std::memory_order_acquire);
  return s != nullptr ? s->Nanoseconds() : SystemNanoseconds();
}

}  // namespace

// Release pairs with the acquire in the readers, so another thread that sees the pointer also sees
// the object set up.
void SetTimeSource(TimeSource* source) { g_source.store(source, std::memory_order_release); }

int64_t PerformanceCounter() { return Now(); }

int64_t PerformanceFrequency() { return 1000000000; }

uint32_t TickCount() {
  TimeSource* s = g_source.load(std::memory_order_acquire);
  // Only the system clock is counted from the process start; an installed source's own value is
  // used as it is.
  int64_t ns = s != nullptr ? s->Nanoseconds() : SystemNanoseconds() - g_processStart;
  // The cast keeps the low 32 bits, so the tick wraps after about 49.7 days.
  return static_cast<uint32_t>(static_cast<uint64_t>(ns / 1000000));
}

void SleepMs(uint32_t ms) {
  if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

LocalTime GetLocalTime() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace platform
