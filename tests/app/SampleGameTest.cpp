// The game on the built sample Data: its start-up reads level_03 from the level's packages, and
// the real program, driven with keys on a virtual X server, gets past the logos, writes a
// screenshot, makes Data\Save and quits when asked, and plays a session through the menus that
// saves, resumes and loads; the hall's entry script runs on it.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../world/SubtitleRecorder.h"
#include "AppTestKit.h"
#include "RenderDX8/RendererGlobal.h"
#include "RecordingRenderer.h"
#include "RendererWindow.h"
#include "PointerInput.h"
#include "SampleData.h"
#include "TestNode.h"
#include "app/Application.h"
#include "app/GameWindow.h"
#include "graphics/ResourceManager.h"
#include "audio/SoundCallback.h"
#include "audio/SoundManager.h"
#include "core/EpisodeInfo.h"
#include "core/FileSystem.h"
#include "core/GameClock.h"
#include "core/InputDevice.h"
#include "core/Math.h"
#include "core/PackStream.h"
#include "graphics/AnimatedModel.h"
#include "graphics/Skeleton.h"
#include "gui/GameScreens.h"
#include "screens/ScreenControllers.h"
#include "gui/Gui.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/WindowClass.h"
#include "world/ActionList.h"
#include "world/FunctionTable.h"
#include "world/Game.h"
#include "world/GlobalDocs.h"
#include "world/Inventory.h"
#include "world/Level.h"
#include "world/NarrationList.h"
#include "world/Node.h"
#include "world/Notebook.h"
#include "world/Scene.h"
#include "world/ScriptPieces.h"
#include "world/ScriptExecutor.h"
#include "world/ScriptTimerList.h"
#include "world/PanoNode.h"
#include "world/StandNode.h"

