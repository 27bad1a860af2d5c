// Save game files: the bytes the writer puts down, the files the parser refuses before anything
// changes, the slot captions, and a save that survives every failure and a killed process.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "../../tools/savetool/SaveWriter.h"
#include "MemoryStream.h"
#include "ProgramFolderTest.h"
#include "RendererWindow.h"
#include "SaveBlockBytes.h"
#include "ScriptRecording.h"
#include "SinkStream.h"
#include "TestNode.h"
#include "core/CopyCut.h"
#include "core/DiskFile.h"
#include "core/FileReplace.h"
#include "core/FileSystem.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "world/GlobalDocs.h"
#include "world/Level.h"
#include "world/Notebook.h"
#include "world/SaveFiles.h"
#include "world/SaveGame.h"
#include "world/Scene.h"
#include "world/SceneState.h"
#include "world/ScriptActions.h"
#include "world/StandNode.h"

namespace {

// The ids leave a gap at 2, so an id cannot pass for a position in the list. After a reset key is
// not taken and box is, which gives the written flags both values.
constexpr const char* kItems =
    "<items>"
    "<item name='key' id='1' def='false'/>"
    "<item name='box' id='3' def='true'/>"
    "</items>";
constexpr const char* kNarrations =
    "<narrations><narration name='Desk' file='desk.mp3' single='true'/></narrations>";
// door starts at 7, a value none of the saves made by the kill test's child hold (they hold 1 or
// 2), so reading 7 there means the first save is still in place.
constexpr const char* kVariables =
    "<variables><var name='door' def='7'/><var name='lamp' def='0'/></variables>";
// Neither note is unlocked by loading. The write test counts on an empty notebook, and the restore
// test unlocks clock itself.
constexpr const char* kNotebook =
    "<notebook><note id='arrival' subtitle='Speech\\arrival'/><note id='clock'/></notebook>";

// A node that keeps the view angles it is given.
class AngleNode : public TestNode {
 public:
  AngleNode(const char* nodeName, Vector3 start) : TestNode(nodeName), angles(start) {}
  Vector3 GetViewAngles() override { return angles; }
  void SetViewAngles(const Vector3& a) override { angles = a; }
  // Counts the call and reads nothing from the stream, so a test can tell which node was asked to
  // load its state and how often.
  void LoadState(Stream&) override { ++loads; }

  Vector3 angles;
  int loads = 0;
};

// Low byte first, as in the file: 2008 is 0x07D8 and gives D8 07.
std::string U16(unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Copies the bit pattern rather than converting the number: 1.5f is 0x3FC00000 and gives 00 00 C0
// 3F.
std::string F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return U32(bits);
}

// Twelve bytes in the order x, y, z.
std::string Angles(const Vector3& a) { return F32(a.x) + F32(a.y) + F32(a.z); }

// A fixed date keeps the header's bytes the same on every run; the fields are year, month, day,
// hour and minute.
SaveDate January2008() { return SaveDate{2008, 1, 15, 9, 5}; }

// The close-up over the hall that the fixture and the seeds save.
void ExpectCloseUpOverTheHall(const SavedGame& save) {
  // The numbers repeat those of SetUp and OpenCloseUp: the hall looks at y 1.5, the close-up at x
  // -0.5. Changing the angles there, or in the closeup.txt seed, means changing them here.
  const SceneStateRecord& state = SavedGameSceneState(save);
  EXPECT_TRUE(state.nodeScene);
  EXPECT_STREQ(state.backNode, "hall");
  EXPECT_FLOAT_EQ(state.backAngles.y, 1.5f);
  EXPECT_STREQ(state.node, "closeup");
  EXPECT_FLOAT_EQ(state.angles.x, -0.5f);
}

// The game-wide stores, published as the game publishes them.
class SaveFixture : public ProgramFolderTest {
 protected:
  // Publishes the stores and fills a two-node scene standing in the hall, having come from the
  // desk. The tests' expected bytes are spelled from these exact names, values and angles.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    g_globalDocs = &docs_;
    g_notebook = &notebook_;
    MemoryStream notes(kNotebook);
    notebook_.Load(notes, "level_03");
    level_.SetIdentity("The Lighthouse", "level_03");
    MemoryStream items(kItems);
    level_.Items().Load("level_03", items);
    // Brings the items to their def state, on which the expected flags and slots rest: key free,
    // box taken and lying in slot 0.
    level_.Items().Reset();
    MemoryStream narrations(kNarrations);
    level_.Narrations().Load(narrations, "level_03");
    MemoryStream variables(kVariables);
    level_.Variables().Load(variables);
    CopyCut(scene_.path, sizeof(scene_.path), "level_03\\Scene_01");
    CopyCut(scene_.sceneName, sizeof(scene_.sceneName), "Scene_01");
    scene_.nodes = new Node*[2];
    // The angles are exact in binary, so their bytes can be compared without rounding.
    scene_.nodes[0] = hall_ = new AngleNode("hall", Vector3{0.25f, 1.5f, 0.0f});
    scene_.nodes[1] = new AngleNode("desk", Vector3{});
    scene_.nodeCount = 2;
    scene_.currentNode = hall_;
    CopyCut(scene_.previousNode, sizeof(scene_.previousNode), "desk");
  }
  // The globals point at members of the fixture, which are destroyed after TearDown, so they are
  // cleared here first.
  void TearDown() override {
    g_globalDocs = nullptr;
    g_notebook = nullptr;
    ProgramFolderTest::TearDown();
  }

