#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AlquerqueTestKit.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "puzzles/AlquerqueAi.h"

namespace {

using namespace alquerque_test;
namespace ref = reference_alquerque;

// "from-to-to...:score", one candidate per entry, in list order.
std::string Describe(const MoveCandidate* c) {
  std::string out;
  for (; c != nullptr; c = c->next) {
    if (!out.empty()) out += " ";
    out += std::to_string(FromCell(c->steps[0]));
    for (const MoveStep& s : c->steps) out += "-" + std::to_string(ToCell(s));
    out += ":" + std::to_string(c->score);
  }
  return out;
}

std::string Describe(const ChosenMove& m) {
  if (m.count == 0) return "none";
  std::string out = std::to_string(FromCell(m.steps[0]));
  for (int i = 0; i < m.count; ++i) out += "-" + std::to_string(ToCell(m.steps[i]));
  return out;
}

struct CandidateCase {
  const char* name;
  const char* rows;
  int chainLimit;
  const char* candidates;
  const char* chosen;
};

TEST(AlquerqueAi, CandidatesNewestFirstWithTheirScores) {
  const CandidateCase cases[] = {
      // The reply to 18-12: two captures of 9, the one made last is played.
      {"reply to 18-12", "bbbbb bbbbb bbwww www.w wwwww", 9999, "8-18:9 6-18:9", "8-18"},
      {"limit 1", "b.... w.... ..... w.... ....w", 1, "0-10:9 0-6:-1 0-1:1", "0-10"},
      {"followed chain", "b.... w.... ..... w.... ....w", 9999, "0-10-20:18 0-6:-1 0-1:1",
       "0-10-20"},
      // Each branch of a chain is a candidate of its own; equal scores go to the later one.
      {"two branches", "b.... w.... .w... w.... ....w", 9999, "0-10-20:18 0-10-12:18 0-6:-1 0-1:1",
       "0-10-20"},
      {"two branches, limit 1", "b.... w.... .w... w.... ....w", 1, "0-10:9 0-6:-1 0-1:1", "0-10"},
      {"blocked", "bww.. ww... w.w.. ..... ....w", 9999, "", "none"},
  };
  for (const CandidateCase& c : cases) {
    ref::Cells cells = ref::Parse(c.rows);
    AlquerqueBlackAi ai;
    ai.SetChainLimit(c.chainLimit);
    ChosenMove chosen = ai.ChooseMove(cells.data());
    EXPECT_EQ(Describe(ai.Candidates()), c.candidates) << c.name;
    EXPECT_EQ(Describe(chosen), c.chosen) << c.name;
    if (chosen.count > 0) {
      const MoveStep& last = ai.LastStep();
      const MoveStep& final = chosen.steps[chosen.count - 1];
      EXPECT_EQ(FromCell(last), FromCell(final)) << c.name;
      EXPECT_EQ(ToCell(last), ToCell(final)) << c.name;
    }
  }
}

TEST(AlquerqueAi, ChainThatLeavesACaptureScoresFourLess) {
  // After 0-10-20, white on 24 can still jump black on 23.
  ref::Cells cells = ref::Parse("b.... w.... ..... w.... ...bw");
  AlquerqueBlackAi ai;
  ai.SetChainLimit(9999);
  EXPECT_EQ(Describe(ai.ChooseMove(cells.data())), "0-10-20");
  EXPECT_NE(Describe(ai.Candidates()).find("0-10-20:14"), std::string::npos);
}

TEST(AlquerqueAi, NeverPlaysItsLastStepStraightBack) {
  ref::Cells cells = ref::Parse("b.... ..... ..... ..... ....w");
  AlquerqueBlackAi ai;
  ai.SetLastStep(Step(1, 0));
  ai.ChooseMove(cells.data());
  EXPECT_EQ(Describe(ai.Candidates()), "0-5:1 0-6:1");
  ai.ClearLastStep();
  ai.ChooseMove(cells.data());
  EXPECT_EQ(Describe(ai.Candidates()), "0-5:1 0-6:1 0-1:1");
}

TEST(AlquerqueAi, WhitePlayerChoosesForWhite) {
  ref::Cells cells = ref::Parse("bbbbb bbbbb bb.ww wwwww wwwww");
  AlquerqueWhiteAi ai;
  ai.ChooseMove(cells.data());
  std::string list = Describe(ai.Candidates());
  EXPECT_EQ(list.substr(0, 5), "18-12");  // the last piece in scan order that can move
  EXPECT_EQ(std::count(list.begin(), list.end(), ' ') + 1, 4);
}

struct StepTestCase {
  const char* rows;
  int from, to;
  bool exposed, exposesNeighbour, threatens, threatened;
};

TEST(AlquerqueAi, StepTests) {
  const StepTestCase cases[] = {
      // White on 5 could jump the piece from 5 over 6 into 7.
      {"b.... w.... ..... w.... ....w", 0, 6, true, false, false, false},
      // Leaving 0 lets white on 10 jump 5 into 0.
      {"b.... b.... w.... w.... .....", 0, 1, false, true, false, false},
      // White on 17 could jump 12 into 7.
      {"..... ..... ..b.. ..w.. .....", 12, 11, false, false, false, true},
      // From 7, 8 could be jumped into 9: only with something behind 7 (the piece's own 6).
      {"..... .b.w. ..... ..... .....", 6, 7, true, false, true, false},
      {"..b.. ...w. ..... ..... .....", 2, 7, true, false, false, false},
  };
  for (const StepTestCase& c : cases) {
    ref::Cells cells = ref::Parse(c.rows);
    AlquerqueBlackAi ai;
    ai.ListCandidates(cells.data(), 2);
    int fx = c.from % 5, fy = c.from / 5, tx = c.to % 5, ty = c.to / 5;
    EXPECT_EQ(ai.IsExposedAfterMove(cells.data(), fx, fy, tx, ty), c.exposed) << c.rows;
    EXPECT_EQ(ai.ExposesNeighbour(cells.data(), fx, fy), c.exposesNeighbour) << c.rows;
    EXPECT_EQ(ai.ThreatensCapture(cells.data(), tx, ty), c.threatens) << c.rows;
    EXPECT_EQ(ai.IsThreatened(cells.data(), fx, fy), c.threatened) << c.rows;
  }
}

// On random positions: the candidates are the reference's whole moves (every capture chain
// to its end) and all its steps, and each step scores what the four tests say.
TEST(AlquerqueAi, CandidatesOfRandomPositionsMatchTheReference) {
  platform::SeedRand(4711);
  for (int round = 0; round < 400; ++round) {
    ref::Cells cells{};
    for (uint8_t& c : cells) {
      int r = platform::Rand() % 8;
      c = r < 3 ? 0 : r < 6 ? 1 : 2;
    }
    int side = 1 + round % 2;
    AlquerqueBlackAi ai;
    ai.ListCandidates(cells.data(), side);
    std::multiset<std::vector<int>> mine, theirs;
    for (const MoveCandidate* c = ai.Candidates(); c != nullptr; c = c->next) {
      std::vector<int> path = {FromCell(c->steps[0])};
      for (const MoveStep& s : c->steps) path.push_back(ToCell(s));
      mine.insert(path);
      if (!ref::IsCapture(path[0], path[1])) {
        const MoveStep& s = c->steps[0];
        int score = (ai.IsExposedAfterMove(cells.data(), s.fromX, s.fromY, s.toX, s.toY) ? -2 : 0) +
                    (ai.ExposesNeighbour(cells.data(), s.fromX, s.fromY) ? 0 : 1) +
                    (ai.ThreatensCapture(cells.data(), s.toX, s.toY) ? 1 : 0) +
                    (ai.IsThreatened(cells.data(), s.fromX, s.fromY) ? 1 : 0);
        EXPECT_EQ(c->score, score) << round;
      }
    }
    if (ref::SideCanCapture(cells, side)) {
      for (const std::vector<int>& path : ref::WholeMoves(cells, side, {})) theirs.insert(path);
    }
    for (int from = 0; from < 25; ++from) {
      if (cells[from] != side) continue;
      for (int to : ref::StepTargets(cells, from)) theirs.insert({from, to});
    }
    ASSERT_EQ(mine, theirs) << "round " << round;
  }
}

// Nothing scores above 0: the candidate at n * rand() / 32768 after seeding with the tick.
TEST(AlquerqueAi, DrawsAtRandomWhenNothingScoresAboveZero) {
  ref::Cells cells = ref::Parse("b.... b.... w.... w.... .....");
  const char* const order[] = {"5-6", "0-6", "0-1"};
  platform::ManualTimeSource clock;
  platform::SetTimeSource(&clock);
  std::set<std::string> seen;
  // The first number after a small seed is small too: the ticks are large enough to differ.
  for (int64_t ms : {1000, 3000, 5000, 7000, 10000, 12345, 99999, 654321}) {
    clock.Set(ms * 1000000);
    platform::SeedRand(platform::TickCount());
    int index = 3 * platform::Rand() / 32768;
    AlquerqueBlackAi ai;
    ChosenMove m = ai.ChooseMove(cells.data());
    ASSERT_EQ(Describe(ai.Candidates()), "5-6:-1 0-6:-2 0-1:0");
    EXPECT_EQ(Describe(m), order[index]) << ms;
    seen.insert(Describe(m));
  }
  platform::SetTimeSource(nullptr);
  EXPECT_GT(seen.size(), 1u);
}

}  // namespace
