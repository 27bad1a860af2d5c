/*
 * Holds a level's items and tracks where each one is: slots store item ids, while the held item is
 * a pointer into the item list. Loading reads the items, then their tips, matched by id; Reset
 * then deals out the starting items. Images have their own load and unload steps, and the cursor
 * may borrow one as its drag image. Clicks move an item between slot and hand, and its taken mark
 * stays set throughout. Saving and loading state carry only ids, marks and slots.
 */
#include "world/Inventory.h"

#include <string>
#include <utility>

#include "core/Config.h"
#include "core/CopyCut.h"
#include "core/LittleEndian.h"
#include "core/PackStream.h"
#include "core/Xml.h"
#include "graphics/TiledImage.h"
#include "platform/AsciiCase.h"
#include "world/GameCursors.h"

Inventory* g_inventory = nullptr;

namespace {

// Bytes of one item's entry and of the slot part of the save block.
constexpr int kItemEntrySize = 5;
// The slot count word and 60 ids of 4 bytes: 4 + 240 = 244 bytes.
constexpr int kSlotPartSize = 4 + Inventory::kSlotCount * 4;

void ReadImagePath(XmlElement e, const char* attribute, const char* folder, ItemImage& slot) {
  const char* file = ElementAttribute(e, attribute);
  // Without the attribute the path stays empty, which LoadImage takes as no picture.
  if (file == nullptr) return;
  const std::string path = std::string(folder) + "\\items\\" + file;
  CopyCut(slot.path, sizeof(slot.path), path.c_str());
}

void LoadImage(ItemImage& slot) {
  // An image already present is kept, so calling LoadImages twice neither loads again nor loses
  // the first pointer.
  if (slot.path[0] == '\0' || slot.image != nullptr) return;
  TiledImage* image = new TiledImage;
  if (!image->Load(slot.path)) {
    delete image;
    return;
  }
  image->Upload(true);
  slot.image = image;
}

void UnloadImage(ItemImage& slot) {
  delete slot.image;
  // Cleared so that a later LoadImage loads the picture again instead of taking it as present.
  slot.image = nullptr;
}

}  // namespace

Inventory::Inventory() {
  for (int& slot : slots_) slot = kFreeSlot;
}

Inventory::Inventory(Inventory&& o) noexcept
    : items_(std::move(o.items_)), held_(o.held_), cursors_(o.cursors_) {
  for (int i = 0; i < kSlotCount; ++i) slots_[i] = o.slots_[i];
  CopyCut(folder_, sizeof(folder_), o.folder_);
  o.held_ = nullptr;
  // The global must follow the move here; otherwise it would still point to the old object, whose
  // destructor sets it to null.
  if (g_inventory == &o) g_inventory = this;
}

Inventory::~Inventory() {
  UnloadImages();
  if (g_inventory == this) g_inventory = nullptr;
}

void Inventory::Load(const char* folder, const char* file) {
  CopyCut(folder_, sizeof(folder_), folder != nullptr ? folder : "");
  PackStream stream;
  const std::string path = std::string(folder_) + "\\" + (file != nullptr ? file : "");
  if (!stream.Open(path.c_str(), kStreamRead)) return;
  Load(folder_, stream);
}

void Inventory::Load(const char* folder, Stream& itemsXml) {
  CopyCut(folder_, sizeof(folder_), folder != nullptr ? folder : "");
  TiXmlDocument document;
  if (!LoadXmlDocument(itemsXml, document)) return;
  const XmlElement root = XmlDocumentRoot(document);
  for (XmlElement e = root.FirstChild("item"); e; e = e.Next("item")) {
    Item item;
    ReadStringAttribute(e, "name", item.name);
    ReadIntAttribute(e, "id", item.id);
    if (item.id == kFreeSlot) continue;
    ReadBoolAttribute(e, "def", item.def);
    ReadBoolAttribute(e, "use", item.use);
    ReadImagePath(e, "icon", folder_, item.icon);
    ReadImagePath(e, "cur", folder_, item.cur);
    ReadImagePath(e, "curh", folder_, item.curh);
    items_.Add(item);
  }
  // Tips come last because ReadTips can only give them to items already in the list.
  LoadTips("none");
}

void Inventory::ClearTips() {
  for (Item& item : items_) item.tip[0] = '\0';
}