  // The close-up opened from the hall, current in place of the scene's nodes.
  AngleNode* OpenCloseUp() {
    // A close-up is current and nodeSceneNode at once, while previousNode names the node it was
    // opened from. The writer finds the back node's angles through that name, so the name must be
    // one of the scene's nodes unless a test wants the lookup to fail.
    auto* closeUp = new AngleNode("closeup", Vector3{-0.5f, 0.75f, 0.0f});
    scene_.nodeSceneNode = closeUp;
    scene_.currentNode = closeUp;
    CopyCut(scene_.previousNode, sizeof(scene_.previousNode), "hall");
    return closeUp;
  }

  // The empty bitmap stands for a scene that was not rendered; the header still gets a thumbnail,
  // a black one. A failed write is only an expectation here, since a function returning a value
  // cannot use ASSERT.
  std::string Written() {
    SinkStream out;
    EXPECT_TRUE(WriteSavedGame(out, level_, scene_, Bitmap(), January2008()));
    return out.bytes;
  }

  // The game's spelling of the slot, with backslashes; SlotFile names the same slot 3 with slashes
  // for the host's file calls. The two have to change together.
  std::string SlotPath() const { return SaveSlotPath("level_03", 3); }
  std::string SlotFile() const { return dir_.File("Data/Save/level_03/vorn_03.sav"); }

  GlobalDocs docs_;
  Notebook notebook_;
  Level level_;
  Scene scene_;
  // Another pointer to scene_.nodes[0], kept so that tests can change the hall's angles and name.
  AngleNode* hall_ = nullptr;
};

// The header up to the thumbnail's size, as the tables spell it.
std::string HeaderFields() {
  // With these names the fields take 4 + 11 + 11 + 10 = 36 bytes: the magic, two strings of 2 + 8
  // + 1, and five u16. The thumbnail's size follows at offset 36.
  return std::string("SAV1") + SaveString("level_03") + SaveString("Scene_01") + U16(2008) +
         U16(1) + U16(15) + U16(9) + U16(5);
}

// The JPEG's bytes are not predicted. The test compares the fields before it, reads its size to
// step over it, and then compares all that follows as one string, so an extra, absent or misplaced
// field shows.
TEST_F(SaveFixture, WritesEveryFieldInTheOrderOfTheFile) {
  struct Case {
    const char* name;
    bool document;
    int scene;  // 0 a scene node, 1 a close-up, 2 a close-up whose back node is gone
  };
  // The order matters: OpenCloseUp changes the scene and nothing puts it back, so the scene node
  // case has to run first.
  const Case cases[] = {{"no documents, scene node", false, 0},
                        {"one document, close-up", true, 1},
                        {"close-up without its back node", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through all three cases, so the letter of the second must not reach the
    // third.
    docs_.Clear();
    if (c.document) {
      ASSERT_TRUE(docs_.Add("level_03", "letter"));
    }
    Vector3 closeUpAngles;
    if (c.scene > 0) closeUpAngles = OpenCloseUp()->angles;
    // Renaming after OpenCloseUp leaves the close-up open over a node that the scene does not
    // have.
    if (c.scene == 2) CopyCut(scene_.previousNode, sizeof(scene_.previousNode), "gone");

    const std::string bytes = Written();
    const std::string fields = HeaderFields();
    // Makes sure the four size bytes read below exist.
    ASSERT_GT(bytes.size(), fields.size() + 4);
    EXPECT_EQ(bytes.substr(0, fields.size()), fields);
    // Builds the little-endian u32 by hand. Going through unsigned char matters: a plain char of
    // 0x80 could be negative and would set the upper bits when widened.
    uint32_t jpegSize = 0;
    for (int i = 0; i < 4; ++i) {
      jpegSize |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[fields.size() + i]))
                  << (8 * i);
    }
    ASSERT_GT(jpegSize, 0u);
    const size_t blocks = fields.size() + 4 + jpegSize;
    ASSERT_LE(blocks, bytes.size());
    EXPECT_EQ(bytes.substr(fields.size() + 4, 2), "\xFF\xD8") << "a JPEG";

    // The item block: a count, then an id and a flag byte per item, in the order of kItems.
    std::string expected = U32(2) + U32(1) + '\0' + U32(3) + '\x01';  // box starts taken
    // The slot block: a count of 60, then one u32 each. Slot 0 holds id 3, the box; the other 59
    // are empty and written as 0xFFFFFFFF.
    expected += U32(60) + U32(3);
    for (int i = 1; i < 60; ++i) expected += U32(0xFFFFFFFF);
    // One narration with its played flag at 0, then the two variables, each a name and its value,
    // then the documents as pairs of level folder and name.
    expected += U32(1) + SaveString("Desk") + '\0';
    expected += U32(2) + SaveString("door") + U32(7) + SaveString("lamp") + U32(0);
    expected += c.document ? U32(1) + SaveString("level_03") + SaveString("letter") : U32(0);
    // The length is given because the literal holds NULs; without it the string would end after
    // two bytes.
    expected += std::string("\xFE\xFF\0\0\0\0\0\0", 8);
    // The scene block opens with a flag: 0 for a scene node, then the previous node's name, the
    // current node's name and its angles. With 1 the back node carries angles of its own, ahead of
    // the close-up's name and angles.
    if (c.scene == 0) {
      expected += '\0' + SaveString("desk") + SaveString("hall") + Angles(hall_->angles);
    } else {
      // For a back node that cannot be found the writer puts down zero angles instead of leaving
      // them out, so the fields after them keep their place.
      const Vector3 back = c.scene == 1 ? hall_->angles : Vector3{};
      expected += '\x01' + SaveString(c.scene == 1 ? "hall" : "gone") + Angles(back) +
                  SaveString("closeup") + Angles(closeUpAngles);
    }
    EXPECT_EQ(bytes.substr(blocks), expected);
  }
}

