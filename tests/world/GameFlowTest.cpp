// The game's flow on a fixture level: new game, level starts, the game menu and back, the board
// game, the end of a level, scene switches, continue, saves and loads, against the screen-set
// calls the interface recorded, the game clock, the interface music and the save files; the
// right button putting a held item back only in the normal frame; and every refusal leaving the
// game as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../../tools/savetool/SaveWriter.h"
#include "../movie/MovieTestKit.h"
#include "DragCursors.h"
#include "WorldTestKit.h"
#include "audio/SoundCallback.h"
#include "audio/SoundManager.h"
#include "core/GameClock.h"
#include "core/InputDevice.h"
#include "graphics/ResourceManager.h"
#include "platform/Clock.h"
#include "graphics/TiledImage.h"
#include "world/Game.h"
#include "world/GlobalDocs.h"
#include "world/Inventory.h"
#include "world/NarrationList.h"
#include "world/Node.h"
#include "world/Notebook.h"
#include "world/Scene.h"

namespace {

using Lines = std::vector<std::string>;

// The board scene is written in capitals while its scene entry is not, so starting the board game
// also checks that scene ids match in any letter case.
const char* const kLevel =
    "<level><scenes><scene name=\"Hall\" path=\"scene_01\"/>"
    "<scene name=\"Garden\" path=\"scene_02\"/><scene name=\"Cellar\" path=\"scene_03\"/>"
    "</scenes><start scene=\"scene_01\"/><board scene=\"SCENE_02\" node=\"gate\"/>"
    "<variables file=\"vars.xml\"/><items file=\"items.xml\"/>"
    "<narrations file=\"narr.xml\"/></level>";
const char* const kNarrations =
    "<narrations><narration name=\"hello\" file=\"hello.mp3\" single=\"true\"/></narrations>";
const char* const kNotebook = "<notebook><note id=\"arrival\" subtitle=\"\"/></notebook>";
const char* const kVariables =
    "<variables><class name=\"hall\"><var name=\"visits\"/></class><var name=\"viewRules\"/>"
    "</variables>";
const char* const kItems = "<items><item name=\"key\" id=\"1\"/><item name=\"box\" id=\"3\" "
                           "def=\"true\"/></items>";
const char* const kStand = "<node type=\"stand\"><camera fov=\"45\" pos=\"0,1,-5\"/></node>";
// The hall counts its visits as it loads.
const char* const kHall =
    "<scene><nodes><node name=\"desk\" file=\"desk.xml\"/></nodes><start node=\"desk\"/>"
    "<entry><cmd name=\"inc_var\" var=\"hall.visits\"/></entry></scene>";
const char* const kGarden =
    "<scene><nodes><node name=\"gate\" file=\"gate.xml\"/></nodes><start node=\"gate\"/></scene>";
// A scene without nodes does not load.
const char* const kBroken = "<scene><objects/></scene>";

// The interface's lines without the frame's own (2D phase, screens, cursor) and without what an
// entered node shows (its name, hotspot hints, the panel), which is the scene's doing.
Lines Calls() {
  static const std::set<std::string> kLeftOut = {
      "2d", "update", "cursor", "current 1 21 0", "current 1 22 0", "message 1 adventure 8 0",
      "message 1 adventure 9 0"};
  Lines out;
  for (const std::string& line : RecordingGameGui::Log()) {
    if (kLeftOut.count(line) == 0) out.push_back(line);
  }
  // Emptying the log makes each result cover what happened since the last call. Tests therefore
  // also call this just to throw away the lines of their preparation.
  RecordingGameGui::Log().clear();
  return out;
}

const Lines kNewGame = {"active 1", "push 1 adventure", "message 1 adventure 4 0",
                        "message 1 adventure 7 0"};
// Differs from a new game in two ways: set 0 is popped first, and message 7 is not sent. The tests
// rely on this to tell which of the two ways a game was started.
const Lines kLevelStart = {"pop 0", "active 1", "push 1 adventure", "message 1 adventure 4 0"};
const Lines kBackToMenu = {"pop 1", "active 0", "push 0 main_menu"};

class GameFlow : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    CreateResourceManager();
    if (g_gameClock == nullptr) CreateGameClock();
    soundManager_ = CreateSoundManager(nullptr);
    // The interface music needs a file that really plays, or MusicPlaying could not become true.
    // The soundtrack is silent and two seconds long.
    WriteData("System/screens/interface.mp3", movietest::SilentSoundtrack(2.0));
    WriteData("level_03/level.xml", kLevel);
    WriteData("level_03/vars.xml", kVariables);
    WriteData("level_03/items.xml", kItems);
    WriteData("level_03/narr.xml", kNarrations);
    WriteData("level_03/notebook.xml", kNotebook);
    WriteData("level_03/scene_01/scene.xml", kHall);
    WriteData("level_03/scene_01/desk.xml", kStand);
    WriteData("level_03/scene_02/scene.xml", kGarden);
    WriteData("level_03/scene_02/gate.xml", kStand);
    WriteData("level_03/scene_03/scene.xml", kBroken);
    std::filesystem::create_directories(dir_.File("Data/Save"));
  }
  void TearDown() override {
    // The game goes before the sound manager, the clock and the resource manager, which it uses
    // while it lives.
    delete game_;
    game_ = nullptr;
    if (g_SoundManager != nullptr) DestroySoundManager();
    DestroyGameClock();
    ReleaseResourceManager();
    GameFolderTest::TearDown();
  }

  // The pointer is overwritten, so a test that starts a second game must delete the first one
  // beforehand. The lines recorded by Init are dropped.
  Game& Start() {
    game_ = new Game;
    EXPECT_TRUE(game_->Init("game.xml"));
    Calls();
    return *game_;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) game_->Update();
  }

  std::string SaveFile(const char* name) const { return dir_.File(std::string("Data/Save/") + name); }
  bool Exists(const char* name) const { return std::filesystem::exists(SaveFile(name)); }
  void WriteSave(const char* name, const std::string& bytes) {
    dir_.Write(std::string("Data/Save/") + name, bytes);
    // Without this a file written while the game runs could be looked up in stale cached paths.
    platform::InvalidatePathCache();
  }
  // Continue information: byte 18 the level index, byte 19 the continue flag.
  void WriteInfo(int index, int flag) {
    std::string bytes(34, '\0');
    bytes[18] = static_cast<char>(index);
    bytes[19] = static_cast<char>(flag);
    WriteSave("info.sav", bytes);
  }
  std::string AutoSavePath() const { return platform::ProgramFolder() + "Data\\Save\\vorn.sav"; }
  // A real autosave of the game as it stands, through the game menu and back.
  bool MakeAutoSave() {
    game_->OpenGameMenu();
    game_->Update();  // the thumbnail
    // Saving needs a parked scene, which is why the game menu is opened first, and the update in
    // between supplies the thumbnail. Resuming then brings the scene back, so the caller finds the
    // game in play as before.
    const bool saved = game_->SaveGame(AutoSavePath().c_str());
    game_->ResumeGame();
    Calls();
    return saved;
  }

  const char* LiveId() const {
    return game_->LiveScene() != nullptr ? game_->LiveScene()->sceneName : "";
  }
  bool MusicPlaying() const {
    SoundChannel* music = game_->InterfaceMusic();
    return music != nullptr && music->sound != nullptr && music->sound->IsPlaying();
  }
  // Looks the item up anew each time, because a test may have replaced the game, and its levels
  // with it, since the last call.
  Item* Key() { return game_->LevelAt(0)->Items().FindItem("key"); }

  bool soundManager_ = false;
  Game* game_ = nullptr;
};