void Inventory::LoadTips(const char* language) {
  if (language == nullptr || platform::EqualNoCase(language, "none")) {
    language = g_config != nullptr ? g_config->ContentLanguage() : "none";
  }
  // Cleared before the language check and the file open, so a language without a tips file shows
  // no tips instead of those of the previous language.
  ClearTips();
  if (!IsPackageLanguage(language)) return;
  PackStream stream;
  const std::string path = std::string(folder_) + "\\Items\\items_" + language + ".xml";
  if (stream.Open(path.c_str(), kStreamRead)) ReadTips(stream);
}

void Inventory::ReadTips(Stream& tipsXml) {
  TiXmlDocument document;
  if (!LoadXmlDocument(tipsXml, document)) return;
  const XmlElement root = XmlDocumentRoot(document);
  for (XmlElement e = root.FirstChild("item"); e; e = e.Next("item")) {
    int id = 0;
    // Skipped without a readable id; the initial 0 would otherwise give the tip to an item whose
    // id is 0.
    if (!ReadIntAttribute(e, "id", id)) continue;
    Item* item = FindItemById(id);
    if (item != nullptr) ReadStringAttribute(e, "tip", item->tip);
  }
}

void Inventory::LoadImages() {
  for (Item& item : items_) {
    LoadImage(item.icon);
    LoadImage(item.cur);
    LoadImage(item.curh);
  }
}

void Inventory::UnloadImages() {
  // The cursor holds a plain pointer, so it must let go before the deletes below. A drag image
  // that belongs to none of these items is left in place.
  if (cursors_ != nullptr && cursors_->DragImage() != nullptr) {
    for (const Item& item : items_) {
      const TiledImage* drag = cursors_->DragImage();
      if (drag == item.icon.image || drag == item.cur.image || drag == item.curh.image) {
        cursors_->SetDragImage(nullptr);
        break;
      }
    }
  }
  for (Item& item : items_) {
    UnloadImage(item.icon);
    UnloadImage(item.cur);
    UnloadImage(item.curh);
  }
}

void Inventory::SetDragImage(TiledImage* image) {
  if (cursors_ != nullptr) cursors_->SetDragImage(image);
}

void Inventory::ShowHeldItem() { SetDragImage(held_ != nullptr ? held_->cur.image : nullptr); }

Item* Inventory::FindItem(const char* name) {
  if (name == nullptr) return nullptr;
  for (Item& item : items_) {
    if (platform::EqualNoCase(item.name, name)) return &item;
  }
  return nullptr;
}

