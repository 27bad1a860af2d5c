#pragma once
// A broken promise must stop the run where libFuzzer sees it and keeps the input, in every
// build: assert() would vanish from a release-flagged fuzz build.

#include <cstdlib>

inline void Check(bool condition) {
  if (!condition) std::abort();
}
