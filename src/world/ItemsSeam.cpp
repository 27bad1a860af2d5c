// Seam: the level's inventory and item rules.

#include "world/Game.h"
#include "world/MissingPiece.h"
#include "world/ScriptPieces.h"
#include "world/StandNode.h"

namespace {

// LevelItems.cpp defines the same functions, so a program can link only one of the two.
constexpr const char* kPiece = "items and item rules";

}  // namespace

void Game::UpdateItemCursor(const char* /*item*/) { ReportMissingPiece(kPiece); }

void Game::CombineHeldItem(const char* /*item*/) { ReportMissingPiece(kPiece); }

void Game::UseItem(const char* /*item*/) { ReportMissingPiece(kPiece); }

void Game::PutBackHeldItem() { ReportMissingPiece(kPiece); }

// Reads nothing, so the level's inventory stays without items.
void Level::LoadItems(const char* /*file*/) { ReportMissingPiece(kPiece); }

void Level::LoadItemRules(const char* /*file*/) { ReportMissingPiece(kPiece); }

void Level::ReloadItemTips() { ReportMissingPiece(kPiece); }

// Leaves g_inventory as it was, so it stays null if nothing else sets it.
void Game::PublishInventory(Level* /*level*/) { ReportMissingPiece(kPiece); }

// Null is also the answer LevelItems.cpp gives when nothing is held.
const char* HeldItemName() {
  ReportMissingPiece(kPiece);
  return nullptr;
}

bool FindItemTaken(const char* /*name*/, bool& taken) {
  ReportMissingPiece(kPiece);
  // Written although the result is false, so the caller's variable has a defined value, as for an
  // unknown item name.
  taken = false;
  return false;
}

void ConsumeHeldItem() { ReportMissingPiece(kPiece); }

void RemoveItem(const char* /*name*/) { ReportMissingPiece(kPiece); }

void TakeItem(const char* /*name*/, bool /*toHand*/) { ReportMissingPiece(kPiece); }

void ChangeItem(const char* /*destination*/, const char* /*source*/) {
  ReportMissingPiece(kPiece);
}

void CombineHeldItemWith(const char* /*ingredient*/, const char* /*out*/) {
  ReportMissingPiece(kPiece);
}

void PutBackHeldItem() { ReportMissingPiece(kPiece); }

void SetHeldItemDragImage(bool /*highlighted*/) { ReportMissingPiece(kPiece); }
