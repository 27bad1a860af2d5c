#include "core/SizeClassAllocator.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/VirtualMemory.h"

namespace {

class VirtualMemoryBlocks : public SystemMemory {
 public:
  void* Take(size_t bytes) override {
    return platform::MapAligned(bytes, SizeClassAllocator::kRegionBytes);
  }
  void Give(void* base, size_t bytes) override { platform::Unmap(base, bytes); }
  size_t PageSize() const override { return platform::PageSize(); }
};

constexpr std::array<uint8_t, SizeClassAllocator::kLargestSmall + 1> MakeSizeTable() {
  std::array<uint8_t, SizeClassAllocator::kLargestSmall + 1> table{};
  int sizeClass = 0;
  for (size_t size = 0; size < table.size(); ++size) {
    while (SizeClassAllocator::ElementSize(sizeClass) < size) ++sizeClass;
    table[size] = static_cast<uint8_t>(sizeClass);
  }
  return table;
}

constexpr auto kSizeTable = MakeSizeTable();

// The two words at the start of a free run. Elements of the 10-, 12- and 14-byte classes are
// not 4-byte aligned, so the words are copied rather than accessed in place.
struct RunHeader {
  uint32_t next;   // offset of the next run within the chunk, or kNoRun
  uint32_t count;  // elements in this run
};
constexpr uint32_t kNoRun = 0xFFFFFFFFu;

RunHeader ReadRun(const char* run) {
  RunHeader h;
  std::memcpy(&h, run, sizeof h);
  return h;
}

void WriteRun(char* run, RunHeader h) { std::memcpy(run, &h, sizeof h); }

size_t RoundUp(size_t n, size_t multiple) { return (n + multiple - 1) / multiple * multiple; }

}  // namespace

// Never destroyed, like the allocator that uses it: engine objects may still be released while
// static objects are torn down at exit.
SystemMemory& SystemMemory::VirtualMemory() {
  alignas(VirtualMemoryBlocks) static unsigned char storage[sizeof(VirtualMemoryBlocks)];
  static SystemMemory* const memory = new (storage) VirtualMemoryBlocks();
  return *memory;
}

// One 64-KB region of the address space: a chunk, the start of a large block, or nothing.
struct SizeClassAllocator::Region {
  size_t bytes;      // chunk: element size * count; large block: the requested size
  size_t committed;  // rounded up to the page size
  char* base;        // null when the region holds nothing of ours
  SizeClass* owner;  // the chunk's class, or &largeBlock_
  char* firstRun;    // null when the chunk is full
  Region* next;      // in the owner's list
  Region** link;     // where the pointer to this record is kept, for unlinking in constant time
  uint32_t inUse;
};

struct SizeClassAllocator::LeafTable {
  Region regions[size_t{1} << kLeafBits];
};

struct SizeClassAllocator::MidTable {
  LeafTable* leaves[size_t{1} << kMidBits];
};

int SizeClassAllocator::ClassOf(size_t size) {
  return size <= kLargestSmall ? kSizeTable[size] : -1;
}

SizeClassAllocator::SizeClassAllocator(SystemMemory& system, int spareRegions)
    : system_(system),
      pageSize_(system.PageSize()),
      spareLimit_(spareRegions < 0                    ? 0
                  : spareRegions > kMostSpareRegions ? kMostSpareRegions
                                                     : spareRegions),
      spareLargeLimit_(static_cast<size_t>(spareLimit_) * kRegionBytes) {
  for (int i = 0; i < kClassCount; ++i) {
    classes_[i].elementSize = static_cast<uint32_t>(ElementSize(i));
  }
}

SizeClassAllocator::~SizeClassAllocator() {
  GiveSpares();
  for (MidTable* mid : top_) {
    if (mid == nullptr) continue;
    for (LeafTable* leaf : mid->leaves) {
      if (leaf == nullptr) continue;
      for (Region& region : leaf->regions) {
        if (region.base != nullptr) system_.Give(region.base, region.committed);
      }
      std::free(leaf);
    }
    std::free(mid);
  }
}

SizeClassAllocator::Region* SizeClassAllocator::FindRegion(uintptr_t address) const {
  const uintptr_t index = address >> 16;
  if ((index >> (kTopBits + kMidBits + kLeafBits)) != 0) return nullptr;
  const MidTable* mid = top_[index >> (kMidBits + kLeafBits)];
  if (mid == nullptr) return nullptr;
  LeafTable* leaf = mid->leaves[(index >> kLeafBits) & ((1u << kMidBits) - 1)];
  if (leaf == nullptr) return nullptr;
  return &leaf->regions[index & ((1u << kLeafBits) - 1)];
}

SizeClassAllocator::Region* SizeClassAllocator::FindOrAddRegion(uintptr_t address) {
  const uintptr_t index = address >> 16;
  if ((index >> (kTopBits + kMidBits + kLeafBits)) != 0) return nullptr;
  MidTable*& mid = top_[index >> (kMidBits + kLeafBits)];
  if (mid == nullptr) {
    mid = static_cast<MidTable*>(std::calloc(1, sizeof(MidTable)));
    if (mid == nullptr) return nullptr;
  }
  LeafTable*& leaf = mid->leaves[(index >> kLeafBits) & ((1u << kMidBits) - 1)];
  if (leaf == nullptr) {
    leaf = static_cast<LeafTable*>(std::calloc(1, sizeof(LeafTable)));
    if (leaf == nullptr) return nullptr;
  }
  return &leaf->regions[index & ((1u << kLeafBits) - 1)];
}

