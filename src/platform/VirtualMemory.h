#pragma once
// The system's virtual memory, standing in for VirtualAlloc and VirtualFree: committed,
// read-write blocks whose base is aligned as the caller asks (the Windows allocation
// granularity is 64 KB; mmap guarantees only the page size).

#include <cstddef>

namespace platform {

// The system page size, read once.
size_t PageSize();

// Maps `bytes` (a multiple of the page size) of zeroed read-write memory whose base is a
// multiple of `alignment` (a power of two, at least the page size). Null when the system has
// no address space or memory left.
void* MapAligned(size_t bytes, size_t alignment);

// Gives back a block from MapAligned with the same byte count.
void Unmap(void* base, size_t bytes);

}  // namespace platform
