#include "core/MemoryManager.h"

#include <cstdlib>
#include <new>

#ifndef VORN_SANITIZER_BUILD
#include "core/SizeClassAllocator.h"
#endif

#ifdef VORN_SANITIZER_BUILD

// Sanitizer builds hand every block to the C run time, whose heap the sanitizer watches block
// by block; the size-class allocator's own tests still exercise it in these builds.
void* MemoryManager::Alloc(size_t size, const char*) { return std::malloc(size == 0 ? 1 : size); }

void MemoryManager::Free(void* block) { std::free(block); }

void* MemoryManager::AllocObject(size_t size) {
  return std::aligned_alloc(16, ((size == 0 ? 1 : size) + 15) / 16 * 16);
}

void MemoryManager::Shutdown() {}

#else

namespace {

// Made on first use and never destroyed: blocks may still be released while other static
// objects are torn down at exit.
SizeClassAllocator& Allocator() {
  alignas(SizeClassAllocator) static unsigned char storage[sizeof(SizeClassAllocator)];
  static SizeClassAllocator* const allocator = new (storage) SizeClassAllocator();
  return *allocator;
}

}  // namespace

void* MemoryManager::Alloc(size_t size, const char*) { return Allocator().Alloc(size); }

void MemoryManager::Free(void* block) { Allocator().Free(block); }

void* MemoryManager::AllocObject(size_t size) { return Allocator().AllocObject(size); }

void MemoryManager::Shutdown() { Allocator().Shutdown(); }

#endif

void* EngineObject::operator new(size_t size) {
  void* p = MemoryManager::AllocObject(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void EngineObject::operator delete(void* block) { MemoryManager::Free(block); }

void* EngineObject::operator new[](size_t size) { return EngineObject::operator new(size); }

void EngineObject::operator delete[](void* block) { MemoryManager::Free(block); }
