/*
 * Derives game time from the platform's performance counter by subtracting a start count. Pausing
 * stores the elapsed value, and resuming moves the start count forward.
 */
#include "core/GameClock.h"

#include "platform/Clock.h"

GameClock* g_gameClock = nullptr;

GameClock::GameClock()
    : frequency_(platform::PerformanceFrequency()), startCount_(platform::PerformanceCounter()) {}

int64_t GameClock::GetTicks() const {
  if (paused_) return pausedValue_;
  return platform::PerformanceCounter() - startCount_;
}

void GameClock::Pause() {
  if (paused_) return;
  pausedValue_ = platform::PerformanceCounter() - startCount_;
  paused_ = true;
}

void GameClock::Resume() {
  if (!paused_) return;
  // Paused at 500 and resumed when the counter reads 9000, the start becomes 8500, so the time
  // continues from 500.
  startCount_ = platform::PerformanceCounter() - pausedValue_;
  paused_ = false;
}

GameClock* CreateGameClock() {
  DestroyGameClock();
  g_gameClock = new GameClock();
  return g_gameClock;
}

void DestroyGameClock() {
  delete g_gameClock;
  g_gameClock = nullptr;
}