// Moves every store away from its starting state, saves, resets them all and then restores. What
// is found at the end can only have come from the file.
TEST_F(SaveFixture, AReadSaveRestoresTheLevelTheDocumentsAndTheNotebook) {
  Inventory& items = level_.Items();
  // The box already lies in slot 0, so the key goes to slot 1, where its id 1 is looked for after
  // the load.
  items.AddItem(items.FindItem("key"));
  level_.Narrations().Find("Desk")->played = true;
  level_.Variables().Find("lamp")->value = 4;
  ASSERT_TRUE(docs_.Add("level_03", "letter"));
  notebook_.UnlockById("clock", 3);
  OpenCloseUp();
  MemoryStream file(Written());

  // Reading comes after these resets, and the stores are only checked after the two apply calls,
  // since ReadSavedGame by itself changes none of them.
  items.Reset();
  level_.Narrations().ResetPlayed();
  level_.Variables().Reset();
  docs_.Clear();
  notebook_.Reset();
  SavedGamePtr save = ReadSavedGame(file);
  ASSERT_NE(save, nullptr);
  EXPECT_STREQ(SavedGameLevelFolder(*save), "level_03");
  EXPECT_STREQ(SavedGameSceneId(*save), "Scene_01");
  EXPECT_EQ(SavedGameHeader(*save).date.year, 2008);
  EXPECT_EQ(SavedGameThumbnail(*save).Width(), kThumbnailWidth) << "unrendered: black";
  // Black may come back from the JPEG slightly off zero, hence a small limit rather than equality.
  EXPECT_LE(SavedGameThumbnail(*save).Pixels()[0], 2);
  ExpectCloseUpOverTheHall(*save);

  // The level and the documents are applied by separate calls; between them they bring back the
  // notebook as well.
  ASSERT_TRUE(ApplySavedLevel(*save, level_));
  ASSERT_TRUE(ApplySavedDocuments(*save));
  EXPECT_TRUE(items.FindItem("key")->taken);
  EXPECT_EQ(items.Slot(1), 1);
  EXPECT_TRUE(level_.Narrations().Find("Desk")->played);
  EXPECT_EQ(level_.Variables().Find("lamp")->value, 4);
  ASSERT_EQ(docs_.Count(), 1);
  EXPECT_STREQ(docs_[0].name, "letter");
  ASSERT_EQ(notebook_.UnlockedCount(), 1);
  EXPECT_STREQ(notebook_.UnlockedNote(0).id, "clock");
  EXPECT_EQ(notebook_.UnlockedValue(0), 3);
}

// A good file, as savetool writes it, with the fields these cases change.
SaveDescription GoodFile() {
  // The level and scene names stay at the description's own defaults. door is 2 here against 7 in
  // the fixture, so applying this file is visible. With desk and hall as nodes the save is of a
  // scene node, not of a close-up.
  SaveDescription d;
  d.date = January2008();
  d.items = {{1, true}, {3, false}};
  d.slots = {{0, 1}};
  d.narrations = {{"Desk", 1}};
  d.variables = {{"door", 2}, {"lamp", 5}};
  d.documents = {{"level_03", "letter"}};
  d.notes = {{"arrival", 1}};
  d.backNode = "desk";
  d.node = "hall";
  return d;
}

// Works on its own copy and keeps the length, so only the one value disagrees with the rest of the
// file.
std::string WithU32At(std::string bytes, size_t at, uint32_t v) {
  return bytes.replace(at, 4, U32(v));
}

