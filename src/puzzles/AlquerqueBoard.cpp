/*
 * Reads and writes the board by point and decides whether a side can still move. Reads outside the
 * board yield kOffBoard and writes there are dropped, so neighbours can be probed without bounds
 * checks. The caller owns the board; nothing is kept between calls.
 */
#include "puzzles/AlquerqueBoard.h"

namespace alquerque {

void SetStartPosition(uint8_t* board) {
  for (int cell = 0; cell < kCells; ++cell) {
    // Cells run row by row, so black also holds (0, 2) and (1, 2).
    board[cell] = cell < 12 ? kBlack : cell == 12 ? kEmpty : kWhite;
  }
}

}  // namespace alquerque

using namespace alquerque;

uint8_t BoardCell(const uint8_t* board, int x, int y) {
  return IsOnBoard(x, y) ? board[x + kSize * y] : kOffBoard;
}

bool IsCellEmpty(const uint8_t* board, int x, int y) { return BoardCell(board, x, y) == kEmpty; }

void SetBoardCell(uint8_t* board, int x, int y, uint8_t value) {
  if (IsOnBoard(x, y)) board[x + kSize * y] = value;
}

void StepSign(int fromX, int fromY, int toX, int toY, int* signX, int* signY) {
  *signX = (toX > fromX) - (toX < fromX);
  *signY = (toY > fromY) - (toY < fromY);
}

bool HasCaptureFrom(const uint8_t* board, int x, int y, int side) {
  return IsOnBoard(x, y) && CanCaptureFrom(board, x + kSize * y, side);
}

bool FindCapture(const uint8_t* board, int side) { return SideCanCapture(board, side); }

bool HasAnyMove(const uint8_t* board, int side, const MoveStep& lastMove) {
  if (FindCapture(board, side)) return true;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (board[x + kSize * y] != side) continue;
      for (const Direction& d : kDirections) {
        int tx = x + d.dx, ty = y + d.dy;
        // IsDirectionOpen ignores the edges; a point beyond them reads kOffBoard and fails the
        // empty test.
        if (!IsDirectionOpen(x, y, d.dx, d.dy) || !IsCellEmpty(board, tx, ty)) continue;
        // After (1, 1) to (2, 2), only (2, 2) to (1, 1) is barred; a last move of -1s bars
        // nothing.
        bool reverses =
            tx == lastMove.fromX && ty == lastMove.fromY && x == lastMove.toX && y == lastMove.toY;
        if (!reverses) return true;
      }
    }
  }
  return false;
}
