/*
 * Pins the random generator's exact sequence, its range and its separate state per thread.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Random, FollowsTheRunTimeLibrarySequenceFromSeedOne) {
  platform::SeedRand(1);
  // The classic run-time library's first outputs for seed 1.
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(platform::Rand(), e);
}

TEST(Random, StaysWithinZeroTo32767) {
  platform::SeedRand(12345);
  int lo = 1 << 30, hi = -1;
  for (int i = 0; i < 200000; ++i) {
    int r = platform::Rand();
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  // Both ends must really turn up; the fixed seed makes the outcome repeatable.
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, platform::kRandMax);
}

TEST(Random, ANewThreadStartsAtSeedOne) {
  platform::SeedRand(999);
  platform::Rand();
  int first = -1;
  std::thread t([&] { first = platform::Rand(); });
  t.join();
  // 41 is the first output for seed 1, so the caller's seed 999 has not carried over.
  EXPECT_EQ(first, 41);
}

}  // namespace