namespace {

using namespace platform;

const std::string kBuildDir = VORN_TEST_BINARY_DIR;

bool OnPath(const char* command) {
  return std::system(("command -v " + std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

// What the tests that drive the program itself use to run it and find its window.
bool HasXTools() { return OnPath("xvfb-run") && OnPath("xwininfo") && OnPath("xdotool"); }

// A program folder holding a copy of the built Data (the game makes Data\Save in it).
class SampleGame : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    std::filesystem::copy(kBuildDir + "/Data", dir_.File("Data"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(dir_.File("Data/Save"));
    InvalidatePathCache();
  }

  // The shell's data start-up: the file system with the system package and the one of the
  // language, the languages and the episode.
  void StartData(const char* subtitle) { StartSampleData(subtitle); }
  // The data with the game clock on a manual time source, for the level's script timers.
  void StartDataOnManualClock() {
    SetTimeSource(&time_);
    CreateGameClock();
    StartData("none");
  }
  void StopDataOnManualClock() {
    StopData();
    DestroyGameClock();
    SetTimeSource(nullptr);
  }
  void StopData() { StopSampleData(); }
  // The built program beside the Data copy, for the tests that run it in a server of its own.
  void CopyTheProgram() {
    std::filesystem::copy_file(kBuildDir + "/vorn", dir_.File("vorn"));
    std::filesystem::permissions(dir_.File("vorn"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }

  ManualTimeSource time_;
};

TEST_F(SampleGame, StartUpReadsLevel03sScenesWithTheNamesOfTheLanguage) {
  struct Case {
    const char* subtitle;
    const char* first;
    const char* second;
  };
  // "none" takes the first language of languages.xml, English.
  const Case cases[] = {{"none", "Entrance Hall", "Walled Garden"},
                        {"de", "Eingangshalle", "Ummauerter Garten"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtitle);
    StartData(c.subtitle);
    {
      Game game;
      ASSERT_TRUE(game.Init("game.xml"));
      Level* level = game.LevelAt(0);
      ASSERT_NE(level, nullptr);
      EXPECT_STREQ(level->Folder(), "level_03");
      EXPECT_STREQ(level->StartScene(), "scene_01");
      ASSERT_EQ(level->SceneCount(), 2);
      EXPECT_STREQ(level->Scene(0).path, "scene_01");
      EXPECT_STREQ(level->Scene(0).name, c.first);
      EXPECT_STREQ(level->Scene(1).path, "scene_02");
      EXPECT_STREQ(level->Scene(1).name, c.second);
      EXPECT_TRUE(std::filesystem::is_directory(dir_.File("Data/Save")));
    }
    StopData();
  }
}

TEST_F(SampleGame, MessagesNotesAndTheDesksLetterComeInTheLanguageOfTheSubtitles) {
  struct Case {
    const char* subtitle;
    const char* march;
    const char* date;
    const char* title;
    const char* letterNote;
  };
  const Case cases[] = {
      {"none", "March", "d m y", "The keeper's letter",
       "The keeper wrote: \"Do not wind the clock after dark.\""},
      {"de", "M\xC3\xA4rz", "d. m y", "Der Brief des H\xC3\xBCters",
       "Der H\xC3\xBCter schrieb: \"Zieh die Uhr nach Einbruch der Nacht nicht auf.\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtitle);
    StartData(c.subtitle);
    {
      Game game;
      ASSERT_TRUE(game.Init("game.xml"));
      EXPECT_STREQ(game.GetMessage(8), c.march);
      EXPECT_STREQ(game.GetMessage(18), c.date);
      EXPECT_STRNE(game.GetMessage(0), "");
      ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
      ASSERT_NE(g_notebook, nullptr);
      ASSERT_EQ(g_notebook->NoteCount(), 3);
      EXPECT_STREQ(g_notebook->NoteAt(2).id, "clock");
      EXPECT_STREQ(g_notebook->NoteAt(2).subtitle, "Movie\\clock");
      // The desk's entry and its hotspot's commands, run by the script executor on a node
      // that stands in for the desk, which cannot load yet.
      TextStream script(
          "<s><entry><cmd name=\"reg_note\" note=\"arrival\"/></entry>"
          "<hotspot><cmd name=\"take_docu\" doc=\"letter\"/><cmd name=\"reg_note\" "
          "note=\"letter\"/><cmd name=\"show_docu\" doc=\"letter\"/></hotspot></s>");
      TiXmlDocument document;
      ASSERT_TRUE(LoadXmlDocument(script, document));
      ActionList entry;
      ParseActionList(entry, XmlDocumentRoot(document).FirstChild("entry"));
      ActionList hotspot;
      ParseActionList(hotspot, XmlDocumentRoot(document).FirstChild("hotspot"));
      TestNode desk("desk");
      ExecuteActions(&desk, entry);
      ExecuteActions(&desk, hotspot);
      ExecuteActions(&desk, hotspot);
      ASSERT_NE(g_globalDocs, nullptr);
      ASSERT_EQ(g_globalDocs->Count(), 1);
      EXPECT_STREQ((*g_globalDocs)[0].title, c.title);
      PackStream page;
      EXPECT_TRUE(page.Open("level_03\\Globals\\letter.kim", kStreamRead)) << "its page";
      ASSERT_EQ(g_notebook->UnlockedCount(), 2);
      EXPECT_STREQ(g_notebook->UnlockedNote(0).id, "arrival");
      EXPECT_STREQ(g_notebook->UnlockedNote(1).id, "letter");
      EXPECT_EQ(g_notebook->UnlockedValue(1), 1);
      EXPECT_STREQ(g_notebook->UnlockedNote(1).text, c.letterNote);
    }
    StopData();
  }
}

TEST_F(SampleGame, Level03sVariablesStartAtTheirDefaultsAndItsTimersRunOnTheGameClock) {
  StartDataOnManualClock();
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
    struct Default {
      const char* name;
      int value;
    };
    const Default defaults[] = {{"system.retval", 0},  {"system.clock", 0},  {"hall.visits", 0},
                                {"hall.mood", 1},      {"hall.lamp", 0},     {"hall.calm", 0},
                                {"hall.reminders", 0}, {"shelf.box.open", 0}};
    for (const Default& d : defaults) {
      EXPECT_EQ(game.GetVariable(d.name), d.value) << d.name;
      EXPECT_NE(game.SetVariable(d.name, d.value), nullptr) << d.name << " is declared";
    }
    EXPECT_TRUE(game.ClassHasValue("shelf", 0)) << "shelf.box.open belongs to shelf";

    struct Counter : SoundCallback {
      void Notify(void*) override { ++notified; }
      int notified = 0;
    } counter;
    ASSERT_NE(g_scriptTimers, nullptr);
    ASSERT_TRUE(g_scriptTimers->Add(2.0f, &counter, nullptr));
    time_.AdvanceMs(1900);
    g_scriptTimers->Poll();
    g_gameClock->Pause();  // the game menu or a movie
    time_.AdvanceMs(5000);
    g_scriptTimers->Poll();
    g_gameClock->Resume();
    g_scriptTimers->Poll();
    EXPECT_EQ(counter.notified, 0);
    time_.AdvanceMs(100);
    g_scriptTimers->Poll();
    EXPECT_EQ(counter.notified, 1);
  }
  StopDataOnManualClock();
}

TEST_F(SampleGame, Level03sItemsTipsPicturesAndRulesComeFromItsPackages) {
  StartData("de");
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
    ASSERT_NE(g_inventory, nullptr);
    Inventory& inventory = *g_inventory;
    ASSERT_EQ(inventory.Count(), 4);
    // The box and the candle are there from the start.
    EXPECT_EQ(inventory.Slot(0), inventory.FindItem("box")->id);
    EXPECT_EQ(inventory.Slot(1), inventory.FindItem("candle")->id);
    EXPECT_EQ(inventory.Slot(2), Inventory::kFreeSlot);
    EXPECT_STREQ(inventory.FindItem("box")->tip, "Eine verschlossene Kiste");
    for (int i = 0; i < inventory.Count(); ++i) {
      const Item& item = inventory.At(i);
      EXPECT_NE(item.icon.image, nullptr) << item.name;
      EXPECT_NE(item.cur.image, nullptr) << item.name;
      EXPECT_NE(item.curh.image, nullptr) << item.name;
    }
    CombineRules& rules = game.LevelAt(0)->ItemRules();
    EXPECT_TRUE(rules.CanCombine("BOX", "key"));
    EXPECT_FALSE(rules.CanCombine("candle", "key"));
    EXPECT_TRUE(rules.CanUse("candle"));

    TakeItem("key", true);
    EXPECT_STREQ(HeldItemName(), "key");
    // The key opens the box: the gem takes the box's slot and nothing is held.
    CombineHeldItemWith("box", "gem");
    EXPECT_EQ(inventory.Slot(0), inventory.FindItem("gem")->id);
    EXPECT_EQ(HeldItemName(), nullptr);
  }
  EXPECT_EQ(g_inventory, nullptr);
  StopData();
}

TEST_F(SampleGame, StartUpLeavesTheMainMenuCurrentInTheActiveMenuSet) {
  StartData("none");
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_NE(g_gui, nullptr);
    ScreenManager* menus = g_gui->activeSet;
    ASSERT_NE(menus, nullptr);
    EXPECT_STREQ(menus->Name(), "menus");
    ASSERT_NE(menus->Current(), nullptr);
    EXPECT_STREQ(menus->Current()->Name(), "main_menu");
    EXPECT_EQ(menus->Depth(), 0);
    // The title picture beside the screen file gives the screen its size, centred.
    EXPECT_TRUE(menus->Current()->Background().IsLoaded());
    EXPECT_EQ(menus->Current()->Width(), 800);
    EXPECT_EQ(menus->Current()->Height(), 600);
    EXPECT_EQ(menus->Current()->X(), 0);
    EXPECT_EQ(menus->Current()->Y(), 0);
  }
  EXPECT_EQ(g_gui, nullptr);
  StopData();
}

TEST_F(SampleGame, TheHallsEntryCountsTheVisitAndItsGlobalReminderRunsHalfAMinuteLater) {
  StartDataOnManualClock();
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
    PackStream file;
    ASSERT_TRUE(file.Open("level_03\\scene_01\\scene.xml", kStreamRead))
        << "the hall's scene is in the level's package";
    TiXmlDocument document;
    ASSERT_TRUE(LoadXmlDocument(file, document));
    const XmlElement scene = XmlDocumentRoot(document);
    // A node holding the hall's functions stands in for the scene, which cannot load yet.
    TestNode hall("hall");
    ReadNodeFunctions(hall, scene.FirstChild("functions"));
    ActionList entry;
    ParseActionList(entry, scene.FirstChild("entry"));

    ExecuteActions(&hall, entry);
    EXPECT_EQ(game.GetVariable("hall.visits"), 1);
    EXPECT_EQ(game.GetVariable("hall.mood"), 1) << "the first visit is quiet";
    EXPECT_EQ(game.GetVariable("hall.reminders"), 0);
    time_.AdvanceMs(29900);
    g_scriptTimers->Poll();
    EXPECT_EQ(game.GetVariable("hall.reminders"), 0);
    time_.AdvanceMs(100);
    g_scriptTimers->Poll();
    EXPECT_EQ(game.GetVariable("hall.reminders"), 1) << "g_remind ran though no scene is current";
  }
  StopDataOnManualClock();
}

TEST_F(SampleGame, TheMainMenuFadesInFromBlackToItsTitlePictureInOneSecond) {
  if (!VideoAvailable()) GTEST_SKIP() << "no display";
  RendererWindow screen;
  ASSERT_TRUE(screen.Open(DisplayDesc(), RendererWindow::kUnpaced)) << screen.error;
  g_renderer = screen.renderer;
  ASSERT_NE(CreateResourceManager(), nullptr);
  SetTimeSource(&time_);
  StartData("none");
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    // The sun of the title picture at (600, 380): black in the first frame, whole after a second.
    for (const int ms : {0, 1000}) {
      SCOPED_TRACE(ms);
      time_.AdvanceMs(ms);
      screen.renderer->BeginScene();
      screen.renderer->ClearColor(0.0f, 0.0f, 1.0f);
      EXPECT_TRUE(game.Update());
      screen.renderer->EndScene();
      GfxColor sun = 0;
      ASSERT_EQ(screen.renderer->device()->ReadBackBuffer(600, 380, 1, 1, &sun), kGfxOk);
      const int scale = ms == 0 ? 0 : 1;
      EXPECT_NEAR(static_cast<int>(sun >> 16 & 0xFF), scale * 0xf8, 12);
      EXPECT_NEAR(static_cast<int>(sun >> 8 & 0xFF), scale * 0xe0, 12);
      EXPECT_NEAR(static_cast<int>(sun & 0xFF), scale * 0xa0, 12);
    }
  }
  StopData();
  SetTimeSource(nullptr);
  ReleaseResourceManager();
  g_renderer = nullptr;
}

TEST_F(SampleGame, TheHallLoadsWithItsPanoramaStandNodesObjectsAndSounds) {
  StartData("none");
  CreateResourceManager();
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
    Scene scene;
    ASSERT_TRUE(scene.Load("level_03\\scene_01"));
    ASSERT_EQ(scene.nodeCount, 3);
    EXPECT_STREQ(scene.nodes[0]->name, "hall");
    EXPECT_STREQ(scene.nodes[1]->name, "desk");
    EXPECT_STREQ(scene.nodes[2]->name, "shelf");
    EXPECT_STREQ(scene.startNode, "hall");
    auto* hall = dynamic_cast<PanoNode*>(scene.FindNode("hall"));
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->hotspotCount, 2) << "the door and the lamp";
    ASSERT_TRUE(hall->Enter()) << "the level's hall panorama is found from the node's folder";
    EXPECT_EQ(hall->panorama.NodeCount(), 3);
    EXPECT_TRUE(hall->panorama.Node(hall->panorama.FindNode("door"))->IsShown())
        << "the entry shows the door";
    hall->Unload();
    auto* desk = dynamic_cast<StandNode*>(scene.FindNode("desk"));
    ASSERT_NE(desk, nullptr);
    ASSERT_EQ(desk->hotspotCount, 3);
    for (int i = 0; i < desk->hotspotCount; ++i) {
      ASSERT_NE(desk->FindAction(desk->hotspots[i].id), nullptr);
      EXPECT_GT(desk->FindAction(desk->hotspots[i].id)->actions.Count(), 0);
    }
    EXPECT_NE(dynamic_cast<StandNode*>(scene.FindNode("shelf")), nullptr);
    ASSERT_EQ(scene.objectCount, 2) << "the crate and the signpost models load";
    EXPECT_STREQ(scene.objects[0].name, "crate");
    EXPECT_TRUE(scene.objects[1].visible);
    EXPECT_EQ(scene.musicDelay, 2);
    EXPECT_FLOAT_EQ(scene.stepTimes[0], 0.7f);
    EXPECT_NE(scene.shadowModel, nullptr) << "the floor receives the shadows";
    EXPECT_EQ(game.GetVariable("hall.visits"), 1) << "the entry script counts the visit";
    EXPECT_GT(scene.functions.Count(), 0);
  }
  ReleaseResourceManager();
  StopData();
}

