// Seam: the cursor manager.

#include "world/Game.h"
#include "world/MissingPiece.h"
#include "world/ScriptPieces.h"

namespace {

constexpr const char* kPiece = "cursors";

}  // namespace

void Game::CreateCursors() { ReportMissingPiece(kPiece); }

void Game::SetMouseActive(bool /*active*/) { ReportMissingPiece(kPiece); }

void Game::SetCursorKind(int /*kind*/) { ReportMissingPiece(kPiece); }

void Game::DrawCursor() { ReportMissingPiece(kPiece); }

// No cursor was created, so nothing is released or reported when ~Game calls this.
void Game::DeleteCursors() {}

// The name is not read: whatever it is, even null, the result is kind 2.
int CursorKindFromName(const char* /*name*/) {
  ReportMissingPiece(kPiece);
  return 2;
}

void SetCursor(int /*kind*/) { ReportMissingPiece(kPiece); }
