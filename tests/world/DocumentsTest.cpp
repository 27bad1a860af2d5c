// The collected documents and their save block, the message table of messages.xml, and the
// game operations over them and the notebook.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KflFixture.h"
#include "SaveBlockBytes.h"
#include "SinkStream.h"
#include "TextStream.h"
#include "WorldTestKit.h"
#include "world/Game.h"
#include "world/GlobalDocs.h"
#include "world/MessageTable.h"
#include "world/Notebook.h"

namespace {

// One document as the save block holds it, folder before name. The title is not part of it, which
// is why loading has to read the document files again.
std::string Entry(const std::string& folder, const std::string& name) {
  return SaveString(folder) + SaveString(name);
}

// Puts a whole list into one comparable value, so a test checks order, spelling and titles
// together.
std::vector<std::string> Listed(const GlobalDocs& docs) {
  std::vector<std::string> lines;
  for (int i = 0; i < docs.Count(); ++i) {
    lines.push_back(std::string(docs[i].folder) + "/" + docs[i].name + "=" + docs[i].title);
  }
  return lines;
}

using Lines = std::vector<std::string>;

class Documents : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // The two letters share a name but not a folder, so they must count as two documents. The
    // blank one has no id to use as a title, and the broken one is cut off inside its tag.
    WriteData("level_03/Globals/letter.xml", "<screen id=\"A letter\"/>");
    WriteData("level_04/Globals/letter.xml", "<screen id=\"Another letter\"/>");
    WriteData("level_03/Globals/blank.xml", "<screen/>");
    WriteData("level_03/Globals/broken.xml", "<screen id=\"x\"");
  }
};

TEST_F(Documents, AddsEachFolderAndNameOnceWithItsTitle) {
  GlobalDocs docs;
  EXPECT_TRUE(docs.Add("level_03", "letter"));
  EXPECT_FALSE(docs.Add("LEVEL_03", "Letter")) << "the same document in any letter case";
  EXPECT_TRUE(docs.Add("level_04", "letter"));
  EXPECT_TRUE(docs.Add("level_03", "blank"));
  // A document whose file is missing, unreadable or without an id is still collected; it gets the
  // title Unknown. Add returns false for a duplicate or a full list, not for a bad file.
  EXPECT_TRUE(docs.Add("level_03", "missing"));
  EXPECT_TRUE(docs.Add("level_03", "broken"));
  EXPECT_EQ(Listed(docs), (Lines{"level_03/letter=A letter", "level_04/letter=Another letter",
                                 "level_03/blank=Unknown", "level_03/missing=Unknown",
                                 "level_03/broken=Unknown"}));
  docs.Clear();
  EXPECT_EQ(docs.Count(), 0);
}

TEST_F(Documents, TheListHoldsTwentyFourDocuments) {
  GlobalDocs docs;
  // None of these page files exist, which does not matter to the capacity: page0 to page23 fill
  // the 24 places under the title Unknown.
  for (int i = 0; i < GlobalDocs::kCapacity; ++i) {
    EXPECT_TRUE(docs.Add("level_03", ("page" + std::to_string(i)).c_str()));
  }
  EXPECT_FALSE(docs.Add("level_03", "letter"));
  EXPECT_EQ(docs.Count(), 24);
  EXPECT_STREQ(docs[23].name, "page23");
}

TEST_F(Documents, TheSaveBlockRoundTripsAndReadsTheTitlesAgain) {
  GlobalDocs docs;
  SinkStream empty;
  ASSERT_TRUE(docs.Save(empty));
  // An empty list is saved as its count alone.
  EXPECT_EQ(empty.bytes, U32(0));

  docs.Add("level_03", "letter");
  docs.Add("level_04", "letter");
  SinkStream sink;
  ASSERT_TRUE(docs.Save(sink));
  EXPECT_EQ(sink.bytes, U32(2) + Entry("level_03", "letter") + Entry("level_04", "letter"));

  // The German package stands over the level's own files once mounted.
  ASSERT_TRUE(WriteKfl(dir_.File("Data/level_03/level_03_de.kfl"), "level_03",
                       {{"Globals/letter.xml", "<screen id=\"Ein Brief\"/>"}}));
  // The qualified name calls the Mount of FileSystem itself, past any override in the fixture's
  // file system.
  ASSERT_TRUE(fileSystem_->FileSystem::Mount("level_03\\level_03_de.kfl"));
  GlobalDocs loaded;
  // This entry is there to be replaced. If loading appended to the list, it would show up as a
  // third line below.
  loaded.Add("level_03", "blank");
  MemoryStream in(sink.bytes);
  ASSERT_TRUE(loaded.LoadState(in));
  // The first title is now the German one although the block was saved before the package was
  // mounted, so titles come from the files as they stand at load time.
  EXPECT_EQ(Listed(loaded), (Lines{"level_03/letter=Ein Brief", "level_04/letter=Another letter"}));
}

