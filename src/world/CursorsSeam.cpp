// Seam: the cursor manager.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "cursors";

}  // namespace

void Game::CreateCursors() { ReportMissingPiece(kPiece); }

void Game::SetMouseActive(bool /*active*/) { ReportMissingPiece(kPiece); }

void Game::SetCursorKind(int /*kind*/) { ReportMissingPiece(kPiece); }

void Game::DrawCursor() { ReportMissingPiece(kPiece); }

void Game::DeleteCursors() {}
