// Seam: the level's inventory and item rules.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "items and item rules";

}  // namespace

void Game::UpdateItemCursor(const char* /*item*/) { ReportMissingPiece(kPiece); }

void Game::CombineHeldItem(const char* /*item*/) { ReportMissingPiece(kPiece); }

void Game::UseItem(const char* /*item*/) { ReportMissingPiece(kPiece); }

void Game::PutBackHeldItem() { ReportMissingPiece(kPiece); }

void Level::LoadItems(const char* /*file*/) { ReportMissingPiece(kPiece); }

void Level::LoadItemRules(const char* /*file*/) { ReportMissingPiece(kPiece); }

void Level::ReloadItemTips() { ReportMissingPiece(kPiece); }

void Game::PublishInventory(Level* /*level*/) { ReportMissingPiece(kPiece); }
