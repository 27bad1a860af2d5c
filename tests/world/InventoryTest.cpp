#include <gtest/gtest.h>

#include <string>

#include "DragCursors.h"
#include "MemoryStream.h"
#include "SinkStream.h"
#include "graphics/TiledImage.h"
#include "world/Inventory.h"
#include "world/ScriptPieces.h"

namespace {


// The list mixes ordinary items with edge cases: key and Key differ only in case, note is not an
// item element, and id -1 is the mark of a free slot. Ids 1, 2, 3, 4 and 6 remain.
constexpr const char* kItems =
    "<items>"
    "<item name='key' id='1' def='false' cur='key.kim' curh='key_h.kim'/>"
    "<item name='gem' id='2' def='false' cur='gem.kim'/>"
    "<item name='box' id='3' def='true' cur='box.kim'/>"
    "<item name='Key' id='4' def='false'/>"
    "<note name='skipped' id='5'/>"
    "<item name='free' id='-1' def='true'/>"
    "<item name='candle' id='6' def='true' use='true'/>"
    "</items>";

class InventoryOps : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryStream xml(kItems);
    inventory_.Load("level_03", xml);
    inventory_.SetCursors(&cursors_);
    // Pictures of the items that name one, as LoadImages would make them.
    for (int i = 0; i < inventory_.Count(); ++i) {
      Item& item = inventory_.At(i);
      // Items without a cur path, the candle and the second Key, keep a null image and so cannot
      // be picked up by a click.
      if (item.cur.path[0] != '\0') item.cur.image = new TiledImage;
    }
    // Reset puts the items marked def='true' into the first slots in file order, giving "0:3 1:6
    // ".
    inventory_.Reset();
  }
  Item* Find(const char* name) { return inventory_.FindItem(name); }
  // Lists the occupied slots as slot:id in rising order, each followed by a space, so expected
  // strings need the trailing space too.
  std::string Slots() {
    std::string out;
    for (int i = 0; i < Inventory::kSlotCount; ++i) {
      if (inventory_.Slot(i) != Inventory::kFreeSlot) {
        out += std::to_string(i) + ":" + std::to_string(inventory_.Slot(i)) + " ";
      }
    }
    return out;
  }
  // Adds one gem per slot whatever is already there; once no slot is free, the surplus calls place
  // nothing.
  void Fill() {
    for (int i = 0; i < Inventory::kSlotCount; ++i) inventory_.AddItem(Find("gem"));
  }
  // Declared before the inventory so that it is destroyed after it, because the inventory is given
  // its address.
  DragCursors cursors_;
  Inventory inventory_;
};

TEST_F(InventoryOps, ReadsTheItemsFileAndStartsWithTheDefaultItems) {
  ASSERT_EQ(inventory_.Count(), 5);  // the other element and the free-slot id are skipped
  // The stored path is built from the level name, the items folder and the cur attribute.
  EXPECT_EQ(std::string(Find("KEY")->cur.path), "level_03\\items\\key.kim");
  EXPECT_EQ(Find("key")->id, 1);  // the first of two names
  EXPECT_EQ(Find("key")->icon.path[0], '\0');
  EXPECT_TRUE(Find("candle")->use);
  EXPECT_FALSE(Find("box")->use);
  EXPECT_EQ(Find("nothing"), nullptr);
  EXPECT_EQ(Slots(), "0:3 1:6 ");
  EXPECT_TRUE(Find("box")->taken);
  EXPECT_FALSE(Find("key")->taken);
}