Item* Inventory::FindItemById(int id) {
  for (Item& item : items_) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// Gives the lowest free index, or -1 when all 60 slots are in use.
int Inventory::FreeSlot() const {
  for (int i = 0; i < kSlotCount; ++i) {
    if (slots_[i] == kFreeSlot) return i;
  }
  return -1;
}

void Inventory::AddItem(Item* item) {
  if (item == nullptr) return;
  const int slot = FreeSlot();
  // With no free slot the item is not marked taken either.
  if (slot < 0) return;
  slots_[slot] = item->id;
  item->taken = true;
}

// Works on slots only: an item that is held and in no slot keeps its mark and stays held.
void Inventory::RemoveItem(Item* item) {
  if (item == nullptr) return;
  for (int& slot : slots_) {
    if (slot == item->id) {
      slot = kFreeSlot;
      item->taken = false;
      return;
    }
  }
}

void Inventory::ClickSlot(int index) {
  if (index < 0 || index >= kSlotCount) return;
  if (slots_[index] == kFreeSlot) {
    if (held_ == nullptr) return;
    slots_[index] = held_->id;
    held_ = nullptr;
    SetDragImage(nullptr);
    return;
  }
  // Taking an item out while holding one would drop the held item.
  if (held_ != nullptr) return;
  Item* item = FindItemById(slots_[index]);
  // The id may match no item, since LoadState does not check slot ids. An item without a loaded
  // cursor picture stays in its slot, as nothing would show it in the hand.
  if (item == nullptr || item->cur.image == nullptr) return;
  held_ = item;
  slots_[index] = kFreeSlot;
  SetDragImage(item->cur.image);
}

void Inventory::PutBackHeldItem() {
  if (held_ == nullptr) return;
  // The item goes to the lowest free slot, not the one it came from: taken from slot 5 while slot
  // 2 is free, it returns to slot 2.
  const int slot = FreeSlot();
  if (slot >= 0) slots_[slot] = held_->id;
  held_->taken = true;
  SetDragImage(nullptr);
  held_ = nullptr;
}

void Inventory::ConsumeHeldItem() {
  // Only the mark needs clearing, because ClickSlot already freed the slot when the item was taken
  // out.
  if (held_ != nullptr) held_->taken = false;
  held_ = nullptr;
  SetDragImage(nullptr);
}

// Leaves the drag image alone; callers follow with ShowHeldItem.
void Inventory::SetHeld(Item* item) {
  held_ = item;
  if (item != nullptr) item->taken = true;
}

void Inventory::ReplaceInSlot(Item* item, Item* replacement) {
  if (item == nullptr || replacement == nullptr) return;
  for (int& slot : slots_) {
    if (slot == item->id) {
      slot = replacement->id;
      // Cleared before the replacement is marked, so replacing an item with itself leaves it
      // taken.
      item->taken = false;
      replacement->taken = true;
      return;
    }
  }
}

void Inventory::Reset() {
  // All slots are freed first, so the starting items fill slots 0, 1, 2 and so on in list order.
  for (int& slot : slots_) slot = kFreeSlot;
  for (Item& item : items_) {
    item.taken = item.def;
    if (!item.def) continue;
    const int slot = FreeSlot();
    if (slot >= 0) slots_[slot] = item.id;
  }
}

void Inventory::Save(Stream& stream) const {
  // Works on a copy, putting the held item into the first free slot as PutBackHeldItem would. The
  // block is the item count, 5 bytes per item, then the slot part: 3 items make 4 + 15 + 244 = 263
  // bytes.
  int slots[kSlotCount];
  for (int i = 0; i < kSlotCount; ++i) slots[i] = slots_[i];
  if (held_ != nullptr) {
    for (int& slot : slots) {
      if (slot == kFreeSlot) {
        slot = held_->id;
        break;
      }
    }
  }
  unsigned char word[4];
  WriteU32(word, static_cast<uint32_t>(items_.Count()));
  stream.Write(word, 4);
  for (const Item& item : items_) {
    unsigned char entry[kItemEntrySize];
    WriteU32(entry, static_cast<uint32_t>(item.id));
    // The held item is saved as put back, so taken.
    entry[4] = (item.taken || &item == held_) ? 1 : 0;
    stream.Write(entry, kItemEntrySize);
  }
  unsigned char slotPart[kSlotPartSize];
  WriteU32(slotPart, kSlotCount);
  for (int i = 0; i < kSlotCount; ++i) WriteU32(slotPart + 4 + i * 4, static_cast<uint32_t>(slots[i]));
  stream.Write(slotPart, kSlotPartSize);
}

bool Inventory::LoadState(Stream& stream) {
  const int left = stream.Size() - stream.Tell();
  unsigned char word[4];
  if (left < 4 || stream.Read(word, 4) != 4) return false;
  const uint32_t count = ReadU32(word);
  // Computed in 64 bits, because a damaged count times 5 can exceed 32 bits and slip past the size
  // check, which also limits the allocation below. For 3 items, 15 + 244 = 259 bytes must follow
  // the count.
  const int64_t itemBytes = static_cast<int64_t>(count) * kItemEntrySize;
  if (itemBytes + kSlotPartSize > left - 4) return false;
  std::string block(static_cast<size_t>(itemBytes + kSlotPartSize), '\0');
  if (stream.Read(block.data(), static_cast<int>(block.size())) != static_cast<int>(block.size())) {
    return false;
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(block.data());
  const unsigned char* slotPart = bytes + itemBytes;
  // The last check; nothing in the inventory has been changed up to here.
  if (ReadU32(slotPart) != kSlotCount) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char* entry = bytes + static_cast<int64_t>(i) * kItemEntrySize;
    // Matched by id, so the order of items may differ from the save. Ids the level lacks are
    // passed over, and items the block lacks keep their mark.
    Item* item = FindItemById(ReadI32(entry));
    if (item != nullptr) item->taken = entry[4] != 0;
  }
  // A free slot was written as 0xFFFFFFFF and reads back as -1. The held item is not touched here.
  for (int i = 0; i < kSlotCount; ++i) slots_[i] = ReadI32(slotPart + 4 + i * 4);
  return true;
}
