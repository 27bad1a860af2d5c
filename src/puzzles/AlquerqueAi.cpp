#include "puzzles/AlquerqueAi.h"

#include <cstring>

#include "platform/Clock.h"
#include "platform/Random.h"

using namespace alquerque;

namespace {

// A chain of n jumps scores 4 + 5 n, 4 more when the opponent has no capture afterwards, so
// a capture always outscores a step (-2 to 3).
constexpr int kChainBase = 4;
constexpr int kPerJump = 5;
constexpr int kSafeChain = 4;

}  // namespace

ChosenMove AlquerqueAi::ChooseMoveFor(const uint8_t* board, int side) {
  ListCandidates(board, side);
  // The first of the highest scores in list order, and so the one made last.
  MoveCandidate* best = nullptr;
  int bestScore = 0;
  int count = 0;
  for (MoveCandidate* c = candidates_; c != nullptr; c = c->next) {
    ++count;
    if (c->score > bestScore) {
      best = c;
      bestScore = c->score;
    }
  }
  if (best == nullptr && count > 0) {
    platform::SeedRand(platform::TickCount());
    int index = count * platform::Rand() / (platform::kRandMax + 1);
    best = candidates_;
    for (int i = 0; i < index; ++i) best = best->next;
  }
  if (best == nullptr) return {};
  lastStep_ = best->steps[best->steps.Count() - 1];
  return {best->steps.Data(), best->steps.Count()};
}

void AlquerqueAi::ListCandidates(const uint8_t* board, int side) {
  side_ = side;
  opponent_ = Opponent(side);
  ClearCandidates();
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (board[x + kSize * y] == side) SearchMoves(board, x, y, nullptr);
    }
  }
}

void AlquerqueAi::SearchMoves(const uint8_t* board, int x, int y, const MoveChain* chain) {
  for (const Direction& d : kDirections) {
    if (!IsDirectionOpen(x, y, d.dx, d.dy)) continue;
    int nx = x + d.dx, ny = y + d.dy;
    int lx = nx + d.dx, ly = ny + d.dy;
    if (BoardCell(board, nx, ny) == opponent_ && IsCellEmpty(board, lx, ly)) {
      int count = chain != nullptr ? chain->count : 0;
      MoveChain jumped = {count + 1, (chain != nullptr ? chain->score : kChainBase) + kPerJump};
      chainSteps_[count] = {x, y, lx, ly};
      uint8_t after[kCells];
      std::memcpy(after, board, kCells);
      SetBoardCell(after, lx, ly, board[x + kSize * y]);
      SetBoardCell(after, x, y, kEmpty);
      SetBoardCell(after, nx, ny, kEmpty);
      if (jumped.count < chainLimit_ && HasCaptureFrom(after, lx, ly, side_)) {
        // Only the continuations of this chain are candidates, one per branch.
        SearchMoves(after, lx, ly, &jumped);
      } else {
        if (!FindCapture(after, opponent_)) jumped.score += kSafeChain;
        AddCandidate(chainSteps_, jumped.count, jumped.score);
      }
    } else if (chain == nullptr && IsCellEmpty(board, nx, ny)) {
      AddStep(board, x, y, nx, ny);
    }
  }
}

void AlquerqueAi::AddStep(const uint8_t* board, int x, int y, int tx, int ty) {
  if (tx == lastStep_.fromX && ty == lastStep_.fromY && x == lastStep_.toX &&
      y == lastStep_.toY) {
    return;
  }
  int score = 0;
  if (IsExposedAfterMove(board, x, y, tx, ty)) score -= 2;
  if (!ExposesNeighbour(board, x, y)) score += 1;
  if (ThreatensCapture(board, tx, ty)) score += 1;
  if (IsThreatened(board, x, y)) score += 1;
  MoveStep step = {x, y, tx, ty};
  AddCandidate(&step, 1, score);
}

void AlquerqueAi::AddCandidate(const MoveStep* steps, int count, int score) {
  MoveCandidate* c = new MoveCandidate;
  for (int i = 0; i < count; ++i) c->steps.Add(steps[i]);
  c->score = score;
  c->next = candidates_;
  candidates_ = c;
}

void AlquerqueAi::ClearCandidates() {
  while (candidates_ != nullptr) {
    MoveCandidate* next = candidates_->next;
    delete candidates_;
    candidates_ = next;
  }
}

bool AlquerqueAi::IsExposedAfterMove(const uint8_t* board, int fx, int fy, int tx, int ty) const {
  uint8_t after[kCells];
  std::memcpy(after, board, kCells);
  SetBoardCell(after, tx, ty, BoardCell(board, fx, fy));
  SetBoardCell(after, fx, fy, kEmpty);
  for (const Direction& d : kDirections) {
    int ox = tx - d.dx, oy = ty - d.dy;
    if (IsCellEmpty(after, tx + d.dx, ty + d.dy) && BoardCell(after, ox, oy) == opponent_ &&
        IsDirectionOpen(ox, oy, d.dx, d.dy)) {
      return true;
    }
  }
  return false;
}

bool AlquerqueAi::ExposesNeighbour(const uint8_t* board, int fx, int fy) const {
  for (const Direction& d : kDirections) {
    int ox = fx + 2 * d.dx, oy = fy + 2 * d.dy;
    if (BoardCell(board, fx + d.dx, fy + d.dy) == side_ && BoardCell(board, ox, oy) == opponent_ &&
        IsDirectionOpen(ox, oy, d.dx, d.dy)) {
      return true;
    }
  }
  return false;
}

bool AlquerqueAi::ThreatensCapture(const uint8_t* board, int tx, int ty) const {
  for (const Direction& d : kDirections) {
    uint8_t behind = BoardCell(board, tx - d.dx, ty - d.dy);
    if (BoardCell(board, tx + d.dx, ty + d.dy) == opponent_ &&
        IsCellEmpty(board, tx + 2 * d.dx, ty + 2 * d.dy) && behind != kEmpty &&
        IsDirectionOpen(tx, ty, d.dx, d.dy)) {
      return true;
    }
  }
  return false;
}

bool AlquerqueAi::IsThreatened(const uint8_t* board, int fx, int fy) const {
  for (const Direction& d : kDirections) {
    int ox = fx - d.dx, oy = fy - d.dy;
    if (IsCellEmpty(board, fx + d.dx, fy + d.dy) && BoardCell(board, ox, oy) == opponent_ &&
        IsDirectionOpen(ox, oy, d.dx, d.dy)) {
      return true;
    }
  }
  return false;
}