TEST_F(InventoryOps, SlotClicksPickUpAndPutDown) {
  Item* box = Find("box");
  inventory_.ClickSlot(1);  // the candle has no cursor picture
  EXPECT_EQ(inventory_.Held(), nullptr);
  EXPECT_EQ(Slots(), "0:3 1:6 ");
  inventory_.ClickSlot(0);
  EXPECT_EQ(inventory_.Held(), box);
  EXPECT_EQ(cursors_.drag, box->cur.image);
  EXPECT_EQ(Slots(), "1:6 ");
  inventory_.ClickSlot(1);  // occupied while holding: the held item would be lost
  inventory_.ClickSlot(-1);
  inventory_.ClickSlot(60);
  EXPECT_EQ(inventory_.Held(), box);
  EXPECT_EQ(Slots(), "1:6 ");
  inventory_.ClickSlot(7);
  EXPECT_EQ(inventory_.Held(), nullptr);
  EXPECT_EQ(cursors_.drag, nullptr);
  EXPECT_EQ(Slots(), "1:6 7:3 ");
  inventory_.ClickSlot(9);  // a free slot with nothing held
  EXPECT_EQ(Slots(), "1:6 7:3 ");
}

TEST_F(InventoryOps, AddRemovePutBackConsumeAndReset) {
  Item* key = Find("key");
  inventory_.AddItem(key);
  inventory_.AddItem(key);  // a second copy
  EXPECT_EQ(Slots(), "0:3 1:6 2:1 3:1 ");
  // Only the first copy goes, from slot 2, but the taken flag is cleared although another copy
  // stays in slot 3.
  inventory_.RemoveItem(key);
  EXPECT_EQ(Slots(), "0:3 1:6 3:1 ");
  EXPECT_FALSE(key->taken);
  inventory_.RemoveItem(Find("gem"));  // in no slot
  inventory_.RemoveItem(nullptr);
  EXPECT_EQ(Slots(), "0:3 1:6 3:1 ");

  inventory_.ClickSlot(3);
  // The key was lifted from slot 3 but returns to slot 2: putting back uses the first free slot,
  // not the one the item came from.
  inventory_.PutBackHeldItem();
  EXPECT_EQ(Slots(), "0:3 1:6 2:1 ");
  EXPECT_TRUE(key->taken);
  EXPECT_EQ(inventory_.Held(), nullptr);

  inventory_.ClickSlot(2);
  inventory_.Reset();  // the held item stays held
  EXPECT_EQ(inventory_.Held(), key);
  EXPECT_EQ(Slots(), "0:3 1:6 ");
  inventory_.ConsumeHeldItem();
  EXPECT_EQ(inventory_.Held(), nullptr);
  EXPECT_FALSE(key->taken);
  EXPECT_EQ(cursors_.drag, nullptr);
}

TEST_F(InventoryOps, AFullInventoryPlacesNothing) {
  inventory_.ClickSlot(0);
  // Lifting the box freed slot 0, and filling takes that slot as well, so the held box has nowhere
  // to return to.
  Fill();
  const std::string full = Slots();
  inventory_.AddItem(Find("key"));
  EXPECT_FALSE(Find("key")->taken);
  inventory_.PutBackHeldItem();  // the box is then out of the slots
  EXPECT_EQ(Slots(), full);
  EXPECT_EQ(inventory_.Held(), nullptr);
}

TEST_F(InventoryOps, LeavingTheLevelClearsADragImageOfItsOwn) {
  inventory_.ClickSlot(0);
  inventory_.UnloadImages();
  EXPECT_EQ(cursors_.drag, nullptr);
  EXPECT_EQ(Find("box")->cur.image, nullptr);
  TiledImage other;
  // The drag image now belongs to something else, so unloading must leave it alone; it is cleared
  // only when it is one of the inventory's own pictures.
  cursors_.drag = &other;
  inventory_.UnloadImages();
  EXPECT_EQ(cursors_.drag, &other);
}

