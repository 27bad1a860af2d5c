#include "NewCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_newCalls{0};

}  // namespace

long GlobalNewCalls() { return g_newCalls.load(std::memory_order_relaxed); }

#ifdef VORN_SANITIZER_BUILD

bool CountingNewCalls() { return false; }

#else

bool CountingNewCalls() { return true; }

// Alone in this file, so that the compiler never sees these beside a caller and mistakes the
// pairing of malloc and free for a mismatched new and delete.
void* operator new(std::size_t size) {
  g_newCalls.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

#endif
