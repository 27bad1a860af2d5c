/*
 * Checks the item rules at two levels. The first tests load CombineRules from XML in memory and
 * observe which action list runs through ListGame. The last one builds a Game on level files
 * written by its fixture and follows the held item's pointer picture through hovering, combining
 * and unloading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DragCursors.h"
#include "MemoryStream.h"
#include "ScriptRecording.h"
#include "WorldTestKit.h"
#include "graphics/TiledImage.h"
#include "world/CombineRules.h"
#include "world/Game.h"
#include "world/Inventory.h"
#include "world/Level.h"
#include "world/ScriptPieces.h"

namespace {

// Tells the rules apart by the length of the list they run.
class ListGame : public RecordingGame {
 public:
  // The base gets a reference to a member that is constructed after it, which works because the
  // base constructor only stores it.
  ListGame() : RecordingGame(log_) {}
  void ExecuteScript(ActionList* actions) override { ran.push_back(actions->Count()); }
  std::vector<int> ran;

 private:
  CallLog log_;
};

// List lengths identify the rules: key with box runs one command, its later duplicate "Key,Box"
// two, and the candle three. "keybox" is a single name without a partner.
constexpr const char* kRules =
    "<globals>"
    "<combine_items><combine items='old,rule'><cmd name='empty_hand'/></combine></combine_items>"
    "<combine_items>"
    "<combine items='key , box'><cmd name='empty_hand'/></combine>"
    "<combine items='keybox'><cmd name='empty_hand'/><cmd name='empty_hand'/></combine>"
    "<combine items='Key,Box'><cmd name='empty_hand'/><cmd name='empty_hand'/></combine>"
    "</combine_items>"
    "<use_item><use item='candle'><cmd name='empty_hand'/><cmd name='empty_hand'/>"
    "<cmd name='empty_hand'/></use></use_item>"
    "</globals>";

TEST(CombineRules, PairsMatchInEitherOrderAndAnyCaseTheFirstRuleCounting) {
  CombineRules rules;
  MemoryStream xml(kRules);
  rules.Load(xml);
  EXPECT_EQ(rules.CombineCount(), 3);  // the later section replaced the earlier one
  EXPECT_EQ(rules.UseCount(), 1);
  struct Case {
    const char* item;
    const char* held;
    bool combines;
  };
  // The last four must not combine: a rule with one name does not match an empty partner, the
  // first section's pair is gone, one key cannot fill both places, and null means nothing is held.
  const Case cases[] = {
      {"box", "key", true},   {"key", "box", true},  {"KEY", "box", true},
      {"keybox", "", false},  {"old", "rule", false}, {"key", "key", false},
      {"box", nullptr, false},
  };
  ListGame game;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + "/" + (c.held != nullptr ? c.held : "null"));
    EXPECT_EQ(rules.CanCombine(c.item, c.held), c.combines);
    game.ran.clear();
    rules.Combine(c.item, c.held, game);
    // A 1 proves that the first key and box rule ran; the duplicate would have added a 2.
    EXPECT_EQ(game.ran, c.combines ? std::vector<int>{1} : std::vector<int>{});
  }
  game.ran.clear();
  rules.Use("CANDLE", game);
  rules.Use("key", game);
  // The single 3 is the candle's list, found despite the capitals; the key has no use rule and
  // adds nothing.
  EXPECT_EQ(game.ran, std::vector<int>{3});
}

// Tries both ways of loading, first with XML that breaks off before its closing tags, then with a
// missing file.
TEST(CombineRules, AnUnreadableFileLeavesNoRules) {
  CombineRules rules;
  MemoryStream xml("<globals><combine_items>");
  rules.Load(xml);
  rules.Load("no such file");
  EXPECT_EQ(rules.CombineCount(), 0);
  EXPECT_FALSE(rules.CanCombine("key", "box"));
}


// Writes a level with two items and one rule joining them. The key has a normal and a hover
// picture, and the tips belong to the box through id 3.
class GameItems : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // Set before the test creates its Game, so that DragCursors::Live() can give the test the
    // cursors to inspect.
    g_gameCursorsMaker = DragCursors::Make;
    WriteData("level_03/level.xml",
              "<level><scenes><scene name='Hall' path='scene_01'/></scenes>"
              "<start scene='scene_01'/><items file='items.xml'/><globals file='globals.xml'/>"
              "</level>");
    WriteData("level_03/items.xml",
              "<items><item name='key' id='1' cur='key.kim' curh='key_h.kim'/>"
              "<item name='box' id='3' def='true' cur='box.kim'/></items>");
    WriteData("level_03/Items/items_en.xml", "<tips><item id='3' tip='A box'/></tips>");
    WriteData("level_03/Items/items_de.xml", "<tips><item id='3' tip='Eine Kiste'/></tips>");
    WriteData("level_03/globals.xml",
              "<globals><combine_items><combine items='key,box'><cmd name='empty_hand'/>"
              "</combine></combine_items></globals>");
  }
  void TearDown() override {
    g_gameCursorsMaker = nullptr;
    GameFolderTest::TearDown();
  }
};

TEST_F(GameItems, TheHeldItemsPictureFollowsWhatItHovers) {
  std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "en");
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
  ASSERT_EQ(g_inventory, &game.LevelAt(0)->Items());
  Inventory& inventory = *g_inventory;
  EXPECT_STREQ(inventory.FindItem("box")->tip, "A box");
  std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "de");
  game.LevelAt(0)->ReloadItemTips();
  EXPECT_STREQ(inventory.FindItem("box")->tip, "Eine Kiste");

  Item* key = inventory.FindItem("key");
  // Two separate images let the checks below tell the normal picture from the hover one by
  // pointer.
  key->cur.image = new TiledImage;
  key->curh.image = new TiledImage;
  DragCursors* cursors = DragCursors::Live();
  ASSERT_NE(cursors, nullptr);

  game.UpdateItemCursor("box");  // nothing held
  EXPECT_EQ(cursors->drag, nullptr);
  TakeItem("key", true);
  game.UpdateItemCursor("box");
  // The key has a rule with the box, so the hover picture shows; over the key itself there is none
  // and the normal picture returns.
  EXPECT_EQ(cursors->drag, key->curh.image);
  game.UpdateItemCursor("key");
  EXPECT_EQ(cursors->drag, key->cur.image);
  game.CombineHeldItem("key");  // no rule: nothing
  EXPECT_EQ(inventory.Held(), key);
  // Cleared so that the check after the next call proves the picture was set again by that call.
  cursors->drag = nullptr;
  game.CombineHeldItem("box");  // the rule's list runs on a node; without a scene it cannot
  EXPECT_EQ(cursors->drag, key->cur.image);

  // Leaving the level while holding the key: the pointer stops drawing it first.
  game.LevelAt(0)->Items().UnloadImages();
  EXPECT_EQ(cursors->drag, nullptr);
  EXPECT_EQ(key->cur.image, nullptr);
}

}  // namespace