TEST_F(InventoryOps, TipsGoToTheFirstItemOfTheirId) {
  MemoryStream tips(
      "<tips><item id='2' tip='A green gem'/><item id='99' tip='nobody'/>"
      "<item id='3' tip='A box'/><item id='3' tip='Again'/><item tip='no id'/></tips>");
  // Entries with an unknown id or no id are passed over, and a later entry for the same id
  // overwrites the earlier one, so the box ends with "Again".
  inventory_.ReadTips(tips);
  EXPECT_EQ(std::string(Find("gem")->tip), "A green gem");
  EXPECT_EQ(std::string(Find("box")->tip), "Again");
  EXPECT_EQ(std::string(Find("key")->tip), "");
  inventory_.LoadTips("none");  // no configuration and no file: every tip is cleared
  EXPECT_EQ(std::string(Find("gem")->tip), "");
}

TEST(InventoryTips, OnlyTheFirstOfTwoItemsWithOneIdGetsTheTip) {
  Inventory inventory;
  MemoryStream xml("<items><item name='a' id='7'/><item name='b' id='7'/></items>");
  inventory.Load("level_03", xml);
  MemoryStream tips("<tips><item id='7' tip='first'/></tips>");
  inventory.ReadTips(tips);
  EXPECT_EQ(std::string(inventory.FindItem("a")->tip), "first");
  EXPECT_EQ(std::string(inventory.FindItem("b")->tip), "");
}

// Four bytes, lowest first: 1 becomes 01 00 00 00. The cast to unsigned makes -1 come out as four
// ff bytes, the free slot in a saved block.
std::string Le32(int value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xff);
  return out;
}

// The block of the test's five items with the given taken flags and slot contents.
std::string Block(const std::string& taken, int slotCount, const std::string& firstSlots) {
  // Ids stand in file order, so character i of the taken string belongs to item i: "00101" marks
  // the box and the candle. With 60 slots the block is 4 + 5 * 5 + 4 + 240 = 273 bytes.
  const int ids[] = {1, 2, 3, 4, 6};
  std::string out = Le32(5);
  for (int i = 0; i < 5; ++i) out += Le32(ids[i]) + std::string(1, taken[i] == '1' ? 1 : 0);
  out += Le32(slotCount);
  std::string slots = firstSlots;
  // Each given slot takes four bytes, so the size divided by 4 is the first slot still to be
  // padded as free.
  for (int i = static_cast<int>(firstSlots.size()) / 4; i < slotCount; ++i) slots += Le32(-1);
  return out + slots;
}

TEST_F(InventoryOps, SavesTheBlockAsIfTheHeldItemWerePutBack) {
  SinkStream plain;
  inventory_.Save(plain);
  EXPECT_EQ(plain.bytes, Block("00101", 60, Le32(3) + Le32(6)));

  inventory_.AddItem(Find("key"));
  inventory_.ClickSlot(0);  // hold the box: slot 0 is free again
  SinkStream holding;
  inventory_.Save(holding);
  // The box is written into slot 0, the first free one, and flagged as taken, while the key keeps
  // slot 2.
  EXPECT_EQ(holding.bytes, Block("10101", 60, Le32(3) + Le32(6) + Le32(1)));
  // The running game is not changed.
  EXPECT_EQ(inventory_.Held(), Find("box"));
  EXPECT_EQ(cursors_.drag, Find("box")->cur.image);
  EXPECT_EQ(Slots(), "1:6 2:1 ");

  inventory_.ClickSlot(0);
  ASSERT_EQ(inventory_.Slot(0), 3);
  inventory_.ClickSlot(0);
  Fill();  // full while holding: the box still reaches no slot, nothing is lost from the game
  SinkStream full;
  inventory_.Save(full);
  EXPECT_EQ(inventory_.Held(), Find("box"));
}