// Every case differs from the good file in one respect and says whether the parser takes it.
// Limits are tried on both sides where that tells something: 99 and 100 characters, 24 and 25
// documents, and 59 and 61 slots around the accepted 60.
TEST_F(SaveFixture, DamagedFilesAreRefusedWhole) {
  const std::string long99(99, 'n');
  const std::string long100(100, 'n');
  const SaveDescription good = GoodFile();
  const size_t thumbnailSize = SaveThumbnailSizeOffset(good);
  const std::string goodBytes = WriteSaveFile(good);
  uint32_t jpegSize = 0;
  for (int i = 0; i < 4; ++i) {
    jpegSize |= static_cast<uint32_t>(static_cast<unsigned char>(goodBytes[thumbnailSize + i]))
                << (8 * i);
  }
  // The first byte after the JPEG, where the item count stands. The file holds size - itemCount +
  // jpegSize bytes after the thumbnail's size field, so one more than that is the smallest
  // thumbnail size that runs past the end.
  const size_t itemCount = thumbnailSize + 4 + jpegSize;
  // The end of the scene id: 4 bytes of magic, then twice a u16 length, the text and its NUL. Two
  // names of eight characters would put it at 4 + 11 + 11 = 26.
  const size_t sceneEnd = 4 + 2 + good.level.size() + 1 + 2 + good.scene.size() + 1;

  struct Case {
    const char* name;
    std::string bytes;
    bool accepted;
  };
  // Changes the description and writes it anew, so lengths and offsets fit the change. Cases that
  // need values at odds with the rest patch or splice goodBytes instead.
  auto with = [&](auto change) {
    SaveDescription d = GoodFile();
    change(d);
    return WriteSaveFile(d);
  };
  const Case cases[] = {
      {"the good file", goodBytes, true},
      {"trailing bytes are not read", goodBytes + "more", true},
      {"another magic", "SAV2" + goodBytes.substr(4), false},
      {"an empty file", "", false},
      {"a level folder of length 0",
       "SAV1" + U16(0) + goodBytes.substr(4 + 2 + good.level.size() + 1), false},
      {"a scene id of 100 characters",
       "SAV1" + SaveString(good.level) + SaveString(long100) + goodBytes.substr(sceneEnd), false},
      {"a scene id of 99 characters", with([&](SaveDescription& d) { d.scene = long99; }), true},
      {"59 slots", with([](SaveDescription& d) { d.slotCount = 59; }), false},
      {"61 slots", with([](SaveDescription& d) { d.slotCount = 61; }), false},
      {"an item count of 2^31", WithU32At(goodBytes, itemCount, 0x80000000u), false},
      {"a thumbnail past the end", WithU32At(goodBytes, thumbnailSize, 0x7FFFFFF0u), false},
      {"a thumbnail one byte longer than the file holds",
       WithU32At(goodBytes, thumbnailSize, static_cast<uint32_t>(goodBytes.size() - itemCount +
                                                                 jpegSize + 1)),
       false},
      {"a narration name of 100 characters",
       with([&](SaveDescription& d) { d.narrations[0].name = long100; }), false},
      {"a variable name of 100 characters is skipped",
       with([&](SaveDescription& d) { d.variables[0].name = long100; }), true},
      {"an empty variable name is skipped",
       with([](SaveDescription& d) { d.variables[0].name = ""; }), true},
      {"25 documents", with([](SaveDescription& d) { d.documents.resize(25, {"level_03", "x"}); }),
       false},
      {"24 documents", with([](SaveDescription& d) { d.documents.resize(24, {"level_03", "x"}); }),
       true},
      {"a document leaving the level", with([](SaveDescription& d) {
         // Only the name changes; the level folder beside it stays valid, so the refusal comes
         // from the climbing path in the name.
         d.documents[0].name = "..\\..\\secret";
       }),
       false},
      {"a note id of 100 characters", with([&](SaveDescription& d) { d.notes[0].name = long100; }),
       false},
      {"no notebook marker", with([](SaveDescription& d) { d.notebookMarker = false; }), true},
      {"..\\ in the node's name", with([](SaveDescription& d) { d.node = "..\\hall"; }), false},
      {"/ in the back node's name", with([](SaveDescription& d) { d.backNode = "a/b"; }), false},
      {"\\ in the node's name", with([](SaveDescription& d) { d.node = "Scene_02\\hall"; }),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream file(c.bytes);
    EXPECT_EQ(ReadSavedGame(file) != nullptr, c.accepted);
  }
  // A flag byte other than 0 or 1.
  std::string flag2 = goodBytes;
  // Counted from the end of the file: the flag, desk with its length and NUL (2 + 5), hall
  // likewise (2 + 5) and three floats (12), 27 bytes in all. The assertion below catches a change
  // of node names in GoodFile that would shift it.
  const size_t flagAt = goodBytes.size() - (1 + 2 + 5 + 2 + 5 + 12);
  ASSERT_EQ(flag2[flagAt], '\0');
  flag2[flagAt] = 2;
  MemoryStream file(flag2);
  EXPECT_EQ(ReadSavedGame(file), nullptr);
}

// Tries every length from 0 to one byte short of the whole, so a cut falls inside each field and
// on each boundary between fields. The first length accepted ends the test.
TEST_F(SaveFixture, EveryCutOfAGoodFileIsRefusedAndChangesNothing) {
  const std::string bytes = WriteSaveFile(GoodFile());
  const int32_t door = level_.Variables().Find("door")->value;
  for (size_t size = 0; size < bytes.size(); ++size) {
    MemoryStream file(bytes.substr(0, size));
    SavedGamePtr save = ReadSavedGame(file);
    ASSERT_EQ(save, nullptr) << size << " of " << bytes.size() << " bytes";
  }
  MemoryStream whole(bytes);
  SavedGamePtr save = ReadSavedGame(whole);
  ASSERT_NE(save, nullptr);
  // door is still 7 after all the refused files and after one good parse; only ApplySavedLevel
  // turns it into 2.
  EXPECT_EQ(level_.Variables().Find("door")->value, door);
  ASSERT_TRUE(ApplySavedLevel(*save, level_));
  EXPECT_EQ(level_.Variables().Find("door")->value, 2);
}

// A thumbnail of the wrong size is no reason to refuse a save: the picture is dropped and the rest
// is kept.
TEST_F(SaveFixture, ThumbnailsOfAnotherSizeShowNoPictureButTheSaveLoads) {
  Bitmap square;
  ASSERT_TRUE(square.Create(64, 64, 24));
  square.Clear();
  SaveDescription d = GoodFile();
  // The description keeps only a pointer, so square has to live until WriteSaveFile has returned.
  d.thumbnail = &square;
  MemoryStream file(WriteSaveFile(d));
  SavedGamePtr save = ReadSavedGame(file);
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(SavedGameThumbnail(*save).IsEmpty());
}

// The back buffer's corner read back as the scene's thumbnail is, then through the header.
TEST(SaveThumbnail, FourColouredQuadrantsKeepTheirColoursInTheCorners) {
  // Drawing needs a real device, so without a display the test is skipped, not failed.
  if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
  RendererWindow window;
  ASSERT_TRUE(window.Open(DisplayDesc{}, RendererWindow::kUnpaced)) << window.error;
  // Red top left, green top right, blue bottom left, white bottom right.
  const platform::GfxColor colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  const int halfWidth = kThumbnailWidth / 2;
  const int halfHeight = kThumbnailHeight / 2;
  Bitmap picture;
  RenderDx8* renderer = window.renderer;
  renderer->CheckDevice();
  renderer->ClearColor(0, 0, 0);
  // The index gives the place: odd is the right half, 2 and above the lower half. Index 1 thus
  // covers the top right and is cleared to green.
  for (int q = 0; q < 4; ++q) {
    platform::GfxRect rect;
    rect.left = q % 2 == 0 ? 0 : halfWidth;
    rect.top = q < 2 ? 0 : halfHeight;
    rect.right = q % 2 == 0 ? halfWidth : kThumbnailWidth;
    rect.bottom = q < 2 ? halfHeight : kThumbnailHeight;
    // A clear limited to one rectangle fills just that quadrant and leaves the others as they are.
    ASSERT_EQ(renderer->device()->Clear(1, &rect, platform::kGfxClearTarget, colours[q], 0, 0),
              platform::kGfxOk);
  }
  // The pixels are fetched before the window closes and takes its back buffer along.
  ASSERT_TRUE(renderer->ReadBackBuffer(0, 0, kThumbnailWidth, kThumbnailHeight, &picture));
  window.Close();

  // Sends the picture through the header's JPEG and back. A mirrored row order or swapped colour
  // channels would put a wrong colour in at least one corner.
  SinkStream out;
  ASSERT_TRUE(WriteSaveHeader(out, "level_03", "Scene_01", January2008(), picture));
  MemoryStream in(out.bytes);
  SaveHeader header;
  ASSERT_TRUE(ReadSaveHeader(in, header));
  EXPECT_EQ(in.Tell(), in.Size()) << "the stream stands at the first block";
  const Bitmap& thumbnail = header.thumbnail;
  ASSERT_EQ(thumbnail.Width(), kThumbnailWidth);
  ASSERT_EQ(thumbnail.Height(), kThumbnailHeight);
  // Points three pixels in from the edges, far from the borders between quadrants where JPEG
  // compression blends colours.
  const int corners[4][2] = {{3, 3},
                             {kThumbnailWidth - 4, 3},
                             {3, kThumbnailHeight - 4},
                             {kThumbnailWidth - 4, kThumbnailHeight - 4}};
  for (int q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    // Three bytes per pixel, so column x starts at x * 3 within its row.
    const unsigned char* pixel = thumbnail.Row(corners[q][1]) + corners[q][0] * 3;
    // Bitmaps hold blue, green, red.
    EXPECT_NEAR(pixel[2], static_cast<int>(colours[q] >> 16 & 0xFF), 24);
    // The colours are written as alpha, red, green, blue from the top byte down: green 0xFF00FF00
    // shifted by 8 and masked gives 255. The tolerance of 24 covers the loss from JPEG.
    EXPECT_NEAR(pixel[1], static_cast<int>(colours[q] >> 8 & 0xFF), 24);
    EXPECT_NEAR(pixel[0], static_cast<int>(colours[q] & 0xFF), 24);
  }
}

// Answers only for the date template at 18 and for two months: January at 6 and December at 17, so
// month m lies at m + 5. Every other id gives null.
class MessagesGame : public RecordingGame {
 public:
  explicit MessagesGame(CallLog& log) : RecordingGame(log) {}
  const char* GetMessage(int id) override {
    if (id == 18) return "d m y";
    if (id == 6) return "January";
    if (id == 17) return "December";
    return nullptr;
  }
};

TEST(SaveDateCaptions, DayMonthNameAndTwoDigitYearFromTheTemplate) {
  CallLog log;
  // FormatSaveDate is not handed the game, so this object has to exist while the cases run for its
  // messages to be found.
  MessagesGame game(log);
  struct Case {
    SaveDate date;
    const char* dateText;
    const char* timeText;
  };
  // Days are not padded, but two-digit years, hours and minutes are. Months outside 1 to 12 appear
  // as numbers. Month 13 is the telling one: 13 + 5 is 18, the template's id, so a lookup without
  // a range check would print the template in place of the month.
  const Case cases[] = {
      {{2008, 1, 15, 9, 5}, "15 January 08", "09:05"},
      {{2012, 12, 3, 23, 59}, "3 December 12", "23:59"},
      {{2008, 13, 1, 0, 0}, "1 13 08", "00:00"},
      {{2008, 0, 1, 12, 30}, "1 0 08", "12:30"},
  };
  for (const Case& c : cases) {
    std::string dateText, timeText;
    FormatSaveDate(c.date, dateText, timeText);
    EXPECT_EQ(dateText, c.dateText);
    EXPECT_EQ(timeText, c.timeText);
  }
}

// Slots lie in a folder per level with a two-digit number, while the automatic save and the info
// file lie one folder above them.
TEST_F(SaveFixture, SaveFilesLieUnderDataSaveBesideTheProgram) {
  const std::string folder = platform::ProgramFolder();
  EXPECT_EQ(SaveSlotPath("level_03", 8), folder + "Data\\Save\\level_03\\vorn_08.sav");
  EXPECT_EQ(AutoSavePath(), folder + "Data\\Save\\vorn.sav");
  EXPECT_EQ(InfoSavePath(), folder + "Data\\Save\\info.sav");

  // The level's save folder is made by the first save into it.
  ASSERT_TRUE(WriteSavedGame(SaveSlotPath("level_03", 8).c_str(), level_, scene_, Bitmap()));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_.File("Data/Save/level_03/vorn_08.sav")));
  EXPECT_NE(ReadSavedGame(SaveSlotPath("level_03", 8).c_str()), nullptr);

  struct Case {
    int size, flag;
    bool readable, continues;
  };
  // The file of 20 bytes holds both the index at 18 and the flag at 19, yet is refused for its
  // size. A refusal leaves the caller's variables alone, which the starting values -1 and false
  // show.
  const Case cases[] = {{34, 0, true, false}, {34, 1, true, true}, {20, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, flag " << c.flag);
    std::string bytes(static_cast<size_t>(c.size), '\0');
    bytes[18] = 2;
    bytes[19] = static_cast<char>(c.flag);
    dir_.Write("Data/Save/info.sav", bytes);
    // The helper wrote the file directly, so path lookups remembered from before are dropped ahead
    // of the read.
    platform::InvalidatePathCache();
    int index = -1;
    bool continueFlag = false;
    EXPECT_EQ(ReadInfoSave(index, continueFlag), c.readable);
    EXPECT_EQ(index, c.readable ? 2 : -1);
    EXPECT_EQ(continueFlag, c.continues);
  }
}