TEST_F(SampleGame, TheKeyTakenAtTheDeskOpensTheBoxOnTheShelfIntoTheGem) {
  StartData("none");
  CreateResourceManager();
  PointerInput pointer;
  g_inputDevice = &pointer;
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    // A new game: the in-game screens are the active ones, so the pointer is over the scene.
    ASSERT_TRUE(game.NewGame());
    Scene& scene = *game.LiveScene();
    auto* desk = dynamic_cast<StandNode*>(scene.FindNode("desk"));
    auto* shelf = dynamic_cast<StandNode*>(scene.FindNode("shelf"));
    ASSERT_TRUE(desk != nullptr && shelf != nullptr);
    ASSERT_NE(g_inventory, nullptr);
    Inventory& items = *g_inventory;
    const int boxSlot = 0;
    ASSERT_EQ(items.Slot(boxSlot), items.FindItem("box")->id);
    // A press and release of the left button at (x, y), one update each.
    const auto click = [&](StandNode& node, int x, int y) {
      pointer.x = x;
      pointer.y = y;
      pointer.down = true;
      node.Update();
      pointer.down = false;
      node.Update();
    };
    click(*desk, 190, 500);
    ASSERT_NE(HeldItemName(), nullptr) << "the key is taken into the hand";
    EXPECT_STREQ(HeldItemName(), "key");
    EXPECT_EQ(g_inventory->Held()->cur.image != nullptr, true) << "its picture loaded";
    click(*desk, 190, 500);
    EXPECT_STREQ(HeldItemName(), "key") << "the key is there only once";
    click(*shelf, 300, 300);
    EXPECT_STREQ(HeldItemName(), "key") << "nothing happens away from the box";
    click(*shelf, 620, 180);
    EXPECT_EQ(HeldItemName(), nullptr) << "the key is used up";
    EXPECT_EQ(items.Slot(boxSlot), items.FindItem("gem")->id) << "the gem in the box's slot";
    EXPECT_EQ(game.GetVariable("shelf.box.open"), 1);
  }
  g_inputDevice = nullptr;
  ReleaseResourceManager();
  StopData();
}