TEST_F(InventoryOps, LoadStateRestoresTheBlockAndRejectsABadOne) {
  Item* key = Find("key");
  const std::string good = Block("11001", 60, Le32(2) + Le32(99) + Le32(1));
  inventory_.ClickSlot(0);  // the held item is not changed by loading
  // Every shorter prefix, the empty one included, must be refused.
  for (size_t length = 0; length < good.size(); ++length) {
    MemoryStream cut(good.substr(0, length));
    EXPECT_FALSE(inventory_.LoadState(cut)) << length;
  }
  for (int count : {59, 61}) {
    MemoryStream bad(Block("11001", count, ""));
    EXPECT_FALSE(inventory_.LoadState(bad)) << count;
  }
  // Replaces the item count of 5 with a huge one; substr(4) drops the real count so the rest of
  // the block stays intact.
  MemoryStream huge(Le32(0x7fffffff) + Block("11001", 60, "").substr(4));
  EXPECT_FALSE(inventory_.LoadState(huge));
  // The slots are as they were before the refused blocks, so a block that fails late must not have
  // been applied in part.
  EXPECT_EQ(Slots(), "1:6 ");
  EXPECT_FALSE(key->taken);

  MemoryStream stream(good);
  ASSERT_TRUE(inventory_.LoadState(stream));
  // Id 99 belongs to no item, yet it stays in its slot and also survives the save and reload
  // below.
  EXPECT_EQ(Slots(), "0:2 1:99 2:1 ");
  EXPECT_TRUE(key->taken);
  EXPECT_FALSE(Find("box")->taken);
  EXPECT_EQ(inventory_.Held(), Find("box"));
  inventory_.ClickSlot(1);  // an id no item has
  EXPECT_EQ(inventory_.Held(), Find("box"));

  SinkStream saved;
  // The held box has to go first, since Save would otherwise write it into slot 3, the first free
  // one, and the reloaded slots would differ.
  inventory_.ConsumeHeldItem();
  inventory_.Save(saved);
  MemoryStream again(saved.bytes);
  inventory_.Reset();
  ASSERT_TRUE(inventory_.LoadState(again));
  EXPECT_EQ(Slots(), "0:2 1:99 2:1 ");
}

// What the script commands do to the current level's inventory.
TEST_F(InventoryOps, ScriptCommandsActOnTheCurrentInventory) {
  g_inventory = &inventory_;
  // Starts as true so that the false below shows the flag is written even when the item is not
  // found.
  bool taken = true;
  EXPECT_FALSE(FindItemTaken("nothing", taken));
  EXPECT_FALSE(taken);
  EXPECT_TRUE(FindItemTaken("BOX", taken));
  EXPECT_TRUE(taken);

  // With true the item goes straight into the hand and no slot is used; with false, as further
  // down, it goes into the first free slot.
  TakeItem("key", true);
  EXPECT_EQ(std::string(HeldItemName()), "key");
  EXPECT_EQ(cursors_.drag, Find("key")->cur.image);
  ChangeItem("key", "gem");  // the held item changes
  EXPECT_EQ(std::string(HeldItemName()), "gem");
  EXPECT_FALSE(Find("key")->taken);
  PutBackHeldItem();
  EXPECT_EQ(Slots(), "0:3 1:6 2:2 ");
  ChangeItem("gem", "key");  // in its slot
  EXPECT_EQ(Slots(), "0:3 1:6 2:1 ");
  ChangeItem("gem", "nothing");
  EXPECT_EQ(Slots(), "0:3 1:6 2:1 ");

  TakeItem("gem", true);
  CombineHeldItemWith("box", "KEY");  // the box's slot gets a key, the gem goes
  EXPECT_EQ(Slots(), "0:1 1:6 2:1 ");
  EXPECT_EQ(HeldItemName(), nullptr);
  EXPECT_FALSE(Find("gem")->taken);
  EXPECT_FALSE(Find("box")->taken);
  // Keys are in slots 0 and 2 here. Removal frees slot 0 first, which is where the gem then lands.
  RemoveItem("key");
  TakeItem("gem", false);
  EXPECT_EQ(Slots(), "0:2 1:6 2:1 ");
  // The inventory dies with the fixture, so the global pointer must not outlast this test.
  g_inventory = nullptr;
}

}  // namespace
