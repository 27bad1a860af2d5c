// Random allocation and release of 8..32768-byte blocks through the MemoryManager and through
// the C run time's malloc, on one thread and on eight, in the same run.
//
// Each thread owns a set of slots and replays a fixed script: pick a slot; free its block if it
// holds one, else allocate a block of a random size and write its first and last bytes. Both
// allocators replay the same scripts.
//
// On one thread, the same size classes also run with other bounds on the emptied chunks kept
// for reuse (0 is handing every emptied chunk straight back to the kernel: an munmap, an mmap
// and the page faults after), which is how the MemoryManager's bound was chosen.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "core/MemoryManager.h"
#include "core/SizeClassAllocator.h"

namespace {

constexpr int kSlots = 2048;
constexpr int kStepsPerThread = 1000000;
constexpr int kRepeats = 3;

struct Step {
  uint32_t slot;
  uint32_t size;
};

enum class Sizes { kUniform, kLogUniform };

std::vector<Step> MakeScript(uint32_t seed, Sizes sizes) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<uint32_t> slot(0, kSlots - 1);
  std::uniform_int_distribution<uint32_t> uniform(8, 32768);
  std::uniform_real_distribution<double> exponent(3.0, 15.0);  // 2^3 = 8 .. 2^15 = 32768
  std::vector<Step> script(kStepsPerThread);
  for (Step& s : script) {
    s.slot = slot(random);
    s.size = sizes == Sizes::kUniform ? uniform(random)
                                      : static_cast<uint32_t>(std::exp2(exponent(random)));
  }
  return script;
}

struct EngineHeap {
  static void* Alloc(size_t n) { return MemoryManager::Alloc(n, "new"); }
  static void Free(void* p) { MemoryManager::Free(p); }
};

template <int kSpares>
struct BoundedSparesHeap {
  static SizeClassAllocator& Instance() {
    static SizeClassAllocator allocator(SystemMemory::VirtualMemory(), kSpares);
    return allocator;
  }
  static void* Alloc(size_t n) { return Instance().Alloc(n); }
  static void Free(void* p) { Instance().Free(p); }
};

struct CHeap {
  static void* Alloc(size_t n) { return std::malloc(n); }
  static void Free(void* p) { std::free(p); }
};

template <typename Heap>
void Replay(const std::vector<Step>& script) {
  std::vector<unsigned char*> slots(kSlots, nullptr);
  for (const Step& s : script) {
    unsigned char*& block = slots[s.slot];
    if (block != nullptr) {
      Heap::Free(block);
      block = nullptr;
    } else {
      block = static_cast<unsigned char*>(Heap::Alloc(s.size));
      block[0] = 1;
      block[s.size - 1] = 2;
    }
  }
  for (unsigned char* block : slots) Heap::Free(block);
}

// Operations per second over all threads, best of a few runs.
template <typename Heap>
double Throughput(const std::vector<std::vector<Step>>& scripts) {
  double best = 0;
  for (int r = 0; r < kRepeats; ++r) {
    const auto start = std::chrono::steady_clock::now();
    if (scripts.size() == 1) {
      Replay<Heap>(scripts[0]);
    } else {
      std::vector<std::thread> threads;
      for (const auto& script : scripts) threads.emplace_back([&script] { Replay<Heap>(script); });
      for (std::thread& t : threads) t.join();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::max(best, double(scripts.size()) * (kStepsPerThread + kSlots) / seconds);
  }
  return best;
}

template <int kSpares>
void PrintBound(const std::vector<std::vector<Step>>& scripts, double glibc) {
  const double ops = Throughput<BoundedSparesHeap<kSpares>>(scripts);
  std::printf("  %d:%.2f", kSpares, ops / glibc);
}

void Measure(const char* label, Sizes sizes, int threadCount) {
  std::vector<std::vector<Step>> scripts;
  for (int t = 0; t < threadCount; ++t) scripts.push_back(MakeScript(1234 + t, sizes));
  const double glibc = Throughput<CHeap>(scripts);
  const double engine = Throughput<EngineHeap>(scripts);
  const char* goal = threadCount != 1         ? "no goal: one lock"
                     : sizes == Sizes::kUniform ? "goal 1.0"
                                                : "goal 1.5";
  std::printf("%-18s %d thread%s  glibc %6.2f  MemoryManager %6.2f  ratio %.2f (%s)\n", label,
              threadCount, threadCount == 1 ? " " : "s", glibc / 1e6, engine / 1e6,
              engine / glibc, goal);
  if (threadCount != 1) return;
  std::printf("  ratio by spare regions kept:");
  PrintBound<0>(scripts, glibc);
  PrintBound<16>(scripts, glibc);
  PrintBound<32>(scripts, glibc);
  PrintBound<64>(scripts, glibc);
  PrintBound<128>(scripts, glibc);
  PrintBound<256>(scripts, glibc);
  std::printf("\n");
}

}  // namespace

int main() {
  std::printf("random alloc/free, %d slots per thread, %d steps per thread, best of %d; "
              "millions of operations per second\n",
              kSlots, kStepsPerThread, kRepeats);
  for (Sizes sizes : {Sizes::kLogUniform, Sizes::kUniform}) {
    const char* label = sizes == Sizes::kUniform ? "sizes uniform" : "sizes log-uniform";
    Measure(label, sizes, 1);
    Measure(label, sizes, 8);
  }
  return 0;
}