TEST_F(SampleGame, ANewGameStartsInTheHallWhoseShelfWalksOutToTheGardenWhichEndsTheLevel) {
  StartData("none");
  CreateResourceManager();
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.NewGame());
    ASSERT_NE(game.LiveScene(), nullptr);
    EXPECT_STREQ(game.LiveScene()->sceneName, "scene_01");
    auto* shelf = dynamic_cast<StandNode*>(game.LiveScene()->FindNode("shelf"));
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(shelf->FindAction(3), nullptr);
    ExecuteActions(shelf, shelf->FindAction(3)->actions);
    EXPECT_STREQ(game.PendingScene(), "scene_02") << "the shelf's top edge is a scene walk";

    ASSERT_TRUE(game.SwitchScene(game.PendingScene(), nullptr));
    Scene* garden = game.LiveScene();
    EXPECT_EQ(garden->objectCount, 1) << "the crate";
    auto* gate = dynamic_cast<StandNode*>(garden->FindNode("gate"));
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->hotspotCount, 2);
    ExecuteActions(gate, gate->FindAction(1)->actions);
    EXPECT_STREQ(game.PendingScene(), "scene_01");
    EXPECT_STREQ(game.PendingNode(), "shelf");
    ExecuteActions(gate, gate->FindAction(2)->actions);
    EXPECT_TRUE(game.FinishRequested());
    ASSERT_TRUE(game.SwitchScene("scene_01", "shelf")) << "and back";
  }
  ReleaseResourceManager();
  StopData();
}

TEST_F(SampleGame, LeavingTheHallFromTheGameMenuAutosavesAndContinueComesBackToIt) {
  StartData("none");
  CreateResourceManager();
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.NewGame());
    ASSERT_TRUE(game.SwitchScene("scene_01", "shelf"));
    game.OpenGameMenu();
    game.ReturnToMainMenu();
    EXPECT_TRUE(std::filesystem::exists(dir_.File("Data/Save/vorn.sav")));
    EXPECT_EQ(game.LiveScene(), nullptr);
    ASSERT_TRUE(game.Continue());
    ASSERT_NE(game.LiveScene(), nullptr);
    ASSERT_NE(game.LiveScene()->currentNode, nullptr);
    EXPECT_STREQ(game.LiveScene()->currentNode->name, "shelf");
  }
  ReleaseResourceManager();
  StopData();
}

TEST_F(SampleGame, TheInterfaceMusicLoopsFromTheSystemPackage) {
  if (!VideoAvailable()) GTEST_SKIP() << "no display";
  StartData("none");
  ASSERT_TRUE(CreateSoundManager(nullptr));
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_NE(game.InterfaceMusic(), nullptr);
    ASSERT_NE(game.InterfaceMusic()->sound, nullptr);
    EXPECT_TRUE(game.InterfaceMusic()->sound->IsPlaying());
    EXPECT_GT(game.InterfaceMusic()->sound->GetLength(), 6.0f);
    game.StopInterfaceMusic();
    EXPECT_FALSE(game.InterfaceMusic()->sound->IsPlaying());
  }
  DestroySoundManager();
  StopData();
}

// The real renderer; on its third frame the player presses F2, and a later frame closes the
// window the way the desktop would.
class PlayingRenderer : public RenderDx8 {
 public:
  void Present() override {
    RenderDx8::Present();
    ++presents;
    if (presents == 3) {
      InputWindowProc(InputEvent{kMsgKeyDown, Game::kScreenshotKey, 0, 0});
    } else if (presents == 6) {
      InputWindowProc(InputEvent{kMsgKeyUp, Game::kScreenshotKey, 0, 0});
      PushCloseEvent(g_gameWindow->handle);
    }
  }
  static inline int presents = 0;
};