TEST_F(Documents, TwentyFourLoadedLeaveNoRoomAndTwentyFiveAreInvalid) {
  std::string block = U32(24);
  for (int i = 0; i < 24; ++i) block += Entry("level_03", "page" + std::to_string(i));
  GlobalDocs docs;
  // Exactly the capacity is accepted, and the list is then as full as one filled through Add.
  MemoryStream in(block);
  ASSERT_TRUE(docs.LoadState(in));
  EXPECT_EQ(docs.Count(), 24);
  EXPECT_FALSE(docs.Add("level_03", "letter"));

  std::string tooMany = U32(25);
  for (int i = 0; i < 25; ++i) tooMany += Entry("level_03", "page" + std::to_string(i));
  GlobalDocs other;
  other.Add("level_03", "letter");
  MemoryStream in25(tooMany);
  // One entry too many refuses the whole block. It is not cut down to 24, and the list keeps what
  // it had.
  EXPECT_FALSE(other.LoadState(in25));
  EXPECT_EQ(Listed(other), (Lines{"level_03/letter=A letter"}));
}

TEST_F(Documents, ADamagedBlockOrAPathLeadingElsewhereChangesNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  const std::string good = U32(1) + Entry("level_04", "letter");
  // A name may lead into a subfolder, but the folder itself may hold no separator, and neither
  // part may climb with .. or start at a root or drive. The two zero bytes stand where a string's
  // length belongs. A string of 100 characters is already refused, and the huge count must fail
  // although one proper entry follows it.
  const Case cases[] = {
      {"a plain entry", good, true},
      {"a name inside a subfolder", U32(1) + Entry("level_03", "letters\\old"), true},
      {"a folder with a backslash", U32(1) + Entry("level_03\\..", "letter"), false},
      {"a folder with a slash", U32(1) + Entry("a/b", "letter"), false},
      {"the folder ..", U32(1) + Entry("..", "letter"), false},
      {"a name with ..", U32(1) + Entry("level_03", "..\\..\\secret"), false},
      {"a name with a colon", U32(1) + Entry("level_03", "C:letter"), false},
      {"a name with a leading backslash", U32(1) + Entry("level_03", "\\letter"), false},
      {"a name with a leading slash", U32(1) + Entry("level_03", "/letter"), false},
      {"a length of 0", U32(1) + std::string(2, '\0') + SaveString("letter"), false},
      {"a length past 100", U32(1) + SaveString(std::string(100, 'a')) + SaveString("x"), false},
      {"a count of 2^32 - 1", U32(0xFFFFFFFF) + Entry("level_03", "letter"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalDocs docs;
    docs.Add("level_03", "letter");
    // The list is filled beforehand so that a refusal can be told from a list that was emptied or
    // half replaced.
    MemoryStream in(c.bytes);
    EXPECT_EQ(docs.LoadState(in), c.valid);
    if (!c.valid) {
      EXPECT_EQ(Listed(docs), (Lines{"level_03/letter=A letter"}));
    }
  }
  // Cuts the good block at each possible place, from no bytes at all to one byte short. Each cut
  // must be noticed before the old list is given up.
  for (size_t size = 0; size < good.size(); ++size) {
    SCOPED_TRACE(size);
    GlobalDocs docs;
    docs.Add("level_03", "letter");
    MemoryStream in(good.substr(0, size));
    EXPECT_FALSE(docs.LoadState(in));
    EXPECT_EQ(docs.Count(), 1);
  }
}

TEST(MessageTable, HasOneEntryPerChildNodeAndIgnoresIdsOutside) {
  struct Case {
    const char* name;
    const char* xml;
    int count;
    std::vector<std::pair<int, std::string>> texts;  // id, "text|caption"
  };
  // The number of child nodes sets both the count and the limit for ids. Two comments, a text and
  // one message make 4, so id 3 fits, while id 5 among three children is dropped. The id
  // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; the empty text at 1 shows that it
  // does not. A message without an id must not land at 0.
  const Case cases[] = {
      {"three children and id 5",
       "<m><message id=\"0\" msg=\"a\" cap=\"A\"/><message id=\"5\" msg=\"x\"/>"
       "<message id=\"2\" msg=\"c\"/></m>",
       3,
       {{0, "a|A"}, {1, "|"}, {2, "c|"}, {5, "|"}}},
      {"comments and text count as child nodes",
       "<m><!-- one --><!-- two -->text<message id=\"3\" msg=\"d\" cap=\"D\"/></m>", 4,
       {{3, "d|D"}}},
      {"later replaces, a missing caption included",
       "<m><message id=\"1\" msg=\"old\" cap=\"Old\"/><message id=\"1\" msg=\"new\"/></m>", 2,
       {{1, "new|"}}},
      {"negative and huge ids",
       "<m><message id=\"-1\" msg=\"n\"/><message id=\"4294967297\" msg=\"h\"/>"
       "<message id=\"99999999999\" msg=\"h\"/><message msg=\"no id\"/></m>",
       4,
       {{-1, "|"}, {0, "|"}, {1, "|"}, {3, "|"}}},
      {"not xml", "<m><message id=\"0\" msg=\"a\"", 0, {{0, "|"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageTable table;
    TextStream xml(c.xml);
    table.Load(xml);
    EXPECT_EQ(table.Count(), c.count);
    for (const auto& [id, expected] : c.texts) {
      // An id outside the table gives empty strings, not null pointers, from which building a
      // std::string would be invalid.
      EXPECT_EQ(std::string(table.Text(id)) + "|" + table.Caption(id), expected) << id;
    }
  }
}

// The notes are split over files: notebook.xml gives their ids and keys, and a file per language
// gives the names shown. The two languages differ in the name of arrival, so a test can tell which
// file was read.
class GameTexts : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    WriteData("level_03/level.xml", "<level><scenes/></level>");
    WriteData("level_03/Globals/letter.xml", "<screen id=\"A letter\"/>");
    WriteData("level_03/notebook.xml",
              "<notebook><note id=\"arrival\" subtitle=\"\"/>"
              "<note id=\"clock\" subtitle=\"Movie\\clock\"/></notebook>");
    WriteData("level_03/notebook_en.xml", "<n><note id=\"arrival\" name=\"Arrived\"/></n>");
    WriteData("level_03/notebook_de.xml", "<n><note id=\"arrival\" name=\"Angekommen\"/></n>");
    WriteData("system/messages.xml",
              "<messages><message id=\"0\" msg=\"Start anew?\" cap=\"New game\"/>"
              "<message id=\"1\" msg=\"The end\"/></messages>");
  }
};

TEST_F(GameTexts, InitReadsTheMessagesAndMakesTheDocumentsAndTheNotebook) {
  {
    // The game lives in its own block because the test also checks that its destruction clears
    // both globals.
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    EXPECT_STREQ(game.GetMessage(0), "Start anew?");
    EXPECT_STREQ(game.GetMessage(1), "The end");
    // With two messages the ids 0 and 1 are valid, so 2 is the first one past the end.
    for (int outside : {-1, 2, 1000}) EXPECT_STREQ(game.GetMessage(outside), "") << outside;
    ASSERT_NE(g_globalDocs, nullptr);
    ASSERT_NE(g_notebook, nullptr);
    ASSERT_EQ(g_notebook->NoteCount(), 2);
    EXPECT_STREQ(g_notebook->NoteAt(0).text, "Arrived");
  }
  EXPECT_EQ(g_globalDocs, nullptr);
  EXPECT_EQ(g_notebook, nullptr);
}

TEST_F(GameTexts, WithoutMessagesXmlEveryMessageIsEmpty) {
  std::filesystem::remove(dir_.File("Data/system/messages.xml"));
  // The file was removed behind the file system's back, so the cached paths must be dropped for
  // Init to see that it is gone.
  platform::InvalidatePathCache();
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  EXPECT_EQ(game.Messages().Count(), 0);
  EXPECT_STREQ(game.GetMessage(0), "");
}

TEST_F(GameTexts, TakeDocuAddsTheCurrentLevelsDocumentOnce) {
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  game.AddDocument("letter");  // no level is current yet
  EXPECT_EQ(g_globalDocs->Count(), 0);
  // A document is filed under the current level's folder, so the request made before this line had
  // nowhere to go and was dropped.
  ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
  game.AddDocument("letter");
  game.AddDocument("letter");
  game.AddDocument("nowhere");
  EXPECT_EQ(Listed(*g_globalDocs), (Lines{"level_03/letter=A letter", "level_03/nowhere=Unknown"}));
}

TEST_F(GameTexts, ShowDocuOpensTheDocumentFileAndMessageBoxesCarryTheTexts) {
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
  // Drops what Init and the level recorded, leaving the calls made by the three operations below.
  RecordingGameGui::Log().clear();
  game.ShowDocument("letter");
  game.ShowMessageBox(0, 1, 7);
  game.ShowMessageBox(9, 2, 3);
  // The second argument chooses the screen, 1 for msg_ok and 2 for msg_okcancel, and the third
  // arrives as the last number of the line for 20. Message 9 does not exist, yet its box still
  // opens.
  EXPECT_EQ(RecordingGameGui::Log(),
            (Lines{"open 1 local_doc level_03\\Globals\\letter.xml", "push 0 msg_ok",
                   "current 0 18 0", "current 0 19 0", "current 0 20 7", "push 0 msg_okcancel",
                   "current 0 18 0", "current 0 19 0", "current 0 20 3"}));
}

TEST_F(GameTexts, ReloadTextsReadsTheNoteTextsOfTheNewLanguage) {
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  // Changing the setting alone does not touch the notes already read; ReloadTexts fetches
  // notebook_de.xml by the new language.
  std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "de");
  game.ReloadTexts();
  EXPECT_STREQ(g_notebook->NoteAt(0).text, "Angekommen");
}

}  // namespace
