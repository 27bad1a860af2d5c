#include "puzzles/AlquerqueGame.h"

#include <cstdlib>
#include <cstring>

using namespace alquerque;

namespace {

constexpr MoveStep kNoStep = {-1, -1, -1, -1};

bool IsJump(int dx, int dy) { return std::abs(dx) == 2 || std::abs(dy) == 2; }

// Moves the piece and removes the piece it jumps, if any.
void MakeStep(uint8_t* board, const MoveStep& s) {
  SetBoardCell(board, s.toX, s.toY, BoardCell(board, s.fromX, s.fromY));
  SetBoardCell(board, s.fromX, s.fromY, kEmpty);
  if (IsJump(s.toX - s.fromX, s.toY - s.fromY)) {
    int sx, sy;
    StepSign(s.fromX, s.fromY, s.toX, s.toY, &sx, &sy);
    SetBoardCell(board, s.fromX + sx, s.fromY + sy, kEmpty);
  }
}

}  // namespace

AlquerqueGame::AlquerqueGame() : computer_(&blackAi_) { NewGame(kWhite); }

AlquerqueGame::~AlquerqueGame() { Join(); }

void AlquerqueGame::NewGame(int humanSide) {
  // A step still being made would write into the new game.
  Join();
  SetStartPosition(board_);
  result_ = 0;
  busy_.store(false, std::memory_order_relaxed);
  sideToMove_ = kWhite;
  chainPending_ = false;
  steps_ = nullptr;
  stepIndex_ = 0;
  stepCount_ = 0;
  mustCapture_ = true;
  humanLastMove_ = kNoStep;
  computerStep_ = kNoStep;
  selectedX_ = selectedY_ = -1;
  valuation_ = 0;
  if (humanSide == kBlack) {
    // The computer moves first; the flag is set for the human when its move ends.
    humanSide_ = kBlack;
    computer_ = &whiteAi_;
    computer_->ClearLastStep();
  } else {
    humanSide_ = kWhite;
    computer_ = &blackAi_;
    computer_->ClearLastStep();
    mustCapture_ = FindCapture(board_, kWhite);
  }
}

void AlquerqueGame::SetPosition(const uint8_t* cells, int sideToMove,
                                const MoveStep& humanLastMove) {
  Join();
  std::memcpy(board_, cells, kCells);
  sideToMove_ = sideToMove;
  humanLastMove_ = humanLastMove;
  chainPending_ = false;
  result_ = 0;
  steps_ = nullptr;
  stepIndex_ = stepCount_ = 0;
  computerStep_ = kNoStep;
  computer_->ClearLastStep();
  mustCapture_ = FindCapture(board_, sideToMove);
}

bool AlquerqueGame::IsHumanPiece(int cell) const {
  return cell >= 0 && cell < kCells && board_[cell] == humanSide_;
}

void AlquerqueGame::SelectPiece(int cell) {
  if (cell >= 0 && cell < kCells) {
    selectedX_ = cell % kSize;
    selectedY_ = cell / kSize;
  } else {
    selectedX_ = selectedY_ = -1;
  }
}

bool AlquerqueGame::IsLegalMove(int target) const {
  if (sideToMove_ != humanSide_ || target < 0 || target >= kCells) return false;
  int sx = selectedX_, sy = selectedY_;
  uint8_t piece = BoardCell(board_, sx, sy);
  if (piece != humanSide_) return false;
  if (chainPending_ && (sx != chainX_ || sy != chainY_)) return false;
  int tx = target % kSize, ty = target / kSize;
  int dx = tx - sx, dy = ty - sy;
  if (!IsCellEmpty(board_, tx, ty)) return false;
  if (!IsDirectionOpen(sx, sy, dx, dy)) return false;
  if (chainPending_ || mustCapture_) {
    // A jump of exactly two points along one direction, over the opponent.
    bool twoAlongOne = (dx == 0 || std::abs(dx) == 2) && (dy == 0 || std::abs(dy) == 2);
    return twoAlongOne && BoardCell(board_, sx + dx / 2, sy + dy / 2) == Opponent(piece);
  }
  if (std::abs(dx) > 1 || std::abs(dy) > 1) return false;
  // A step never takes the piece straight back on the human's next move. Captures are exempt:
  // the must-capture rule may leave no other move.
  bool reverses = tx == humanLastMove_.fromX && ty == humanLastMove_.fromY &&
                  sx == humanLastMove_.toX && sy == humanLastMove_.toY;
  return !reverses;
}

