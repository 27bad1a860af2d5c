#pragma once
// Real time for screen transitions, interface timers and drag gestures: a stopwatch keeps
// running while the game clock is paused. TickGameTime measures game time instead, for the few
// users that step with the world. Main thread only.

#include <cstdint>

#include "core/MemoryManager.h"

class Stopwatch : public EngineObject {
 public:
  // Starts measuring now (also from the game clock's reading, for TickGameTime).
  void Start();
  void Restart();

  // Real seconds since Start.
  double Elapsed() const;

  // Takes a step: the seconds since the previous step become LastDelta(). True when time moved
  // on since the previous step, false when it did not (two ticks inside one counter step).
  bool Tick();
  // The same step in game seconds since Start; false while the game clock is paused or absent.
  bool TickGameTime();

  float LastDelta() const { return lastDelta_; }
  float LastElapsed() const { return lastElapsed_; }

 private:
  bool Step(double elapsed);

  int64_t startCount_ = 0;
  int64_t gameStartTicks_ = 0;
  float lastDelta_ = 0.0f;
  float lastElapsed_ = 0.0f;
};
