// The computer player's move generator as a perft: the positions reached after N whole moves
// from the start (a step when no capture is open, else a capture chain to its end, each branch
// on its own; a step never reverses the side's own last move), counted through
// AlquerqueAi::SearchMoves at chain limit 9999 and through the plain reference of the tests in
// the same run. A difference in any count fails the run. Then the cost of one ChooseMove on a
// few positions and the round trip of one computer step on its worker thread.
//
//   bench_alquerque [depth]   (default 11)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AlquerqueReference.h"
#include "platform/Clock.h"
#include "puzzles/AlquerqueAi.h"
#include "puzzles/AlquerqueGame.h"

namespace {

namespace ref = reference_alquerque;

constexpr int kMaxDepth = 16;
// A prototype of the rules counted these from the start, depths 1 to 9.
constexpr uint64_t kPrototype[] = {4, 5, 6, 12, 29, 109, 523, 2519, 12508};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool IsJump(const MoveStep& s) {
  return std::abs(s.toX - s.fromX) == 2 || std::abs(s.toY - s.fromY) == 2;
}

void MakeStep(uint8_t* board, const MoveStep& s) {
  int from = s.fromX + 5 * s.fromY, to = s.toX + 5 * s.toY;
  board[to] = board[from];
  board[from] = 0;
  if (IsJump(s)) board[(from + to) / 2] = 0;
}

// One player per depth, so that each level's candidate list survives the levels below it.
struct EnginePerft {
  AlquerqueBlackAi players[kMaxDepth];

  uint64_t Count(const uint8_t* board, int side, MoveStep lastWhite, MoveStep lastBlack,
                 int depth) {
    if (depth == 0) return 1;
    AlquerqueAi& ai = players[depth - 1];
    ai.SetChainLimit(AlquerqueAi::kUnlimitedChain);
    ai.SetLastStep(side == 1 ? lastWhite : lastBlack);
    ai.ListCandidates(board, side);
    // The list holds the steps beside the captures; the whole moves are the captures when
    // there are any.
    bool capture = false;
    for (const MoveCandidate* c = ai.Candidates(); c != nullptr; c = c->next) {
      capture = capture || IsJump(c->steps[0]);
    }
    uint64_t total = 0;
    for (const MoveCandidate* c = ai.Candidates(); c != nullptr; c = c->next) {
      if (capture && !IsJump(c->steps[0])) continue;
      uint8_t next[25];
      std::memcpy(next, board, 25);
      for (const MoveStep& s : c->steps) MakeStep(next, s);
      const MoveStep& made = c->steps[c->steps.Count() - 1];
      total += side == 1 ? Count(next, 2, made, lastBlack, depth - 1)
                         : Count(next, 1, lastWhite, made, depth - 1);
    }
    return total;
  }
};

template <typename F>
double BestSeconds(int repeats, F f) {
  double best = 1e9;
  for (int i = 0; i < repeats; ++i) {
    auto start = std::chrono::steady_clock::now();
    f();
    double s = Seconds(start);
    if (s < best) best = s;
  }
  return best;
}

int CountCandidates(const AlquerqueAi& ai) {
  int n = 0;
  for (const MoveCandidate* c = ai.Candidates(); c != nullptr; c = c->next) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  int depth = argc > 1 ? std::atoi(argv[1]) : 11;
  if (depth < 1 || depth > kMaxDepth) depth = 11;

  ref::Cells start = ref::Parse("bbbbb bbbbb bb.ww wwwww wwwww");
  auto engine = std::make_unique<EnginePerft>();
  const MoveStep none = {-1, -1, -1, -1};
  bool differ = false;
  std::printf("perft from the start, whole moves at chain limit 9999\n");
  std::printf("%5s %12s %12s %12s\n", "depth", "engine", "reference", "prototype");
  for (int d = 1; d <= depth; ++d) {
    uint64_t mine = engine->Count(start.data(), 1, none, none, d);
    uint64_t theirs = ref::Perft(start, 1, {}, {}, d);
    std::printf("%5d %12llu %12llu", d, static_cast<unsigned long long>(mine),
                static_cast<unsigned long long>(theirs));
    if (d <= 9)
      std::printf(" %12llu%s", static_cast<unsigned long long>(kPrototype[d - 1]),
                  kPrototype[d - 1] == mine ? "" : "  (differs)");
    std::printf("\n");
    if (mine != theirs) differ = true;
  }
  if (differ) {
    std::printf("FAILED: the engine's counts differ from the reference's\n");
    return 1;
  }

  // Positions per second at the deepest depth, best of nine runs each, the two taking turns
  // so that both meet the same load on a shared machine.
  uint64_t leaves = ref::Perft(start, 1, {}, {}, depth);
  double engineSeconds = 1e9, referenceSeconds = 1e9;
  for (int i = 0; i < 9; ++i) {
    engineSeconds = std::min(
        engineSeconds, BestSeconds(1, [&] { engine->Count(start.data(), 1, none, none, depth); }));
    referenceSeconds =
        std::min(referenceSeconds, BestSeconds(1, [&] { ref::Perft(start, 1, {}, {}, depth); }));
  }
  std::printf(
      "depth %d: engine %.0f positions/s, reference %.0f positions/s (ratio %.2f, "
      "goal >= 1.0)\n",
      depth, leaves / engineSeconds, leaves / referenceSeconds, referenceSeconds / engineSeconds);

  // One choice at the normal difficulty.
  struct Case {
    const char* name;
    const char* rows;
  } cases[] = {
      {"start (white)", "bbbbb bbbbb bb.ww wwwww wwwww"},
      {"mid-game (black)", "b.b.. bb.b. .wb.w ..ww. w.w.w"},
      {"worst (black)", "bw.w. .www. .w.w. wwww. .w..."},
  };
  for (const Case& c : cases) {
    ref::Cells cells = ref::Parse(c.rows);
    AlquerqueBlackAi black;
    AlquerqueWhiteAi white;
    AlquerqueAi& ai = c.name[0] == 's' ? static_cast<AlquerqueAi&>(white) : black;
    ai.SetChainLimit(AlquerqueAi::kUnlimitedChain);
    const int kCalls = 200;
    double s = BestSeconds(5, [&] {
      for (int i = 0; i < kCalls; ++i) ai.ChooseMove(cells.data());
    });
    std::printf("ChooseMove %-17s %5d candidates  %8.2f us\n", c.name, CountCandidates(ai),
                s / kCalls * 1e6);
  }

  // The round trip of one computer step: StartThinking until IsThinking reads false.
  AlquerqueGame game;
  const int kTrips = 200;
  double total = 0, worst = 0;
  for (int i = 0; i < kTrips; ++i) {
    game.NewGame(2);
    auto t = std::chrono::steady_clock::now();
    game.StartThinking(true);
    while (game.IsThinking()) platform::SleepMs(0);
    double s = Seconds(t);
    total += s;
    if (s > worst) worst = s;
  }
  std::printf(
      "thread round trip: %.1f us average, %.1f us worst of %d (the node polls every "
      "1000 us)\n",
      total / kTrips * 1e6, worst * 1e6, kTrips);
  return 0;
}