// The system's calls, failing where the test says: the writes after `budget` bytes, or one
// of the later steps.
class FailingCalls : public FileReplaceCalls {
 public:
  // A negative budget means no limit. Otherwise a write crossing the limit is short, and the next
  // one fails: with 10 bytes left, a write of 100 stores 10 and returns 10, then the following
  // call returns -1. Both kinds of result are thus put to the saving code.
  long Write(int fd, const void* data, size_t size) override {
    if (budget < 0) return FileReplaceCalls::Write(fd, data, size);
    if (budget == 0) return -1;
    const size_t take = size < static_cast<size_t>(budget) ? size : static_cast<size_t>(budget);
    budget -= static_cast<long>(take);
    return FileReplaceCalls::Write(fd, data, take);
  }
  bool Sync(int fd) override { return !failSync && FileReplaceCalls::Sync(fd); }
  // Closes the descriptor first and reports the failure afterwards, so the many failing saves of a
  // test do not use up descriptors. The other steps fail without calling the system at all.
  bool Close(int fd) override { return FileReplaceCalls::Close(fd) && !failClose; }
  bool Rename(const char* from, const char* to) override {
    return !failRename && FileReplaceCalls::Rename(from, to);
  }
  bool SyncFolder(const char* folder) override {
    return !failFolder && FileReplaceCalls::SyncFolder(folder);
  }

