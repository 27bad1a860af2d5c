// The game's start-up, the answers of the services it has without a scene, the choice of the
// frame's branch, the continue information and screenshots.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "RenderDX8/RendererGlobal.h"
#include "TextStream.h"
#include "WorldTestKit.h"
#include "audio/SoundCallback.h"
#include "core/InputDevice.h"
#include "graphics/ResourceManager.h"
#include "world/Game.h"
#include "world/GameCursors.h"
#include "world/SaveFiles.h"

namespace {

using Mounts = std::vector<std::string>;

const char* const kSampleLevel =
    "<level><scenes><scene name=\"Hall\" path=\"scene_01\"/><scene name=\"Walled Garden\" "
    "path=\"scene_02\"/></scenes><start scene=\"scene_01\"/></level>";

class GameStart : public GameFolderTest {};

// The recorded mounts include the failed attempt that ends each series. With update_01 and
// update_02 present, update_03 is still tried and then the series stops; the language series is
// counted on its own and starts again at 01.
TEST_F(GameStart, MountsEachLevelsPackagesAndUpdatesUntilOneIsMissing) {
  struct Case {
    const char* name;
    const char* languages;  // languages.xml
    const char* subtitle;   // the setting after the languages were read
    std::vector<std::string> present;
    Mounts expected;
  };
  const char* const enDe =
      "<languages><language suffix=\"en\" audio=\"true\"/><language suffix=\"de\"/></languages>";
  // With "none" the first listed language, en, supplies the suffix. A setting such as "..\en"
  // would lead out of the level folder, so it adds no language packages, just like an empty
  // language list.
  const Case cases[] = {
      {"none gives the first language",
       enDe,
       "none",
       {"level_03\\update_01.kfl", "level_03\\update_02.kfl", "level_03\\update_en_01.kfl"},
       {"level_03\\level_03.kfl", "level_03\\level_03_en.kfl", "level_03\\update_01.kfl",
        "level_03\\update_02.kfl", "level_03\\update_03.kfl", "level_03\\update_en_01.kfl",
        "level_03\\update_en_02.kfl"}},
      {"the subtitle language",
       enDe,
       "de",
       {"level_03\\update_de_01.kfl", "level_03\\update_de_02.kfl"},
       {"level_03\\level_03.kfl", "level_03\\level_03_de.kfl", "level_03\\update_01.kfl",
        "level_03\\update_de_01.kfl", "level_03\\update_de_02.kfl", "level_03\\update_de_03.kfl"}},
      {"no language at all",
       "<languages/>",
       "none",
       {},
       {"level_03\\level_03.kfl", "level_03\\update_01.kfl"}},
      {"a suffix that is no plain name",
       enDe,
       "..\\en",
       {},
       {"level_03\\level_03.kfl", "level_03\\update_01.kfl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLanguages(c.languages);
    std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "%s", c.subtitle);
    // The file system is shared by the cases, so the earlier mounts are cleared and the present
    // packages replaced before each Game starts.
    fileSystem_->mounts.clear();
    fileSystem_->present = {c.present.begin(), c.present.end()};
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    EXPECT_EQ(fileSystem_->mounts, c.expected);
  }
}

TEST_F(GameStart, ReadsTheLevelMakesDataSaveAndPublishesItself) {
  WriteData("level_03/level.xml", kSampleLevel);
  // The language file overrides names by scene path, ignoring case: SCENE_01 turns "Hall" into
  // "Entrance", while scene_02 is not listed and keeps "Walled Garden".
  WriteData("level_03/level_en.xml", "<level><scene name=\"Entrance\" path=\"SCENE_01\"/></level>");
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    EXPECT_EQ(g_game, &game);
    EXPECT_TRUE(std::filesystem::is_directory(dir_.File("Data/Save")));
    EXPECT_EQ(game.GetLevelCount(), 1);
    EXPECT_STREQ(game.GetStartLevelFolder(), "level_03");
    Level* level = game.LevelAt(0);
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->Name(), "Varesk");
    EXPECT_STREQ(level->StartScene(), "scene_01");
    ASSERT_EQ(level->SceneCount(), 2);
    EXPECT_STREQ(level->Scene(0).name, "Entrance");
    EXPECT_STREQ(level->Scene(1).name, "Walled Garden");
  }
  // The destructor must withdraw the global pointer, or it would dangle after the block.
  EXPECT_EQ(g_game, nullptr);
}

