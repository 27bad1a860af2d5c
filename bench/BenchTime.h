#pragma once
// Wall time of one piece of work, for the benchmarks' figures.

#include <chrono>

template <typename Work>
double Ms(Work work) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
