#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AlquerqueTestKit.h"
#include "puzzles/AlquerqueBoard.h"
#include "puzzles/AlquerqueGame.h"
#include "puzzles/BoardGame.h"

namespace {

using namespace alquerque_test;
namespace ref = reference_alquerque;

TEST(AlquerqueBoard, StartPositionAndHelpers) {
  uint8_t board[25];
  alquerque::SetStartPosition(board);
  for (int cell = 0; cell < 25; ++cell) {
    EXPECT_EQ(board[cell], cell < 12 ? 2 : cell == 12 ? 0 : 1) << cell;
  }
  EXPECT_EQ(BoardCell(board, 2, 2), 0);
  EXPECT_EQ(BoardCell(board, 4, 4), 1);
  for (auto [x, y] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 5}}) {
    EXPECT_EQ(BoardCell(board, x, y), 255);
    EXPECT_FALSE(IsCellEmpty(board, x, y));
  }
  EXPECT_TRUE(IsCellEmpty(board, 2, 2));
  EXPECT_FALSE(IsCellEmpty(board, 0, 0));

  uint8_t before[25];
  std::copy(board, board + 25, before);
  SetBoardCell(board, 5, 2, 1);
  SetBoardCell(board, -1, 4, 1);
  EXPECT_TRUE(std::equal(board, board + 25, before));
  SetBoardCell(board, 2, 2, 1);
  EXPECT_EQ(board[12], 1);

  int sx = 9, sy = 9;
  StepSign(3, 1, 1, 3, &sx, &sy);
  EXPECT_EQ(sx, -1);
  EXPECT_EQ(sy, 1);
  StepSign(2, 2, 2, 0, &sx, &sy);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, -1);
}

TEST(AlquerqueBoard, FindCaptureObeysTheLineRule) {
  // White on (1, 2) could jump (2, 1) obliquely only from the oblique lines, which (1, 2) is
  // not on; orthogonally it can jump (1, 1) into (1, 0).
  ref::Cells oblique = ref::Parse("..... ..b.. .w... ..... .....");
  EXPECT_FALSE(FindCapture(oblique.data(), 1));
  EXPECT_FALSE(FindCapture(oblique.data(), 2));
  // Each can jump the other: white up into (1, 0), black down into (1, 3).
  ref::Cells straight = ref::Parse("..... .b... .w... ..... .....");
  EXPECT_TRUE(FindCapture(straight.data(), 1));
  EXPECT_TRUE(FindCapture(straight.data(), 2));
  straight[16] = 2;
  EXPECT_FALSE(FindCapture(straight.data(), 2));
}

TEST(AlquerqueGame, CreatedByNameInAnyCase) {
  for (const char* name : {"alquerque", "Alquerque", "ALQUERQUE", "aLqUeRqUe"}) {
    std::unique_ptr<BoardGame> game(CreateBoardGame(name));
    ASSERT_NE(game, nullptr) << name;
    EXPECT_NE(dynamic_cast<AlquerqueGame*>(game.get()), nullptr);
    EXPECT_EQ(game->GetCellCount(), 25);
  }
  for (const char* name : {"", "alquerqu", "alquerquee", "chess", " alquerque"}) {
    EXPECT_EQ(CreateBoardGame(name), nullptr) << name;
  }
  EXPECT_EQ(CreateBoardGame(nullptr), nullptr);
}

