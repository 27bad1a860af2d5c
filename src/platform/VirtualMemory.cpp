#include "platform/VirtualMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

size_t PageSize() {
  static const size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return pageSize;
}

namespace {

void* MapAnywhere(void* hint, size_t bytes) {
  void* p = mmap(hint, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

// Where the last aligned block began. The kernel hands out mappings downwards, so the aligned
// slot just below it is usually free and one call is enough; racing callers only cost a retry.
thread_local uintptr_t nextHint = 0;

}  // namespace

void* MapAligned(size_t bytes, size_t alignment) {
  if (nextHint != 0) {
    void* hint = reinterpret_cast<void*>(nextHint);
    void* p = MapAnywhere(hint, bytes);
    if (p == hint) {
      nextHint -= alignment;
      return p;
    }
    if (p != nullptr) {
      if ((reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0) {
        nextHint = reinterpret_cast<uintptr_t>(p) - alignment;
        return p;
      }
      munmap(p, bytes);
    }
  }
  // Map enough that an aligned block surely fits, then trim what lies before and after it.
  const size_t span = bytes + alignment - PageSize();
  void* raw = MapAnywhere(nullptr, span);
  if (raw == nullptr) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t base = (start + alignment - 1) & ~(alignment - 1);
  if (base > start) munmap(raw, base - start);
  const uintptr_t end = base + bytes;
  if (end < start + span) munmap(reinterpret_cast<void*>(end), start + span - end);
  nextHint = base >= alignment ? base - alignment : 0;
  return reinterpret_cast<void*>(base);
}

void Unmap(void* base, size_t bytes) { munmap(base, bytes); }

}  // namespace platform
