// Seam: the current level's variables and the level's variables file.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "variables";

}  // namespace

Variable* Game::SetVariable(const char* /*name*/, int /*value*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

void Game::SetClass(const char* /*className*/, int /*value*/) { ReportMissingPiece(kPiece); }

int Game::GetVariable(const char* /*name*/) {
  ReportMissingPiece(kPiece);
  return 0;
}

bool Game::ClassHasValue(const char* /*className*/, int /*value*/) {
  ReportMissingPiece(kPiece);
  return false;
}

void Level::LoadVariables(const char* /*file*/) { ReportMissingPiece(kPiece); }