  long budget = -1;
  bool failSync = false;
  bool failClose = false;
  bool failRename = false;
  bool failFolder = false;
};

// Breaks the save at every possible byte and then at each later step, and after each attempt
// expects the old file byte for byte and no temporary file.
TEST_F(SaveFixture, AFailedSaveLeavesTheOldSlotAndNothingBesideIt) {
  ASSERT_TRUE(WriteSavedGame(SlotPath().c_str(), level_, scene_, Bitmap()));
  const std::string old = dir_.Read("Data/Save/level_03/vorn_03.sav");
  ASSERT_FALSE(old.empty());
  // Makes the new save differ from the old one; otherwise a slot that had been overwritten would
  // still compare equal.
  level_.Variables().Find("door")->value = 99;
  // Written to memory only to learn the length. Its date may differ from that of the real saves,
  // but dates take a fixed ten bytes, so the length holds.
  SinkStream sized;
  ASSERT_TRUE(WriteSavedGame(sized, level_, scene_, Bitmap(), January2008()));

  auto check = [&](FailingCalls& calls) {
    EXPECT_FALSE(WriteSavedGame(SlotPath().c_str(), level_, scene_, Bitmap(), calls));
    EXPECT_EQ(dir_.Read("Data/Save/level_03/vorn_03.sav"), old);
    EXPECT_FALSE(std::filesystem::exists(SlotFile() + ".tmp"));
  };
  // Stops one short of the full length, because a budget of all the bytes would let the save
  // succeed.
  for (size_t n = 0; n < sized.bytes.size(); ++n) {
    SCOPED_TRACE(testing::Message() << "writes stop after " << n << " bytes");
    FailingCalls calls;
    calls.budget = static_cast<long>(n);
    check(calls);
    // One broken step would likely fail at thousands of lengths, so the first failure ends the
    // test.
    if (HasFailure()) return;
  }
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step == 0 ? "sync" : step == 1 ? "close" : "rename");
    FailingCalls calls;
    calls.failSync = step == 0;
    calls.failClose = step == 1;
    calls.failRename = step == 2;
    check(calls);
  }
  // The level in memory still has door at 99, so reading 7 shows that the value came from the old
  // file.
  SavedGamePtr save = ReadSavedGame(SlotPath().c_str());
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(ApplySavedLevel(*save, level_));
  EXPECT_EQ(level_.Variables().Find("door")->value, 7);

  // After the rename the new save is in place; an unsynced folder is still reported.
  FailingCalls calls;
  calls.failFolder = true;
  // Applying the old save has just set door back to 7, so the new value is needed again to tell
  // the two saves apart.
  level_.Variables().Find("door")->value = 99;
  EXPECT_FALSE(WriteSavedGame(SlotPath().c_str(), level_, scene_, Bitmap(), calls));
  EXPECT_FALSE(std::filesystem::exists(SlotFile() + ".tmp"));
  save = ReadSavedGame(SlotPath().c_str());
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(ApplySavedLevel(*save, level_));
  EXPECT_EQ(level_.Variables().Find("door")->value, 99);
}

// Kills a process at varied moments of a save and reads the slot after each. The slot must always
// parse whole and hold a value that some complete save wrote.
TEST_F(SaveFixture, AProcessKilledWhileSavingLeavesTheOldOrTheNewSave) {
  ASSERT_TRUE(WriteSavedGame(SlotPath().c_str(), level_, scene_, Bitmap()));
  // A fixed seed repeats the same series of delays on each run, though where a kill lands still
  // depends on the machine.
  platform::SeedRand(41);
  constexpr int kKills = 150;
  int sawNew = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    // The child works on its own copy of memory, so its changes to door never reach the parent's
    // level. Parent and child share only the files on disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves the two states in turn until killed.
      for (int32_t value = 1;; value = 3 - value) {
        // The loop alternates 1 and 2, since 3 - 1 is 2 and 3 - 2 is 1, so successive saves always
        // differ.
        level_.Variables().Find("door")->value = value;
        WriteSavedGame(SlotPath().c_str(), level_, scene_, Bitmap());
      }
    }
    // Waits from 500 to 20499 microseconds, long enough to reach the saving loop in some rounds
    // and spread enough to hit different steps of it.
    usleep(static_cast<useconds_t>(500 + platform::Rand() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone ensures that no rename can happen while the slot is being
    // read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    platform::InvalidatePathCache();
    SavedGamePtr save = ReadSavedGame(SlotPath().c_str());
    ASSERT_NE(save, nullptr) << "after kill " << kill;
    ASSERT_TRUE(ApplySavedLevel(*save, level_));
    const int32_t value = level_.Variables().Find("door")->value;
    // 7 is the parent's save from before the loop; it can only appear until a child first
    // completes one of its own.
    ASSERT_TRUE(value == 7 || value == 1 || value == 2) << value;
    if (value != 7) ++sawNew;
  }
  // If every kill came before a child's first finished save, all checks above would pass on the
  // untouched file and prove nothing.
  EXPECT_GT(sawNew, 0) << "the child never finished a save";
}

