// Seam: the level's item rules (which items combine, what using one does) and the game's item
// operations that apply them.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "item rules";

}  // namespace

void Game::UpdateItemCursor(const char* /*item*/) { ReportMissingPiece(kPiece); }

void Game::CombineHeldItem(const char* /*item*/) { ReportMissingPiece(kPiece); }

void Game::UseItem(const char* /*item*/) { ReportMissingPiece(kPiece); }

void Level::LoadItemRules(const char* /*file*/) { ReportMissingPiece(kPiece); }
