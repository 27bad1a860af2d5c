#pragma once
// The size-class allocator behind MemoryManager.
//
// Requests of up to 32768 bytes come from 49 size classes. Each class carves 64-KB-aligned
// chunks of at most 64 KB into equal elements; the free elements of a chunk form a list of
// runs, each run's first element holding {offset of the next run in the chunk, element count}.
// A class keeps its chunks with free elements and its full chunks on two lists. Larger requests
// are page-rounded blocks of their own. A directory with one record per 64-KB region of the
// 48-bit address space finds the chunk or large block of any address, so a block carries no
// header and Free needs no size.
//
// An emptied chunk is kept as a spare region, up to a bound, and the next chunk that fits in a
// spare is made from it before the system is asked: handing every emptied chunk
// straight back costs an unmap, a map and a page fault per page the next time, which on a heap
// whose chunks fill and empty all the time is most of its work. Past the bound, and at
// Shutdown, emptied regions go back to the system. Freed large blocks are kept the same way, up
// to as many bytes as the spare regions may hold, and a request of the very same page count takes
// one back: pictures loaded one after another (tiles, frames) free and ask for the same sizes,
// and a fresh mapping would fault in and clear every page of them again.
//
// One lock serialises Alloc and Free, since worker threads allocate too. The program uses one
// instance through MemoryManager; tests make their own over a system memory they can watch.

#include <cstddef>
#include <cstdint>
#include <mutex>

// Where chunks and large blocks come from.
class SystemMemory {
 public:
  virtual ~SystemMemory() = default;
  // `bytes` is a multiple of PageSize(); the block must be 64-KB aligned, committed and
  // read-write. Null when the system has nothing left.
  virtual void* Take(size_t bytes) = 0;
  virtual void Give(void* base, size_t bytes) = 0;
  virtual size_t PageSize() const = 0;

  // The process's virtual memory.
  static SystemMemory& VirtualMemory();
};

class SizeClassAllocator {
 public:
  static constexpr int kClassCount = 49;
  static constexpr size_t kLargestSmall = 32768;
  static constexpr size_t kRegionBytes = 65536;
  // Emptied chunks kept for reuse: 128 regions, at most 8 MB. On the random alloc/free
  // benchmark a heap of about a thousand live blocks still unmaps and maps regions at 32 spares
  // (below glibc on uniform sizes) and reaches its goals with margin at 128.
  static constexpr int kSpareRegions = 128;
  static constexpr int kMostSpareRegions = 256;
  // Freed large blocks kept at most, whatever their bytes.
  static constexpr int kSpareLargeBlocks = 32;

  // Element size of class i: ((i mod 4) + 4) * 2^(i / 4 + 1), so 8, 10, 12, 14, 16, 20, ...,
  // 28672, 32768.
  static constexpr size_t ElementSize(int sizeClass) {
    return static_cast<size_t>(sizeClass % 4 + 4) << (sizeClass / 4 + 1);
  }
  // The smallest class whose elements hold `size` bytes (0 counts as 1); -1 above 32768.
  static int ClassOf(size_t size);

  // `spareRegions` (0 ... kMostSpareRegions) bounds the emptied chunks kept for reuse, and
  // `spareRegions` x 64 KB the bytes of the freed large blocks kept.
  explicit SizeClassAllocator(SystemMemory& system = SystemMemory::VirtualMemory(),
                              int spareRegions = kSpareRegions);
  // Gives back every chunk, spare region, large block and directory table still held.
  ~SizeClassAllocator();
  SizeClassAllocator(const SizeClassAllocator&) = delete;
  SizeClassAllocator& operator=(const SizeClassAllocator&) = delete;

  // Never smaller than `size`; null when the system has no memory left.
  void* Alloc(size_t size);
  // 16-byte aligned: served from the next class whose element size is a multiple of 16.
  void* AllocObject(size_t size);
  // `block` must come from this allocator; null does nothing.
  void Free(void* block);
  // Gives every spare region and kept large block back to the system; blocks in use stay valid,
  // and the allocator goes on working (it keeps spares again from the next emptied chunk).
  void Shutdown();

  // What the directory knows of the chunk holding `block`, or of the large block starting at it.
  struct BlockHome {
    const void* base = nullptr;  // null when no block of ours holds the address
    size_t bytes = 0;            // a chunk's element bytes, or a large block's requested size
    size_t committed = 0;        // bytes taken from the system
    int sizeClass = -1;          // -1 for a large block
  };
  BlockHome Find(const void* block) const;

  // Chunks held, of all classes.
  size_t ChunkCount() const;
  // Base of the chunk at the head of the class's list of chunks with free elements, or null.
  const void* FirstChunkWithRoom(int sizeClass) const;
  // Number of chunks on the class's full list.
  size_t FullChunkCount(int sizeClass) const;
  // Emptied chunks kept for reuse, not counted in ChunkCount.
  int SpareCount() const;
  // Freed large blocks kept for reuse, and their bytes taken from the system.
  int SpareLargeCount() const;
  size_t SpareLargeBytes() const;

 private:
  struct Region;
  struct SizeClass {
    Region* withRoom = nullptr;  // chunks with free elements, newest first
    Region* full = nullptr;
    uint32_t elementSize = 0;
  };
  struct MidTable;
  struct LeafTable;

  Region* FindRegion(uintptr_t address) const;
  Region* FindOrAddRegion(uintptr_t address);
  // Takes `committed` bytes from the system and a cleared region record for them, whose base and
  // committed size are filled in; null (with nothing kept) when either cannot be had.
  Region* TakeSystemBlock(size_t committed);
  Region* NewChunk(SizeClass& sizeClass);
  void ReleaseChunk(Region& region);
  static void Unlink(Region& region);
  static void PushFront(Region*& head, Region& region);
  struct Spare {
    char* base = nullptr;
    size_t committed = 0;
  };
  // The newest spare region of at least `committed` bytes, taken off the list; a null base
  // when there is none.
  Spare TakeSpare(size_t committed);
  // Past the bound, the smallest of the spares and the new region goes back to the system.
  void KeepSpare(char* base, size_t committed);
  void GiveSpares();
  // The cleared region record of a spare taken off its list, with its base and committed size.
  Region* ReuseSpare(const Spare& spare);
  // A kept large block of exactly `committed` bytes, taken off the list; a null base when none.
  Spare TakeSpareLarge(size_t committed);
  // Keeps a freed large block, giving the oldest kept ones back while the bounds are passed; a
  // block larger than the whole byte bound goes back at once.
  void KeepSpareLarge(char* base, size_t committed);

  static constexpr int kTopBits = 12;
  static constexpr int kMidBits = 10;
  static constexpr int kLeafBits = 10;

  SystemMemory& system_;
  size_t pageSize_;
  mutable std::mutex lock_;
  size_t chunkCount_ = 0;
  const int spareLimit_;
  int spareCount_ = 0;
  Spare spares_[kMostSpareRegions] = {};
  const size_t spareLargeLimit_;
  int spareLargeCount_ = 0;
  size_t spareLargeBytes_ = 0;
  Spare spareLarge_[kSpareLargeBlocks] = {};  // oldest first
  SizeClass classes_[kClassCount];
  SizeClass largeBlock_;  // its address marks a region as a large block
  MidTable* top_[size_t{1} << kTopBits] = {};
};