TEST_F(GameFlow, EachOperationDrivesTheScreenSetsClockAndMusicAsItShould) {
  struct Case {
    const char* name;
    std::function<void(Game&)> before, operation;
    Lines calls;
    const char* live;  // the live scene's id, "" for none
    bool parked, unsaved, clockPaused, music;
  };
  const auto newGame = [](Game& g) { ASSERT_TRUE(g.NewGame()); };
  const auto gameMenu = [](Game& g) {
    ASSERT_TRUE(g.NewGame());
    g.OpenGameMenu();
  };
  const auto levelStart = [](Game& g) { ASSERT_TRUE(g.StartLevel(0)); };
  // The parked scene and the unsaved flag are separate. Returning to the main menu from a started
  // level leaves the flag set, while quitting clears it. Leaving from the game menu pops set 0,
  // the menu, before set 1, the adventure, and the clock stays paused. Interface music goes with
  // having no live scene.
  const Case cases[] = {
      {"a new game", nullptr, newGame, kNewGame, "scene_01", false, false, false, false},
      {"a level start is unsaved play", nullptr, levelStart, kLevelStart, "scene_01", false, true,
       false, false},
      {"the game menu parks the scene", newGame, [](Game& g) { g.OpenGameMenu(); },
       {"active 0", "push 0 game_menu"}, "", true, false, true, true},
      {"resuming brings it back", gameMenu, [](Game& g) { g.ResumeGame(); },
       {"pop 0", "active 1"}, "scene_01", false, false, false, false},
      {"resuming without a parked scene does nothing", newGame, [](Game& g) { g.ResumeGame(); },
       {}, "scene_01", false, false, false, false},
      {"back to the main menu from the game menu", gameMenu,
       [](Game& g) { g.ReturnToMainMenu(); },
       {"pop 0", "pop 1", "active 0", "push 0 main_menu"}, "", false, false, true, true},
      {"back to the main menu from unsaved play", levelStart,
       [](Game& g) { g.ReturnToMainMenu(); }, kBackToMenu, "", false, true, false, true},
      {"quitting to the main menu ends unsaved play", levelStart,
       [](Game& g) { g.QuitToMainMenu(); }, kBackToMenu, "", false, false, false, true},
      {"unsaved play left from the game menu takes the menu along",
       [](Game& g) {
         ASSERT_TRUE(g.StartLevel(0));
         g.OpenGameMenu();
       },
       [](Game& g) { g.QuitToMainMenu(); },
       {"pop 0", "pop 1", "active 0", "push 0 main_menu"}, "", false, false, true, true},
      {"the board game", nullptr, [](Game& g) { ASSERT_TRUE(g.StartBoardGame()); },
       {"active 1", "push 1 adventure", "message 1 adventure 13 0", "message 1 adventure 4 0"},
       "scene_02", false, true, false, false},
      {"a finished level ends in the next frame", newGame,
       [](Game& g) {
         g.FinishLevel(false);
         g.Update();
       },
       kBackToMenu, "", false, false, false, true},
      {"also when it fades: the frame does not wait for the fade", newGame,
       [](Game& g) {
         g.FinishLevel(true);
         g.Update();
       },
       kBackToMenu, "", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete game_;
    Game& game = Start();
    if (c.before) c.before(game);
    // Drops the lines of the preparation, so the comparison sees the operation alone.
    Calls();
    c.operation(game);
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_STREQ(LiveId(), c.live);
    EXPECT_EQ(game.HasParkedScene(), c.parked);
    EXPECT_EQ(game.IsUnsavedSession(), c.unsaved);
    // The clock belongs to the fixture and is shared by the cases. A case that starts play expects
    // it running, whatever the case before left behind.
    EXPECT_EQ(g_gameClock->IsPaused(), c.clockPaused);
    ASSERT_TRUE(soundManager_) << "the null device always opens";
    EXPECT_EQ(MusicPlaying(), c.music);
  }
}

TEST_F(GameFlow, ANewGameResetsEveryStoreAndDeletesTheOldGameOnlyOnceItsSceneLoaded) {
  Game& game = Start();
  ASSERT_TRUE(game.NewGame());
  EXPECT_EQ(game.GetVariable("hall.visits"), 1) << "the hall's entry script ran as it loaded";
  g_inventory->SetHeld(Key());
  g_globalDocs->Add("level_03", "letter");
  game.SetVariable("hall.visits", 7);
  // These files are written after the first new game, as starting one deletes them.
  WriteSave("vorn.sav", "old game");
  WriteInfo(0, 1);

  ASSERT_TRUE(game.NewGame());
  // The value is 1 and not 8: the variables are reset from 7 to 0 before the hall loads, and its
  // entry script then adds one.
  EXPECT_EQ(game.GetVariable("hall.visits"), 1);
  EXPECT_EQ(g_inventory->Held(), nullptr);
  EXPECT_FALSE(Key()->taken);
  EXPECT_EQ(g_globalDocs->Count(), 0);
  EXPECT_FALSE(Exists("vorn.sav"));
  EXPECT_FALSE(Exists("info.sav"));
  // With info.sav gone the saved level falls back to the first.
  EXPECT_EQ(game.GetSavedLevelIndex(), 0);

  // A start scene that does not load: the old game's files stay.
  WriteSave("vorn.sav", "old game");
  // Breaks the scene on disk while the game runs; it takes effect because a new game loads the
  // start scene afresh.
  WriteData("level_03/scene_01/scene.xml", kBroken);
  EXPECT_FALSE(game.NewGame());
  EXPECT_TRUE(Exists("vorn.sav"));
  EXPECT_EQ(game.LiveScene(), nullptr) << "no scene rather than an unloaded one";
  // A frame without any scene must run through without a crash.
  game.Update();
}

TEST_F(GameFlow, AHeldItemAndItsDragImageAreNotCarriedIntoNewPlay) {
  struct Case {
    const char* name;
    std::function<bool(Game&)> operation;
    bool keyInTheInventory;  // put back rather than reset with its level
  };
  const Case cases[] = {
      {"a new game", [](Game& g) { return g.NewGame(); }, false},
      {"a level start", [](Game& g) { return g.StartLevel(0); }, false},
      {"the board game, which keeps the inventory", [](Game& g) { return g.StartBoardGame(); },
       true},
  };
  // The maker has to be in place before Start, which is when the game makes its cursor manager.
  g_gameCursorsMaker = DragCursors::Make;
  // Declared outside the loop so that it outlives the games whose cursor managers point at it.
  TiledImage picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete game_;
    Game& game = Start();
    ASSERT_TRUE(game.NewGame());
    g_inventory->SetHeld(Key());
    ASSERT_NE(DragCursors::Live(), nullptr);
    DragCursors::Live()->drag = &picture;
    game.OpenGameMenu();
    game.ReturnToMainMenu();
    // The picture is put back by hand after the menu, so the operation under test has to clear it
    // itself and cannot profit from an earlier step having done so.
    DragCursors::Live()->drag = &picture;  // as the pointer may still show it
    ASSERT_TRUE(c.operation(game));
    EXPECT_EQ(g_inventory->Held(), nullptr);
    EXPECT_EQ(DragCursors::Live()->drag, nullptr);
    // A new game and a level start reset the level's items, so the key is no longer taken at all.
    // The board game keeps the inventory, so there the held key must go into a slot and stay
    // taken.
    EXPECT_EQ(Key()->taken, c.keyInTheInventory);
    bool inASlot = false;
    for (int slot = 0; slot < Inventory::kSlotCount; ++slot) {
      inASlot = inASlot || g_inventory->Slot(slot) == Key()->id;
    }
    EXPECT_EQ(inASlot, c.keyInTheInventory);
  }
  delete game_;
  game_ = nullptr;
  // The maker is a global and would otherwise give later tests this cursor manager too.
  g_gameCursorsMaker = nullptr;
}