void AlquerqueGame::ApplyHumanMove(int target) {
  if (!IsLegalMove(target)) return;
  MoveStep move = {selectedX_, selectedY_, target % kSize, target / kSize};
  uint8_t piece = BoardCell(board_, move.fromX, move.fromY);
  bool endsChain = chainPending_;
  bool capture = IsJump(move.toX - move.fromX, move.toY - move.fromY);
  MakeStep(board_, move);
  // Every jump counts as his last move, so that a chain ended early leaves its last jump.
  humanLastMove_ = move;
  if (capture && HasCaptureFrom(board_, move.toX, move.toY, piece)) {
    // The chain goes on: the human keeps the turn.
    mustCapture_ = true;
    chainPending_ = true;
    chainX_ = move.toX;
    chainY_ = move.toY;
    return;
  }
  sideToMove_ = Opponent(sideToMove_);
  chainPending_ = false;
  mustCapture_ = FindCapture(board_, sideToMove_);
  // The computer can capture at once: a bad step, a natural capture.
  if (endsChain) {
    valuation_ = 0;
  } else if (capture) {
    valuation_ = mustCapture_ ? 1 : 0;
  } else {
    valuation_ = mustCapture_ ? 2 : 1;
  }
  CheckWinner();
  SettleBlockedSide();
}

void AlquerqueGame::EndTurn() {
  if (!chainPending_) return;
  sideToMove_ = Opponent(sideToMove_);
  chainPending_ = false;
  mustCapture_ = FindCapture(board_, sideToMove_);
  SettleBlockedSide();
}

void AlquerqueGame::StartThinking(bool hard) {
  // The previous step's thread has ended (busy was false); it is joined before the next.
  Join();
  if (result_ != 0) {
    computerStep_ = kNoStep;
    return;
  }
  busy_.store(true, std::memory_order_relaxed);
  computer_->SetChainLimit(hard ? AlquerqueAi::kUnlimitedChain : 1);
  // Without a thread the step is made here, so that busy never stays set.
  if (!Start(0)) Run(0);
}

int AlquerqueGame::Run(int) {
  if (stepIndex_ == stepCount_) {
    stepIndex_ = 0;
    ChosenMove move = computer_->ChooseMove(board_);
    steps_ = move.steps;
    stepCount_ = move.count;
  }
  if (stepCount_ == 0) {
    // No move at all: the computer has lost.
    computerStep_ = kNoStep;
    SetWinner(humanSide_);
  } else {
    computerStep_ = steps_[stepIndex_];
    MakeStep(board_, computerStep_);
    if (++stepIndex_ == stepCount_) {
      sideToMove_ = Opponent(sideToMove_);
      mustCapture_ = FindCapture(board_, humanSide_);
      CheckWinner();
      SettleBlockedSide();
    }
  }
  busy_.store(false, std::memory_order_release);
  return 0;
}

void AlquerqueGame::GetComputerStep(int* from, int* to) const {
  if (computerStep_.fromX < 0) {
    *from = *to = -1;
    return;
  }
  *from = computerStep_.fromX + kSize * computerStep_.fromY;
  *to = computerStep_.toX + kSize * computerStep_.toY;
}

void AlquerqueGame::CheckWinner() {
  int white = 0, black = 0;
  for (uint8_t cell : board_) {
    white += cell == kWhite;
    black += cell == kBlack;
  }
  if (white == 0) {
    SetWinner(kBlack);
  } else if (black == 0) {
    SetWinner(kWhite);
  }
}

void AlquerqueGame::SetWinner(int side) { result_ = side == humanSide_ ? 1 : 2; }

void AlquerqueGame::SettleBlockedSide() {
  if (result_ != 0) return;
  const MoveStep& last = sideToMove_ == humanSide_ ? humanLastMove_ : computer_->LastStep();
  if (!HasAnyMove(board_, sideToMove_, last)) SetWinner(Opponent(sideToMove_));
}
