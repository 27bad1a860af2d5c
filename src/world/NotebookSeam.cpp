// Seam: the notebook.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "the notebook";

}  // namespace

void Game::CreateNotebook(const char* /*firstLevelFolder*/) { ReportMissingPiece(kPiece); }

void Game::DeleteNotebook() {}