TEST_F(GameStart, TheSavedLevelIndexComesFromInfoSavAsRead) {
  struct Case {
    const char* name;
    int size;  // of info.sav; -1 for none
    int indexByte;
    int expected;
  };
  // The index is not clamped on reading: byte 5 gives 5 although there is one level. At 33 bytes
  // the same 5 is ignored and the answer falls back to 0.
  const Case cases[] = {
      {"no file", -1, 0, 0},
      {"an index inside the levels", 34, 0, 0},
      {"an index past the levels stays as read", 34, 5, 5},
      {"a file of 33 bytes is unreadable", 33, 5, 0},
      {"longer files are read", 40, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file of the previous case, so that "no file" and the size under test hold.
    std::filesystem::remove(dir_.File("Data/Save/info.sav"));
    if (c.size >= 0) {
      std::string bytes(static_cast<size_t>(c.size), '\0');
      if (c.size > 18) bytes[18] = static_cast<char>(c.indexByte);
      dir_.Write("Data/Save/info.sav", bytes);
    }
    // The file was changed directly on disk, so remembered path lookups are dropped before the
    // game looks for it.
    platform::InvalidatePathCache();
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    EXPECT_EQ(game.GetSavedLevelIndex(), c.expected);
    // Indices from outside only ever reach a level through the checked accessor.
    EXPECT_EQ(game.LevelAt(c.expected) != nullptr, c.expected == 0);
  }
}

// An empty name, a null pointer and unlisted names such as "hand" all fall back to 2, the same
// index as "move".
TEST(CursorKinds, NamesCompareIgnoringCaseAndUnknownNamesMove) {
  struct Case {
    const char* name;
    int index;
  };
  const Case cases[] = {{"arrow", 0}, {"STD", 1},   {"MOVE", 2},     {"Move", 2},  {"move", 2},
                        {"", 2},      {"hand", 2},  {"pointer", 8},  {"wait", 9},  {"null", 12},
                        {"Left", 13}, {"right", 14}, {"rotation", 15}, {"map", 16}, {"down", 17},
                        {"up", 18},   {nullptr, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(CursorKindFromName(c.name), c.index) << (c.name != nullptr ? c.name : "null");
  }
}

// The cursor manager as the game sees it: what it was asked to do.
class RecordingCursors : public GameCursors {
 public:
  // The log is static so that it outlives the instances: the destructor writes to it, and the test
  // reads it after the game is gone.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static GameCursors* Make() { return new RecordingCursors; }
  ~RecordingCursors() override { Log().push_back("deleted"); }
  bool Load(const char* path) override {
    Log().push_back(std::string("load ") + path);
    return true;
  }
  void SetMouseActive(bool active) override { Log().push_back(active ? "active" : "inactive"); }
  bool IsMouseActive() const override { return true; }
  void SetCursor(int index) override { Log().push_back("cursor " + std::to_string(index)); }
  void SetDragImage(TiledImage* image) override { drag_ = image; }
  TiledImage* DragImage() const override { return drag_; }

 private:
  TiledImage* drag_ = nullptr;
};

TEST_F(GameStart, TheCursorManagerIsMadeAndLoadedAtStartAndGoesWithTheGame) {
  // The maker is a global and must be set before Init. It is reset below so that later games do
  // not get a recording cursor manager.
  g_gameCursorsMaker = RecordingCursors::Make;
  RecordingCursors::Log().clear();
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    EXPECT_EQ(RecordingCursors::Log(),
              (std::vector<std::string>{"load system\\cursors\\cursors.xml"}));
  }
  // The game owns the manager it got from the maker, so leaving the block deletes it.
  EXPECT_EQ(RecordingCursors::Log().back(), "deleted");
  g_gameCursorsMaker = nullptr;
  // Without a maker the game starts without a cursor.
  Game game;
  EXPECT_TRUE(game.Init("game.xml"));
}

TEST_F(GameStart, TheInterfaceLoadsItsSetsAndOpensTheMainMenuInTheMenuSet) {
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    // The order is part of the check: the sets are loaded before set 0 is activated and the menu
    // is pushed into it.
    EXPECT_EQ(RecordingGameGui::Log(),
              (std::vector<std::string>{"load", "active 0", "push 0 main_menu"}));
    RecordingGameGui::Log().clear();
    game.Update();
    // With no scene a frame still switches to 2D, updates the interface and draws the cursor last,
    // so the cursor lies on top.
    EXPECT_EQ(RecordingGameGui::Log(), (std::vector<std::string>{"2d", "update", "cursor"}));
    RecordingGameGui::Log().clear();
    game.HidePanel();
    game.ShowNodeName("gate");
    game.ShowMessageBox(4, 1, 7);
    EXPECT_EQ(RecordingGameGui::Log(),
              (std::vector<std::string>{"message 1 adventure 9 0", "current 1 21 0",
                                        "push 0 msg_ok", "current 0 18 0", "current 0 19 0",
                                        "current 0 20 7"}));
  }
  // Without a GUI root the game cannot start.
  for (GameGuiMaker maker : {static_cast<GameGuiMaker>(nullptr),
                             +[](InputDevice*) -> GameGui* { return nullptr; }}) {
    // Both ways of having no root make Init fail: no maker at all, and a maker that returns null.
    // The unary plus turns the lambda into a plain function pointer, so both list entries have one
    // type.
    g_gameGuiMaker = maker;
    Game game;
    EXPECT_FALSE(game.Init("game.xml"));
  }
}

