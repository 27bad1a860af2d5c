#include "core/MemoryManager.h"

#include <cstdlib>
#include <new>

// Provisional back end until the size-class allocator lands: the C run time's heap.
void* MemoryManager::Alloc(size_t size, const char*) { return std::malloc(size == 0 ? 1 : size); }

void MemoryManager::Free(void* block) { std::free(block); }

void* MemoryManager::AllocObject(size_t size) {
  return std::aligned_alloc(16, ((size == 0 ? 1 : size) + 15) / 16 * 16);
}

void* EngineObject::operator new(size_t size) {
  void* p = MemoryManager::AllocObject(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void EngineObject::operator delete(void* block) { MemoryManager::Free(block); }

void* EngineObject::operator new[](size_t size) { return EngineObject::operator new(size); }

void EngineObject::operator delete[](void* block) { MemoryManager::Free(block); }
