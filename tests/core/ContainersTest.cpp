/*
 * Pins down how the small containers and lifetime helpers treat memory: when Array grows, when
 * ByteBuffer keeps its block, and when RefObject and OwnedList delete an object. CountingStream
 * and Tracked count writes and destructions, effects the tests could not see otherwise. The lock
 * test runs its body through FinishesWithin, so that a deadlock ends as a failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "core/Array.h"
#include "core/ByteBuffer.h"
#include "core/OwnedList.h"
#include "core/RefObject.h"
#include "core/ScopedLock.h"
#include "core/Stream.h"

namespace {

TEST(Array, GrowsToFourThenTwiceAndOne) {
  Array<int> a;
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.Data(), nullptr);
  // A full array goes from n to 2n + 1: 4, then 9 at the fifth Add and 19 at the tenth.
  const int expectedCapacity[] = {4, 4, 4, 4, 9, 9, 9, 9, 9, 19};
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(a.Add(i * 7));
    EXPECT_EQ(a.Capacity(), expectedCapacity[i]) << "after " << i + 1;
  }
  ASSERT_EQ(a.Count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a[i], i * 7);
}

TEST(Array, LargerRecordsAndPointersFollowTheSameRule) {
  struct Record {
    double a, b;
  };
  Array<Record> records;
  Array<void*> pointers;
  for (int i = 0; i < 40; ++i) {
    records.Add({double(i), -double(i)});
    pointers.Add(&records);
  }
  // The steps are 4, 9, 19, 39 and 79, and the fortieth element is the first that 39 cannot hold.
  // The size of the element plays no part.
  EXPECT_EQ(records.Capacity(), 79);
  EXPECT_EQ(pointers.Capacity(), 79);
  EXPECT_EQ(records[39].b, -39.0);
}

TEST(Array, ResizeToZeroEmptiesAndResizeKeepsThePrefix) {
  Array<int> a;
  for (int i = 0; i < 6; ++i) a.Add(i);
  a.Resize(3, true);
  ASSERT_EQ(a.Count(), 3);
  EXPECT_EQ(a[2], 2);
  a.Resize(0, false);
  EXPECT_EQ(a.Count(), 0);
  // Resizing to zero gives the block up as well, so a pointer taken from Data earlier is no longer
  // valid.
  EXPECT_EQ(a.Data(), nullptr);
  EXPECT_EQ(a.Capacity(), 0);
}

TEST(ByteBuffer, ResizeKeepsTheBlockOnlyAtTheSameCapacity) {
  ByteBuffer b;
  ASSERT_TRUE(b.Resize(16));
  b.Data()[0] = 0x5A;
  unsigned char* block = b.Data();
  ASSERT_TRUE(b.Resize(16));
  EXPECT_EQ(b.Data(), block);
  EXPECT_EQ(b.Data()[0], 0x5A);
  ASSERT_TRUE(b.Resize(32));
  EXPECT_EQ(b.Size(), 32u);
}

class CountingStream : public Stream {
 public:
  bool Open(const char*, int) override { return true; }
  void Close() override {}
  int Read(void*, int) override { return 0; }
  // Claims full success, so that a failing WriteTo could not be blamed on the stream.
  int Write(const void*, int count) override {
    ++writes;
    return count;
  }
  int Tell() override { return 0; }
  int Size() override { return 0; }
  int Seek(int, int) override { return 0; }
  int writes = 0;
};

TEST(ByteBuffer, WritingAnEmptyBufferSucceedsWithoutWriting) {
  ByteBuffer b;
  CountingStream s;
  EXPECT_TRUE(b.WriteTo(s));
  EXPECT_EQ(s.writes, 0);
}

TEST(ByteBuffer, ReadFromFailsOnAShortRead) {
  ByteBuffer b;
  CountingStream s;
  // The stream's Read returns 0 of the 10 bytes asked for.
  EXPECT_FALSE(b.ReadFrom(s, 10));
}

struct Tracked : RefObject {
  explicit Tracked(int* deaths) : deaths_(deaths) {}
  ~Tracked() override { ++*deaths_; }
  // The counter lives outside the object, because it is read after the object is gone.
  int* deaths_;
};

TEST(RefObject, AFreshObjectIsDeletedByItsOneRelease) {
  int deaths = 0;
  // The object must come from new, since its last Release deletes it.
  Tracked* t = new Tracked(&deaths);
  EXPECT_EQ(t->RefCount(), 1);
  EXPECT_EQ(t->Release(), 0);
  EXPECT_EQ(deaths, 1);
  ReleaseRenderer(nullptr);  // a null pointer is ignored
}

TEST(OwnedList, DeleteAllDeletesEveryItemAndSkipsNulls) {
  int deaths = 0;
  OwnedList<Tracked> list;
  list.Add(new Tracked(&deaths));
  list.Add(nullptr);
  list.Add(new Tracked(&deaths));
  list.DeleteAll();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(list.Count(), 0);
}

// Runs `body` on a thread of its own and waits for it at most `bound`. False when it has not
// finished by then: the thread is left blocked (detached, with what it uses kept alive) and the
// test fails at once instead of hanging until ctest's timeout.
bool FinishesWithin(std::chrono::milliseconds bound, std::function<void()> body) {
  // The promise is shared because this function may return at the time limit while the detached
  // thread can still reach set_value.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([done, body = std::move(body)] {
    body();
    done->set_value();
  }).detach();
  return finished.wait_for(bound) == std::future_status::ready;
}

TEST(ScopedLock, TheThreadHoldingACriticalSectionEntersItAgain) {
  // Shared and captured by value for the same reason: a blocked thread goes on using the section
  // after the test has ended.
  auto section = std::make_shared<CriticalSection>();
  EXPECT_TRUE(FinishesWithin(std::chrono::seconds(10), [section] {
    ScopedLock outer(section.get());
    ScopedLock inner(section.get());
  })) << "entering a held critical section again on the same thread blocked";
}

}  // namespace
