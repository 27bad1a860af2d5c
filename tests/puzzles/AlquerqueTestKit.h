#pragma once
// Positions written as five rows of five characters ("b" black, "w" white, "." empty), and the
// wait for a computer step.

#include <string>

#include "AlquerqueReference.h"
#include "platform/Clock.h"
#include "puzzles/AlquerqueGame.h"

namespace alquerque_test {

constexpr MoveStep kNone = {-1, -1, -1, -1};

inline MoveStep Step(int from, int to) { return {from % 5, from / 5, to % 5, to / 5}; }
inline int FromCell(const MoveStep& s) { return s.fromX + 5 * s.fromY; }
inline int ToCell(const MoveStep& s) { return s.toX + 5 * s.toY; }

// The human plays white; the position's side to move and the human's last move as given.
inline void Place(AlquerqueGame& game, const std::string& rows, int sideToMove = 1,
                  const MoveStep& humanLast = kNone) {
  reference_alquerque::Cells cells = reference_alquerque::Parse(rows);
  game.NewGame(1);
  game.SetPosition(cells.data(), sideToMove, humanLast);
}

inline reference_alquerque::Cells BoardOf(const AlquerqueGame& game) {
  reference_alquerque::Cells c{};
  for (int i = 0; i < 25; ++i) c[i] = game.GetBoard()[i];
  return c;
}

inline void WaitForStep(const AlquerqueGame& game) {
  while (game.IsThinking()) platform::SleepMs(0);
}

inline void Move(AlquerqueGame& game, int from, int to) {
  game.SelectPiece(from);
  game.ApplyHumanMove(to);
}

}  // namespace alquerque_test
