#pragma once
// The run-time library's random generator: results 0..32767, state per thread, a new thread
// starting at seed 1. Game formulas (n * Rand() / 32768, Rand() / 32767.0f) rely on that range,
// so std::rand, whose range is far wider here, must never be used.

#include <cstdint>

namespace platform {

constexpr int kRandMax = 32767;

void SeedRand(uint32_t seed);
int Rand();

}  // namespace platform
