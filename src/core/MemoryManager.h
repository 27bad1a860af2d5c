#pragma once
// The engine's allocator: size classes of up to 32768 bytes carved from 64-KB chunks, larger
// blocks from the system (a few freed ones kept for reuse), and a directory by address so that
// Free needs no size.
//
// Engine objects (anything derived from EngineObject) and the containers allocate here. The
// global operator new stays the C++ run time's, because SDL, the GL driver and the standard
// library share the process with us.
//
// The allocator itself is SizeClassAllocator; this is its one instance. Sanitizer builds hand
// every block to the C run time instead, so that the sanitizer sees each one.

#include <cstddef>
#include <cstdint>

class MemoryManager {
 public:
  // Never returns a block smaller than `size`; null when the system has no memory left.
  // The tag is kept for the callers' sake and ignored.
  static void* Alloc(size_t size, const char* tag = "new");
  // Releases a block from Alloc; null does nothing.
  static void Free(void* block);
  // As Alloc, but 16-byte aligned: objects are served from the next class whose element size
  // is a multiple of 16.
  static void* AllocObject(size_t size);
  // Gives the emptied chunks and freed large blocks kept for reuse back to the system, at the
  // end of the run; blocks still in use stay valid and the allocator goes on working.
  static void Shutdown();
};

// Base of engine classes whose instances come from the MemoryManager.
struct EngineObject {
  static void* operator new(size_t size);
  static void operator delete(void* block);
  static void* operator new[](size_t size);
  static void operator delete[](void* block);
};

// An uninitialised block of `count` plain values, or null for a count of 0 or less (or when
// memory ran out); released with MemoryManager::Free.
template <typename T>
T* AllocArray(int count, const char* tag) {
  if (count <= 0) return nullptr;
  return static_cast<T*>(MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(T), tag));
}
