#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "AlquerqueTestKit.h"
#include "platform/Clock.h"
#include "puzzles/AlquerqueAi.h"
#include "puzzles/AlquerqueGame.h"

namespace {

using namespace alquerque_test;
namespace ref = reference_alquerque;

std::pair<int, int> ComputerStep(const AlquerqueGame& game) {
  int from = 0, to = 0;
  game.GetComputerStep(&from, &to);
  return {from, to};
}

// Black on 0 can jump 5, 15 and 21 in turn.
constexpr const char* kThreeJumps = "b.... w.... ..... w.... .w..w";

TEST(AlquerqueThread, ChainOfThreeCapturesTakesThreeSteps) {
  AlquerqueGame game;
  Place(game, kThreeJumps, 2);
  const std::pair<int, int> steps[] = {{0, 10}, {10, 20}, {20, 22}};
  for (int i = 0; i < 3; ++i) {
    game.StartThinking(true);
    WaitForStep(game);
    EXPECT_EQ(ComputerStep(game), steps[i]);
    EXPECT_EQ(game.IsHumanTurn(), i == 2) << i;
  }
  EXPECT_EQ(BoardOf(game), ref::Parse("..... ..... ..... ..... ..b.w"));
  EXPECT_EQ(game.GetResult(), 0);
}

TEST(AlquerqueThread, EasyComputerJumpsOnce) {
  AlquerqueGame game;
  Place(game, kThreeJumps, 2);
  game.StartThinking(false);
  WaitForStep(game);
  EXPECT_EQ(ComputerStep(game), std::make_pair(0, 10));
  EXPECT_TRUE(game.IsHumanTurn());
  EXPECT_EQ(BoardOf(game), ref::Parse("..... ..... b.... w.... .w..w"));
  // The human now has a capture: white on 15 jumps 10 into 5.
  EXPECT_TRUE(game.IsMustCapture());
}

// Holds every clock reading until the test opens it, so that a computer drawing at random
// stays inside its step.
class GatedClock : public platform::TimeSource {
 public:
  int64_t Nanoseconds() override {
    std::unique_lock<std::mutex> lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    return 5000000000;
  }
  void WaitEntered() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
};

// Every black candidate scores 0 or less, so black's choice reads the clock.
constexpr const char* kRandomChoice = "b.... b.... w.... w.... .....";

// There is no cancel: what interrupts a step waits for it to end.
template <typename Interrupt>
void InterruptMidStep(Interrupt interrupt) {
  GatedClock clock;
  platform::SetTimeSource(&clock);
  auto game = std::make_unique<AlquerqueGame>();
  Place(*game, kRandomChoice, 2);
  game->StartThinking(true);
  clock.WaitEntered();
  std::atomic<bool> opened{false};
  std::thread opener([&] {
    platform::SleepMs(20);
    opened = true;
    clock.Open();
  });
  interrupt(game);
  EXPECT_TRUE(opened.load());
  opener.join();
  platform::SetTimeSource(nullptr);
}

TEST(AlquerqueThread, NewGameWaitsForTheStepBeingMade) {
  InterruptMidStep([](std::unique_ptr<AlquerqueGame>& game) {
    game->NewGame(1);
    EXPECT_FALSE(game->IsThinking());
    EXPECT_TRUE(game->IsHumanTurn());
    EXPECT_EQ(BoardOf(*game), ref::Parse("bbbbb bbbbb bb.ww wwwww wwwww"));
    EXPECT_EQ(ComputerStep(*game), std::make_pair(-1, -1));
  });
}

TEST(AlquerqueThread, DestroyingWaitsForTheStepBeingMade) {
  InterruptMidStep([](std::unique_ptr<AlquerqueGame>& game) { game.reset(); });
}

// Both sides played by the computer players: white through the human's operations, black on
// the game's worker. Every step is checked against the reference, and a result must mean that
// the side to move had lost its last piece or every move.
struct GameOutcome {
  int result;
  int plies;
};

GameOutcome PlayOut(int64_t startMs, bool hard, int plyCap) {
  platform::ManualTimeSource clock;
  clock.Set(startMs * 1000000);
  platform::SetTimeSource(&clock);
  AlquerqueGame game;
  game.NewGame(1);
  AlquerqueWhiteAi white;
  white.SetChainLimit(hard ? AlquerqueAi::kUnlimitedChain : 1);
  ref::Cells cells = ref::Parse("bbbbb bbbbb bb.ww wwwww wwwww");
  ref::Move last[3];
  int ply = 0;
  for (; ply < plyCap && game.GetResult() == 0; ++ply) {
    clock.AdvanceMs(1000 + 37 * ply);
    int side = game.IsHumanTurn() ? 1 : 2;
    EXPECT_TRUE(ref::HasMove(cells, side, last[side])) << "ply " << ply;
    int chain = -1;
    auto track = [&](int from, int to) {
      EXPECT_TRUE(ref::IsLegal(cells, side, from, to, chain, last[side]))
          << "ply " << ply << ": " << from << " to " << to;
      ref::Apply(cells, from, to);
      last[side] = {from, to};
      chain = ref::IsCapture(from, to) && !ref::CaptureTargets(cells, to).empty() ? to : -1;
    };
    if (side == 1) {
      ChosenMove move = white.ChooseMove(game.GetBoard());
      if (move.count == 0) {
        ADD_FAILURE() << "white has no move at ply " << ply;
        break;
      }
      for (int i = 0; i < move.count; ++i) {
        int from = FromCell(move.steps[i]), to = ToCell(move.steps[i]);
        game.SelectPiece(from);
        EXPECT_TRUE(game.IsLegalMove(to)) << "ply " << ply << ": " << from << " to " << to;
        game.ApplyHumanMove(to);
        track(from, to);
      }
      // A hard player follows its chain to the end; an easy one ends it after one jump.
      EXPECT_EQ(game.IsChainPending(), chain >= 0) << "ply " << ply;
      if (hard) {
        EXPECT_LT(chain, 0) << "ply " << ply;
      }
      if (game.IsChainPending()) game.EndTurn();
    } else {
      int steps = 0;
      do {
        game.StartThinking(hard);
        WaitForStep(game);
        auto [from, to] = ComputerStep(game);
        track(from, to);
        ++steps;
      } while (!game.IsHumanTurn() && game.GetResult() == 0 && steps < 30);
      if (hard) {
        EXPECT_LT(chain, 0) << "ply " << ply;
      } else {
        EXPECT_EQ(steps, 1) << "ply " << ply;
      }
    }
    EXPECT_EQ(BoardOf(game), cells) << "ply " << ply;
    if (::testing::Test::HasFailure()) break;
  }
  platform::SetTimeSource(nullptr);
  int result = game.GetResult();
  if (result != 0) {
    // The loser is the side to move: without a piece or without a move.
    int loser = result == 1 ? 2 : 1;
    EXPECT_EQ(game.IsHumanTurn(), loser == 1);
    EXPECT_FALSE(ref::HasMove(cells, loser, last[loser]));
  }
  return {result, ply};
}

TEST(AlquerqueThread, ComputerPlayersAgainstEachOtherKeepToTheRules) {
  for (bool hard : {true, false}) {
    int ended = 0;
    for (int game = 0; game < 10; ++game) {
      GameOutcome outcome = PlayOut(1000 + 7919 * game, hard, 200);
      ASSERT_FALSE(HasFailure()) << (hard ? "hard" : "easy") << " game " << game;
      ended += outcome.result != 0;
    }
    std::printf("%s: %d of 10 games decided\n", hard ? "hard" : "easy", ended);
  }
}

}  // namespace
