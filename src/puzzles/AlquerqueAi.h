#pragma once
// The computer player of the alquerque game. It looks one move ahead: every step and every
// capture chain of its side becomes a scored candidate, and the first best is played; when
// nothing scores above zero, a candidate is drawn at random.

#include <cstdint>

#include "core/Array.h"
#include "core/MemoryManager.h"
#include "puzzles/AlquerqueBoard.h"

using MoveSteps = Array<MoveStep>;

struct MoveCandidate : EngineObject {
  MoveSteps steps;
  int score = 0;
  MoveCandidate* next = nullptr;
};

// The steps of a chosen move; they belong to the player and stay valid until its next choice.
// No steps when the side has no move at all.
struct ChosenMove {
  const MoveStep* steps = nullptr;
  int count = 0;
};

class AlquerqueAi : public EngineObject {
 public:
  // The chain limit of the normal difficulty: chains are followed to their end.
  static constexpr int kUnlimitedChain = 9999;

  AlquerqueAi() = default;
  AlquerqueAi(const AlquerqueAi&) = delete;
  AlquerqueAi& operator=(const AlquerqueAi&) = delete;
  virtual ~AlquerqueAi();

  // Chooses the move of the player's own side.
  virtual ChosenMove ChooseMove(const uint8_t* board) = 0;
  ChosenMove ChooseMoveFor(const uint8_t* board, int side);

  // Lists the candidates of every piece of the side, without choosing among them.
  void ListCandidates(const uint8_t* board, int side);
  // The chain a capture continues: its jumps are the first `count` entries of the player's
  // chain buffer.
  struct MoveChain {
    int count;
    int score;
  };
  // Adds the candidates of the piece at (x, y): its steps, without a chain, and its captures.
  void SearchMoves(const uint8_t* board, int x, int y, const MoveChain* chain);
  // Puts a copy of the steps at the front of the list.
  void AddCandidate(const MoveStep* steps, int count, int score);
  // Empties the list. Its candidates are kept, with their step arrays, for the next choices
  // to fill again, and freed with the player: a choice then allocates nothing once the player
  // has seen as many candidates.
  void ClearCandidates();

  // The tests that score a step from (fx, fy) to (tx, ty) for the side being chosen for.
  // The moved piece could be jumped at once where it lands.
  bool IsExposedAfterMove(const uint8_t* board, int fx, int fy, int tx, int ty) const;
  // Leaving the point lets the opponent jump a neighbour of the side into it.
  bool ExposesNeighbour(const uint8_t* board, int fx, int fy) const;
  // From the landing point the piece could capture next.
  bool ThreatensCapture(const uint8_t* board, int tx, int ty) const;
  // The piece could be jumped where it stands, so moving it escapes.
  bool IsThreatened(const uint8_t* board, int fx, int fy) const;

  // Newest first.
  const MoveCandidate* Candidates() const { return candidates_; }

  // The most jumps one capture chain may have.
  void SetChainLimit(int limit) { chainLimit_ = limit; }
  int ChainLimit() const { return chainLimit_; }
  // The final step of the move chosen last; the player never plays it straight back.
  const MoveStep& LastStep() const { return lastStep_; }
  void SetLastStep(const MoveStep& step) { lastStep_ = step; }
  void ClearLastStep() { lastStep_ = {-1, -1, -1, -1}; }

 private:
  // The step tests by cell index.
  bool IsExposedAfterMoveAt(const uint8_t* board, int from, int to) const;
  bool ExposesNeighbourAt(const uint8_t* board, int from) const;
  bool ThreatensCaptureAt(const uint8_t* board, int to) const;
  bool IsThreatenedAt(const uint8_t* board, int from) const;
  int LandingScore(const uint8_t* board, int from, int to) const;

  MoveCandidate* candidates_ = nullptr;
  MoveCandidate* spare_ = nullptr;
  int chainLimit_ = kUnlimitedChain;
  int side_ = alquerque::kBlack;
  int opponent_ = alquerque::kWhite;
  MoveStep lastStep_ = {-1, -1, -1, -1};
  // A chain has at most one jump per opponent's piece, so fewer jumps than cells.
  MoveStep chainSteps_[alquerque::kCells];
};

// Plays black (side 2): the board node's computer player, the human playing white.
class AlquerqueBlackAi : public AlquerqueAi {
 public:
  ChosenMove ChooseMove(const uint8_t* board) override {
    return ChooseMoveFor(board, alquerque::kBlack);
  }
};

// Plays white (side 1), for a human who plays black.
class AlquerqueWhiteAi : public AlquerqueAi {
 public:
  ChosenMove ChooseMove(const uint8_t* board) override {
    return ChooseMoveFor(board, alquerque::kWhite);
  }
};