// The right button, held down the whole frame.
class RightButtonInput : public InputDevice {
 public:
  bool IsButtonDown(int key) override { return key == 2 && down; }
  bool down = true;
};

TEST_F(GameFlow, TheRightButtonPutsTheHeldItemBackOnlyInTheNormalFrame) {
  struct Case {
    const char* name;
    std::function<void(Game&)> before;
    bool buttonDown;
    bool putBack;
    bool movie;  // still playing after the frames
  };
  const auto nothing = [](Game&) {};
  // The held item must survive wherever the frame is not ordinary play: behind the menu, during a
  // movie, and also while a movie still waits for the fade, which already counts as playing.
  const Case cases[] = {
      {"the normal frame", nothing, true, true, false},
      {"the normal frame, the button up", nothing, false, false, false},
      {"behind the game menu", [](Game& g) { g.OpenGameMenu(); }, true, false, false},
      {"a movie playing",
       [](Game& g) { ASSERT_TRUE(g.PlayMovie("short.kmv", false, nullptr, nullptr)); }, true,
       false, true},
      {"a movie waiting for the scene's fade",
       [](Game& g) { ASSERT_TRUE(g.PlayMovie("short.kmv", true, nullptr, nullptr)); }, true,
       false, true},
  };
  // Fifty frames are enough for the movie to be running still after the two updates of a case.
  WriteData("level_03/Movie/short.kmv",
            movietest::Bytes(movietest::MakeMovie({.width = 32, .height = 32, .frames = 50})));
  g_gameCursorsMaker = DragCursors::Make;
  RightButtonInput input;
  InputDevice* const savedInput = g_inputDevice;
  g_inputDevice = &input;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete game_;
    // The button stays up while the game starts and the key is handed over; pressed earlier, it
    // could act before the state of the case is reached.
    input.down = false;
    Game& game = Start();
    ASSERT_TRUE(game.NewGame());
    game.Update();
    // A picture for the pointer, which the level's inventory frees with its images; the node's
    // cursor rows show it again each frame while the key is held.
    Key()->cur.image = new TiledImage;
    g_inventory->SetHeld(Key());
    g_inventory->ShowHeldItem();
    ASSERT_NE(DragCursors::Live(), nullptr);
    // Confirms the starting point, since a picture that was not shown would make the later check
    // for null pass for the wrong reason.
    ASSERT_EQ(DragCursors::Live()->drag, Key()->cur.image);
    c.before(game);
    input.down = c.buttonDown;
    Frames(2);
    EXPECT_EQ(g_inventory->Held(), c.putBack ? nullptr : Key());
    EXPECT_EQ(DragCursors::Live()->drag, c.putBack ? nullptr : Key()->cur.image);
    EXPECT_TRUE(Key()->taken) << "held or in a slot, the key stays taken";
    bool inASlot = false;
    for (int slot = 0; slot < Inventory::kSlotCount; ++slot) {
      inASlot = inASlot || g_inventory->Slot(slot) == Key()->id;
    }
    EXPECT_EQ(inASlot, c.putBack);
    EXPECT_EQ(game.IsMoviePlaying(), c.movie);
  }
  delete game_;
  game_ = nullptr;
  // The input is a local, so the game is deleted and the earlier device put back before it goes
  // out of scope.
  g_inputDevice = savedInput;
  g_gameCursorsMaker = nullptr;
}

