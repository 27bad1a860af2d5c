#include "core/Stopwatch.h"

#include "core/GameClock.h"
#include "platform/Clock.h"

namespace {

// Read once for every stopwatch, by the first Start.
int64_t g_stopwatchFrequency = 0;

}  // namespace

void Stopwatch::Start() {
  if (g_stopwatchFrequency == 0) g_stopwatchFrequency = platform::PerformanceFrequency();
  Restart();
}

void Stopwatch::Restart() {
  startCount_ = platform::PerformanceCounter();
  // Game time is measured against the game clock's own reading: its ticks count from the
  // clock's creation, not from the machine's counter origin.
  gameStartTicks_ = g_gameClock != nullptr ? g_gameClock->GetTicks() : 0;
  // A new measurement starts from zero, so the first step is not negative.
  lastElapsed_ = 0.0f;
  lastDelta_ = 0.0f;
}

double Stopwatch::Elapsed() const {
  if (g_stopwatchFrequency == 0) return 0.0;
  return double(platform::PerformanceCounter() - startCount_) / double(g_stopwatchFrequency);
}

bool Stopwatch::Tick() { return Step(Elapsed()); }

bool Stopwatch::TickGameTime() {
  if (g_gameClock == nullptr) return Step(lastElapsed_);
  return Step(double(g_gameClock->GetTicks() - gameStartTicks_) / double(g_gameClock->Frequency()));
}

bool Stopwatch::Step(double elapsed) {
  float e = float(elapsed);
  lastDelta_ = e - lastElapsed_;
  lastElapsed_ = e;
  return lastDelta_ > 0.0f;
}
