#pragma once
// The alquerque board shared by the rules and the computer player: 5 x 5 points, the cell of
// point (x, y) is x + 5 * y, and a cell holds 0 (empty), 1 (white) or 2 (black).

#include <cstdint>

namespace alquerque {

constexpr int kSize = 5;
constexpr int kCells = kSize * kSize;

constexpr uint8_t kEmpty = 0;
constexpr uint8_t kWhite = 1;
constexpr uint8_t kBlack = 2;
// What a point off the board reads as: neither a side nor empty.
constexpr uint8_t kOffBoard = 255;

constexpr int Opponent(int side) { return 3 - side; }

struct Direction {
  int dx, dy;
};
// Always searched in this order: it decides which capture is found first and the order in
// which the computer player lists its moves.
constexpr Direction kDirections[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                      {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

// Orthogonal directions are open everywhere; oblique ones only on the board's oblique lines,
// the points whose x and y are both even or both odd.
constexpr bool IsDirectionOpen(int x, int y, int dx, int dy) {
  return dx == 0 || dy == 0 || ((x ^ y) & 1) == 0;
}

constexpr bool IsOnBoard(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

// Black on the first twelve cells, the centre empty, white on the last twelve.
void SetStartPosition(uint8_t* board);

// The cell one point from a cell in each direction (index into kDirections), -1 where that
// leaves the board or the line rule closes the direction at the cell. Along one line every
// point has the same parity, so a direction open at one of its points is open at all of them.
struct LineTable {
  int8_t next[kCells][8];
};
constexpr LineTable MakeLineTable() {
  LineTable t{};
  for (int cell = 0; cell < kCells; ++cell) {
    int x = cell % kSize, y = cell / kSize;
    for (int d = 0; d < 8; ++d) {
      int nx = x + kDirections[d].dx, ny = y + kDirections[d].dy;
      bool open = IsOnBoard(nx, ny) && IsDirectionOpen(x, y, kDirections[d].dx, kDirections[d].dy);
      t.next[cell][d] = static_cast<int8_t>(open ? nx + kSize * ny : -1);
    }
  }
  return t;
}
inline constexpr LineTable kLines = MakeLineTable();
// The direction opposite direction d.
constexpr int Reverse(int d) { return (d + 4) & 7; }

// As HasCaptureFrom and FindCapture below, by cell index; inline, as the computer player
// asks them for every capture it considers.
inline bool CanCaptureFrom(const uint8_t* board, int cell, int side) {
  int opponent = Opponent(side);
  for (int d = 0; d < 8; ++d) {
    int over = kLines.next[cell][d];
    if (over < 0 || board[over] != opponent) continue;
    int landing = kLines.next[over][d];
    if (landing >= 0 && board[landing] == kEmpty) return true;
  }
  return false;
}

inline bool SideCanCapture(const uint8_t* board, int side) {
  for (int cell = 0; cell < kCells; ++cell) {
    if (board[cell] == side && CanCaptureFrom(board, cell, side)) return true;
  }
  return false;
}

}  // namespace alquerque

// One step of a move, a single step or one jump of a capture; from x -1 means none.
struct MoveStep {
  int fromX, fromY, toX, toY;
};

uint8_t BoardCell(const uint8_t* board, int x, int y);
bool IsCellEmpty(const uint8_t* board, int x, int y);
void SetBoardCell(uint8_t* board, int x, int y, uint8_t value);
// The signs (-1, 0 or 1) of to - from in x and in y.
void StepSign(int fromX, int fromY, int toX, int toY, int* signX, int* signY);
// True when some piece of the side can jump an opponent's piece.
bool FindCapture(const uint8_t* board, int side);
// True when the piece at (x, y) of the side can jump from there.
bool HasCaptureFrom(const uint8_t* board, int x, int y, int side);
// True when the side has a move at all: a capture, or a step other than the straight reverse
// of its own last move. A side without one has lost.
bool HasAnyMove(const uint8_t* board, int side, const MoveStep& lastMove);