TEST_F(GameFlow, RefusedRequestsChangeNothing) {
  struct Case {
    const char* name;
    std::function<bool(Game&)> operation;
  };
  WriteSave("garbage.sav", std::string(200, 'x'));
  const std::string garbage = platform::ProgramFolder() + "Data\\Save\\garbage.sav";
  const std::string missing = platform::ProgramFolder() + "Data\\Save\\missing.sav";
  // Both descriptions keep their defaults except for one name, so the files are well formed and
  // the refusal has to come from looking up the level or the scene.
  SaveDescription unknownLevel;
  unknownLevel.level = "level_09";
  WriteSave("level_09.sav", WriteSaveFile(unknownLevel));
  SaveDescription unknownScene;
  unknownScene.scene = "scene_09";
  WriteSave("scene_09.sav", WriteSaveFile(unknownScene));
  const std::string levelSave = platform::ProgramFolder() + "Data\\Save\\level_09.sav";
  const std::string sceneSave = platform::ProgramFolder() + "Data\\Save\\scene_09.sav";
  const Case cases[] = {
      {"level 1 of one", [](Game& g) { return g.StartLevel(1); }},
      {"level 2 of one", [](Game& g) { return g.StartLevel(2); }},
      {"level -1", [](Game& g) { return g.StartLevel(-1); }},
      {"a folder naming no level", [](Game& g) { return g.LoadLevel("level_09", true); }},
      {"a scene the level does not have", [](Game& g) { return g.SwitchScene("scene_09", nullptr); }},
      {"a save file that is no save", [&](Game& g) { return g.LoadGame(garbage.c_str()); }},
      {"a save file that is not there", [&](Game& g) { return g.LoadGame(missing.c_str()); }},
      {"a save of a level the game does not have",
       [&](Game& g) { return g.LoadGame(levelSave.c_str()); }},
      {"a save of a scene the level does not have",
       [&](Game& g) { return g.LoadGame(sceneSave.c_str()); }},
  };
  // The same refusals are tried with the scene live and with it parked, because an operation that
  // cleared either one before checking its request would lose the game in progress.
  for (const bool fromGameMenu : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (fromGameMenu ? ", from the game menu" : ""));
      delete game_;
      Game& game = Start();
      ASSERT_TRUE(game.NewGame());
      g_inventory->SetHeld(Key());
      game.SetVariable("hall.visits", 7);
      if (fromGameMenu) game.OpenGameMenu();
      Calls();
      // The pointers are kept to show that the very same scene objects remain, not scenes loaded
      // again under the same name.
      Scene* live = game.LiveScene();
      Scene* parked = game.ParkedScene();
      const bool paused = g_gameClock->IsPaused();

      EXPECT_FALSE(c.operation(game));
      EXPECT_EQ(Calls(), Lines{});
      EXPECT_EQ(game.LiveScene(), live);
      EXPECT_EQ(game.ParkedScene(), parked);
      EXPECT_EQ(game.CurrentLevel(), game.LevelAt(0));
      EXPECT_EQ(g_inventory->Held(), Key());
      // The 7 guards against two mistakes at once: a reset would take it away, and loading the
      // hall again would make it 8.
      EXPECT_EQ(game.GetVariable("hall.visits"), 7);
      EXPECT_EQ(g_gameClock->IsPaused(), paused);
    }
  }
}