// The reader needs at least 34 bytes. An index of 200 must come back as 200, not as a negative
// number, so the byte is read as unsigned; a flag of 2 counts as false.
TEST(InfoSave, ByteEighteenIsTheLevelAndByteNineteenContinuesOnlyWhenOne) {
  struct Case {
    int size;
    int index, flag;
    bool readable, expectedFlag;
  };
  const Case cases[] = {
      {34, 7, 1, true, true},   {34, 200, 0, true, false}, {34, 0, 2, true, false},
      {33, 7, 1, false, false}, {0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, flag " << c.flag);
    // The filler 0x55 is neither 0 nor 1 and matches no index in the table, so a read from a wrong
    // offset would show.
    std::string bytes(static_cast<size_t>(c.size), '\x55');
    if (c.size > 19) {
      bytes[18] = static_cast<char>(c.index);
      bytes[19] = static_cast<char>(c.flag);
    }
    TextStream stream(bytes);
    int index = -1;
    bool flag = false;
    EXPECT_EQ(ReadInfoSave(stream, index, flag), c.readable);
    EXPECT_EQ(index, c.readable ? c.index : -1) << "unchanged when unreadable";
    EXPECT_EQ(flag, c.expectedFlag);
  }
}

// Leaves the game initialised with one level of two scenes but no level made current, which is the
// state these tests ask about.
class Services : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    WriteData("level_03/level.xml", kSampleLevel);
    ASSERT_TRUE(game_.Init("game.xml"));
  }
  Game game_;
};

struct RecordingCallback : SoundCallback {
  void Notify(void* data) override { told.push_back(data); }
  std::vector<void*> told;
};

// The texts are replaced in place, both or neither. For level_03 with scene_07 the level is known,
// yet its folder name stays too because the scene is not.
TEST_F(Services, DisplayNamesReplaceBothTextsOnlyWhenLevelAndSceneExist) {
  struct Case {
    const char* folder;
    const char* scene;
    const char* expectedFolder;
    const char* expectedScene;
  };
  const Case cases[] = {
      {"LEVEL_03", "Scene_02", "Varesk", "Walled Garden"},
      {"level_03", "scene_07", "level_03", "scene_07"},
      {"level_04", "scene_01", "level_04", "scene_01"},
  };
  for (const Case& c : cases) {
    char folder[100], scene[100];
    std::snprintf(folder, sizeof(folder), "%s", c.folder);
    std::snprintf(scene, sizeof(scene), "%s", c.scene);
    game_.GetDisplayNames(folder, scene);
    EXPECT_STREQ(folder, c.expectedFolder);
    EXPECT_STREQ(scene, c.expectedScene);
  }
}