// The logo movies are not what this is about: its intro ends on its first frame, and the shell
// then makes the Game as it does after the last logo.
struct PlayingEngine : EngineFactory {
  RenderDx8* CreateRenderer(const char*) override { return new PlayingRenderer; }
  bool StartIntro() override { return intro_ = true; }
  bool HasIntro() override { return intro_; }
  bool UpdateIntro() override { return false; }
  void DeleteIntro() override { intro_ = false; }
  bool intro_ = false;
};

TEST_F(SampleGame, TheShellRunsTheGameUntilTheWindowIsClosed) {
  if (!VideoAvailable()) GTEST_SKIP() << "no display";
  WriteIni("[Display]\nFullScr=false\n");
  PlayingEngine engine;
  Application application(&engine);
  EXPECT_EQ(application.Run(), 0);
  EXPECT_EQ(PlayingRenderer::presents, 7) << "the frame after the close request is the last";
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("Data/Save")));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("shot0000.bmp")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("shot0001.bmp"))) << "held F2 writes one";
  EXPECT_EQ(g_game, nullptr);
}

// The shell's game with the player's mouse in the hall, step by step as each takes effect:
// a drag turns the view, a click on the lamp lights it, the door walks to the desk and the
// desk's left edge back to the hall. Each step's pixels are read before the frame is shown.
class HallPlayer : public RenderDx8 {
 public:
  void Present() override {
    Step();
    RenderDx8::Present();
  }

  static inline int step = 0;
  static inline std::array<int, 3> before{}, turned{}, wall{}, lit{};
  static inline float yaw = 0.0f;
  static inline int lamp = 0;
  static inline bool desk = false, back = false;

 private:
  static void Send(uint32_t message, int x, int y) { InputWindowProc(InputEvent{message, 0, x, y}); }
  std::array<int, 3> Centre() {
    platform::GfxColor c = 0;
    device()->ReadBackBuffer(400, 300, 1, 1, &c);
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
            static_cast<int>(c & 0xFF)};
  }
  // True once the live scene stands at `node`, no walk under way, for a few frames.
  bool AtRest(const char* node) {
    auto* game = dynamic_cast<Game*>(g_game);
    Scene* scene = game != nullptr ? game->LiveScene() : nullptr;
    const bool there = scene != nullptr && scene->currentNode != nullptr &&
                       scene->nextNode == nullptr && !scene->inputLocked &&
                       std::strcmp(scene->currentNode->name, node) == 0;
    rest_ = there ? rest_ + 1 : 0;
    return rest_ > 20;
  }
  PanoNode* Hall() {
    auto* game = dynamic_cast<Game*>(g_game);
    return game != nullptr && game->LiveScene() != nullptr
               ? dynamic_cast<PanoNode*>(game->LiveScene()->FindNode("hall"))
               : nullptr;
  }
  void Next() {
    ++step;
    wait_ = 0;
  }
  // The pointer to (x, y) and the left button down there; the next step follows.
  void PressAt(int x, int y) {
    Send(kMsgMouseMove, x, y);
    Send(kMsgLButtonDown, x, y);
    Next();
  }
  void ReleaseAt(int x, int y) {
    Send(kMsgLButtonUp, x, y);
    Next();
  }
  void Step() {
    ++frames_;
    if (frames_ > 4000 && step < 9) step = 9;  // give up: the checks below tell what failed
    ++wait_;
    switch (step) {
      case 0:  // the hall as the new game shows it: press at the centre
        if (!AtRest("hall")) {
          Send(kMsgMouseMove, 700, 500);
          // The program opens at the main menu: N, once it has faded in, starts a new game.
          if (frames_ == 90) InputWindowProc(InputEvent{kMsgChar, 'n', 0, 0});
          return;
        }
        before = Centre();
        PressAt(400, 300);
        return;
      case 1:  // hold the button 100 pixels to the right until the view has turned
        Send(kMsgMouseMove, 500, 300);
        if (Hall() == nullptr || Hall()->GetViewAngles().y < 0.6f) return;
        ReleaseAt(500, 300);
        return;
      case 2:  // look up at the lamp
        if (wait_ == 1) Send(kMsgMouseMove, 700, 500);
        if (wait_ < 5) return;
        turned = Centre();
        yaw = Hall()->GetViewAngles().y;
        Hall()->SetViewAngles({-0.48f, 3.1415927f, 0.0f});
        // The pointer's own picture stays off the pixels read.
        Send(kMsgMouseMove, 700, 500);
        Next();
        return;
      case 3:  // and click it
        if (wait_ < 5) return;
        wall = Centre();
        PressAt(400, 300);
        return;
      case 4:
        ReleaseAt(400, 300);
        return;
      case 5:  // the door, above the crate
        if (wait_ == 2) Send(kMsgMouseMove, 700, 500);
        if (wait_ < 10) return;
        lit = Centre();
        lamp = g_game->GetVariable("hall.lamp");
        Hall()->SetViewAngles({0.0f, 0.0f, 0.0f});
        PressAt(330, 200);
        return;
      case 6:
        ReleaseAt(330, 200);
        return;
      case 7:  // at the desk after the walk: its left edge leads back
        if (!AtRest("desk")) return;
        desk = true;
        PressAt(50, 300);
        return;
      case 8:
        if (wait_ == 2) Send(kMsgLButtonUp, 50, 300);
        if (wait_ < 3 || !AtRest("hall")) return;
        back = true;
        Next();
        return;
      case 9:
        PushCloseEvent(g_gameWindow->handle);
        Next();
        return;
      default:
        return;
    }
  }
  int frames_ = 0;
  int wait_ = 0;
  int rest_ = 0;
};

struct HallEngine : PlayingEngine {
  RenderDx8* CreateRenderer(const char*) override { return new HallPlayer; }
};