TEST_F(GameFlow, ALevelWhoseStartSceneHasNoEntryCannotStart) {
  WriteData("level_03/level.xml",
            "<level><scenes><scene path=\"scene_01\"/></scenes><start scene=\"nowhere\"/></level>");
  Game& game = Start();
  WriteSave("vorn.sav", "old game");
  EXPECT_FALSE(game.NewGame());
  EXPECT_FALSE(game.StartLevel(0));
  EXPECT_FALSE(game.StartBoardGame()) << "no board scene either";
  EXPECT_EQ(Calls(), Lines{});
  // The refusal comes before the level is made current, so there is no half started level, and the
  // old autosave below is still there.
  EXPECT_EQ(game.CurrentLevel(), nullptr);
  EXPECT_TRUE(Exists("vorn.sav"));
}

TEST_F(GameFlow, ASwitchLoadsTheNewSceneBeforeRetiringTheOld) {
  Game& game = Start();
  ASSERT_TRUE(game.NewGame());
  Calls();
  Scene* hall = game.LiveScene();
  // A scene of the level that does not load: the hall stays live.
  EXPECT_FALSE(game.SwitchScene("scene_03", nullptr));
  // The failed load happened beside the live scene, which is why the hall is still the same
  // object. The update that follows checks that no leftover of the attempt replaces it a frame
  // later.
  EXPECT_EQ(game.LiveScene(), hall);
  game.Update();
  EXPECT_EQ(game.LiveScene(), hall);

  EXPECT_TRUE(game.SwitchScene("Scene_02", "gate"));
  EXPECT_STREQ(LiveId(), "scene_02") << "the id is the level's own spelling";
  game.Update();  // retires the hall
  EXPECT_STREQ(LiveId(), "scene_02");
  // And back, as a scene walk does.
  EXPECT_TRUE(game.SwitchScene("scene_01", nullptr));
  game.Update();
  EXPECT_STREQ(LiveId(), "scene_01");
  // The hall was loaded twice, at the new game and on the way back, and its entry script counted
  // both.
  EXPECT_EQ(game.GetVariable("hall.visits"), 2);
  // Moving between scenes stays within the adventure screens, so no screen set is pushed or
  // popped.
  EXPECT_EQ(Calls(), Lines{});
}