void SizeClassAllocator::PushFront(Region*& head, Region& region) {
  region.next = head;
  if (head != nullptr) head->link = &region.next;
  head = &region;
  region.link = &head;
}

void SizeClassAllocator::Unlink(Region& region) {
  *region.link = region.next;
  if (region.next != nullptr) region.next->link = region.link;
  region.next = nullptr;
  region.link = nullptr;
}

SizeClassAllocator::Region* SizeClassAllocator::TakeSystemBlock(size_t committed) {
  char* base = static_cast<char*>(system_.Take(committed));
  if (base == nullptr) return nullptr;
  Region* region = FindOrAddRegion(reinterpret_cast<uintptr_t>(base));
  if (region == nullptr) {
    system_.Give(base, committed);
    return nullptr;
  }
  *region = Region{};
  region->committed = committed;
  region->base = base;
  return region;
}

SizeClassAllocator::Spare SizeClassAllocator::TakeSpare(size_t committed) {
  // Newest first: its pages are the likeliest to be in the cache still.
  for (int i = spareCount_ - 1; i >= 0; --i) {
    if (spares_[i].committed < committed) continue;
    const Spare spare = spares_[i];
    for (int j = i + 1; j < spareCount_; ++j) spares_[j - 1] = spares_[j];
    --spareCount_;
    return spare;
  }
  return Spare{};
}

void SizeClassAllocator::KeepSpare(char* base, size_t committed) {
  if (spareCount_ < spareLimit_) {
    spares_[spareCount_++] = {base, committed};
    return;
  }
  // A full list keeps its largest regions, which serve chunks of every class.
  int smallest = -1;
  for (int i = 0; i < spareCount_; ++i) {
    if (spares_[i].committed < committed &&
        (smallest < 0 || spares_[i].committed < spares_[smallest].committed)) {
      smallest = i;
    }
  }
  if (smallest < 0) {
    system_.Give(base, committed);
    return;
  }
  system_.Give(spares_[smallest].base, spares_[smallest].committed);
  for (int j = smallest + 1; j < spareCount_; ++j) spares_[j - 1] = spares_[j];
  spares_[spareCount_ - 1] = {base, committed};
}

void SizeClassAllocator::GiveSpares() {
  for (int i = 0; i < spareCount_; ++i) system_.Give(spares_[i].base, spares_[i].committed);
  spareCount_ = 0;
  for (int i = 0; i < spareLargeCount_; ++i)
    system_.Give(spareLarge_[i].base, spareLarge_[i].committed);
  spareLargeCount_ = 0;
  spareLargeBytes_ = 0;
}

SizeClassAllocator::Spare SizeClassAllocator::TakeSpareLarge(size_t committed) {
  for (int i = spareLargeCount_ - 1; i >= 0; --i) {
    if (spareLarge_[i].committed != committed) continue;
    const Spare spare = spareLarge_[i];
    for (int j = i + 1; j < spareLargeCount_; ++j) spareLarge_[j - 1] = spareLarge_[j];
    --spareLargeCount_;
    spareLargeBytes_ -= committed;
    return spare;
  }
  return Spare{};
}

void SizeClassAllocator::KeepSpareLarge(char* base, size_t committed) {
  if (committed > spareLargeLimit_) {
    system_.Give(base, committed);
    return;
  }
  int drop = 0;
  size_t bytes = spareLargeBytes_;
  while (spareLargeCount_ - drop >= kSpareLargeBlocks || bytes + committed > spareLargeLimit_) {
    bytes -= spareLarge_[drop].committed;
    system_.Give(spareLarge_[drop].base, spareLarge_[drop].committed);
    ++drop;
  }
  for (int j = drop; j < spareLargeCount_; ++j) spareLarge_[j - drop] = spareLarge_[j];
  spareLargeCount_ -= drop;
  spareLarge_[spareLargeCount_++] = {base, committed};
  spareLargeBytes_ = bytes + committed;
}

SizeClassAllocator::Region* SizeClassAllocator::ReuseSpare(const Spare& spare) {
  // A spare's directory table stays while it is kept, so its record is there.
  Region* region = FindRegion(reinterpret_cast<uintptr_t>(spare.base));
  *region = Region{};
  region->committed = spare.committed;
  region->base = spare.base;
  return region;
}

