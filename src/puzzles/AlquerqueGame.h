#pragma once
// Alquerque against the computer: white against black, twelve pieces each, on the 5 x 5 board.
// The human's moves are checked and applied on the caller's thread; each step of the
// computer's move is made on a worker thread of its own, one thread per step, and handed
// back through the busy flag.

#include <atomic>
#include <cstdint>

#include "core/WorkerThread.h"
#include "puzzles/AlquerqueAi.h"
#include "puzzles/AlquerqueBoard.h"
#include "puzzles/BoardGame.h"

class AlquerqueGame : public BoardGame, public WorkerThread {
 public:
  AlquerqueGame();
  // Waits for a step still being made before the players free their candidates.
  ~AlquerqueGame() override;

  void NewGame(int humanSide) override;
  int GetCellCount() const override { return alquerque::kCells; }
  const uint8_t* GetBoard() const override { return board_; }
  bool IsHumanTurn() const override { return sideToMove_ == humanSide_; }
  bool IsHumanPiece(int cell) const override;
  bool IsLegalMove(int target) const override;
  bool IsChainPending() const override { return chainPending_; }
  bool IsChoicePending() const override { return false; }
  const uint8_t* GetChoiceBoard() const override { return nullptr; }
  void SelectPiece(int cell) override;
  void ApplyHumanMove(int target) override;
  int GetMoveValuation() const override { return valuation_; }
  void EndTurn() override;
  bool ApplyChoice(int) override { return false; }
  void StartThinking(bool hard) override;
  bool IsThinking() const override { return busy_.load(std::memory_order_acquire); }
  void GetComputerStep(int* from, int* to) const override;
  int GetResult() const override { return result_; }

  // One step of the computer's move, on the worker thread.
  int Run(int argument) override;

  // For tests: a position with the side to move and the human's last move (from x -1 for
  // none), no chain pending and the game running; the computer has made no step yet.
  void SetPosition(const uint8_t* cells, int sideToMove, const MoveStep& humanLastMove);
  bool IsMustCapture() const { return mustCapture_; }

 private:
  void CheckWinner();
  // Result 1 when the side is the human's, else 2.
  void SetWinner(int side);
  // As the turn passes: a side to move without any move has lost.
  void SettleBlockedSide();

  uint8_t board_[alquerque::kCells];
  AlquerqueAi* computer_;
  AlquerqueBlackAi blackAi_;
  AlquerqueWhiteAi whiteAi_;
  int humanSide_ = alquerque::kWhite;
  int sideToMove_ = alquerque::kWhite;
  int selectedX_ = -1, selectedY_ = -1;
  MoveStep computerStep_ = {-1, -1, -1, -1};
  int chainX_ = -1, chainY_ = -1;
  // Each of the human's moves, every jump of a chain too; the piece never goes straight back
  // by a step on his next move.
  MoveStep humanLastMove_ = {-1, -1, -1, -1};
  bool chainPending_ = false;
  int result_ = 0;
  // Set by the main thread before a step's thread starts; the worker clears it last, with
  // release ordering, so that everything it wrote is visible once IsThinking reads false.
  std::atomic<bool> busy_{false};
  int valuation_ = 0;
  // The side to move has a capture somewhere, so it must capture.
  bool mustCapture_ = false;
  // The computer's move: borrowed from its player until the player's next choice.
  const MoveStep* steps_ = nullptr;
  int stepIndex_ = 0;
  int stepCount_ = 0;
};