TEST_F(GameFlow, ASceneWalkSwitchesInTheFrameOnceTheFadeHasEndedAndAFailedOneFadesBackIn) {
  platform::ManualTimeSource time;
  platform::SetTimeSource(&time);
  // The clock is made again so that it runs on the manual time source just set.
  CreateGameClock();
  Game& game = Start();
  ASSERT_TRUE(game.NewGame());
  Scene* hall = game.LiveScene();
  // The request is merely accepted here. Whether the scene can be loaded turns out once the fade
  // has ended, so even the requests for a broken and an unknown scene below return true.
  EXPECT_TRUE(game.RequestScene("scene_02", "gate"));
  Frames(2);
  EXPECT_EQ(game.LiveScene(), hall) << "not before the fade has ended";
  // The 1100 ms outlast the fade, and the frames after it carry out the switch.
  time.AdvanceMs(1100);
  Frames(2);
  EXPECT_STREQ(LiveId(), "scene_02");
  ASSERT_NE(game.LiveScene()->currentNode, nullptr);
  EXPECT_STREQ(game.LiveScene()->currentNode->name, "gate");
  // To a scene that does not load: the garden stays, fades back in and takes input again.
  Scene* garden = game.LiveScene();
  EXPECT_TRUE(game.RequestScene("scene_03", nullptr));
  time.AdvanceMs(1100);
  Frames(2);
  EXPECT_EQ(game.LiveScene(), garden);
  // A failed walk leaves the screen black, so the old scene has to be faded in again; direction 1
  // is the way back from black.
  EXPECT_TRUE(garden->fadeActive && garden->fadeDirection == 1) << "coming back from black";
  time.AdvanceMs(1100);
  Frames(2);
  EXPECT_FALSE(garden->fadeActive);
  // With both flags down the garden is fully visible, and the next request can start a new fade
  // from there.
  EXPECT_FALSE(garden->fadedOut);
  // And one the level does not have at all.
  EXPECT_TRUE(game.RequestScene("scene_09", nullptr));
  time.AdvanceMs(1100);
  Frames(2);
  EXPECT_EQ(game.LiveScene(), garden);
  EXPECT_TRUE(garden->fadeActive && garden->fadeDirection == 1);
  // The game goes first, then the time source is unset and the clock made anew, because the manual
  // source is a local that ends with this test.
  delete game_;
  game_ = nullptr;
  platform::SetTimeSource(nullptr);
  CreateGameClock();
}

struct Told : SoundCallback {
  void Notify(void* data) override { told.push_back(data); }
  std::vector<void*> told;
};

TEST_F(GameFlow, BehindTheGameMenuTheLevelEndsOnlyOnceTheParkedSceneHasFadedOut) {
  Game& game = Start();
  ASSERT_TRUE(game.NewGame());
  game.FinishLevel(true);
  // Opening the menu before the next frame changes the outcome: in the live scene a fading finish
  // ends in one update, but here the parked scene's fade has to finish first, and the paused clock
  // does not let it.
  game.OpenGameMenu();
  Calls();
  Frames(3);  // the thumbnail, then the parked scene's fade, which the paused clock holds
  EXPECT_EQ(Calls(), Lines{});
  EXPECT_TRUE(game.FinishRequested());
  EXPECT_TRUE(game.HasParkedScene());
  // A movie asked for behind the menu tells its callback at once and plays nothing.
  Told callback;
  int data = 0;
  EXPECT_FALSE(game.PlayMovie("clock.kmv", false, &callback, &data));
  EXPECT_EQ(callback.told, std::vector<void*>{&data});
  EXPECT_FALSE(game.IsMoviePlaying());
}

TEST_F(GameFlow, TheEndOfTheStartLevelRemovesTheAutosaveSoContinueStartsANewGame) {
  Game& game = Start();
  ASSERT_TRUE(game.NewGame());
  WriteSave("vorn.sav", "autosave");
  WriteInfo(0, 0);
  // Fading makes no difference to the result, as the scene is live and the level ends in the
  // single update below.
  game.FinishLevel(true);
  game.Update();
  EXPECT_FALSE(Exists("vorn.sav"));
  EXPECT_FALSE(Exists("info.sav"));
  Calls();
  EXPECT_TRUE(game.Continue());
  // The lines are those of a new game, not of a level start, so Continue found nothing to go on
  // from.
  EXPECT_EQ(Calls(), kNewGame);
  EXPECT_STREQ(LiveId(), "scene_01");
}

