#pragma once
// The pausable game time. Everything that belongs to the story (script timers, animations,
// board moves, particle cycles) reads this clock, so that pausing it for the game menu, movies,
// the level intro and level loads stops the world with it. Main thread only.

#include <cstdint>

#include "core/MemoryManager.h"

class GameClock : public EngineObject {
 public:
  GameClock();

  // Counts since the clock was made, frozen while paused. Divide by Frequency() for seconds.
  int64_t GetTicks() const;
  int64_t Frequency() const { return frequency_; }
  bool IsPaused() const { return paused_; }

  // Pausing twice or resuming twice has no further effect; a pause leaves no gap in game time.
  void Pause();
  void Resume();

 private:
  int64_t frequency_;
  int64_t startCount_;
  int64_t pausedValue_ = 0;
  bool paused_ = false;
};

// The one game clock, alive from the resource manager's creation to its release.
extern GameClock* g_gameClock;

// Makes the clock (not paused, starting now) and publishes it; a clock already there is
// replaced.
GameClock* CreateGameClock();
void DestroyGameClock();
