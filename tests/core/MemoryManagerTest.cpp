/*
 * Checks a size-class allocator against the system memory beneath it. CountingMemory passes
 * requests on to the real virtual memory and keeps every outstanding block in a map, so the tests
 * can compare what the allocator reports about chunks, spares and large blocks with what it really
 * holds. Each fixture test starts with a fresh memory and heap, while tests of other spare limits
 * build their own. Shutdown gives back only what is kept spare, so most tests free their blocks
 * first and then expect an empty map. The last test goes through MemoryManager and EngineObject
 * instead and records nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core/MemoryManager.h"
#include "core/SizeClassAllocator.h"

namespace {

constexpr size_t kRegion = SizeClassAllocator::kRegionBytes;

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The process's virtual memory, with every block taken and given back on record.
class CountingMemory : public SystemMemory {
 public:
  // A refused take still counts in `takes` but never enters `live`, so after forced failures
  // `takes` and `gives` no longer match even when nothing is held.
  void* Take(size_t bytes) override {
    ++takes;
    if (failTakes > 0) {
      --failTakes;
      return nullptr;
    }
    EXPECT_EQ(bytes % PageSize(), 0u);
    void* p = SystemMemory::VirtualMemory().Take(bytes);
    if (p != nullptr) {
      EXPECT_EQ(Address(p) % kRegion, 0u) << "system blocks are 64-KB aligned";
      live[p] = bytes;
    }
    return p;
  }
  void Give(void* base, size_t bytes) override {
    auto it = live.find(base);
    // ASSERT leaves the function here, so an unknown base is neither dereferenced through the end
    // iterator nor passed on to the system.
    ASSERT_NE(it, live.end()) << "gave back a block never taken";
    EXPECT_EQ(it->second, bytes);
    live.erase(it);
    ++gives;
    SystemMemory::VirtualMemory().Give(base, bytes);
  }
  size_t PageSize() const override { return SystemMemory::VirtualMemory().PageSize(); }

  // Neither the map nor the counters have a lock. The threaded test therefore relies on the
  // allocator calling Take and Give one at a time.
  std::map<void*, size_t> live;
  int takes = 0;
  int gives = 0;
  // How many of the next Take calls return null; each refusal counts it down, so later calls
  // succeed again without a reset.
  int failTakes = 0;
};

// The first class that holds `size` bytes and whose element size is a multiple of 16.
int SmallestClassOf16(size_t size) {
  for (int c = 0; c < SizeClassAllocator::kClassCount; ++c) {
    const size_t element = SizeClassAllocator::ElementSize(c);
    // For 17 bytes the classes 20, 24 and 28 are passed over and 32 is returned. A multiple of 16
    // is enough for alignment because elements lie at multiples of their size from a 64-KB
    // boundary.
    if (element >= size && element % 16 == 0) return c;
  }
  return -1;
}

class SizeClassAllocatorTest : public ::testing::Test {
 protected:
  CountingMemory memory;
  // Declared after `memory` so that it is destroyed first: the destructor still gives blocks back
  // through that object.
  std::unique_ptr<SizeClassAllocator> heap = std::make_unique<SizeClassAllocator>(memory);
};

TEST(SizeClasses, FourStepsPerPowerOfTwoUpTo32768) {
  // Each power of two is split into four equal steps: 2 bytes apart from 8 to 16, 4 apart from 16
  // to 32. Four classes per doubling put 256, five doublings above 8, at index 20, and 32768,
  // twelve doublings above, at index 48.
  const size_t first[] = {8,  10, 12, 14, 16,  20,  24,  28,  32,  40, 48,
                          56, 64, 80, 96, 112, 128, 160, 192, 224, 256};
  for (int i = 0; i < 21; ++i) EXPECT_EQ(SizeClassAllocator::ElementSize(i), first[i]) << i;
  EXPECT_EQ(SizeClassAllocator::ElementSize(47), 28672u);
  EXPECT_EQ(SizeClassAllocator::ElementSize(48), 32768u);
}

TEST(SizeClasses, EachSizeTakesTheSmallestClassThatHoldsIt) {
  struct Case {
    size_t size;
    int sizeClass;
  };
  const Case cases[] = {{0, 0},      {1, 0},      {8, 0},      {9, 1},      {10, 1},
                        {11, 2},     {17, 5},     {28673, 48}, {32767, 48}, {32768, 48},
                        {32769, -1}, {100000, -1}};
  for (const Case& c : cases) EXPECT_EQ(SizeClassAllocator::ClassOf(c.size), c.sizeClass) << c.size;
  // Holding the size and not fitting the class below together prove the choice minimal for every
  // small size. Class 0 has nothing below it, hence the guard.
  for (size_t size = 1; size <= SizeClassAllocator::kLargestSmall; ++size) {
    const int c = SizeClassAllocator::ClassOf(size);
    ASSERT_GE(SizeClassAllocator::ElementSize(c), size);
    if (c > 0) {
      ASSERT_LT(SizeClassAllocator::ElementSize(c - 1), size);
    }
  }
}

TEST_F(SizeClassAllocatorTest, RequestsLandInTheirClassOrInABlockOfTheirOwn) {
  const size_t page = memory.PageSize();
  struct Case {
    size_t size;
    int sizeClass;      // -1: a large block
    size_t homeBytes;   // element bytes of the chunk, or the requested size
    size_t committed;   // taken from the system
  };
  // A chunk holds as many whole elements as fit in 65536 bytes, and the commit is rounded up to
  // pages. Ten-byte elements give 6553, or 65530 bytes, and commit the full region. Twelve
  // 5120-byte elements need 61440 bytes, which is 15 pages of 4096, so less than a region is
  // taken. With that page size the 32769-byte request commits 9 pages, 36864 bytes.
  const Case cases[] = {
      {0, 0, 8 * 8192, 65536},
      {9, 1, 10 * 6553, 65536},
      {4097, 37, 12 * 5120, 61440},     // twelve 5120-byte elements
      {32768, 48, 2 * 32768, 65536},    // two elements per chunk, as the classes give
      {32769, -1, 32769, (32769 + page - 1) / page * page},
      {1 << 20, -1, 1 << 20, 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const int takesBefore = memory.takes;
    void* block = heap->Alloc(c.size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(memory.takes, takesBefore + 1);
    const SizeClassAllocator::BlockHome home = heap->Find(block);
    EXPECT_EQ(home.sizeClass, c.sizeClass);
    EXPECT_EQ(home.bytes, c.homeBytes);
    EXPECT_EQ(home.committed, c.committed);
    // The lookup throws unless the reported base is exactly an address the system handed out, so
    // this checks the base as well as the size.
    EXPECT_EQ(memory.live.at(const_cast<void*>(home.base)), c.committed);
    heap->Free(block);
    // Empties the spares before the next case. A kept region or large block could otherwise serve
    // it, and the count of takes would not rise by one.
    heap->Shutdown();
    EXPECT_TRUE(memory.live.empty());
  }
}

TEST_F(SizeClassAllocatorTest, TwoBlocksOf32768ShareAChunkAndTheThirdStartsAnother) {
  void* a = heap->Alloc(32768);
  void* b = heap->Alloc(32768);
  EXPECT_EQ(heap->Find(a).base, heap->Find(b).base);
  // The distance is taken without regard to which block lies lower, since the order in which a
  // chunk hands out its elements is not part of the test.
  EXPECT_EQ(std::max(Address(a), Address(b)) - std::min(Address(a), Address(b)), 32768u);
  EXPECT_EQ(heap->FullChunkCount(48), 1u);
  void* c = heap->Alloc(32768);
  EXPECT_NE(heap->Find(c).base, heap->Find(a).base);
  EXPECT_EQ(heap->ChunkCount(), 2u);
  for (void* p : {a, b, c}) heap->Free(p);
}

TEST_F(SizeClassAllocatorTest, AFullChunkMovesAsideAndComesBackFirstWhenABlockIsFreed) {
  const int tenBytes = SizeClassAllocator::ClassOf(10);
  std::vector<void*> first;
  // 6553 is the number of 10-byte elements in one chunk, so this fills it exactly and a single
  // take is enough.
  for (int i = 0; i < 6553; ++i) first.push_back(heap->Alloc(10));
  const void* firstChunk = heap->Find(first[0]).base;
  EXPECT_EQ(memory.takes, 1);
  EXPECT_EQ(heap->FirstChunkWithRoom(tenBytes), nullptr);
  EXPECT_EQ(heap->FullChunkCount(tenBytes), 1u);

  void* extra = heap->Alloc(10);
  EXPECT_EQ(memory.takes, 2);
  EXPECT_NE(heap->Find(extra).base, firstChunk);
  EXPECT_EQ(heap->FirstChunkWithRoom(tenBytes), heap->Find(extra).base);

  void* freed = first[1234];
  heap->Free(freed);
  // The first chunk has one hole and the extra one has thousands, yet the first goes to the head
  // of the list. The next request therefore fills the hole and makes the chunk full again.
  EXPECT_EQ(heap->FirstChunkWithRoom(tenBytes), firstChunk);
  EXPECT_EQ(heap->FullChunkCount(tenBytes), 0u);
  EXPECT_EQ(heap->Alloc(10), freed) << "the freed element is the next one handed out";
  EXPECT_EQ(heap->FullChunkCount(tenBytes), 1u);

  for (void* p : first) heap->Free(p);
  heap->Free(extra);
  // Emptied chunks leave this count even when their regions are kept as spares.
  EXPECT_EQ(heap->ChunkCount(), 0u);
}

TEST_F(SizeClassAllocatorTest, EmptiedChunksAreKeptUpToTheBoundAndTheRestGoBack) {
  // The fixed seed repeats the same sizes on every run. The order from std::shuffle may differ
  // between standard libraries, so the checks below hold for any order of frees.
  std::mt19937 random(7);
  std::vector<void*> blocks;
  for (int i = 0; i < 20000; ++i) blocks.push_back(heap->Alloc(random() % 3000));
  const size_t chunks = heap->ChunkCount();
  // With no more chunks than the spare limit, every region could be kept and the giving back would
  // go untested.
  ASSERT_GT(chunks, size_t{SizeClassAllocator::kSpareRegions});
  EXPECT_EQ(memory.live.size(), chunks);
  std::shuffle(blocks.begin(), blocks.end(), random);
  for (void* block : blocks) {
    heap->Free(block);
    // Every region held from the system is either a chunk in use or a spare. Sizes stay below 3000
    // here, so no large block disturbs the sum, and the check after each free catches a region
    // that is briefly lost or counted twice.
    ASSERT_EQ(memory.live.size(), heap->ChunkCount() + size_t(heap->SpareCount()));
    ASSERT_LE(heap->SpareCount(), SizeClassAllocator::kSpareRegions);
  }
  EXPECT_EQ(heap->ChunkCount(), 0u);
  EXPECT_EQ(heap->SpareCount(), SizeClassAllocator::kSpareRegions);
  EXPECT_EQ(memory.gives, memory.takes - SizeClassAllocator::kSpareRegions);

  // A 100-byte chunk commits a whole region, as most of the spares do.
  const int takes = memory.takes;
  void* again = heap->Alloc(100);
  EXPECT_EQ(memory.takes, takes) << "the next chunk is made from a spare";
  EXPECT_EQ(heap->SpareCount(), SizeClassAllocator::kSpareRegions - 1);
  EXPECT_NE(memory.live.count(const_cast<void*>(heap->Find(again).base)), 0u);

  heap->Shutdown();
  EXPECT_EQ(heap->SpareCount(), 0);
  EXPECT_EQ(memory.live.size(), 1u) << "the chunk in use stays";
  heap->Free(again);
  EXPECT_EQ(heap->SpareCount(), 1) << "the allocator keeps working after Shutdown";
  heap->Shutdown();
  EXPECT_TRUE(memory.live.empty());
  EXPECT_EQ(memory.gives, memory.takes);
}

TEST_F(SizeClassAllocatorTest, ASpareServesEveryChunkThatFitsInIt) {
  // 5120-byte elements make 61440-byte chunks, 8-byte ones whole regions.
  heap->Free(heap->Alloc(5000));
  ASSERT_EQ(heap->SpareCount(), 1);
  // 8192 elements of 8 bytes need the full 65536, so the smaller spare stays in the list and a
  // second take follows.
  void* small = heap->Alloc(8);
  EXPECT_EQ(memory.takes, 2) << "a 61440-byte spare cannot hold a 65536-byte chunk";
  EXPECT_EQ(heap->Find(small).committed, kRegion);
  heap->Free(small);
  ASSERT_EQ(heap->SpareCount(), 2);

  void* big = heap->Alloc(5000);
  EXPECT_EQ(memory.takes, 2);
  EXPECT_EQ(heap->Find(big).sizeClass, SizeClassAllocator::ClassOf(5000));
  // The chunk needs only 61440 bytes but keeps the region's full size on record. That size must be
  // the one given back, because Give compares it with the size taken.
  EXPECT_EQ(heap->Find(big).committed, kRegion) << "the newest spare, and all of it";
  heap->Free(big);
  heap->Shutdown();
  EXPECT_TRUE(memory.live.empty()) << "every region went back whole";
}

TEST(SizeClassAllocatorSpares, AFullListKeepsItsLargestRegions) {
  CountingMemory memory;
  // The second argument limits how many spare regions are kept. The first two frees fill the list
  // with 61440 and 57344 bytes; the third brings 65536, and the smallest, 57344, is the one that
  // goes back.
  SizeClassAllocator heap(memory, 2);
  void* a = heap.Alloc(5000);   // 61440 bytes
  void* b = heap.Alloc(27000);  // 57344 bytes
  void* c = heap.Alloc(8);      // 65536 bytes
  heap.Free(a);
  heap.Free(b);
  heap.Free(c);
  EXPECT_EQ(heap.SpareCount(), 2);
  EXPECT_EQ(memory.gives, 1);
  std::vector<size_t> kept;
  for (const auto& [base, bytes] : memory.live) kept.push_back(bytes);
  // The map is ordered by address, which says nothing about size, so the sizes are sorted before
  // comparing.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<size_t>{61440, 65536}));
}

TEST_F(SizeClassAllocatorTest, AFreedLargeBlockServesTheNextRequestOfItsPageCount) {
  const size_t page = memory.PageSize();
  // With 4096-byte pages, 300000 bytes take 74 pages and so do 299900, which is why the second
  // request can reuse the block. One page more makes 75 and needs a new take.
  unsigned char* first = static_cast<unsigned char*>(heap->Alloc(300000));
  std::memset(first, 0x5A, 300000);
  heap->Free(first);
  EXPECT_EQ(heap->SpareLargeCount(), 1);
  EXPECT_EQ(heap->Find(first).base, nullptr) << "a kept block is no block in use";

  // Another size of the same page count takes it back; a page more or less does not.
  void* same = heap->Alloc(300000 - 100);
  EXPECT_EQ(same, first);
  EXPECT_EQ(memory.takes, 1);
  // The block must report the new request's size, not the one it was first allocated for.
  EXPECT_EQ(heap->Find(same).bytes, 300000u - 100);
  EXPECT_EQ(heap->Find(same).sizeClass, -1);
  EXPECT_EQ(heap->SpareLargeCount(), 0);
  void* bigger = heap->Alloc(300000 + page);
  EXPECT_EQ(memory.takes, 2);
  heap->Free(same);
  heap->Free(bigger);
  EXPECT_EQ(heap->SpareLargeCount(), 2);
  // Kept bytes are counted as the committed page sizes, not as the sizes asked for.
  EXPECT_EQ(heap->SpareLargeBytes(), memory.live.at(same) + memory.live.at(bigger));
  heap->Shutdown();
  EXPECT_EQ(heap->SpareLargeCount(), 0);
  EXPECT_TRUE(memory.live.empty());
}

TEST(SizeClassAllocatorSpares, KeptLargeBlocksStayWithinTheByteAndCountBoundsOldestOutFirst) {
  CountingMemory memory;
  SizeClassAllocator heap(memory, 8);  // 512 KB of large blocks
  const size_t bound = 8 * SizeClassAllocator::kRegionBytes;
  void* huge = heap.Alloc(bound + 1);
  heap.Free(huge);
  EXPECT_EQ(heap.SpareLargeCount(), 0) << "more than the whole bound goes back at once";
  EXPECT_TRUE(memory.live.empty());

  std::vector<void*> blocks;
  // With 4096-byte pages each block commits 200704 bytes. Two make 401408, within the bound of
  // 524288, but three would make 602112, so each free after the second pushes out the oldest.
  for (int i = 0; i < 4; ++i) blocks.push_back(heap.Alloc(200000));  // 49 pages each
  for (void* b : blocks) heap.Free(b);
  EXPECT_EQ(heap.SpareLargeCount(), 2);
  EXPECT_LE(heap.SpareLargeBytes(), bound);
  EXPECT_EQ(memory.live.size(), 2u);
  EXPECT_EQ(memory.live.count(blocks[2]) + memory.live.count(blocks[3]), 2u) << "the newest stay";

  // A far higher byte bound lets the limit on the number of blocks act instead. The first heap
  // still keeps two blocks in the same memory, so the checks look up single addresses rather than
  // the map's size.
  SizeClassAllocator many(memory, SizeClassAllocator::kMostSpareRegions);
  blocks.clear();
  for (int i = 0; i < SizeClassAllocator::kSpareLargeBlocks + 3; ++i)
    blocks.push_back(many.Alloc(40000));
  for (void* b : blocks) many.Free(b);
  EXPECT_EQ(many.SpareLargeCount(), SizeClassAllocator::kSpareLargeBlocks);
  EXPECT_EQ(memory.live.count(blocks[0]), 0u);
  EXPECT_EQ(memory.live.count(blocks.back()), 1u);
}

TEST(SizeClassAllocatorSpares, WithNoSparesAnEmptiedChunkGoesBackAtOnce) {
  CountingMemory memory;
  SizeClassAllocator heap(memory, 0);
  void* a = heap.Alloc(100);
  heap.Free(a);
  EXPECT_TRUE(memory.live.empty());
  // The zero limit covers large blocks too: this one goes back when freed, with no Shutdown in
  // between.
  void* big = heap.Alloc(1 << 20);
  heap.Free(big);
  EXPECT_TRUE(memory.live.empty()) << "large blocks never become spares";
}

TEST_F(SizeClassAllocatorTest, BlocksNeverOverlapAndLieInsideTheirChunk) {
  struct Block {
    unsigned char* p;
    size_t size;
    unsigned char fill;
  };
  std::mt19937 random(11);
  // One request in eight falls between 32700 and 32899, on both sides of the 32768 limit, one
  // between 1000 and 40999, and the other six below 300, zero included.
  auto sizeOf = [&random] {
    // Mostly small, some near the class limit, a few large blocks.
    switch (random() % 8) {
      case 0: return size_t{32700} + random() % 200;
      case 1: return size_t{1000} + random() % 40000;
      default: return size_t{random() % 300};
    }
  };
  std::vector<Block> blocks;
  auto add = [&] {
    const size_t size = sizeOf();
    auto* p = static_cast<unsigned char*>(heap->Alloc(size));
    ASSERT_NE(p, nullptr);
    // Random fill bytes make neighbours differ most of the time, so a write that runs into another
    // block shows up in the final comparison.
    const unsigned char fill = static_cast<unsigned char>(random());
    std::memset(p, fill, size);
    blocks.push_back({p, size, fill});
  };
  for (int i = 0; i < 6000; ++i) add();
  // Each round frees a random half and allocates 3000 again, so the count returns to 6000 while
  // new blocks land in the holes left in older chunks.
  for (int round = 0; round < 3; ++round) {
    std::shuffle(blocks.begin(), blocks.end(), random);
    for (size_t i = 0; i < blocks.size() / 2; ++i) heap->Free(blocks[i].p);
    blocks.erase(blocks.begin(), blocks.begin() + blocks.size() / 2);
    for (int i = 0; i < 3000; ++i) add();
  }

  for (const Block& b : blocks) {
    const SizeClassAllocator::BlockHome home = heap->Find(b.p);
    ASSERT_NE(home.base, nullptr);
    const auto* base = static_cast<const unsigned char*>(home.base);
    ASSERT_GE(b.p, base);
    // For a chunk `bytes` covers all its elements; for a large block it is the requested size, so
    // there the two ends must coincide.
    ASSERT_LE(b.p + b.size, base + home.bytes);
    if (home.sizeClass >= 0) {
      EXPECT_EQ(size_t(b.p - base) % SizeClassAllocator::ElementSize(home.sizeClass), 0u);
    } else {
      EXPECT_EQ(b.p, base);
    }
    for (size_t i = 0; i < b.size; ++i) ASSERT_EQ(b.p[i], b.fill) << "block overwritten";
  }
  std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.p < b.p; });
  for (size_t i = 1; i < blocks.size(); ++i) {
    // A zero-size block counts as one byte, so two of them may not share an address.
    ASSERT_LE(blocks[i - 1].p + std::max<size_t>(blocks[i - 1].size, 1), blocks[i].p);
  }
  for (const Block& b : blocks) heap->Free(b.p);
  heap->Shutdown();
  EXPECT_TRUE(memory.live.empty());
}

TEST_F(SizeClassAllocatorTest, RawBlocksAreAlignedAsTheirSizeAndObjectsTo16) {
  std::vector<void*> blocks;
  for (size_t size = 0; size <= 2100; ++size) {
    void* p = heap->Alloc(size);
    // `size & -size` leaves the lowest set bit, the largest power of two that divides the size: 24
    // gives 8, 10 gives 2, and 48 gives 16. Zero has no such bit and is expected to need no
    // alignment.
    const size_t natural = size == 0 ? 1 : std::min<size_t>(16, size & -size);
    EXPECT_EQ(Address(p) % natural, 0u) << size;
    blocks.push_back(p);

    void* object = heap->AllocObject(size);
    EXPECT_EQ(Address(object) % 16, 0u) << size;
    EXPECT_EQ(heap->Find(object).sizeClass, SmallestClassOf16(size)) << size;
    blocks.push_back(object);
  }
  for (void* p : blocks) heap->Free(p);
}

TEST_F(SizeClassAllocatorTest, NoSystemMemoryGivesNullAndLeavesNothingBehind) {
  // One refusal for the small path and one for the large path; the third request then succeeds on
  // the same heap.
  memory.failTakes = 2;
  EXPECT_EQ(heap->Alloc(100), nullptr);
  EXPECT_EQ(heap->Alloc(100000), nullptr);
  EXPECT_EQ(heap->ChunkCount(), 0u);
  void* p = heap->Alloc(100);
  EXPECT_NE(p, nullptr);
  heap->Free(p);
  heap->Free(nullptr);
  heap->Shutdown();
  EXPECT_TRUE(memory.live.empty());
}

TEST_F(SizeClassAllocatorTest, DestroyingTheAllocatorGivesBackWhatItStillHolds) {
  heap->Free(heap->Alloc(2000));
  EXPECT_EQ(heap->SpareCount(), 1);
  // These blocks are dropped on purpose, so only the destructor can give their memory back. The
  // 10-byte request reuses the spare, and the other three take one block each.
  for (size_t size : {10u, 500u, 32768u, 70000u}) heap->Alloc(size);
  EXPECT_EQ(memory.live.size(), 4u) << "the 10-byte chunk is made from the spare";
  heap->Free(heap->Alloc(100000));
  EXPECT_EQ(heap->SpareLargeCount(), 1);
  heap.reset();
  EXPECT_TRUE(memory.live.empty());
}

TEST_F(SizeClassAllocatorTest, ThreadsAllocatingAndFreeingTogetherKeepTheirBlocksIntact) {
  constexpr int kThreads = 8;
  constexpr int kSteps = 60000;
  std::vector<std::thread> threads;
  // Each thread writes only its own element, and separate ints can be written concurrently without
  // a lock. The main thread reads them after the joins.
  std::vector<int> damaged(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t, &damaged] {
      std::mt19937 random(100 + t);
      struct Slot {
        unsigned char* p = nullptr;
        size_t size = 0;
      };
      std::vector<Slot> slots(512);
      // A different byte for each thread, so a block handed to two threads at once is seen as
      // damaged.
      const auto fill = static_cast<unsigned char>(0x40 + t);
      auto check = [&](const Slot& s) {
        for (size_t i = 0; i < s.size; ++i) {
          if (s.p[i] != fill) return false;
        }
        return true;
      };
      for (int step = 0; step < kSteps; ++step) {
        Slot& slot = slots[random() % slots.size()];
        if (slot.p != nullptr) {
          if (!check(slot)) ++damaged[t];
          heap->Free(slot.p);
          slot = Slot{};
        } else {
          // About a quarter of the requests reach up to 39999 bytes, which mixes large blocks with
          // the chunk traffic.
          slot.size = random() % 4 == 0 ? random() % 40000 : random() % 256;
          slot.p = static_cast<unsigned char*>(heap->Alloc(slot.size));
          if (slot.p == nullptr) {
            ++damaged[t];
            slot = Slot{};
          } else {
            std::memset(slot.p, fill, slot.size);
          }
        }
      }
      for (Slot& s : slots) {
        if (s.p != nullptr && !check(s)) ++damaged[t];
        // Slots still empty pass null here, which Free has to accept.
        heap->Free(s.p);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(damaged[t], 0) << "thread " << t;
  EXPECT_EQ(heap->ChunkCount(), 0u);
  heap->Shutdown();
  EXPECT_TRUE(memory.live.empty());
}

struct OddObject : EngineObject {
  // Chars need no alignment, so nothing in this member asks for the 16 bytes tested below.
  char bytes[23];
};

TEST(MemoryManager, EngineObjectsAre16ByteAlignedAndBuffersRoundTrip) {
  std::vector<OddObject*> objects;
  for (int i = 0; i < 100; ++i) objects.push_back(new OddObject);
  for (OddObject* o : objects) EXPECT_EQ(Address(o) % 16, 0u);
  OddObject* many = new OddObject[7];
  EXPECT_EQ(Address(many) % 16, 0u);
  delete[] many;
  for (OddObject* o : objects) delete o;

  auto* buffer = static_cast<unsigned char*>(MemoryManager::Alloc(50000, "new"));
  ASSERT_NE(buffer, nullptr);
  std::memset(buffer, 0xAB, 50000);
  EXPECT_EQ(buffer[49999], 0xAB);
  MemoryManager::Free(buffer);
  MemoryManager::Free(nullptr);
}

}  // namespace
