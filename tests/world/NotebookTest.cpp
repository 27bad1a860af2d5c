// The notebook: its notes and texts, unlocking by id and by subtitle key, and its save block.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SaveBlockBytes.h"
#include "SinkStream.h"
#include "TestNode.h"
#include "TextStream.h"
#include "WorldTestKit.h"
#include "world/ActionList.h"
#include "world/Game.h"
#include "world/Notebook.h"
#include "world/ScriptExecutor.h"

namespace {

// Four notes, which the tests use by index: 0 arrival, 1 letter without a subtitle key, 2 Clock, 3
// a second letter with a key. The comment and the page element take no index.
const char* const kNotes =
    "<notebook>"
    "<note id=\"arrival\" subtitle=\"Speech\\arrival\"/>"
    "<!-- a comment is no note -->"
    "<note id=\"letter\" subtitle=\"\"/>"
    "<page id=\"skipped\"/>"
    "<note id=\"Clock\" subtitle=\"Movie\\clock\"/>"
    "<note id=\"letter\" subtitle=\"Speech\\letter2\"/>"
    "</notebook>";

// Gives "id:subtitle=value" for each entry in the order of unlocking, which need not be the file's
// order. The note without a key reads "letter:=1".
std::vector<std::string> UnlockedIds(const Notebook& notebook) {
  std::vector<std::string> ids;
  for (int i = 0; i < notebook.UnlockedCount(); ++i) {
    ids.push_back(notebook.UnlockedNote(i).id + std::string(":") +
                  notebook.UnlockedNote(i).subtitle + "=" +
                  std::to_string(notebook.UnlockedValue(i)));
  }
  return ids;
}

// Loads from a stream, so the tests that use it need no game folder. All four notes start out
// locked and without text.
void LoadNotes(Notebook& notebook) {
  TextStream xml(kNotes);
  notebook.Load(xml, "level_03");
}

using Ids = std::vector<std::string>;

TEST(Notebook, ReadsNoteElementsInFileOrder) {
  Notebook notebook;
  LoadNotes(notebook);
  ASSERT_EQ(notebook.NoteCount(), 4);
  EXPECT_STREQ(notebook.NoteAt(0).id, "arrival");
  EXPECT_STREQ(notebook.NoteAt(0).subtitle, "Speech\\arrival");
  EXPECT_STREQ(notebook.NoteAt(2).id, "Clock");
  EXPECT_STREQ(notebook.NoteAt(3).subtitle, "Speech\\letter2");
  // A note without a text has an empty one, not null.
  EXPECT_STREQ(notebook.NoteAt(3).text, "");
}

TEST(Notebook, UnlocksEveryMatchingNoteOnceInFileOrder) {
  // One unlocking call: by the subtitle key or by the id, with the value to keep. The steps of a
  // case share a notebook, so a later one meets what the earlier ones unlocked.
  struct Step {
    bool bySubtitle;
    const char* key;
    int value;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Ids expected;
  };
  // In the fourth case the key unlocks note 3 alone, with value 1. The id "letter" then matches
  // notes 1 and 3: note 3 keeps its place and its 1, and note 1 is added behind it with 2. In the
  // fifth, note 1 has an empty key, which a plain comparison with "" would match.
  const Case cases[] = {
      {"reg_note twice adds one entry",
       {{false, "arrival", 1}, {false, "arrival", 1}},
       {"arrival:Speech\\arrival=1"}},
      {"one id on two notes unlocks both in file order",
       {{false, "LETTER", 1}},
       {"letter:=1", "letter:Speech\\letter2=1"}},
      {"a key in any letter case",
       {{true, "movie\\CLOCK", 1}, {false, "arrival", 7}},
       {"Clock:Movie\\clock=1", "arrival:Speech\\arrival=7"}},
      {"a note unlocked by its key stays unlocked for its id",
       {{true, "Speech\\letter2", 1}, {false, "letter", 2}},
       {"letter:Speech\\letter2=1", "letter:=2"}},
      {"an empty key or id unlocks nothing, not the keyless note",
       {{true, "", 1}, {false, "", 1}, {true, nullptr, 1}, {false, nullptr, 1}},
       {}},
      {"names no note has", {{false, "nothing", 1}, {true, "Movie\\none", 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh notebook for each case, since unlocked notes would carry over.
    Notebook notebook;
    LoadNotes(notebook);
    for (const Step& step : c.steps) {
      if (step.bySubtitle) {
        notebook.UnlockBySubtitle(step.key, step.value);
      } else {
        notebook.UnlockById(step.key, step.value);
      }
    }
    EXPECT_EQ(UnlockedIds(notebook), c.expected);
  }
}

TEST(Notebook, IsUnlockedAndReset) {
  Notebook notebook;
  LoadNotes(notebook);
  notebook.UnlockById("clock", 1);
  // The index is the note's place in the file, not in the unlocked list: Clock is note 2 although
  // it was unlocked first.
  EXPECT_FALSE(notebook.IsUnlocked(0));
  EXPECT_TRUE(notebook.IsUnlocked(2));
  notebook.Reset();
  EXPECT_FALSE(notebook.IsUnlocked(2));
  EXPECT_EQ(notebook.UnlockedCount(), 0);
}

TEST(Notebook, TextsGoToTheFirstNoteOfTheIdWithAtSignsAsQuotationMarks) {
  Notebook notebook;
  LoadNotes(notebook);
  TextStream texts(
      "<notebook>"
      "<note id=\"ARRIVAL\" name=\"I came to the @Hall@ at dusk.\"/>"
      "<note id=\"letter\" name=\"A letter\"/>"
      "<note id=\"nobody\" name=\"skipped\"/>"
      "<note name=\"no id\"/>"
      "</notebook>");
  // The name attribute holds the text. ARRIVAL finds its note in another letter case, while an
  // unknown id and an element without one are passed over.
  notebook.LoadTexts(texts);
  EXPECT_STREQ(notebook.NoteAt(0).text, "I came to the \"Hall\" at dusk.");
  EXPECT_STREQ(notebook.NoteAt(1).text, "A letter");
  EXPECT_STREQ(notebook.NoteAt(2).text, "");
  EXPECT_STREQ(notebook.NoteAt(3).text, "") << "only the first note of an id gets the text";
}

// For the tests that read notebook files or start a game, both of which need the game folder.
class NotebookFiles : public GameFolderTest {};

TEST_F(NotebookFiles, ReadsTheTextsOfTheConfiguredLanguage) {
  WriteData("level_03/notebook.xml", kNotes);
  // The root is called n here and notebook in the tests above: its name makes no difference.
  WriteData("level_03/notebook_en.xml", "<n><note id=\"arrival\" name=\"Arrival\"/></n>");
  WriteData("level_03/notebook_de.xml", "<n><note id=\"arrival\" name=\"Ankunft\"/></n>");
  struct Case {
    const char* subtitle;
    const char* text;
  };
  // "none" takes the first language of languages.xml; a language without a file leaves the
  // texts empty.
  const Case cases[] = {{"none", "Arrival"}, {"de", "Ankunft"}, {"fr", ""}, {"..\\de", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtitle);
    // Load takes no language but reads it from the configuration, so this has to be set before the
    // call.
    std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "%s", c.subtitle);
    Notebook notebook;
    notebook.Load("level_03");
    // A missing text file costs the texts and not the notes.
    ASSERT_EQ(notebook.NoteCount(), 4);
    EXPECT_STREQ(notebook.NoteAt(0).text, c.text);
  }
}

TEST_F(NotebookFiles, WithoutNotebookXmlThereAreNoNotesAndNothingUnlocks) {
  Notebook notebook;
  notebook.Load("level_03");
  EXPECT_EQ(notebook.NoteCount(), 0);
  notebook.UnlockById("arrival", 1);
  EXPECT_EQ(notebook.UnlockedCount(), 0);
}

TEST_F(NotebookFiles, RegNoteUnlocksTheGamesNotebookWithTheValue1) {
  WriteData("level_03/notebook.xml", kNotes);
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  // Init makes the notebook that the script command reaches through this pointer; the check comes
  // before it is dereferenced below.
  ASSERT_NE(g_notebook, nullptr);
  // The first command spells the id in another letter case. The second has no note attribute and
  // unlocks nothing.
  TextStream xml("<s><cmd name=\"reg_note\" note=\"Letter\"/><cmd name=\"reg_note\"/></s>");
  TiXmlDocument document;
  ASSERT_TRUE(LoadXmlDocument(xml, document));
  ActionList list;
  ParseActionList(list, XmlDocumentRoot(document));
  TestNode node;
  ExecuteActions(&node, list);
  // Running the list again adds no entries, just as a second unlock does not.
  ExecuteActions(&node, list);
  // The parentheses keep the comma between the braces from splitting the macro's arguments.
  EXPECT_EQ(UnlockedIds(*g_notebook), (Ids{"letter:=1", "letter:Speech\\letter2=1"}));
}

// A block is the 4-byte marker 0xFFFE, a 4-byte count, then each entry's id and its 4-byte value.
// The subtitle key is not saved. A notebook with nothing unlocked still writes its 8 bytes.
TEST(NotebookBlock, SavesTheMarkerCountAndEachEntryInUnlockOrder) {
  Notebook notebook;
  LoadNotes(notebook);
  SinkStream empty;
  ASSERT_TRUE(notebook.Save(empty));
  EXPECT_EQ(empty.bytes, U32(0xFFFE) + U32(0));

  notebook.UnlockById("clock", 1);
  notebook.UnlockById("arrival", -2);
  SinkStream sink;
  ASSERT_TRUE(notebook.Save(sink));
  // -2 is stored as its 32-bit pattern, 0xFFFFFFFE, and comes back as -2 below.
  EXPECT_EQ(sink.bytes, U32(0xFFFE) + U32(2) + SaveString("Clock") + U32(1) +
                            SaveString("arrival") + U32(static_cast<uint32_t>(-2)));

  Notebook loaded;
  LoadNotes(loaded);
  loaded.UnlockById("letter", 1);  // a load replaces what was unlocked
  MemoryStream in(sink.bytes);
  ASSERT_TRUE(loaded.LoadState(in));
  EXPECT_EQ(UnlockedIds(loaded), (Ids{"Clock:Movie\\clock=1", "arrival:Speech\\arrival=-2"}));
  // The load stops exactly at the block's end, where the next block of a save file would start.
  EXPECT_EQ(in.Tell(), static_cast<int>(sink.bytes.size()));
}

// An entry names an id and not a single note, so "letter" with 4 unlocks notes 1 and 3. A note
// that was unlocked alone by its key is therefore joined by its namesakes after a load.
TEST(NotebookBlock, SavedIdsUnlockEveryNoteOfTheIdAndUnknownOnesAreSkipped) {
  Notebook notebook;
  LoadNotes(notebook);
  MemoryStream in(U32(0xFFFE) + U32(3) + SaveString("gone") + U32(1) + SaveString("letter") +
                  U32(4) + SaveString("") + U32(1));
  ASSERT_TRUE(notebook.LoadState(in));
  EXPECT_EQ(UnlockedIds(notebook), (Ids{"letter:=4", "letter:Speech\\letter2=4"}));
}

TEST(NotebookBlock, AStreamWithoutTheMarkerHoldsNoBlockAndTheNextBlockReadsOn) {
  Notebook notebook;
  LoadNotes(notebook);
  notebook.UnlockById("arrival", 1);
  const std::string next = U32(0x12345678);
  MemoryStream in(next);
  // A missing marker is a success: the notebook is emptied, and the four bytes looked at are given
  // back.
  ASSERT_TRUE(notebook.LoadState(in));
  EXPECT_EQ(notebook.UnlockedCount(), 0);
  EXPECT_EQ(in.Tell(), 0);
  unsigned char bytes[4];
  ASSERT_EQ(in.Read(bytes, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), next);

  // The end of the file within the marker: no block either, and nothing read away.
  for (size_t size = 0; size < 4; ++size) {
    SCOPED_TRACE(size);
    MemoryStream shortStream(U32(0xFFFE).substr(0, size));
    // Unlocked anew in each round, since the load before it has emptied the notebook.
    notebook.UnlockById("arrival", 1);
    EXPECT_TRUE(notebook.LoadState(shortStream));
    EXPECT_EQ(notebook.UnlockedCount(), 0);
    EXPECT_EQ(shortStream.Tell(), 0);
  }
}

// Once the marker is there, the block has to be whole. A failed load leaves the two letter notes
// unlocked as before, so entries are not applied while the rest is still being read.
TEST(NotebookBlock, ADamagedBlockFailsAndChangesNothing) {
  const std::string whole = U32(0xFFFE) + U32(2) + SaveString("Clock") + U32(1) +
                            SaveString("arrival") + U32(1);
  Notebook notebook;
  LoadNotes(notebook);
  notebook.UnlockById("letter", 1);
  const Ids before = UnlockedIds(notebook);
  // Starts at 4, since a shorter piece has no full marker and counts as no block. It ends one byte
  // short of the whole, which would load.
  for (size_t size = 4; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    MemoryStream in(whole.substr(0, size));
    EXPECT_FALSE(notebook.LoadState(in));
    EXPECT_EQ(UnlockedIds(notebook), before);
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string noNul = SaveString("Clock");
  noNul.back() = 'x';
  std::string innerNul = SaveString("Clock");
  // Two length bytes come first, so index 4 is the "o" of Clock: the name would end after "Cl"
  // while its length still says 6.
  innerNul[4] = '\0';
  std::string tooLong = SaveString(std::string(100, 'a'));
  // The last string is 100 letters and a NUL, one byte over the limit. The first count has 64
  // bytes behind it, far too few for its entries, and has to be refused by comparing the two.
  const Case cases[] = {
      {"a count of 2^32 - 1 fails at once", U32(0xFFFE) + U32(0xFFFFFFFF) + std::string(64, 'a')},
      {"a count past the bytes left", U32(0xFFFE) + U32(3) + SaveString("Clock") + U32(1)},
      {"a length of 0", U32(0xFFFE) + U32(1) + std::string(2, '\0') + U32(1) + U32(1)},
      {"a string without its NUL", U32(0xFFFE) + U32(1) + noNul + U32(1)},
      {"a NUL before the end", U32(0xFFFE) + U32(1) + innerNul + U32(1)},
      {"101 bytes with the NUL", U32(0xFFFE) + U32(1) + tooLong + U32(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream in(c.bytes);
    EXPECT_FALSE(notebook.LoadState(in));
    EXPECT_EQ(UnlockedIds(notebook), before);
  }
}

}  // namespace
