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

inline int Opponent(int side) { return 3 - side; }

struct Direction {
  int dx, dy;
};
// Always searched in this order: it decides which capture is found first and the order in
// which the computer player lists its moves.
constexpr Direction kDirections[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                      {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

// Orthogonal directions are open everywhere; oblique ones only on the board's oblique lines,
// the points whose x and y are both even or both odd.
inline bool IsDirectionOpen(int x, int y, int dx, int dy) {
  return dx == 0 || dy == 0 || ((x ^ y) & 1) == 0;
}

inline bool IsOnBoard(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

// Black on the first twelve cells, the centre empty, white on the last twelve.
void SetStartPosition(uint8_t* board);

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