// The sample's close-up and a scene with the fixture's nodes to load saves into, as the game
// makes a scene for a load: loaded, not started.
class SceneStateFixture : public SaveFixture {
 protected:
  // Copies the close-up into the test's Data folder, because Scene::LoadNodeScene looks for it
  // through g_FileSystem and not in the source tree.
  void SetUp() override {
    SaveFixture::SetUp();
    fileSystem_ = new FileSystem((dir_.Path() + "/Data\\").c_str());
    g_FileSystem = fileSystem_;
    DiskFile sample;
    ASSERT_TRUE(sample.OpenHostPath(
        (std::string(VORN_SOURCE_DIR) + "/sample/level_03/Scene_xx/closeup.xml").c_str(),
        kStreamRead));
    std::string text(static_cast<size_t>(sample.Size()), '\0');
    ASSERT_EQ(sample.Read(text.data(), sample.Size()), sample.Size());
    dir_.Write("Data/level_03/Scene_xx/closeup.xml", text);
    platform::InvalidatePathCache();
    // The nodes were made without a scene; these links are set before any node is started or
    // opened.
    hall_->scene = &scene_;
    scene_.nodes[1]->scene = &scene_;
    // The loaded scene shares the saved one's path but has fresh nodes with zero angles and no
    // current node, so any view or position found in it later came from the save.
    CopyCut(loaded_.path, sizeof(loaded_.path), scene_.path);
    loaded_.nodes = new Node*[2];
    loaded_.nodes[0] = loadedHall_ = new AngleNode("hall", Vector3{});
    loaded_.nodes[1] = loadedDesk_ = new AngleNode("desk", Vector3{});
    loaded_.nodeCount = 2;
    for (int i = 0; i < 2; ++i) loaded_.nodes[i]->scene = &loaded_;
  }
  void TearDown() override {
    // The global is cleared before the object it points at is deleted.
    g_FileSystem = nullptr;
    delete fileSystem_;
    SaveFixture::TearDown();
  }

  // The scene's save, read back and applied to the loaded scene.
  bool SaveAndLoad() {
    // False means that the file was refused or that the scene could not take the state; a failed
    // write is reported by Written itself.
    MemoryStream file(Written());
    SavedGamePtr save = ReadSavedGame(file);
    return save != nullptr && ApplySavedSceneState(*save, loaded_);
  }

  FileSystem* fileSystem_ = nullptr;
  Scene loaded_;
  AngleNode* loadedHall_ = nullptr;
  AngleNode* loadedDesk_ = nullptr;
  CallLog log_;
};

TEST_F(SceneStateFixture, ASceneNodeSaveStartsTheSceneThereWithItsView) {
  // The game has to exist before the load, since applying the state shows or hides the panel and
  // that call is what log_ records.
  RecordingGame game(log_);
  ASSERT_TRUE(SaveAndLoad());
  EXPECT_EQ(loaded_.currentNode, loadedHall_);
  EXPECT_FLOAT_EQ(loadedHall_->angles.x, 0.25f);
  EXPECT_FLOAT_EQ(loadedHall_->angles.y, 1.5f);
  EXPECT_STREQ(loaded_.previousNode, "desk");
  EXPECT_EQ(loadedHall_->loads, 1);
  EXPECT_EQ(log_.back(), "ShowPanel()");

  // A node that hides the interface hides the panel when a save puts the player there.
  loaded_.currentNode = nullptr;
  loadedHall_->hideInterface = true;
  ASSERT_TRUE(SaveAndLoad());
  EXPECT_EQ(log_.back(), "HidePanel()");

  // A saved node the scene does not have fails the load.
  CopyCut(hall_->name, sizeof(hall_->name), "cellar");
  loaded_.currentNode = nullptr;
  EXPECT_FALSE(SaveAndLoad());
  // The node is looked up before the scene is moved: a failed load leaves no current node behind.
  EXPECT_EQ(loaded_.currentNode, nullptr);
}

TEST_F(SceneStateFixture, ACloseUpSaveReopensTheCloseUpAndRestoresBothViews) {
  RecordingGame game(log_);
  ASSERT_TRUE(scene_.Start("hall"));
  ASSERT_TRUE(scene_.LoadNodeScene("closeup"));
  ASSERT_NE(scene_.nodeSceneNode, nullptr);
  ASSERT_EQ(scene_.currentNode, scene_.nodeSceneNode);
  // Both views are set after Start and LoadNodeScene, so nothing those calls do to the angles can
  // change what is saved.
  scene_.currentNode->SetViewAngles(Vector3{-0.5f, 0.75f, 0.0f});
  hall_->angles = Vector3{0.25f, 1.5f, 0.0f};

  ASSERT_TRUE(SaveAndLoad());
  ASSERT_NE(loaded_.nodeSceneNode, nullptr);
  EXPECT_EQ(loaded_.currentNode, loaded_.nodeSceneNode);
  EXPECT_STREQ(loaded_.currentNode->name, "closeup");
  EXPECT_FLOAT_EQ(loaded_.currentNode->GetViewAngles().x, -0.5f);
  EXPECT_FLOAT_EQ(loaded_.currentNode->GetViewAngles().y, 0.75f);
  EXPECT_FLOAT_EQ(loadedHall_->angles.x, 0.25f);
  EXPECT_FLOAT_EQ(loadedHall_->angles.y, 1.5f);
  EXPECT_EQ(loadedHall_->loads, 1) << "the back node reads its own state";
  EXPECT_STREQ(loaded_.GetCurrentNodeName(), "hall") << "a close-up is where it was opened";
  EXPECT_EQ(log_.back(), "ShowPanel()");
  // The close-up's way back is the saved node.
  loaded_.StepBack();
  EXPECT_EQ(loaded_.currentNode, loadedHall_);
}

