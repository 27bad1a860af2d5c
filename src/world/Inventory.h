#pragma once
// The level's items and its inventory: 60 slots of item ids plus the item held on the cursor.
// An item is marked taken while it is in a slot or held. Item names compare in any letter case.

#include "core/Array.h"
#include "core/MemoryManager.h"

class GameCursors;
class Stream;
class TiledImage;

// A picture of an item; the image exists only while the item's level is current.
struct ItemImage {
  char path[100] = {};
  TiledImage* image = nullptr;
};

struct Item {
  char name[100] = {};
  char tip[100] = {};
  int id = 0;
  bool taken = false;
  bool def = false;  // in the inventory at the start
  bool use = false;  // can be used from the inventory
  ItemImage icon;    // drawn in the inventory strip
  ItemImage cur;     // the cursor while held
  ItemImage curh;    // the cursor while the held item hovers something it combines with
};

class Inventory : public EngineObject {
 public:
  static constexpr int kSlotCount = 60;
  static constexpr int kFreeSlot = -1;

  Inventory();
  ~Inventory();
  Inventory(const Inventory&) = delete;
  Inventory& operator=(const Inventory&) = delete;
  // The items keep their place in memory, so the held item stays held.
  Inventory(Inventory&& o) noexcept;

  // "<folder>\<file>": one item per "item" child of the root, then the tips of the configured
  // text language. An unreadable file leaves the level without items. An item with the
  // free-slot id could never sit in a slot and is skipped.
  void Load(const char* folder, const char* file);
  void Load(const char* folder, Stream& itemsXml);
  // "<folder>\Items\items_<language>.xml"; "none" stands for the configured text language.
  void LoadTips(const char* language);
  void ReadTips(Stream& tipsXml);

  void LoadImages();
  // The cursor stops drawing a drag image of this inventory's before the images go.
  void UnloadImages();

  // Where the drag image is set; none: the operations change only the inventory.
  void SetCursors(GameCursors* cursors) { cursors_ = cursors; }

  Item* FindItem(const char* name);
  Item* FindItemById(int id);
  void AddItem(Item* item);
  void RemoveItem(Item* item);
  // A click on a slot: a free one takes the held item; an occupied one, with nothing held,
  // hands out its item when it has a cursor picture. Anything else does nothing.
  void ClickSlot(int index);
  void PutBackHeldItem();
  void ConsumeHeldItem();
  // The items and slots of the start; the held item stays held.
  void Reset();

  // The inventory block of a save file, written as if the held item were put back; the live
  // state is not changed.
  void Save(Stream& stream) const;
  // False, with nothing changed, for a short block or one whose slot count is not 60.
  bool LoadState(Stream& stream);

  int Count() const { return items_.Count(); }
  Item& At(int index) { return items_[index]; }
  int Slot(int index) const { return slots_[index]; }
  Item* Held() const { return held_; }
  // For scripts: the item is held, and taken; whatever was held before leaves the slots.
  void SetHeld(Item* item);
  // The first slot holding `item` gets `replacement`, which is marked taken and `item` not;
  // with no slot holding `item` nothing changes.
  void ReplaceInSlot(Item* item, Item* replacement);
  // The drag image: the held item's cur picture, or none.
  void ShowHeldItem();
  void SetDragImage(TiledImage* image);

 private:
  int FreeSlot() const;
  void ClearTips();

  Array<Item> items_;
  int slots_[kSlotCount];
  Item* held_ = nullptr;
  char folder_[100] = {};
  GameCursors* cursors_ = nullptr;
};

// The current level's inventory while a level is current; else null.
extern Inventory* g_inventory;