bool Differs(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
}

TEST_F(SampleGame, TheHallTurnsByDragItsLampLightsAndItsDoorLeadsToTheDeskAndBack) {
  if (!VideoAvailable()) GTEST_SKIP() << "no display";
  WriteIni("[Display]\nFullScr=false\n");
  HallEngine engine;
  Application application(&engine);
  EXPECT_EQ(application.Run(), 0);
  ASSERT_GE(HallPlayer::step, 10) << "the steps ran to the end";
  EXPECT_GT(HallPlayer::yaw, 0.6f) << "the drag to the right turned the view right";
  EXPECT_TRUE(Differs(HallPlayer::before, HallPlayer::turned)) << "the centre shows another part";
  EXPECT_EQ(HallPlayer::lamp, 1) << "the lamp's hotspot sets hall.lamp";
  EXPECT_TRUE(Differs(HallPlayer::wall, HallPlayer::lit))
      << "the lamp lights up: " << HallPlayer::wall[0] << "," << HallPlayer::wall[1] << ","
      << HallPlayer::wall[2] << " then " << HallPlayer::lit[0] << "," << HallPlayer::lit[1] << ","
      << HallPlayer::lit[2];
  EXPECT_TRUE(HallPlayer::desk) << "the door walks to the desk";
  EXPECT_TRUE(HallPlayer::back) << "and the desk back to the hall";
}

// The program itself in a virtual X server of its own: Escape for each logo, N for a new game
// once the main menu has faded in, F2 for a screenshot of the desk it has gone into, then a
// termination request.
TEST_F(SampleGame, TheProgramTakesKeysWritesShot0000AndQuitsOnRequest) {
  if (!HasXTools()) GTEST_SKIP() << "needs xvfb-run, xwininfo and xdotool";
  CopyTheProgram();
  const std::string script =
      "cd '" + dir_.Path() +
      "' && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' "
      "sh -c './vorn 2> stderr.txt & pid=$!; i=0; "
      "until xwininfo -name VORN 2>/dev/null | grep -q IsViewable; do "
      "  i=$((i+1)); [ $i -gt 300 ] && break; sleep 0.1; done; "
      "win=$(xdotool search --name \"^VORN$\" | head -1); "
      "xdotool mousemove --window \"$win\" 400 300; sleep 0.3; "
      "for logo in 1 2 3; do xdotool key Escape; sleep 0.5; done; sleep 1.2; "
      "xdotool key n; sleep 2; xdotool key F2; i=0; "
      "until [ -s shot0000.bmp ]; do i=$((i+1)); [ $i -gt 100 ] && break; sleep 0.1; done; "
      "sleep 0.3; kill -TERM $pid; wait $pid; echo $? > exit.txt'";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_EQ(dir_.Read("exit.txt"), "0\n") << dir_.Read("stderr.txt");
  const std::string shot = dir_.Read("shot0000.bmp");
  ASSERT_GE(shot.size(), 26u) << dir_.Read("stderr.txt");
  EXPECT_EQ(shot.substr(0, 2), "BM");
  EXPECT_EQ(shot.size(), 54u + 800u * 600u * 3u) << "an 800 x 600 picture of 24 bits";
  EXPECT_FALSE(std::filesystem::exists(dir_.File("shot0001.bmp")));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("Data/Save")));
  EXPECT_NE(dir_.Read("VORN.ini").find("[Display]"), std::string::npos);
  // After the logos and N the program is in a new game at the hall, looking north at the
  // door its entry shows: the door's lower panel below and right of the pointer.
  ASSERT_EQ(shot.size(), 54u + 800u * 600u * 3u);
  auto pixel = [&](int x, int y) {
    const size_t at = 54 + static_cast<size_t>(599 - y) * 2400 + static_cast<size_t>(x) * 3;
    return std::array<int, 3>{static_cast<unsigned char>(shot[at + 2]),
                              static_cast<unsigned char>(shot[at + 1]),
                              static_cast<unsigned char>(shot[at])};
  };
  const auto panel = pixel(460, 400);
  EXPECT_NEAR(panel[0], 0x7e, 16);
  EXPECT_NEAR(panel[1], 0x50, 16);
  EXPECT_NEAR(panel[2], 0x30, 16) << "the door's wood";
}