// Calls that need a scene must be harmless here: LockInput(true) leaves the input unlocked, and
// PlayFx and SetVariable return null.
TEST_F(Services, WithoutALevelOrSceneTheyAnswerNothing) {
  EXPECT_EQ(game_.CurrentLevel(), nullptr);
  EXPECT_STREQ(game_.GetCurrentLevelFolder(), "");
  EXPECT_EQ(game_.PlayFx("door.mp3"), nullptr);
  EXPECT_FALSE(game_.IsCurrentNode("scene_01", nullptr));
  game_.LockInput(true);
  EXPECT_FALSE(game_.IsInputLocked());
  game_.ExecuteScript(nullptr);
  EXPECT_FALSE(game_.HasParkedScene());
  EXPECT_FALSE(game_.IsUnsavedSession());
  EXPECT_EQ(game_.GetBoardsUnlocked(), 0);
  EXPECT_EQ(game_.GetVariable("door_open"), 0);
  EXPECT_EQ(game_.SetVariable("door_open", 1), nullptr);
}

// There is one level, so 1 is already past the end. StartLevel must refuse the same indices as
// LevelAt instead of using them.
TEST_F(Services, LevelIndicesFromOutsideTheLevelsReachNothing) {
  EXPECT_NE(game_.LevelAt(0), nullptr);
  for (int index : {-1, 1, 2, 150}) {
    EXPECT_EQ(game_.LevelAt(index), nullptr) << index;
    EXPECT_FALSE(game_.StartLevel(index)) << index;
  }
}

// After Init the menu set is active, so the movie is refused, but whoever waits on the callback is
// still told within the call. A null callback is allowed.
TEST_F(Services, AMovieAskedForOutsideTheGameScreensTellsItsCallbackAtOnce) {
  RecordingCallback callback;
  int data = 0;
  EXPECT_FALSE(game_.PlayMovie("clock.kmv", true, &callback, &data));
  ASSERT_EQ(callback.told.size(), 1u);
  EXPECT_EQ(callback.told[0], &data);
  EXPECT_FALSE(game_.PlayMovie("clock.kmv", false, nullptr, nullptr));
  EXPECT_FALSE(game_.IsMoviePlaying());
}

TEST_F(Services, RequestsAreKeptForTheFrameAndQuitEndsIt) {
  EXPECT_TRUE(game_.RequestScene("scene_02", "gate"));
  EXPECT_STREQ(game_.PendingScene(), "scene_02");
  EXPECT_STREQ(game_.PendingNode(), "gate");
  EXPECT_TRUE(game_.RequestScene("scene_01", nullptr));
  // A request without a node clears the earlier "gate"; otherwise the new scene would be entered
  // at a node meant for the old one.
  EXPECT_STREQ(game_.PendingNode(), "");
  EXPECT_FALSE(game_.FinishRequested());
  game_.FinishLevel(true);
  EXPECT_TRUE(game_.FinishRequested());
  // A finish request does not end the game loop: Update still returns true. Only after Quit does
  // it return false.
  EXPECT_TRUE(game_.Update());
  game_.Quit();
  EXPECT_FALSE(game_.Update());
}

// The movie fade needs a live scene, an active fade and a movie that is playing or opened. It is
// tested first, so it wins over both the normal frame and the level intro.
TEST(FrameBranch, TheMovieFadeIsTestedBeforeTheNormalFrame) {
  struct Case {
    bool scene, playing, opened, fade, intro;
    FrameBranch expected;
  };
  using B = FrameBranch;
  // Opened with the fade active gives kMovieFade, but the same movie before its fade starts gives
  // kNormal. Without a live scene even playing, opened and fade together give kOther.
  const Case cases[] = {
      {true, false, false, false, false, B::kNormal},
      {true, false, false, true, false, B::kNormal},    // a scene fade of its own
      {true, false, true, true, false, B::kMovieFade},  // both would match: the fade wins
      {true, false, true, false, false, B::kNormal},    // opened, fade not started yet
      {true, true, false, false, false, B::kOther},     // the movie plays
      {true, true, false, true, false, B::kMovieFade},
      {true, false, false, false, true, B::kOther},  // the level intro
      {true, false, true, true, true, B::kMovieFade},
      {false, false, false, false, false, B::kOther},  // parked behind the game menu
      {false, true, true, true, false, B::kOther},
  };
  for (const Case& c : cases) {
    FrameConditions frame;
    frame.liveScene = c.scene;
    frame.moviePlaying = c.playing;
    frame.movieOpened = c.opened;
    frame.fadeActive = c.fade;
    frame.introRunning = c.intro;
    EXPECT_EQ(ChooseFrameBranch(frame), c.expected)
        << c.scene << c.playing << c.opened << c.fade << c.intro;
  }
}

