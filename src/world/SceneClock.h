#pragma once
// The game clock as the scene's walks, turns and fades read it. Without a clock time stands
// still at 0.

#include <cstdint>

#include "core/GameClock.h"

inline int64_t SceneNow() { return g_gameClock != nullptr ? g_gameClock->GetTicks() : 0; }

inline float SceneSecondsSince(int64_t start) {
  if (g_gameClock == nullptr) return 0.0f;
  return static_cast<float>(g_gameClock->GetTicks() - start) /
         static_cast<float>(g_gameClock->Frequency());
}

// Pauses the game clock for a node's entry unless something else (a movie, the level intro)
// already holds it paused; the answer says whether the pause is ours to lift.
inline bool PauseSceneClock() {
  if (g_gameClock == nullptr || g_gameClock->IsPaused()) return false;
  g_gameClock->Pause();
  return true;
}

inline void ResumeSceneClock(bool ours) {
  if (ours && g_gameClock != nullptr) g_gameClock->Resume();
}