TEST(AlquerqueGame, NewGameStartsWithWhiteToMoveAndNoCapture) {
  AlquerqueGame game;
  game.NewGame(1);
  EXPECT_EQ(BoardOf(game), ref::Parse("bbbbb bbbbb bb.ww wwwww wwwww"));
  EXPECT_TRUE(game.IsHumanTurn());
  EXPECT_FALSE(game.IsMustCapture());
  EXPECT_FALSE(game.IsChainPending());
  EXPECT_FALSE(game.IsChoicePending());
  EXPECT_EQ(game.GetChoiceBoard(), nullptr);
  EXPECT_FALSE(game.ApplyChoice(12));
  EXPECT_EQ(game.GetResult(), 0);
  EXPECT_FALSE(game.IsThinking());
  int from = 0, to = 0;
  game.GetComputerStep(&from, &to);
  EXPECT_EQ(from, -1);
  EXPECT_EQ(to, -1);
  EXPECT_TRUE(game.IsHumanPiece(13));
  EXPECT_FALSE(game.IsHumanPiece(11));
  EXPECT_FALSE(game.IsHumanPiece(12));
  EXPECT_FALSE(game.IsHumanPiece(-1));
  EXPECT_FALSE(game.IsHumanPiece(25));

  game.NewGame(2);
  EXPECT_FALSE(game.IsHumanTurn());
  EXPECT_TRUE(game.IsHumanPiece(0));
  EXPECT_FALSE(game.IsHumanPiece(24));
}

struct LegalCase {
  const char* name;
  const char* rows;
  std::pair<int, int> humanLast;            // -1: none
  std::vector<std::pair<int, int>> played;  // the human's moves before the check
  const char* accepted;                     // every accepted "from-to", sorted
};

// What the game accepts, for every selected cell and every target, -1 and 25 included, is
// what the reference accepts; the accepted list pins the reference itself.
TEST(AlquerqueGame, LegalMovesMatchTheReference) {
  const LegalCase cases[] = {
      {"start", "bbbbb bbbbb bb.ww wwwww wwwww", {-1, -1}, {}, "13-12 16-12 17-12 18-12"},
      // (1, 0) is off the oblique lines, (1, 1) on them.
      {"line rule",
       ".w... .w... ..... ..... ....b",
       {-1, -1},
       {},
       "1-0 1-2 6-0 6-10 6-11 6-12 6-2 6-5 6-7"},
      // Only captures, none over an own piece, none shaped (2, 1).
      {"capture open", "..... .bw.. .wwb. ..... .....", {-1, -1}, {}, "11-1 12-0 12-14 7-5"},
      // The piece that came from 17 may not step straight back; another piece may go there.
      {"no step back",
       "b.... ..... ..w.. ...w. .....",
       {17, 12},
       {},
       "12-11 12-13 12-16 12-6 12-7 12-8 18-13 18-14 18-17 18-19 18-22 18-23 18-24"},
      // A pending chain: only the chain piece, only by a capture.
      {"chain", "..... b.... ..... b...b w...w", {-1, -1}, {{20, 10}}, "10-0"},
      // A capture may go straight back along the last move: it is the only move there is.
      {"capture back", "b.... .b... ..w.. ..b.. ....w", {22, 12}, {}, "12-22"},
  };
  for (const LegalCase& c : cases) {
    AlquerqueGame game;
    MoveStep last = c.humanLast.first < 0 ? kNone : Step(c.humanLast.first, c.humanLast.second);
    Place(game, c.rows, 1, last);
    ref::Cells cells = ref::Parse(c.rows);
    ref::Move refLast = {c.humanLast.first, c.humanLast.second};
    int chainPiece = -1;
    for (auto [from, to] : c.played) {
      ASSERT_TRUE(ref::IsLegal(cells, 1, from, to, chainPiece, refLast)) << c.name;
      Move(game, from, to);
      ref::Apply(cells, from, to);
      refLast = {from, to};
      chainPiece = ref::IsCapture(from, to) && !ref::CaptureTargets(cells, to).empty() ? to : -1;
    }
    ASSERT_EQ(BoardOf(game), cells) << c.name;
    EXPECT_EQ(game.IsChainPending(), chainPiece >= 0) << c.name;
    EXPECT_TRUE(game.IsHumanTurn()) << c.name;

    std::vector<std::string> accepted;
    for (int selected = -1; selected <= 25; ++selected) {
      game.SelectPiece(selected);
      for (int target = -1; target <= 25; ++target) {
        bool expected = ref::IsLegal(cells, 1, selected, target, chainPiece, refLast);
        ASSERT_EQ(game.IsLegalMove(target), expected)
            << c.name << ": " << selected << " to " << target;
        if (expected) accepted.push_back(std::to_string(selected) + "-" + std::to_string(target));
      }
    }
    std::sort(accepted.begin(), accepted.end());
    std::string joined;
    for (const std::string& a : accepted) joined += (joined.empty() ? "" : " ") + a;
    EXPECT_EQ(joined, c.accepted) << c.name;
  }
}

