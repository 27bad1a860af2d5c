// Items, tips and item rules files and the inventory block: the first byte picks the reader
// ('i' items, 't' tips over the sample-like items, 'r' rules, anything else the block). Any
// input loads or fails without a fault, names stay terminated, and a block the inventory
// writes always reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MemoryStream.h"
#include "SinkStream.h"
#include "world/CombineRules.h"
#include "world/Inventory.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr const char* kItems =
    "<items><item name='key' id='1' cur='k.kim'/><item name='box' id='3' def='true'/>"
    "<item name='gem' id='2'/></items>";

void CheckRoundTrip(Inventory& inventory) {
  SinkStream sink;
  inventory.Save(sink);
  MemoryStream block(sink.bytes);
  Check(inventory.LoadState(block));
  Check(block.Tell() == block.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryStream stream(body);
  Inventory inventory;
  if (data[0] == 'r') {
    CombineRules rules;
    rules.Load(stream);
    rules.CanCombine("key", "box");
    rules.CanUse("candle");
    return 0;
  }
  if (data[0] == 'i') {
    inventory.Load("level_03", stream);
    for (int i = 0; i < inventory.Count(); ++i) {
      const Item& item = inventory.At(i);
      Check(item.id != Inventory::kFreeSlot);
      Check(std::memchr(item.name, '\0', sizeof(item.name)) != nullptr);
      Check(std::memchr(item.cur.path, '\0', sizeof(item.cur.path)) != nullptr);
      Check(inventory.FindItem(item.name) != nullptr);
    }
    inventory.Reset();
    for (int i = 0; i < Inventory::kSlotCount; ++i) inventory.ClickSlot(i);
    CheckRoundTrip(inventory);
    return 0;
  }
  MemoryStream items(kItems);
  inventory.Load("level_03", items);
  inventory.Reset();
  if (data[0] == 't') {
    inventory.ReadTips(stream);
    for (int i = 0; i < inventory.Count(); ++i) {
      Check(std::memchr(inventory.At(i).tip, '\0', sizeof(inventory.At(i).tip)) != nullptr);
    }
    return 0;
  }
  SinkStream before;
  inventory.Save(before);
  if (!inventory.LoadState(stream)) {
    // A rejected block changes nothing.
    SinkStream after;
    inventory.Save(after);
    Check(after.bytes == before.bytes);
    return 0;
  }
  for (int i = 0; i < Inventory::kSlotCount; ++i) inventory.ClickSlot(i);
  CheckRoundTrip(inventory);
  return 0;
}