TEST_F(GameFlow, ContinueFollowsTheContinueInformationAndNeverDeletesARefusedAutosave) {
  struct Case {
    const char* name;
    int index, flag;  // flag -1: no info.sav
    bool damagedAutosave;
    bool result;
    Lines calls;
  };
  // Flag 1 starts the level named by the index, so a refused autosave does not stop it, but an
  // index of 5 with one level does. With flag 0 or no information the autosave is the game itself:
  // if it is absent a new game begins, if it is refused Continue fails.
  const Case cases[] = {
      {"no information, no autosave: a new game", 0, -1, false, true, kNewGame},
      {"no information, a refused autosave stays", 0, -1, true, false, {}},
      {"flag 0, no autosave: a new game", 0, 0, false, true, kNewGame},
      {"flag 0, a refused autosave stays", 0, 0, true, false, {}},
      {"flag 1 at level 0 starts it afresh", 0, 1, false, true, kLevelStart},
      {"flag 1 at level 0, the autosave refused", 0, 1, true, true, kLevelStart},
      {"flag 1 at level 5 of one", 5, 1, false, false, {}},
      {"flag 1 at level 5 of one, an autosave", 5, 1, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete game_;
    std::filesystem::remove(SaveFile("vorn.sav"));
    std::filesystem::remove(SaveFile("info.sav"));
    if (c.flag >= 0) WriteInfo(c.index, c.flag);
    if (c.damagedAutosave) WriteSave("vorn.sav", "SAV1 and then nothing that reads");
    platform::InvalidatePathCache();
    Game& game = Start();
    // One document serves as a marker: a new game clears it, while a refusal or a fresh level
    // start without a readable autosave leaves it at 1.
    g_globalDocs->Add("level_03", "letter");
    EXPECT_EQ(game.Continue(), c.result);
    EXPECT_EQ(Calls(), c.calls);
    // The file exists afterwards exactly when the case put it there, so no path through Continue
    // may delete an autosave it could not read.
    EXPECT_EQ(Exists("vorn.sav"), c.damagedAutosave);
    EXPECT_EQ(game.LiveScene() != nullptr, c.result);
    // Without a readable autosave the documents are not touched, except by a new game.
    EXPECT_EQ(g_globalDocs->Count(), c.calls == kNewGame ? 0 : 1);
    if (c.result) {
      // StartLevel sends the same screen calls but marks the play as unsaved; play begun through
      // Continue must not carry that mark.
      EXPECT_FALSE(game.IsUnsavedSession());
    }
  }
}

TEST_F(GameFlow, ContinueFromAGoodAutosave) {
  {
    Game& game = Start();
    ASSERT_TRUE(game.NewGame());
    g_globalDocs->Add("level_03", "letter");
    game.SetVariable("hall.visits", 4);
    ASSERT_TRUE(MakeAutoSave());
  }
  // Flag 1: only the documents and the notebook carry over; the level starts afresh.
  delete game_;
  WriteInfo(0, 1);
  Game& fresh = Start();
  EXPECT_TRUE(fresh.Continue());
  EXPECT_EQ(Calls(), kLevelStart);
  // The saved 4 is not taken over. The variables start from 0 and the hall's entry makes it 1,
  // while the document collected earlier is still listed.
  EXPECT_EQ(fresh.GetVariable("hall.visits"), 1);
  EXPECT_EQ(g_globalDocs->Count(), 1);
  // Flag 0: the autosave is loaded as it was.
  delete game_;
  // The same autosave is read a second time, so the first Continue must have left it in place.
  WriteInfo(0, 0);
  Game& loaded = Start();
  EXPECT_TRUE(loaded.Continue());
  EXPECT_EQ(Calls(), kLevelStart);
  EXPECT_EQ(loaded.GetVariable("hall.visits"), 5) << "the saved 4, then the hall's entry";
  EXPECT_EQ(g_globalDocs->Count(), 1);
}

TEST_F(GameFlow, ASaveLoadsBackFromTheGameMenuAndFromTheMainMenu) {
  Game& game = Start();
  ASSERT_TRUE(game.NewGame());
  game.SetVariable("hall.visits", 5);
  g_inventory->AddItem(Key());
  g_globalDocs->Add("level_03", "letter");
  game.SetNarrationPlayed("hello", true);
  g_notebook->UnlockById("arrival", 3);
  // The save is made in the garden, which has no entry script. Loading it therefore gives back
  // exactly 5 visits, unlike a save made in the hall.
  ASSERT_TRUE(game.SwitchScene("scene_02", "gate"));
  game.Update();
  Scene* garden = game.LiveScene();
  ASSERT_NE(garden->currentNode, nullptr);
  // Unusual angles, so that a node entered with its default view cannot be mistaken for the saved
  // one.
  garden->currentNode->SetViewAngles({0.25f, 1.5f, 0.0f});
  const std::string slot = platform::ProgramFolder() + "Data\\Save\\level_03\\vorn_01.sav";
  game.OpenGameMenu();
  game.Update();
  ASSERT_TRUE(game.SaveGame(slot.c_str()));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("Data/Save/level_03/vorn_01.sav")));

  for (const bool fromGameMenu : {true, false}) {
    SCOPED_TRACE(fromGameMenu ? "from the game menu" : "from the main menu");
    if (!fromGameMenu) {
      game.ReturnToMainMenu();
      EXPECT_TRUE(Exists("vorn.sav")) << "normal play left is autosaved";
    }
    // Each store is changed away from its saved state before loading, so a value that the load
    // forgot to restore shows up below. The key is even moved from its slot into the hand.
    game.SetVariable("hall.visits", 9);
    g_inventory->SetHeld(Key());
    g_globalDocs->Clear();
    game.SetNarrationPlayed("hello", false);
    g_notebook->Reset();
    Calls();
    ASSERT_TRUE(game.LoadGame(slot.c_str()));
    Lines expected = kLevelStart;
    // From the game menu the adventure set still lies under the menu and has to be popped before
    // the usual lines of a level start. From the main menu it is already gone.
    if (fromGameMenu) expected.insert(expected.begin(), "pop 1");
    EXPECT_EQ(Calls(), expected);
    EXPECT_STREQ(LiveId(), "scene_02");
    EXPECT_FALSE(game.HasParkedScene());
    EXPECT_EQ(game.GetVariable("hall.visits"), 5);
    EXPECT_EQ(g_inventory->Held(), nullptr);
    EXPECT_TRUE(Key()->taken);
    EXPECT_EQ(g_globalDocs->Count(), 1);
    EXPECT_TRUE(game.LevelAt(0)->Narrations().Find("hello")->played);
    EXPECT_TRUE(g_notebook->IsUnlocked(0));
    ASSERT_NE(game.LiveScene()->currentNode, nullptr) << "the saved node is entered";
    EXPECT_STREQ(game.LiveScene()->currentNode->name, "gate");
    const Vector3 angles = game.LiveScene()->currentNode->GetViewAngles();
    EXPECT_FLOAT_EQ(angles.x, 0.25f);
    EXPECT_FLOAT_EQ(angles.y, 1.5f);
    EXPECT_FALSE(g_gameClock->IsPaused());
    // Prepares the second round: it needs a parked scene and its thumbnail so that returning to
    // the main menu can write the autosave.
    game.OpenGameMenu();
    game.Update();
  }
}

