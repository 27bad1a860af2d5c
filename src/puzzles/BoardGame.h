#pragma once
// The rules of a board game as the board node drives them. The operations are declared in the
// node's slot order. Cells are indices into the board's cell array.

#include <cstdint>

class BoardGame {
 public:
  virtual ~BoardGame() = default;

  // Starts a game in which the human plays the side (1 white, 2 black); white moves first.
  virtual void NewGame(int humanSide) = 0;
  virtual int GetCellCount() const = 0;
  virtual const uint8_t* GetBoard() const = 0;
  virtual bool IsHumanTurn() const = 0;
  // The cell holds a piece of the human's colour, whoever is to move.
  virtual bool IsHumanPiece(int cell) const = 0;
  // Whether the selected piece may move to the cell.
  virtual bool IsLegalMove(int target) const = 0;
  // The human's capture chain goes on: only the chain piece may move, and only by a capture.
  virtual bool IsChainPending() const = 0;
  // For games in which the human picks one of several marked cells.
  virtual bool IsChoicePending() const = 0;
  // Nonzero for the cells that may be picked; null when the game has no choices.
  virtual const uint8_t* GetChoiceBoard() const = 0;
  virtual void SelectPiece(int cell) = 0;
  // Moves the selected piece; a move that IsLegalMove refuses changes nothing.
  virtual void ApplyHumanMove(int target) = 0;
  // How the last human move was: 0 good, 1 natural, 2 bad, -1 random.
  virtual int GetMoveValuation() const = 0;
  // Ends a pending capture chain early and gives the turn to the computer.
  virtual void EndTurn() = 0;
  virtual bool ApplyChoice(int cell) = 0;
  // Makes one step of the computer's move on a worker thread; hard follows capture chains to
  // their end. Until IsThinking reads false the caller touches nothing else of the game.
  virtual void StartThinking(bool hard) = 0;
  virtual bool IsThinking() const = 0;
  // The computer's last step; -1, -1 when it made none.
  virtual void GetComputerStep(int* from, int* to) const = 0;
  // 0 while the game runs, 1 when the human has won, 2 when the computer has.
  virtual int GetResult() const = 0;
};

// The rules object for the game name, compared without regard to case; null for a game this
// engine does not know. The caller owns the object.
BoardGame* CreateBoardGame(const char* name);