// A player's session through the program's window (tests/app/menu-session.sh): options, a new
// game, a walk to the desk, save to slot 1, the box opened on the shelf, out and quit; a second
// start resumes at the shelf, loads slot 1 from the game menu and saves what came back. The
// saves the program wrote are read back here.
TEST_F(SampleGame, OptionsANewGameASaveAndAResumedLoadThroughTheProgramsWindow) {
  if (!HasXTools()) GTEST_SKIP() << "needs xvfb-run, xwininfo and xdotool";
  CopyTheProgram();
  // In a window the pointer's positions are the screens' own; full screen would scale them.
  WriteIni("[Display]\nFullScr=false\n");
  const std::string script = "cd '" + dir_.Path() +
                             "' && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' "
                             "sh '" VORN_SOURCE_DIR "/tests/app/menu-session.sh'";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_EQ(dir_.Read("exit1.txt"), "0\n") << dir_.Read("stderr1.txt");
  EXPECT_EQ(dir_.Read("exit2.txt"), "0\n") << dir_.Read("stderr2.txt");
  const std::string ini = dir_.Read("VORN.ini");
  EXPECT_NE(ini.find("Subtitle=none"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Music=32"), std::string::npos) << ini;

  // Where each save the program wrote puts a game: the node, the box's variable, the gem.
  struct Place {
    const char* file;
    const char* node;
    int boxOpen;
  };
  const Place places[] = {
      {"Data/Save/level_03/vorn_01.sav", "desk", 0},  // saved after the walk
      {"autosave1.sav", "shelf", 1},                  // left to the main menu
      {"Data/Save/level_03/vorn_03.sav", "shelf", 1}, // resumed from it
      {"Data/Save/level_03/vorn_02.sav", "desk", 0},  // slot 1 loaded over it
  };
  StartData("none");
  CreateResourceManager();
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    for (const Place& place : places) {
      SCOPED_TRACE(place.file);
      ASSERT_TRUE(game.LoadGame(dir_.File(place.file).c_str()));
      EXPECT_TRUE(game.IsCurrentNode("scene_01", place.node));
      EXPECT_EQ(game.GetVariable("shelf.box.open"), place.boxOpen);
      ASSERT_NE(g_inventory, nullptr);
      EXPECT_EQ(g_inventory->Slot(0), g_inventory->FindItem(place.boxOpen ? "gem" : "box")->id);
    }
  }
  ReleaseResourceManager();
  StopData();
}

// The level's narrations on the real sound manager, German subtitles: the desk's line shows
// with its sound and goes when the sound has ended; the single one plays once.
TEST_F(SampleGame, TheDesksNarrationShowsItsGermanLineUntilItsSoundEnds) {
  if (!VideoAvailable()) GTEST_SKIP() << "no display";
  StartData("de");
  ASSERT_TRUE(CreateSoundManager(nullptr));
  {
    SubtitleRecorder game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
    ASSERT_NE(g_narrations, nullptr);
    game.events.clear();
    const float length = g_narrations->Play("desk_first", false);
    EXPECT_GT(length, 1.0f);
    EXPECT_LT(length, 6.0f);
    EXPECT_EQ(game.Take(),
              "show:Ein alter Schreibtisch.\nJemand hat eine \x94Uhr\x94 darauf vergessen.");
    for (int i = 0; i < 10000 && game.events.empty(); ++i) {
      g_SoundManager->PollFinishedSounds();
      SleepMs(1);
    }
    EXPECT_EQ(game.Take(), "hide");
    EXPECT_EQ(g_narrations->Play("desk_first", true), 0.0f);
    EXPECT_EQ(game.SetNarrationPlayed("desk_first", false), g_narrations->Find("desk_first"));
    EXPECT_GT(g_narrations->Play("shelf_look", false), 1.0f);
    EXPECT_EQ(game.Take(), "show:Staubige B\xFC" "cher. Nichts, was ich lesen k\xF6nnte.");
    g_narrations->Stop();
    EXPECT_EQ(game.Take(), "hide");
  }
  DestroySoundManager();
  StopData();
}

// Escape waits in the character queue once the test puts it there.
class EscapeKey : public InputDevice {
 public:
  bool PopChar(int& code) override {
    if (!pressed) return false;
    pressed = false;
    code = 27;
    return true;
  }
  bool pressed = false;
};

struct ToldOnce : SoundCallback {
  void Notify(void* data) override { told.push_back(data); }
  std::vector<void*> told;
};

// The clock cutscene through the adventure frame on the GL device: its German lines in order on
// the movie clock, its callback once at the end, its note unlocked and the game clock running
// again; Escape ends it early the same way.
TEST_F(SampleGame, TheClockCutsceneShowsItsLinesInOrderAndTellsItsCallbackOnce) {
  if (!VideoAvailable()) GTEST_SKIP() << "no display";
  StartData("de");
  ASSERT_TRUE(CreateSoundManager(nullptr));
  RendererWindow window;
  ASSERT_TRUE(window.Open(DisplayDesc(), RendererWindow::kUnpaced)) << window.error;
  g_renderer = window.renderer;
  CreateGameClock();
  EscapeKey input;
  g_inputDevice = &input;
  {
    SubtitleRecorder game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
    for (const int escapeFrame : {-1, 15}) {
      SCOPED_TRACE(escapeFrame);
      game.events.clear();
      ASSERT_NE(g_notebook, nullptr);
      g_notebook->Reset();
      ToldOnce callback;
      int data = 0;
      g_gameClock->Pause();
      ASSERT_TRUE(game.Cutscene().Play("clock.kmv", &callback, &data));
      EXPECT_TRUE(game.Cutscene().HasSubtitles());
      EXPECT_NEAR(game.Cutscene().GetDuration(), 3.0f, 0.1f);
      EXPECT_TRUE(game.IsMoviePlaying());
      int frames = 0;
      for (; frames < 2000 && game.IsMoviePlaying(); ++frames) {
        input.pressed = frames + 1 == escapeFrame;
        window.renderer->CheckDevice();
        window.renderer->BeginScene();
        game.Update();
        window.renderer->EndScene();
        window.renderer->Present();
      }
      EXPECT_FALSE(game.IsMoviePlaying());
      EXPECT_EQ(callback.told, std::vector<void*>{&data});
      EXPECT_FALSE(g_gameClock->IsPaused());
      // Seen to its end or skipped, the movie unlocks its note "clock".
      ASSERT_EQ(g_notebook->UnlockedCount(), 1);
      EXPECT_STREQ(g_notebook->UnlockedNote(0).id, "clock");
      EXPECT_STREQ(g_notebook->UnlockedNote(0).text,
                   "Die Uhr der Halle schlug, obwohl niemand sie aufgezogen hatte.");
      if (escapeFrame < 0) {
        EXPECT_GT(frames, 60);
        EXPECT_EQ(game.Take(),
                  "show:Tick, tack. | show: | show:Die Uhr schl\xC3\xA4gt drei. | show:");
      } else {
        EXPECT_EQ(frames, escapeFrame);
        EXPECT_EQ(game.Take(), "show:Tick, tack.");
      }
    }
  }
  g_inputDevice = nullptr;
  DestroyGameClock();
  g_renderer = nullptr;
  DestroySoundManager();
  StopData();
}

}  // namespace

