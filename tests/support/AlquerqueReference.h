#pragma once
// A plain statement of the alquerque rules, for checking the engine's rules and computer
// player against: slow and direct, sharing no code with them. Cells are x + 5 * y; 0 empty,
// 1 white, 2 black.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace reference_alquerque {

using Cells = std::array<uint8_t, 25>;

struct Move {
  int from = -1;
  int to = -1;
};

inline bool OnBoard(int x, int y) { return x >= 0 && x <= 4 && y >= 0 && y <= 4; }

// -1 off the board.
inline int At(const Cells& c, int x, int y) { return OnBoard(x, y) ? c[x + 5 * y] : -1; }

// Diagonal lines run only through the points whose coordinates add up to an even number.
inline bool LineAllows(int x, int y, int dx, int dy) {
  return dx == 0 || dy == 0 || (x + y) % 2 == 0;
}

// Rows of five characters, "b" black, "w" white, anything else empty; spaces ignored.
inline Cells Parse(const std::string& text) {
  Cells c{};
  int i = 0;
  for (char ch : text) {
    if (ch == ' ' || ch == '/') continue;
    if (i < 25) c[i] = ch == 'w' ? 1 : ch == 'b' ? 2 : 0;
    ++i;
  }
  return c;
}

inline std::vector<int> CaptureTargets(const Cells& c, int cell) {
  std::vector<int> out;
  int x = cell % 5, y = cell / 5, side = c[cell];
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if ((dx == 0 && dy == 0) || !LineAllows(x, y, dx, dy)) continue;
      if (At(c, x + dx, y + dy) == 3 - side && At(c, x + 2 * dx, y + 2 * dy) == 0) {
        out.push_back(x + 2 * dx + 5 * (y + 2 * dy));
      }
    }
  }
  return out;
}

inline std::vector<int> StepTargets(const Cells& c, int cell) {
  std::vector<int> out;
  int x = cell % 5, y = cell / 5;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if ((dx == 0 && dy == 0) || !LineAllows(x, y, dx, dy)) continue;
      if (At(c, x + dx, y + dy) == 0) out.push_back(x + dx + 5 * (y + dy));
    }
  }
  return out;
}

inline bool SideCanCapture(const Cells& c, int side) {
  for (int cell = 0; cell < 25; ++cell) {
    if (c[cell] == side && !CaptureTargets(c, cell).empty()) return true;
  }
  return false;
}

inline bool Contains(const std::vector<int>& v, int value) {
  for (int e : v) {
    if (e == value) return true;
  }
  return false;
}

// Whether the side may move its piece from one cell to another: during a chain only the chain
// piece, and only by a capture; while any capture is open only a capture; otherwise a step,
// but never straight back along the side's own last move.
inline bool IsLegal(const Cells& c, int side, int from, int to, int chainPiece, Move last) {
  if (from < 0 || from >= 25 || to < 0 || to >= 25 || c[from] != side) return false;
  if (chainPiece >= 0) return from == chainPiece && Contains(CaptureTargets(c, from), to);
  if (SideCanCapture(c, side)) return Contains(CaptureTargets(c, from), to);
  if (from == last.to && to == last.from) return false;
  return Contains(StepTargets(c, from), to);
}

inline bool IsCapture(int from, int to) {
  return std::abs(from % 5 - to % 5) == 2 || std::abs(from / 5 - to / 5) == 2;
}

inline void Apply(Cells& c, int from, int to) {
  c[to] = c[from];
  c[from] = 0;
  if (IsCapture(from, to)) c[(from + to) / 2] = 0;
}

// Whether the side has any legal move at all.
inline bool HasMove(const Cells& c, int side, Move last) {
  for (int from = 0; from < 25; ++from) {
    for (int to = 0; to < 25; ++to) {
      if (IsLegal(c, side, from, to, -1, last)) return true;
    }
  }
  return false;
}

// Every whole move of the side as the cells its piece visits: a step when no capture is open,
// else each capture chain followed to its end, each branch a move of its own.
inline void ChainsFrom(const Cells& c, int cell, std::vector<int>& path,
                       std::vector<std::vector<int>>& out) {
  std::vector<int> targets = CaptureTargets(c, cell);
  if (targets.empty()) {
    out.push_back(path);
    return;
  }
  for (int to : targets) {
    Cells next = c;
    Apply(next, cell, to);
    path.push_back(to);
    ChainsFrom(next, to, path, out);
    path.pop_back();
  }
}

inline std::vector<std::vector<int>> WholeMoves(const Cells& c, int side, Move last) {
  std::vector<std::vector<int>> out;
  bool capture = SideCanCapture(c, side);
  for (int from = 0; from < 25; ++from) {
    if (c[from] != side) continue;
    if (capture) {
      for (int to : CaptureTargets(c, from)) {
        Cells next = c;
        Apply(next, from, to);
        std::vector<int> path = {from, to};
        ChainsFrom(next, to, path, out);
      }
    } else {
      for (int to : StepTargets(c, from)) {
        if (from == last.to && to == last.from) continue;
        out.push_back({from, to});
      }
    }
  }
  return out;
}

// The positions reached after `depth` whole moves; each side remembers its own last step.
inline uint64_t Perft(const Cells& c, int side, Move lastWhite, Move lastBlack, int depth) {
  if (depth == 0) return 1;
  Move last = side == 1 ? lastWhite : lastBlack;
  uint64_t total = 0;
  for (const std::vector<int>& path : WholeMoves(c, side, last)) {
    Cells next = c;
    for (size_t i = 1; i < path.size(); ++i) Apply(next, path[i - 1], path[i]);
    Move made = {path[path.size() - 2], path.back()};
    total += side == 1 ? Perft(next, 2, made, lastBlack, depth - 1)
                       : Perft(next, 1, lastWhite, made, depth - 1);
  }
  return total;
}

}  // namespace reference_alquerque