TEST_F(GameFlow, OnlyNormalPlayLeftFromTheGameMenuIsAutosaved) {
  struct Case {
    const char* name;
    bool unsaved;
  };
  for (const Case c : {Case{"a level started from the map", true}, Case{"normal play", false}}) {
    SCOPED_TRACE(c.name);
    delete game_;
    // Removed by hand because the files outlive the game of each case, and a leftover autosave
    // would be taken for one written by this round.
    std::filesystem::remove(SaveFile("vorn.sav"));
    Game& game = Start();
    ASSERT_TRUE(c.unsaved ? game.StartLevel(0) : game.NewGame());
    game.OpenGameMenu();
    game.Update();
    game.ReturnToMainMenu();
    EXPECT_EQ(Exists("vorn.sav"), !c.unsaved);
  }
}

TEST_F(GameFlow, ASaveOfASceneThatNoLongerLoadsLeavesNoSceneAndTheAutosaveAlone) {
  Game& game = Start();
  ASSERT_TRUE(game.NewGame());
  ASSERT_TRUE(game.SwitchScene("scene_02", nullptr));
  game.Update();
  const std::string slot = platform::ProgramFolder() + "Data\\Save\\level_03\\vorn_02.sav";
  game.OpenGameMenu();
  game.Update();
  ASSERT_TRUE(game.SaveGame(slot.c_str()));
  WriteSave("vorn.sav", "the last autosave");
  // Breaking the scene after saving leaves a save that reads well and names a known scene, so the
  // failure comes only when the scene is loaded.
  WriteData("level_03/scene_02/scene.xml", kBroken);
  EXPECT_FALSE(game.LoadGame(slot.c_str()));
  // Unlike the refusals that are found by checking the save, this one comes too late to keep the
  // old game: the parked scene has been given up, and the game goes on with no scene.
  EXPECT_EQ(game.LiveScene(), nullptr);
  EXPECT_FALSE(game.HasParkedScene());
  Frames(3);
  // From the game menu still on screen to the main menu, with nothing to autosave.
  Calls();
  game.ReturnToMainMenu();
  // Both sets are still on screen after the failed load, so they are popped as in an ordinary
  // return from the game menu.
  EXPECT_EQ(Calls(), (Lines{"pop 0", "pop 1", "active 0", "push 0 main_menu"}));
  EXPECT_EQ(dir_.Read("Data/Save/vorn.sav"), "the last autosave");
  // A save needs a parked scene.
  EXPECT_FALSE(game.SaveGame(slot.c_str()));
}

TEST_F(GameFlow, WithoutAParkedSceneNothingIsSavedAndTheMainMenuKeepsTheAutosave) {
  Game& game = Start();
  WriteSave("vorn.sav", "the last autosave");
  EXPECT_FALSE(game.SaveGame(AutoSavePath().c_str()));
  ASSERT_TRUE(game.NewGame());
  // Written a second time because the new game above deleted the first file. The save refused
  // below must then leave this content untouched.
  WriteSave("vorn.sav", "the last autosave");
  EXPECT_FALSE(game.SaveGame(AutoSavePath().c_str())) << "the scene is live, not parked";
  EXPECT_EQ(dir_.Read("Data/Save/vorn.sav"), "the last autosave");
}

}  // namespace
