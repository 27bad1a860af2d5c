#pragma once
// Gradient noise for the cloth's wind. Values lie roughly in -1 .. 1 and vary smoothly, with
// zero at every integer lattice point and a period of 256 on every axis. Main thread only.

#include "core/MemoryManager.h"

// The permutation and gradient tables behind the noise, filled from the engine's random
// generator (platform::Rand), so a seed gives the same noise on every run.
class NoiseTables : public EngineObject {
 public:
  void Fill();
  float Noise1(float x) const;
  float Noise3(float x, float y, float z) const;

 private:
  static constexpr int kSize = 4096;
  static constexpr int kTableSize = kSize + kSize + 2;

  int permutation_[kTableSize] = {};
  float gradient1_[kTableSize] = {};
  float gradient2_[kTableSize][2] = {};
  float gradient3_[kTableSize][3] = {};
};

// The run's one set of tables: only the first call fills them. Noise1 and Noise3 call it
// themselves when nobody did.
void NoiseInit();

float Noise1(float x);
float Noise3(float x, float y, float z);