// The hall run on the game clock: the music starts two seconds after entry, the desk's
// hotspot walks to the shelf in a one-second cross-fade and the shelf's walks back.
TEST_F(SampleGame, TheHallsWalksCrossFadeInASecondAndItsMusicStartsTwoSecondsAfterEntry) {
  // Drawn on the recording device, which needs no display.
  platform::RecordingGfx gfx;
  gfx.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
  RenderDx8* renderer = nullptr;
  ASSERT_TRUE(StartRecordingRenderer(gfx, &renderer, RecordingDisplay()));
  g_renderer = renderer;
  SetTimeSource(&time_);
  StartData("none");
  CreateResourceManager();
  const bool sound = CreateSoundManager(nullptr);
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
    Scene scene;
    ASSERT_TRUE(scene.Load("level_03\\scene_01"));
    ASSERT_TRUE(scene.Start("desk"));
    ASSERT_STREQ(scene.GetCurrentNodeName(), "desk");
    if (sound) {
      ASSERT_NE(scene.music, nullptr);
      time_.AdvanceMs(1900);
      scene.Update();
      EXPECT_FALSE(scene.music->sound->IsPlaying());
      time_.AdvanceMs(150);
      scene.Update();
      EXPECT_TRUE(scene.music->sound->IsPlaying());
      scene.StopMusic();
    }
    // The signpost's skeleton is sampled once a frame, also in a cross-fade, which draws it
    // for both nodes.
    struct BoneCount : BoneController {
      bool ModifyBone(const char*, Quaternion&) override {
        ++calls;
        return false;
      }
      int calls = 0;
    } bones;
    AnimatedModel* signpost = scene.GetObjectModel("signpost");
    ASSERT_NE(signpost, nullptr);
    signpost->SetBoneController(&bones);
    time_.AdvanceMs(10);
    scene.Update();
    const int plainFrame = bones.calls;
    EXPECT_GT(plainFrame, 0);
    struct Walk {
      const char* from;
      const char* to;
    };
    for (const Walk walk : {Walk{"desk", "shelf"}, Walk{"shelf", "desk"}}) {
      SCOPED_TRACE(walk.from);
      auto* node = dynamic_cast<StandNode*>(scene.FindNode(walk.from));
      ASSERT_NE(node, nullptr);
      if (std::string(walk.from) == "desk") {
        ExecuteActions(node, node->FindAction(1)->actions);
      } else {
        // The shelf's walk_back goes through the game to its live scene, which this one is
        // not: the scene is asked directly.
        ASSERT_EQ(node->FindAction(1)->actions.Count(), 1);
        EXPECT_TRUE(scene.WalkBack());
      }
      ASSERT_NE(scene.nextNode, nullptr);
      int frames = 0;
      scene.Update();
      while (scene.nextNode != nullptr && frames < 300) {
        time_.AdvanceMs(10);
        bones.calls = 0;
        scene.Update();
        if (scene.nextNode != nullptr) {
          EXPECT_EQ(bones.calls, plainFrame);
        }
        ++frames;
      }
      EXPECT_NEAR(frames, 101, 1) << "one second of cross-fade";
      EXPECT_STREQ(scene.GetCurrentNodeName(), walk.to);
    }
    signpost->SetBoneController(nullptr);
  }
  if (sound) DestroySoundManager();
  ReleaseResourceManager();
  StopData();
  SetTimeSource(nullptr);
  g_renderer = nullptr;
  ReleaseRenderer(renderer);
}

// The desk drawn by the scene: the crate and the signpost, lit, over the black of an empty
// back picture; the signpost's idle animation moves it from frame to frame.
TEST_F(SampleGame, TheDeskShowsTheLitModelsOverBlackAndTheSignpostMoves) {
  if (!VideoAvailable()) GTEST_SKIP() << "no display";
  RendererWindow screen;
  ASSERT_TRUE(screen.Open(DisplayDesc(), RendererWindow::kUnpaced)) << screen.error;
  g_renderer = screen.renderer;
  SetTimeSource(&time_);
  ASSERT_NE(CreateResourceManager(), nullptr);
  StartData("none");
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
    Scene scene;
    ASSERT_TRUE(scene.Load("level_03\\scene_01"));
    ASSERT_TRUE(scene.Start("desk"));
    auto frame = [&](Bitmap& shot) {
      screen.renderer->ClearColor(0.0f, 0.0f, 0.0f);
      screen.renderer->ClearDepth(1.0f);
      screen.renderer->BeginScene();
      scene.Update();
      screen.renderer->EndScene();
      return screen.renderer->ReadBackBuffer(0, 0, 800, 600, &shot);
    };
    Bitmap first, later;
    ASSERT_TRUE(frame(first));
    time_.AdvanceMs(700);
    ASSERT_TRUE(frame(later));
    int lit = 0, moved = 0;
    for (int y = 0; y < 600; ++y) {
      const unsigned char* a = first.Row(y);
      const unsigned char* b = later.Row(y);
      for (int x = 0; x < 800 * 3; x += 3) {
        if (a[x] + a[x + 1] + a[x + 2] > 60) ++lit;
        if (std::abs(a[x] - b[x]) + std::abs(a[x + 1] - b[x + 1]) > 30) ++moved;
      }
    }
    EXPECT_GT(lit, 5000) << "the models fill part of the view";
    EXPECT_LT(lit, 800 * 600 / 2) << "over black";
    EXPECT_EQ(first.Row(2)[6] + first.Row(2)[7] + first.Row(2)[8], 0) << "a corner stays black";
    EXPECT_GT(moved, 50) << "the signpost's idle animation";
  }
  StopData();
  ReleaseResourceManager();
  SetTimeSource(nullptr);
  g_renderer = nullptr;
}