SizeClassAllocator::Region* SizeClassAllocator::NewChunk(SizeClass& sizeClass) {
  const uint32_t count = static_cast<uint32_t>(kRegionBytes / sizeClass.elementSize);
  const size_t bytes = size_t{count} * sizeClass.elementSize;
  const size_t committed = RoundUp(bytes, pageSize_);
  Region* region = nullptr;
  if (const Spare spare = TakeSpare(committed); spare.base != nullptr) {
    // The chunk keeps the spare's committed size, which may be more than it needs: that is
    // what goes back to the system.
    region = ReuseSpare(spare);
  } else {
    region = TakeSystemBlock(committed);
  }
  if (region == nullptr) return nullptr;
  char* base = region->base;
  region->bytes = bytes;
  region->owner = &sizeClass;
  region->firstRun = base;
  region->inUse = 0;
  WriteRun(base, {kNoRun, count});
  PushFront(sizeClass.withRoom, *region);
  ++chunkCount_;
  return region;
}

void SizeClassAllocator::ReleaseChunk(Region& region) {
  Unlink(region);
  KeepSpare(region.base, region.committed);
  region = Region{};
  --chunkCount_;
}

void* SizeClassAllocator::Alloc(size_t size) {
  std::lock_guard<std::mutex> hold(lock_);
  if (size > kLargestSmall) {
    if (size > SIZE_MAX - pageSize_) return nullptr;
    const size_t committed = RoundUp(size, pageSize_);
    Region* region = nullptr;
    if (const Spare spare = TakeSpareLarge(committed); spare.base != nullptr) {
      region = ReuseSpare(spare);
    } else {
      region = TakeSystemBlock(committed);
    }
    if (region == nullptr) return nullptr;
    region->bytes = size;
    region->owner = &largeBlock_;
    return region->base;
  }

  SizeClass& sizeClass = classes_[kSizeTable[size]];
  Region* chunk = sizeClass.withRoom;
  if (chunk == nullptr) {
    chunk = NewChunk(sizeClass);
    if (chunk == nullptr) return nullptr;
  }
  ++chunk->inUse;
  // Elements leave from the end of the first run, so its header stays valid until the run's
  // last element, which is the run itself.
  char* run = chunk->firstRun;
  RunHeader header = ReadRun(run);
  --header.count;
  if (header.count != 0) {
    WriteRun(run, header);
    return run + size_t{sizeClass.elementSize} * header.count;
  }
  if (header.next != kNoRun) {
    chunk->firstRun = chunk->base + header.next;
  } else {
    chunk->firstRun = nullptr;
    Unlink(*chunk);
    PushFront(sizeClass.full, *chunk);
  }
  return run;
}

void* SizeClassAllocator::AllocObject(size_t size) {
  // Every class at or above 16 bytes whose element size is a multiple of 16 is exactly the
  // class of that multiple, so rounding the request up picks it.
  if (size > SIZE_MAX - 15) return nullptr;
  return Alloc(RoundUp(size == 0 ? 1 : size, 16));
}

void SizeClassAllocator::Free(void* block) {
  if (block == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  Region* region = FindRegion(reinterpret_cast<uintptr_t>(block));
  assert(region != nullptr && region->base != nullptr && "block not from this allocator");
  if (region->owner == &largeBlock_) {
    char* base = region->base;
    const size_t committed = region->committed;
    *region = Region{};
    KeepSpareLarge(base, committed);
    return;
  }
  SizeClass& sizeClass = *region->owner;
  if (region->firstRun == nullptr) {
    Unlink(*region);
    PushFront(sizeClass.withRoom, *region);
  }
  const uint32_t next =
      region->firstRun == nullptr ? kNoRun : static_cast<uint32_t>(region->firstRun - region->base);
  char* element = static_cast<char*>(block);
  WriteRun(element, {next, 1});
  region->firstRun = element;
  if (--region->inUse == 0) ReleaseChunk(*region);
}

SizeClassAllocator::BlockHome SizeClassAllocator::Find(const void* block) const {
  std::lock_guard<std::mutex> hold(lock_);
  BlockHome home;
  const Region* region = FindRegion(reinterpret_cast<uintptr_t>(block));
  if (region == nullptr || region->base == nullptr) return home;
  const char* address = static_cast<const char*>(block);
  if (address < region->base || address >= region->base + region->committed) return home;
  home.base = region->base;
  home.bytes = region->bytes;
  home.committed = region->committed;
  home.sizeClass = region->owner == &largeBlock_ ? -1 : static_cast<int>(region->owner - classes_);
  return home;
}

void SizeClassAllocator::Shutdown() {
  std::lock_guard<std::mutex> hold(lock_);
  GiveSpares();
}

int SizeClassAllocator::SpareCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return spareCount_;
}

int SizeClassAllocator::SpareLargeCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return spareLargeCount_;
}

size_t SizeClassAllocator::SpareLargeBytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return spareLargeBytes_;
}

size_t SizeClassAllocator::ChunkCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return chunkCount_;
}

const void* SizeClassAllocator::FirstChunkWithRoom(int sizeClass) const {
  std::lock_guard<std::mutex> hold(lock_);
  const Region* head = classes_[sizeClass].withRoom;
  return head == nullptr ? nullptr : head->base;
}

size_t SizeClassAllocator::FullChunkCount(int sizeClass) const {
  std::lock_guard<std::mutex> hold(lock_);
  size_t n = 0;
  for (const Region* r = classes_[sizeClass].full; r != nullptr; r = r->next) ++n;
  return n;
}
