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
  int cell = x + kSize * y;
  // Locals, since stores into board copies could otherwise alias the members.
  const int side = side_, opponent = opponent_;
  // What a step owes to the point it leaves, the same for every step of the piece.
  int leavingScore = -1;
  for (int d = 0; d < 8; ++d) {
    int over = kLines.next[cell][d];
    if (over < 0) continue;
    if (board[over] == opponent) {
      int landing = kLines.next[over][d];
      if (landing < 0 || board[landing] != kEmpty) continue;
      int count = chain != nullptr ? chain->count : 0;
      MoveChain jumped = {count + 1, (chain != nullptr ? chain->score : kChainBase) + kPerJump};
      int lx = landing % kSize, ly = landing / kSize;
      chainSteps_[count] = {x, y, lx, ly};
      uint8_t after[kCells];
      std::memcpy(after, board, kCells);
      after[landing] = board[cell];
      after[cell] = kEmpty;
      after[over] = kEmpty;
      if (jumped.count < chainLimit_ && CanCaptureFrom(after, landing, side)) {
        // Only the continuations of this chain are candidates, one per branch.
        SearchMoves(after, lx, ly, &jumped);
      } else {
        if (!SideCanCapture(after, opponent)) jumped.score += kSafeChain;
        AddCandidate(chainSteps_, jumped.count, jumped.score);
      }
    } else if (chain == nullptr && board[over] == kEmpty) {
      int tx = over % kSize, ty = over / kSize;
      if (tx == lastStep_.fromX && ty == lastStep_.fromY && x == lastStep_.toX &&
          y == lastStep_.toY) {
        continue;
      }
      if (leavingScore < 0) {
        leavingScore =
            (ExposesNeighbourAt(board, cell) ? 0 : 1) + (IsThreatenedAt(board, cell) ? 1 : 0);
      }
      int score = leavingScore + LandingScore(board, cell, over);
      MoveStep step = {x, y, tx, ty};
      AddCandidate(&step, 1, score);
    }
  }
}

AlquerqueAi::~AlquerqueAi() {
  ClearCandidates();
  while (spare_ != nullptr) {
    MoveCandidate* next = spare_->next;
    delete spare_;
    spare_ = next;
  }
}

void AlquerqueAi::AddCandidate(const MoveStep* steps, int count, int score) {
  MoveCandidate* c = spare_;
  if (c != nullptr) {
    spare_ = c->next;
    c->steps.RemoveAll();
  } else {
    c = new MoveCandidate;
  }
  for (int i = 0; i < count; ++i) c->steps.Add(steps[i]);
  c->score = score;
  c->next = candidates_;
  candidates_ = c;
}

void AlquerqueAi::ClearCandidates() {
  while (candidates_ != nullptr) {
    MoveCandidate* next = candidates_->next;
    candidates_->next = spare_;
    spare_ = candidates_;
    candidates_ = next;
  }
}

// The tests work on the board before the step; only the first asks about the board after
// it, which differs from the one before only at the two points of the step.
bool AlquerqueAi::IsExposedAfterMoveAt(const uint8_t* board, int from, int to) const {
  for (int d = 0; d < 8; ++d) {
    int beyond = kLines.next[to][d], jumper = kLines.next[to][Reverse(d)];
    if (beyond < 0 || jumper < 0 || jumper == from) continue;
    if ((beyond == from || board[beyond] == kEmpty) && board[jumper] == opponent_) return true;
  }
  return false;
}

// -2 when IsExposedAfterMove, +1 when ThreatensCapture, in one walk around the landing point.
int AlquerqueAi::LandingScore(const uint8_t* board, int from, int to) const {
  const int opponent = opponent_;
  bool exposed = false, threatens = false;
  for (int d = 0; d < 8; ++d) {
    int ahead = kLines.next[to][d];
    if (ahead < 0) continue;
    int behind = kLines.next[to][Reverse(d)];
    if (board[ahead] == opponent) {
      int landing = kLines.next[ahead][d];
      threatens = threatens || (landing >= 0 && board[landing] == kEmpty &&
                                (behind < 0 || board[behind] != kEmpty));
    }
    exposed = exposed || (behind >= 0 && behind != from && board[behind] == opponent &&
                          (ahead == from || board[ahead] == kEmpty));
  }
  return (exposed ? -2 : 0) + (threatens ? 1 : 0);
}

bool AlquerqueAi::ExposesNeighbourAt(const uint8_t* board, int from) const {
  for (int d = 0; d < 8; ++d) {
    int neighbour = kLines.next[from][d];
    if (neighbour < 0 || board[neighbour] != side_) continue;
    int jumper = kLines.next[neighbour][d];
    if (jumper >= 0 && board[jumper] == opponent_) return true;
  }
  return false;
}

bool AlquerqueAi::ThreatensCaptureAt(const uint8_t* board, int to) const {
  for (int d = 0; d < 8; ++d) {
    int victim = kLines.next[to][d];
    if (victim < 0 || board[victim] != opponent_) continue;
    int landing = kLines.next[victim][d];
    if (landing < 0 || board[landing] != kEmpty) continue;
    // The direction is open at the point, so -1 behind it means off the board.
    int behind = kLines.next[to][Reverse(d)];
    if (behind < 0 || board[behind] != kEmpty) return true;
  }
  return false;
}

bool AlquerqueAi::IsThreatenedAt(const uint8_t* board, int from) const {
  for (int d = 0; d < 8; ++d) {
    int beyond = kLines.next[from][d], jumper = kLines.next[from][Reverse(d)];
    if (beyond >= 0 && jumper >= 0 && board[beyond] == kEmpty && board[jumper] == opponent_) {
      return true;
    }
  }
  return false;
}

bool AlquerqueAi::IsExposedAfterMove(const uint8_t* board, int fx, int fy, int tx, int ty) const {
  return IsOnBoard(fx, fy) && IsOnBoard(tx, ty) &&
         IsExposedAfterMoveAt(board, fx + kSize * fy, tx + kSize * ty);
}

bool AlquerqueAi::ExposesNeighbour(const uint8_t* board, int fx, int fy) const {
  return IsOnBoard(fx, fy) && ExposesNeighbourAt(board, fx + kSize * fy);
}

bool AlquerqueAi::ThreatensCapture(const uint8_t* board, int tx, int ty) const {
  return IsOnBoard(tx, ty) && ThreatensCaptureAt(board, tx + kSize * ty);
}

bool AlquerqueAi::IsThreatened(const uint8_t* board, int fx, int fy) const {
  return IsOnBoard(fx, fy) && IsThreatenedAt(board, fx + kSize * fy);
}
