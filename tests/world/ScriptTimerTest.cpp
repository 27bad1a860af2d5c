/*
 * Runs the timer list on a clock that moves only when a test says so. A test adds timers with a
 * delay in seconds, a callback and a data pointer, moves the time on and calls Poll. It then reads
 * from a Recorder which data was notified and which was released, since a timer that fires is
 * notified and a cancelled one is released. The later tests change the list from inside a callback
 * and delete a node that still has timers waiting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "TestNode.h"
#include "audio/SoundCallback.h"
#include "core/GameClock.h"
#include "platform/Clock.h"
#include "world/ScriptCallback.h"
#include "world/ScriptTimerList.h"

namespace {

// The list only hands the data back, so small numbers serve as pointers and are never
// dereferenced. Tag(0) is a null pointer, and the first test shows it is notified like other data.
void* Tag(intptr_t n) { return reinterpret_cast<void*>(n); }
intptr_t Tag(void* data) { return reinterpret_cast<intptr_t>(data); }

// Writes down what it is told; `onNotify` runs inside Notify.
class Recorder : public SoundCallback {
 public:
  void Notify(void* data) override {
    notified.push_back(Tag(data));
    // The value is written down before the hook runs, so a hook that adds or cancels timers cannot
    // change the recorded order.
    if (onNotify) onNotify(data);
  }
  void Release(void* data) override { released.push_back(Tag(data)); }

  std::vector<intptr_t> notified;
  std::vector<intptr_t> released;
  std::function<void(void*)> onNotify;
};

class ScriptTimers : public ::testing::Test {
 protected:
  ScriptTimers() { platform::SetTimeSource(&time_); }
  ~ScriptTimers() override { platform::SetTimeSource(nullptr); }

  // The time source counts nanoseconds: 0.4 becomes 400,000,000.
  void Seconds(double s) { time_.Advance(static_cast<int64_t>(s * 1e9)); }

  platform::ManualTimeSource time_;
  GameClock clock_;
  // Must stay below clock_, which its constructor takes. recorder_ is destroyed before the list,
  // and a list's end releases what still waits, so a test should leave no recorder_ timer pending
  // here.
  ScriptTimerList list_{clock_};
  Recorder recorder_;
};

TEST_F(ScriptTimers, AThirtyFirstIsRefusedAndAFiredEntryIsTakenByTheNextAdd) {
  // Entry i falls due at i + 1 seconds, so one second later only entry 0 is due.
  for (int i = 0; i < ScriptTimerList::kEntryCount; ++i) {
    ASSERT_TRUE(list_.Add(static_cast<float>(i + 1), &recorder_, Tag(i)));
  }
  // A full list refuses even a timer due at once. The refused data is neither notified nor
  // released, so it stays with the caller.
  EXPECT_FALSE(list_.Add(0.0f, &recorder_, Tag(99)));
  Seconds(1.0);
  list_.Poll();
  EXPECT_EQ(recorder_.notified, std::vector<intptr_t>{0});
  // The new timer lies at index 0, so it is notified before the older ones due with it.
  ASSERT_TRUE(list_.Add(29.5f, &recorder_, Tag(100)));
  EXPECT_FALSE(list_.Add(0.0f, &recorder_, Tag(99)));
  // The clock reaches 31 s. Timer 100, added at 1 s, was due at 30.5 and the last old one at 30,
  // so one pass empties the list: 1 + 30 = 31 notified.
  Seconds(30.0);
  list_.Poll();
  ASSERT_EQ(recorder_.notified.size(), 31u);
  EXPECT_EQ(recorder_.notified[1], 100);
  EXPECT_EQ(recorder_.notified[2], 1);
  EXPECT_EQ(list_.PendingCount(), 0);
  EXPECT_TRUE(recorder_.released.empty());
}

TEST_F(ScriptTimers, ATimerFiresAtTheFirstPollFromItsDueTime) {
  ASSERT_TRUE(list_.Add(0.0f, &recorder_, Tag(1)));
  ASSERT_TRUE(list_.Add(0.5f, &recorder_, Tag(2)));
  // Add never notifies by itself; even a zero delay waits for the next Poll.
  EXPECT_TRUE(recorder_.notified.empty());
  list_.Poll();
  EXPECT_EQ(recorder_.notified, std::vector<intptr_t>{1});
  Seconds(0.4);
  list_.Poll();
  EXPECT_EQ(recorder_.notified.size(), 1u);
  // 0.4 + 0.1 is exactly the due time of 0.5, which counts as due. The second Poll shows that a
  // fired timer does not repeat.
  Seconds(0.1);
  list_.Poll();
  list_.Poll();
  EXPECT_EQ(recorder_.notified, (std::vector<intptr_t>{1, 2}));
}

TEST_F(ScriptTimers, NothingFiresWhileTheGameClockIsPaused) {
  ASSERT_TRUE(list_.Add(1.0f, &recorder_, Tag(1)));
  Seconds(0.5);
  clock_.Pause();
  Seconds(5.0);
  list_.Poll();
  clock_.Resume();
  // A poll right after Resume would fire the timer if the five paused seconds were counted late.
  // The clock still stands at 0.5.
  list_.Poll();
  EXPECT_TRUE(recorder_.notified.empty());
  Seconds(0.5);
  list_.Poll();
  EXPECT_EQ(recorder_.notified, std::vector<intptr_t>{1});
}

TEST_F(ScriptTimers, CancelAllAndTheListsEndReleaseWithoutNotifying) {
  {
    // A list of its own, so that its destructor runs at the closing brace and the release of timer
    // 3 can be checked after it.
    ScriptTimerList list(clock_);
    ASSERT_TRUE(list.Add(0.0f, &recorder_, Tag(1)));
    ASSERT_TRUE(list.Add(10.0f, &recorder_, Tag(2)));
    list.CancelAll();
    EXPECT_EQ(recorder_.released, (std::vector<intptr_t>{1, 2}));
    EXPECT_EQ(list.PendingCount(), 0);
    Seconds(20.0);
    list.Poll();
    ASSERT_TRUE(list.Add(10.0f, &recorder_, Tag(3)));
  }
  EXPECT_EQ(recorder_.released, (std::vector<intptr_t>{1, 2, 3}));
  EXPECT_TRUE(recorder_.notified.empty());
}

TEST_F(ScriptTimers, ATimerAddedByACallbackRunsInTheSamePassOnlyAtAHigherIndex) {
  Recorder adder;
  adder.onNotify = [&](void* data) {
    if (Tag(data) == 2) list_.Add(0.0f, &recorder_, Tag(3));  // takes entry 0, just freed
    if (Tag(data) == 4) list_.Add(0.0f, &recorder_, Tag(5));  // takes entry 2
  };
  ASSERT_TRUE(list_.Add(0.0f, &recorder_, Tag(1)));
  ASSERT_TRUE(list_.Add(0.0f, &adder, Tag(2)));
  // The pass goes up through the entries. Timer 3 lands at entry 0, already passed, and waits for
  // the next Poll.
  list_.Poll();
  EXPECT_EQ(recorder_.notified, (std::vector<intptr_t>{1}));
  list_.Poll();
  EXPECT_EQ(recorder_.notified, (std::vector<intptr_t>{1, 3}));
  ASSERT_TRUE(list_.Add(0.0f, &adder, Tag(4)));
  // Timer 4 still holds its entry while its callback runs, so 5 goes to a higher one, which the
  // same pass still reaches.
  list_.Poll();
  EXPECT_EQ(recorder_.notified, (std::vector<intptr_t>{1, 3, 5}));
}

// A callback that loads a level or switches the scene cancels every timer, its own included.
TEST_F(ScriptTimers, ACallbackThatCancelsAllKeepsItsOwnEntryUntilItReturns) {
  struct Owned : SoundCallback {
    ScriptTimerList* list = nullptr;
    int releases = 0;
    void Notify(void* data) override {
      // The running timer must not be released here, because the line below deletes its data; a
      // release as well would delete it twice. Only the waiting int(2) is released, hence one
      // release.
      list->CancelAll();
      delete static_cast<int*>(data);
    }
    void Release(void* data) override {
      ++releases;
      delete static_cast<int*>(data);
    }
  } owned;
  owned.list = &list_;
  ASSERT_TRUE(list_.Add(0.0f, &owned, new int(1)));
  ASSERT_TRUE(list_.Add(5.0f, &owned, new int(2)));
  list_.Poll();
  EXPECT_EQ(owned.releases, 1);
  EXPECT_EQ(list_.PendingCount(), 0);

  // A script record cancelled from inside another callback is freed by its release, once.
  InstallScriptCallback();
  TestNode node("hall");
  recorder_.onNotify = [&](void*) { list_.CancelAll(); };
  ASSERT_TRUE(list_.Add(0.0f, &recorder_, Tag(4)));
  ASSERT_TRUE(list_.Add(5.0f, g_scriptCallback, new ScriptCallback(&node, "g_leave")));
  list_.Poll();
  EXPECT_EQ(list_.PendingCount(), 0);
  EXPECT_TRUE(recorder_.released.empty());
}

// Makes list_ the global script timer list, where a dying node's timers are dropped. The
// destructor clears the pointer while list_ still exists, as base members are destroyed later.
class NodeTimers : public ScriptTimers {
 protected:
  NodeTimers() {
    InstallScriptCallback();
    g_scriptTimers = &list_;
  }
  ~NodeTimers() override { g_scriptTimers = nullptr; }

  bool AddScript(Node* node, const char* name, float delay = 0.0f) {
    return list_.Add(delay, g_scriptCallback, new ScriptCallback(node, name));
  }
};

TEST_F(NodeTimers, AGoneNodesTimersAndCallbacksNeverRun) {
  const std::string functions =
      "<functions><function name=\"g_a\"/><function name=\"cb\"/></functions>";
  auto* gone = new TestNode("desk", functions);
  TestNode stays("shelf", functions);
  ASSERT_TRUE(AddScript(gone, "g_a", 1.0f));
  ASSERT_TRUE(AddScript(&stays, "g_a", 1.0f));
  ASSERT_TRUE(AddScript(gone, "g_a", 2.0f));
  // Another owner's timer whose data happens to be the node is not the script's to drop.
  ASSERT_TRUE(list_.Add(1.0f, &recorder_, gone));
  SetPendingCallback(gone, "cb");
  SetClockCallback(gone, "cb");
  delete gone;
  // Of four timers the two script ones of the gone node are dropped. The shelf's timer and the
  // recorder's remain.
  EXPECT_EQ(list_.PendingCount(), 2);
  EXPECT_TRUE(recorder_.released.empty());
  EXPECT_FALSE(RunPendingCallback());
  Seconds(3.0);
  list_.Poll();  // under AddressSanitizer, a run on the gone node would be reported here
  EXPECT_EQ(recorder_.notified.size(), 1u);
  EXPECT_EQ(list_.PendingCount(), 0);
}

}  // namespace