TEST(AlquerqueGame, NothingIsLegalWhileTheComputerIsToMove) {
  AlquerqueGame game;
  Move(game, 18, 12);
  ASSERT_FALSE(game.IsHumanTurn());
  for (int selected = 0; selected < 25; ++selected) {
    game.SelectPiece(selected);
    for (int target = 0; target < 25; ++target) EXPECT_FALSE(game.IsLegalMove(target));
  }
}

TEST(AlquerqueGame, RefusedMovesAndEndTurnWithoutChainChangeNothing) {
  AlquerqueGame game;
  ref::Cells before = BoardOf(game);
  for (auto [from, to] :
       {std::pair{18, 13}, {13, 8}, {12, 7}, {-1, 12}, {25, 12}, {18, 25}, {18, -1}, {8, 12}}) {
    Move(game, from, to);
    EXPECT_EQ(BoardOf(game), before) << from << " to " << to;
    EXPECT_TRUE(game.IsHumanTurn());
  }
  game.EndTurn();
  EXPECT_TRUE(game.IsHumanTurn());
  EXPECT_FALSE(game.IsChainPending());
  EXPECT_EQ(BoardOf(game), before);
}

TEST(AlquerqueGame, ChainKeepsTheTurnUntilItEndsOrIsEndedEarly) {
  AlquerqueGame game;
  Place(game, "..... b.... ..... b...b w...w");
  Move(game, 20, 10);
  EXPECT_EQ(BoardOf(game), ref::Parse("..... b.... w.... ....b ....w"));
  EXPECT_TRUE(game.IsChainPending());
  EXPECT_TRUE(game.IsHumanTurn());
  EXPECT_TRUE(game.IsMustCapture());
  Move(game, 24, 14);  // not the chain piece
  EXPECT_TRUE(game.IsChainPending());
  EXPECT_EQ(BoardOf(game), ref::Parse("..... b.... w.... ....b ....w"));
  game.EndTurn();
  EXPECT_FALSE(game.IsChainPending());
  EXPECT_FALSE(game.IsHumanTurn());
  // Black can jump the chain piece from 5 into 15.
  EXPECT_TRUE(game.IsMustCapture());
  EXPECT_EQ(game.GetResult(), 0);
}

struct ValuationCase {
  const char* name;
  const char* rows;
  std::vector<std::pair<int, int>> moves;
  int valuation;
};

TEST(AlquerqueGame, ValuesEachMoveThatEndsTheTurn) {
  const ValuationCase cases[] = {
      {"step the computer can punish", "bbbbb bbbbb bb.ww wwwww wwwww", {{18, 12}}, 2},
      {"quiet step", "b.... ..... ..... ..... ....w", {{24, 23}}, 1},
      {"safe capture", "..... ..... ..... b.... w...b", {{20, 10}}, 0},
      // After 20 jumps 15, black on 5 can jump it into 15.
      {"capture the computer answers", "b.... b.... ..... b.... w....", {{20, 10}}, 1},
      // Black on 0 can jump 6 after the chain, which still counts as good.
      {"end of a chain", "b.... .w... ..... ..... .b.bw", {{24, 22}, {22, 20}}, 0},
  };
  for (const ValuationCase& c : cases) {
    AlquerqueGame game;
    Place(game, c.rows);
    for (auto [from, to] : c.moves) {
      game.SelectPiece(from);
      ASSERT_TRUE(game.IsLegalMove(to)) << c.name << ": " << from << " to " << to;
      game.ApplyHumanMove(to);
    }
    EXPECT_FALSE(game.IsHumanTurn()) << c.name;
    EXPECT_EQ(game.GetMoveValuation(), c.valuation) << c.name;
  }
}

