/*
 * Tests the game clock, the stopwatch and the worker thread. ClockFixture installs a manual time
 * source and creates the global game clock on it, so time moves only when a test calls AdvanceMs
 * and the expected values are exact. Tick follows the real counter and runs on through a pause,
 * while TickGameTime follows g_gameClock and stops with it. The thread tests use no fixture and
 * look at what a small worker recorded.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "core/GameClock.h"
#include "core/Stopwatch.h"
#include "core/WorkerThread.h"
#include "platform/Clock.h"

namespace {

// Every clock reading of the test comes from a hand-driven time source.
class ClockFixture : public ::testing::Test {
 protected:
  // The source goes in before CreateGameClock, since the clock counts from the reading at its
  // creation. The cast comes before the product because 5000 * 1000000000 does not fit in 32 bits.
  void SetUp() override {
    time_.Set(int64_t(5000) * 1000000000);  // a machine that has been up for 5000 s
    platform::SetTimeSource(&time_);
    CreateGameClock();
  }
  // Reverse order of SetUp: the clock goes while its source is still installed, and the global
  // pointer is cleared before time_ is destroyed.
  void TearDown() override {
    DestroyGameClock();
    platform::SetTimeSource(nullptr);
  }
  double GameSeconds() const { return double(g_gameClock->GetTicks()) / g_gameClock->Frequency(); }

  platform::ManualTimeSource time_;
};

TEST_F(ClockFixture, GameClockCountsFromItsCreation) {
  ASSERT_NE(g_gameClock, nullptr);
  EXPECT_EQ(g_gameClock->GetTicks(), 0);
  time_.AdvanceMs(1500);
  EXPECT_DOUBLE_EQ(GameSeconds(), 1.5);
}

TEST_F(ClockFixture, PausedClockStandsStillAndResumesWithoutAGap) {
  time_.AdvanceMs(2000);
  g_gameClock->Pause();
  int64_t frozen = g_gameClock->GetTicks();
  time_.AdvanceMs(7000);
  EXPECT_EQ(g_gameClock->GetTicks(), frozen);
  g_gameClock->Pause();  // a second pause must not move the frozen value
  time_.AdvanceMs(1000);
  EXPECT_EQ(g_gameClock->GetTicks(), frozen);
  EXPECT_TRUE(g_gameClock->IsPaused());

  g_gameClock->Resume();
  EXPECT_EQ(g_gameClock->GetTicks(), frozen);
  time_.AdvanceMs(250);
  // 2000 ms before the pause and 250 after it; the 8000 paused ms do not count.
  EXPECT_DOUBLE_EQ(GameSeconds(), 2.25);
}

TEST_F(ClockFixture, ResumeWithoutPauseChangesNothing) {
  time_.AdvanceMs(300);
  g_gameClock->Resume();
  g_gameClock->Resume();
  EXPECT_DOUBLE_EQ(GameSeconds(), 0.3);
  time_.AdvanceMs(100);
  EXPECT_DOUBLE_EQ(GameSeconds(), 0.4);
}

TEST_F(ClockFixture, StopwatchMeasuresRealTimeThroughAPause) {
  Stopwatch watch;
  watch.Start();
  g_gameClock->Pause();
  time_.AdvanceMs(1250);
  // Reading Elapsed does not use up the step, as the Tick after it still reports the full 1.25 s.
  EXPECT_DOUBLE_EQ(watch.Elapsed(), 1.25);
  EXPECT_TRUE(watch.Tick());
  EXPECT_FLOAT_EQ(watch.LastDelta(), 1.25f);
  time_.AdvanceMs(500);
  EXPECT_TRUE(watch.Tick());
  EXPECT_FLOAT_EQ(watch.LastDelta(), 0.5f);
  EXPECT_FLOAT_EQ(watch.LastElapsed(), 1.75f);
}

TEST_F(ClockFixture, SecondTickWithinOneCounterStepIsFalse) {
  Stopwatch watch;
  watch.Start();
  time_.AdvanceMs(16);
  EXPECT_TRUE(watch.Tick());
  EXPECT_FALSE(watch.Tick());
  EXPECT_EQ(watch.LastDelta(), 0.0f);
}

// The game clock counts from its own creation while the counter counts from the machine's
// start: game steps must be measured against the clock's reading, or the first step is minus
// the uptime.
TEST_F(ClockFixture, GameTimeStepsFollowTheGameClock) {
  // The game clock now reads 10 s and the counter 5010 s; mixing them would make the first step
  // 10.04 - 5010 = -4999.96 s.
  time_.AdvanceMs(10000);
  Stopwatch watch;
  watch.Start();
  time_.AdvanceMs(40);
  EXPECT_TRUE(watch.TickGameTime());
  EXPECT_NEAR(watch.LastDelta(), 0.040f, 1e-6f);
  EXPECT_NEAR(watch.LastElapsed(), 0.040f, 1e-6f);

  g_gameClock->Pause();
  time_.AdvanceMs(3000);
  EXPECT_FALSE(watch.TickGameTime());
  EXPECT_EQ(watch.LastDelta(), 0.0f);
  g_gameClock->Resume();
  time_.AdvanceMs(10);
  EXPECT_TRUE(watch.TickGameTime());
  EXPECT_NEAR(watch.LastDelta(), 0.010f, 1e-6f);
  EXPECT_NEAR(watch.LastElapsed(), 0.050f, 1e-6f);
}

TEST_F(ClockFixture, RestartBeginsANewMeasurementFromZero) {
  Stopwatch watch;
  watch.Start();
  time_.AdvanceMs(5000);
  watch.Tick();
  watch.Restart();
  time_.AdvanceMs(20);
  EXPECT_TRUE(watch.Tick());
  EXPECT_NEAR(watch.LastDelta(), 0.020f, 1e-6f);
}

class CountingWorker : public WorkerThread {
 public:
  // Joining here lets Run finish while ran and seen still exist; in the base destructor they would
  // already be gone.
  ~CountingWorker() override { Join(); }
  int Run(int argument) override {
    seen = argument;
    ran.fetch_add(1);
    return 0;
  }
  std::atomic<int> ran{0};
  int seen = 0;
};

TEST(WorkerThread, RunsItsBodyWithTheStoredArgumentOnAnotherThread) {
  CountingWorker worker;
  ASSERT_TRUE(worker.Start(42));
  EXPECT_TRUE(worker.IsStarted());
  EXPECT_NE(worker.ThreadId(), std::this_thread::get_id());
  worker.Join();
  EXPECT_FALSE(worker.IsStarted());
  EXPECT_EQ(worker.ran.load(), 1);
  EXPECT_EQ(worker.seen, 42);
  EXPECT_EQ(worker.Argument(), 42);
}

TEST(WorkerThread, StartsAgainOnlyAfterTheOwnerJoined) {
  CountingWorker worker;
  ASSERT_TRUE(worker.Start(1));
  // The second start is refused until Join, and its argument 2 is never run.
  EXPECT_FALSE(worker.Start(2));
  worker.Join();
  ASSERT_TRUE(worker.Start(3));
  worker.Join();
  EXPECT_EQ(worker.ran.load(), 2);
  EXPECT_EQ(worker.seen, 3);
}

TEST(WorkerThread, CommonStartRoutineReturnsOneAfterRun) {
  CountingWorker worker;
  // Run returns 0, so the 1 comes from the start routine itself.
  EXPECT_EQ(RunWorkerThread(&worker), 1);
  EXPECT_EQ(worker.ran.load(), 1);
}

}  // namespace
