// The current level's inventory as the level, the game and the scripts reach it.

#include <string>

#include "world/Game.h"
#include "world/Inventory.h"
#include "world/Level.h"
#include "world/ScriptPieces.h"
#include "world/StandNode.h"

void Level::LoadItems(const char* file) {
  inventory_.Load(folder_, file);
  // A level read for the first time stands as at the start of a game.
  inventory_.Reset();
}

void Level::LoadItemRules(const char* file) {
  const std::string path = std::string(folder_) + "\\" + (file != nullptr ? file : "");
  rules_.Load(path.c_str());
}

// "none" makes LoadTips look up the configured content language itself.
void Level::ReloadItemTips() { inventory_.LoadTips("none"); }

void Game::PublishInventory(Level* level) {
  Inventory* next = level != nullptr ? &level->Items() : nullptr;
  // Publishing the same inventory again skips the unloading, and LoadImages then keeps the
  // pictures it already has.
  if (g_inventory != nullptr && g_inventory != next) {
    // Must come before SetCursors(nullptr): UnloadImages needs the cursors to withdraw a drag
    // image it is about to delete.
    g_inventory->UnloadImages();
    g_inventory->SetCursors(nullptr);
  }
  g_inventory = next;
  if (next == nullptr) return;
  next->SetCursors(cursors_);
  next->LoadImages();
}

void Game::PutBackHeldItem() {
  if (g_inventory != nullptr) g_inventory->PutBackHeldItem();
}

// The level logic of the level's own code would be asked first; a level without one answers
// false and does nothing, so the rules decide alone.
void Game::UpdateItemCursor(const char* item) {
  if (g_inventory == nullptr || currentLevel_ == nullptr) return;
  Item* held = g_inventory->Held();
  if (held == nullptr) return;
  const bool combines = currentLevel_->ItemRules().CanCombine(item, held->name);
  // curh signals that the held item combines with the one under the cursor; cur is the plain
  // picture.
  g_inventory->SetDragImage(combines ? held->curh.image : held->cur.image);
}

void Game::CombineHeldItem(const char* item) {
  if (g_inventory == nullptr || currentLevel_ == nullptr) return;
  Item* held = g_inventory->Held();
  if (held == nullptr || !currentLevel_->ItemRules().CanCombine(item, held->name)) return;
  // The rule's list may change the held item: the name goes with the list.
  const std::string heldName = held->name;
  currentLevel_->ItemRules().Combine(item, heldName.c_str(), *this);
  // The rule ran with access to the game and may have changed the published inventory, so the
  // pointer is tested again. The drag image then follows whatever is held now, or goes away.
  if (g_inventory != nullptr) g_inventory->ShowHeldItem();
}

void Game::UseItem(const char* item) {
  if (currentLevel_ == nullptr || IsDialogueActive()) return;
  // Hidden before the rule runs, so that a simple dialogue opened by the rule would not be closed
  // again.
  HideSimpleDialogue();
  currentLevel_->ItemRules().Use(item, *this);
}

const char* HeldItemName() {
  if (g_inventory == nullptr || g_inventory->Held() == nullptr) return nullptr;
  // Points into the item itself, so a caller that may outlast the item has to copy the name.
  return g_inventory->Held()->name;
}

bool FindItemTaken(const char* name, bool& taken) {
  const Item* item = g_inventory != nullptr ? g_inventory->FindItem(name) : nullptr;
  // The result tells whether the item exists, and taken whether the player has it: an unknown name
  // gives false and false, a known item not taken gives true and false.
  taken = item != nullptr && item->taken;
  return item != nullptr;
}

void ConsumeHeldItem() {
  if (g_inventory != nullptr) g_inventory->ConsumeHeldItem();
}

void RemoveItem(const char* name) {
  // An unknown name becomes null, which Inventory::RemoveItem ignores.
  if (g_inventory != nullptr) g_inventory->RemoveItem(g_inventory->FindItem(name));
}

void TakeItem(const char* name, bool toHand) {
  if (g_inventory == nullptr) return;
  Item* item = g_inventory->FindItem(name);
  if (item == nullptr) return;
  if (!toHand) {
    g_inventory->AddItem(item);
    return;
  }
  // Goes straight to the hand without using a slot, so it works even when all slots are full.
  g_inventory->SetHeld(item);
  g_inventory->ShowHeldItem();
}

void ChangeItem(const char* destination, const char* source) {
  if (g_inventory == nullptr) return;
  Item* to = g_inventory->FindItem(destination);
  Item* from = g_inventory->FindItem(source);
  if (to == nullptr || from == nullptr) return;
  if (g_inventory->Held() == to) {
    // Cleared before SetHeld marks the new item, so changing an item into itself leaves it taken.
    to->taken = false;
    g_inventory->SetHeld(from);
    g_inventory->ShowHeldItem();
    return;
  }
  // The destination is the item that gives way: ChangeItem("a", "b") puts b in the slot of a, and
  // does nothing when a is in no slot.
  g_inventory->ReplaceInSlot(to, from);
}

void CombineHeldItemWith(const char* ingredient, const char* out) {
  if (g_inventory == nullptr) return;
  Item* in = g_inventory->FindItem(ingredient);
  Item* result = g_inventory->FindItem(out);
  if (in != nullptr && result != nullptr) g_inventory->ReplaceInSlot(in, result);
  // The held item is used up even when either name is unknown and no slot was changed.
  g_inventory->ConsumeHeldItem();
}

void PutBackHeldItem() {
  if (g_inventory != nullptr) g_inventory->PutBackHeldItem();
}

void SetHeldItemDragImage(bool highlighted) {
  if (g_inventory == nullptr) return;
  Item* held = g_inventory->Held();
  if (held == nullptr) return;
  g_inventory->SetDragImage(highlighted ? held->curh.image : held->cur.image);
}