TEST(AlquerqueGame, HumanWinsByTakingTheLastPieceOrBlockingTheComputer) {
  AlquerqueGame game;
  Place(game, "..... ..... ..... b.... w...w");
  Move(game, 20, 10);
  EXPECT_EQ(game.GetResult(), 1);

  // Black on 0 has every neighbour taken and every point beyond them too.
  Place(game, "bww.. w.... www.. ..... ....w");
  Move(game, 11, 6);
  EXPECT_EQ(game.GetResult(), 1);
  EXPECT_FALSE(game.IsHumanTurn());
  // A game with a result starts no step.
  game.StartThinking(true);
  EXPECT_FALSE(game.IsThinking());
  int from = 0, to = 0;
  game.GetComputerStep(&from, &to);
  EXPECT_EQ(from, -1);
  EXPECT_EQ(to, -1);
  EXPECT_EQ(BoardOf(game), ref::Parse("bww.. ww... w.w.. ..... ....w"));
}

// Black steps 12-11; white jumps 15 and could go on over 11, but ends the turn. Black's only
// move left would take 11 straight back to 12, so black has lost.
TEST(AlquerqueGame, HumanWinsWhenTheComputerIsBlockedAfterEndTurn) {
  AlquerqueGame game;
  Place(game, "ww... ww... ..b.. bww.. www..", 2);
  game.StartThinking(true);
  WaitForStep(game);
  int from = 0, to = 0;
  game.GetComputerStep(&from, &to);
  ASSERT_EQ(from, 12);
  ASSERT_EQ(to, 11);
  Move(game, 20, 10);
  ASSERT_TRUE(game.IsChainPending());
  EXPECT_EQ(game.GetResult(), 0);
  game.EndTurn();
  EXPECT_EQ(game.GetResult(), 1);
}

TEST(AlquerqueGame, ComputerWinsByTakingTheLastPieceOrBlockingTheHuman) {
  AlquerqueGame game;
  Place(game, "b.... w.... ..... ..... .....", 2);
  game.StartThinking(true);
  WaitForStep(game);
  EXPECT_EQ(game.GetResult(), 2);
  int from = 0, to = 0;
  game.GetComputerStep(&from, &to);  // the winning step is still shown
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 10);

  // Black jumps 6 from 1; white's last piece on 24 is then walled in.
  Place(game, "bb... .w... ..b.b ...bb ..bbw", 2);
  game.StartThinking(true);
  WaitForStep(game);
  game.GetComputerStep(&from, &to);
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 11);
  EXPECT_TRUE(game.IsHumanTurn());
  EXPECT_EQ(game.GetResult(), 2);
}

// After a chain ended early, the human's last move is its last jump, so a step back along the
// step he made before the chain is allowed.
TEST(AlquerqueGame, EndTurnLeavesTheLastJumpAsTheHumansLastMove) {
  AlquerqueGame game;
  Place(game, "..... b.... ..... b.... w..w.", 1, Step(22, 23));
  Move(game, 20, 10);
  ASSERT_TRUE(game.IsChainPending());
  game.EndTurn();
  game.StartThinking(true);
  WaitForStep(game);
  int from = 0, to = 0;
  game.GetComputerStep(&from, &to);
  ASSERT_EQ(from, 5);  // black jumps the chain piece
  ASSERT_EQ(to, 15);
  ASSERT_TRUE(game.IsHumanTurn());
  game.SelectPiece(23);
  EXPECT_TRUE(game.IsLegalMove(22));
}

}  // namespace