// F2 held down for as many frames as the test says.
class F2Input : public InputDevice {
 public:
  // Answers only for the screenshot key, so holding it cannot trigger any other key the game asks
  // about.
  bool IsKeyDown(int key) override { return key == Game::kScreenshotKey && down; }
  bool down = false;
};

// Puts a renderer with an 800 by 600 display mode and a controllable keyboard behind the globals
// the game uses. Each test's Game is a local, so it is gone before TearDown takes these away.
class Screenshots : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    gfx_.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    g_renderer = renderer_;
    CreateResourceManager();
    g_inputDevice = &input_;
  }
  void TearDown() override {
    // input_ belongs to the fixture, so the global pointer must not outlive it.
    g_inputDevice = nullptr;
    ReleaseResourceManager();
    g_renderer = nullptr;
    ReleaseRenderer(renderer_);
    GameFolderTest::TearDown();
  }
  std::vector<std::string> Shots() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("shot", 0) == 0) names.push_back(name);
    }
    // Directory iteration has no fixed order; sorting makes the list comparable and puts the
    // highest number at the back.
    std::sort(names.begin(), names.end());
    return names;
  }

  platform::RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
  F2Input input_;
};

TEST_F(Screenshots, TheFirstFreeNumberIsTakenAndAFolderCountsAsTaken) {
  dir_.Write("shot0000.bmp", "x");
  dir_.Write("shot0001.bmp", "x");
  // The folder is accepted with a trailing slash here and without one below, and both give the
  // same kind of path.
  EXPECT_EQ(NextScreenshotPath(dir_.Path() + "/"), dir_.File("shot0002.bmp"));
  // A directory of that name blocks the number just as a file does, so the search moves on to
  // 0003.
  std::filesystem::create_directory(dir_.File("shot0002.bmp"));
  EXPECT_EQ(NextScreenshotPath(dir_.Path()), dir_.File("shot0003.bmp"));
}

TEST_F(Screenshots, F2WritesOne800By600BmpPerPress) {
  dir_.Write("shot0000.bmp", "x");
  dir_.Write("shot0001.bmp", "x");
  platform::InvalidatePathCache();
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  input_.down = true;
  // The key stays down for four updates but gives one file: the shot is taken on the press, not
  // for each frame it is held.
  for (int frame = 0; frame < 4; ++frame) game.Update();
  EXPECT_EQ(Shots(), (std::vector<std::string>{"shot0000.bmp", "shot0001.bmp", "shot0002.bmp"}));
  const std::string bmp = dir_.Read("shot0002.bmp");
  // The height field ends at byte 26, so a shorter file could not be read below.
  ASSERT_GE(bmp.size(), 26u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // BMP numbers are stored low byte first: 800 is 0x20, 0x03, that is 32 + 3 * 256. The casts to
  // unsigned char keep bytes above 127 from becoming negative and spoiling the result.
  auto le32 = [&](size_t at) {
    return static_cast<int>(static_cast<unsigned char>(bmp[at]) |
                            static_cast<unsigned char>(bmp[at + 1]) << 8 |
                            static_cast<unsigned char>(bmp[at + 2]) << 16 |
                            static_cast<unsigned char>(bmp[at + 3]) << 24);
  };
  EXPECT_EQ(le32(18), 800);
  EXPECT_EQ(le32(22), 600);
  // Released and pressed again: the next number.
  input_.down = false;
  // A frame with the key up is needed in between; without it the game would see one long press and
  // write no new file.
  game.Update();
  input_.down = true;
  game.Update();
  EXPECT_EQ(Shots().back(), "shot0003.bmp");
}

}  // namespace