TEST_F(SceneStateFixture, ACloseUpWhoseBackNodeIsGoneStillOpens) {
  RecordingGame game(log_);
  OpenCloseUp();
  // The close-up is saved over a name that no node has, so the file carries zero angles for it.
  // The reader must still consume those twelve bytes, or the close-up's name and view would be
  // read from the wrong place.
  CopyCut(scene_.previousNode, sizeof(scene_.previousNode), "gone");
  ASSERT_TRUE(SaveAndLoad());
  EXPECT_STREQ(loaded_.currentNode->name, "closeup");
  EXPECT_FLOAT_EQ(loaded_.currentNode->GetViewAngles().x, -0.5f) << "the back angles were read";
  EXPECT_STREQ(loaded_.previousNode, "gone");
  // With no back node found, neither of the scene's nodes is asked to load its state.
  EXPECT_EQ(loadedHall_->loads + loadedDesk_->loads, 0);
}

}  // namespace

namespace {

// The node file's actions, read as a stand node reads them.
StandNode* LoadSampleNode(const std::string& file) {
  // Returns null if the file cannot be opened or parsed; otherwise the caller owns the node. The
  // path is built from the source tree and opened as a host path, so no g_FileSystem is needed.
  DiskFile disk;
  if (!disk.OpenHostPath((std::string(VORN_SOURCE_DIR) + "/sample/level_03/" + file).c_str(),
                         kStreamRead)) {
    return nullptr;
  }
  TiXmlDocument document;
  if (!LoadXmlDocument(disk, document)) return nullptr;
  auto* node = new StandNode;
  node->Load(XmlDocumentRoot(document));
  return node;
}

// Follows the sample's own data both ways: the shelf's action 2 must do nothing but open the
// close-up, and the close-up's single hotspot must do nothing but step back.
TEST(SampleCloseUp, TheShelfOpensTheCrateCloseUpWhichStepsBack) {
  std::unique_ptr<StandNode> shelf(LoadSampleNode("scene_01/shelf.xml"));
  ASSERT_NE(shelf, nullptr);
  const NodeAction* open = shelf->FindAction(2);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->actions.Count(), 1);
  // Asserted, not just expected, because the cast below is only valid for a record with this code.
  ASSERT_EQ(open->actions[0]->code, kActionLoadNodeScene);
  EXPECT_STREQ(static_cast<const LoadNodeSceneAction*>(open->actions[0])->node, "closeup");

  // Where the scene's node scenes lie: "Scene_xx" beside the level's scene folders.
  std::unique_ptr<StandNode> closeUp(LoadSampleNode("Scene_xx/closeup.xml"));
  ASSERT_NE(closeUp, nullptr);
  ASSERT_EQ(closeUp->hotspotCount, 1);
  // The action is found by the hotspot's id, as the number in the file may change as long as
  // hotspot and action agree.
  const NodeAction* back = closeUp->FindAction(closeUp->hotspots[0].id);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->actions.Count(), 1);
  EXPECT_EQ(back->actions[0]->code, kActionStepBack);
}

}  // namespace

namespace {

// Needs only the temporary program folder, not the level and scene of SaveFixture, since the tool
// builds its saves from a text description.
class SaveTool : public ProgramFolderTest {};

// Runs the built tool as a separate process and reads its files with the game's own readers, so
// the tool's writer and the game's parser are held to one format.
TEST_F(SaveTool, WritesTheDescribedSaveAndInfoFile) {
  const std::string tool = std::string(VORN_TEST_BINARY_DIR) + "/tools/savetool";
  const std::string seeds = std::string(VORN_SOURCE_DIR) + "/fuzz/save-seeds/";
  const std::string out = dir_.File("closeup.sav");
  // A result of 0 means that the shell started the tool and that it reported success.
  ASSERT_EQ(std::system((tool + " write " + seeds + "closeup.txt " + out).c_str()), 0);
  DiskFile file;
  ASSERT_TRUE(file.OpenHostPath(out.c_str(), kStreamRead));
  SavedGamePtr save = ReadSavedGame(file);
  ASSERT_NE(save, nullptr);
  EXPECT_STREQ(SavedGameLevelFolder(*save), "level_03");
  EXPECT_EQ(SavedGameHeader(*save).date.minute, 59);
  ExpectCloseUpOverTheHall(*save);

  const std::string info = dir_.File("info.sav");
  // The arguments are the index, the continue flag and the target file, so reading back must give
  // 2 and true.
  ASSERT_EQ(std::system((tool + " info 2 1 " + info).c_str()), 0);
  DiskFile infoFile;
  ASSERT_TRUE(infoFile.OpenHostPath(info.c_str(), kStreamRead));
  // Both start at values the file does not hold, so they can only pass once they have been read.
  int index = -1;
  bool continueFlag = false;
  ASSERT_TRUE(ReadInfoSave(infoFile, index, continueFlag));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(continueFlag);
}

}  // namespace
