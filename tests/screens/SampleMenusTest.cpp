// The menus of the built sample Data in the real game and GUI, on the GL device under a
// virtual X server: the main menu's fade-in, its spot light at the pointer, and "new" over an
// autosave asking through the real message box before the menu fades out.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>

#include "ProgramFolderTest.h"
#include "RenderDX8/RendererGlobal.h"
#include "RendererWindow.h"
#include "SampleData.h"
#include "audio/SoundManager.h"
#include "core/Config.h"
#include "core/DiskFile.h"
#include "core/InputDevice.h"
#include "graphics/ResourceManager.h"
#include "gui/ASlotControl.h"
#include "gui/Gui.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "platform/Clock.h"
#include "screens/MainMenuController.h"
#include "screens/SaveSlots.h"
#include "world/Game.h"
#include "world/SaveFiles.h"

namespace {

const std::string kBuildDir = VORN_TEST_BINARY_DIR;

// The pointer where the test puts it, and characters it types.
class TestInput : public InputDevice {
 public:
  void GetMousePos(int& px, int& py) override {
    px = x;
    py = y;
  }
  bool IsButtonDown(int virtualKey) override { return virtualKey == 1 && down; }
  bool PopChar(int& code) override {
    if (typed.empty()) return false;
    code = typed.front();
    typed.pop_front();
    return true;
  }
  int x = 700;
  int y = 100;
  bool down = false;
  std::deque<int> typed;
};

// A game whose start always fails, as one without a start scene would.
class NoStartGame : public Game {
 public:
  bool NewGame() override {
    ++newGames;
    return false;
  }
  int newGames = 0;
};

// A program folder with a copy of the built Data, the data started as the shell starts it, the
// renderer on a window, and a clock that moves only when told.
class SampleMenus : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::copy(kBuildDir + "/Data", dir_.File("Data"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(dir_.File("Data/Save"));
    platform::InvalidatePathCache();
    ASSERT_TRUE(window_.Open(DisplayDesc(), RendererWindow::kUnpaced)) << window_.error;
    g_renderer = window_.renderer;
    CreateResourceManager();
    platform::SetTimeSource(&time_);
    g_inputDevice = &input_;
    StartSampleData();
    started_ = true;
  }
  void TearDown() override {
    if (started_) {
      StopSampleData();
      g_inputDevice = nullptr;
      platform::SetTimeSource(nullptr);
      ReleaseResourceManager();
      g_renderer = nullptr;
    }
    ProgramFolderTest::TearDown();
  }

  void Frame(Game& game, int ms) {
    time_.AdvanceMs(ms);
    window_.renderer->BeginScene();
    window_.renderer->ClearColor(0.0f, 0.0f, 0.0f);
    game.Update();
    window_.renderer->EndScene();
  }
  // Red, green and blue at a point of the last frame.
  int Red(int x, int y) { return Pixel(x, y) >> 16 & 0xFF; }
  uint32_t Pixel(int x, int y) {
    platform::GfxColor colour = 0;
    window_.renderer->device()->ReadBackBuffer(x, y, 1, 1, &colour);
    return colour;
  }
  // A left click at the point, pressed in one frame and released in the next.
  void Click(Game& game, int x, int y) {
    input_.x = x;
    input_.y = y;
    Frame(game, 0);
    input_.down = true;
    Frame(game, 0);
    input_.down = false;
    Frame(game, 0);
  }
  // From the main menu: O, the music's third step, subtitles off, Enter.
  void ChangeMusicAndSubtitlesInTheOptions(Game& game) {
    input_.typed.push_back('o');
    Frame(game, 0);
    ASSERT_STREQ(Menus().Current()->Name(), "options");
    Click(game, 436, 145);
    Click(game, 500, 235);
    input_.typed.push_back(13);
    Frame(game, 0);
  }
  ScreenManager& Menus() { return *g_gui->activeSet; }

  RendererWindow window_;
  platform::ManualTimeSource time_;
  TestInput input_;
  bool started_ = false;
};

TEST_F(SampleMenus, TheSpotLightFollowsThePointerOverAButtonAndFadesInOverOneSecond) {
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  Frame(game, 1000);  // past the fade-in
  ASSERT_STREQ(Menus().Current()->Name(), "main_menu");
  // Over "new" (40, 350, 220 x 40); the cursor's arrow lies right of and below its tip.
  input_.x = 150;
  input_.y = 366;
  Frame(game, 0);
  const int dark = Red(input_.x - 12, input_.y + 8);
  Frame(game, 1000);
  const int lit = Red(input_.x - 12, input_.y + 8);
  EXPECT_GT(lit, dark + 8) << "a warm spot at the pointer";
  input_.x = 700;
  input_.y = 560;  // off the buttons: the spot stays lit where it is, then fades out
  Frame(game, 0);
  const int leaving = Red(input_.x - 12, input_.y + 8);
  Frame(game, 1000);
  EXPECT_LT(Red(input_.x - 12, input_.y + 8), leaving - 8);
}

TEST_F(SampleMenus, NewOverAnAutosaveAsksThroughTheBoxAndAStartThatFailsBringsTheMenuBack) {
  dir_.Write("Data/Save/vorn.sav", "SAV1");
  platform::InvalidatePathCache();
  NoStartGame game;
  ASSERT_TRUE(game.Init("game.xml"));
  Frame(game, 1000);
  input_.typed.push_back('n');
  Frame(game, 0);
  ASSERT_STREQ(Menus().Current()->Name(), "msg_okcancel");
  EXPECT_EQ(Menus().Depth(), 1) << "over the main menu";
  input_.typed.push_back(27);  // Escape: cancel
  Frame(game, 0);
  ASSERT_STREQ(Menus().Current()->Name(), "main_menu");
  Frame(game, 1500);
  EXPECT_EQ(game.newGames, 0);

  input_.typed.push_back('N');
  Frame(game, 0);
  input_.typed.push_back(13);  // Enter: ok
  Frame(game, 0);
  ASSERT_STREQ(Menus().Current()->Name(), "main_menu");
  auto* menu = dynamic_cast<MainMenuController*>(Menus().Current()->GetController());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Fade().FadingOut());
  for (int i = 0; i < 4 && game.newGames == 0; ++i) Frame(game, 500);
  EXPECT_EQ(game.newGames, 1);
  ASSERT_NE(Menus().Current(), nullptr) << "no dead end";
  EXPECT_STREQ(Menus().Current()->Name(), "main_menu");
  EXPECT_TRUE(menu->Fade().FadingIn());
}

// A game whose saves succeed or fail as the test says, without writing anything.
class SavingGame : public Game {
 public:
  bool SaveGame(const char*) override { return saves; }
  bool saves = true;
};

TEST_F(SampleMenus, SavingOverAUsedSlotClosesTheBoxThenTheSaveScreenUnlessTheSaveFailed) {
  // No level is current, so the slots lie straight in Data\Save.
  dir_.Write("Data/Save/vorn_02.sav", "SAV1");
  platform::InvalidatePathCache();
  SavingGame game;
  ASSERT_TRUE(game.Init("game.xml"));
  for (const bool saves : {true, false}) {
    SCOPED_TRACE(saves);
    game.saves = saves;
    Menus().PushScreen("save");
    ASSERT_STREQ(Menus().Current()->Name(), "save");
    Menus().Current()->GetController()->OnCommand(28, 0);  // slot_2
    ASSERT_STREQ(Menus().Current()->Name(), "msg_okcancel");
    input_.typed.push_back(13);
    Frame(game, 0);
    ASSERT_NE(Menus().Current(), nullptr);
    EXPECT_STREQ(Menus().Current()->Name(), saves ? "main_menu" : "save");
    EXPECT_EQ(Menus().Depth(), saves ? 0 : 1);
  }
}

TEST_F(SampleMenus, OptionsChangeAVolumeAndTheSubtitlesAndKeepThemInVornIni) {
  if (!CreateSoundManager(nullptr)) {
    DestroySoundManager();
    GTEST_SKIP() << "no sound device";
  }
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    Frame(game, 1000);
    ChangeMusicAndSubtitlesInTheOptions(game);
    EXPECT_STREQ(Menus().Current()->Name(), "main_menu");
    EXPECT_EQ(g_SoundManager->CategoryVolume(kSoundMusic), 32);
    EXPECT_STREQ(g_config->subtitle, "none");
  }
  DestroySoundManager();  // which writes the volumes
  const std::string ini = dir_.Read("VORN.ini");
  EXPECT_NE(ini.find("Subtitle=none"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Music=32"), std::string::npos) << ini;
}

TEST_F(SampleMenus, TheGameMenuSavesToASlotAndGoesBackToTheGameAfterItsFade) {
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  Frame(game, 1000);
  input_.typed.push_back('n');
  for (int i = 0; i < 4; ++i) Frame(game, 600);
  ASSERT_STREQ(g_gui->activeSet->Name(), "game");
  game.OpenGameMenu();
  Frame(game, 1000);
  ASSERT_STREQ(Menus().Current()->Name(), "game_menu");
  input_.typed.push_back('s');
  Frame(game, 0);
  ASSERT_STREQ(Menus().Current()->Name(), "save");
  input_.typed.push_back('1');
  Frame(game, 0);
  const bool saved = std::filesystem::exists(dir_.File("Data/Save/level_03/vorn_01.sav"));
  EXPECT_STREQ(Menus().Current()->Name(), saved ? "game_menu" : "save")
      << "the save screen closes once saved, and stays when the save failed";
  if (!saved) {
    input_.typed.push_back(27);
    Frame(game, 0);
  }
  ASSERT_STREQ(Menus().Current()->Name(), "game_menu");
  input_.typed.push_back(27);
  for (int i = 0; i < 4; ++i) Frame(game, 600);
  EXPECT_STREQ(g_gui->activeSet->Name(), "game");
  EXPECT_FALSE(game.HasParkedScene());
}

TEST_F(SampleMenus, ASlotShowsItsSavesThumbnailSceneDateAndTime) {
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
  Bitmap thumbnail;
  ASSERT_TRUE(thumbnail.Create(kThumbnailWidth, kThumbnailHeight, 24));
  for (int y = 0; y < thumbnail.Height(); ++y) {
    unsigned char* p = thumbnail.Row(y);
    for (int x = 0; x < thumbnail.Width(); ++x, p += 3) {
      p[0] = 0x20;  // blue, green, red: a green picture
      p[1] = 0xC0;
      p[2] = 0x30;
    }
  }
  std::filesystem::create_directories(dir_.File("Data/Save/level_03"));
  platform::InvalidatePathCache();
  {
    DiskFile file;
    ASSERT_TRUE(file.Open(CurrentLevelSlotPath(1).c_str(), kStreamCreate));
    SaveDate date;
    date.year = 2026;
    date.month = 3;
    date.day = 14;
    date.hour = 9;
    date.minute = 5;
    ASSERT_TRUE(WriteSaveHeader(file, "level_03", "scene_01", date, thumbnail));
  }
  platform::InvalidatePathCache();
  Menus().PushScreen("load");
  Frame(game, 0);
  auto* slot = dynamic_cast<ASlotControl*>(Menus().Current()->FindControl(27));
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->Empty());
  for (int line = 0; line < 3; ++line) EXPECT_GT(slot->Line(line).VertexCount(), 0) << line;
  EXPECT_TRUE(dynamic_cast<ASlotControl*>(Menus().Current()->FindControl(28))->Empty());
  // Slot 1 at (70, 110): its thumbnail one pixel up and left of it.
  const uint32_t green = Pixel(70 + 70, 110 + 50);
  EXPECT_NEAR(static_cast<int>(green >> 16 & 0xFF), 0x30, 16);
  EXPECT_NEAR(static_cast<int>(green >> 8 & 0xFF), 0xC0, 16);
  EXPECT_NEAR(static_cast<int>(green & 0xFF), 0x20, 16);
}

// From options to a reload, with keys where the sample has them: options (a volume, subtitles
// off), a new game, a walk and a level variable set, save to slot 1, out to the main menu and
// quit; then a second start resumes, and the game menu's load of slot 1 brings back the scene,
// the node and the variable. VORN.ini holds the options.
TEST_F(SampleMenus, OptionsNewGameSaveQuitResumeAndLoadBringBackTheSavedPlace) {
  if (!CreateSoundManager(nullptr)) {
    DestroySoundManager();
    GTEST_SKIP() << "no sound device";
  }
  auto frames = [&](Game& game, int count) {
    for (int i = 0; i < count; ++i) Frame(game, 100);
  };
  {
    Game game;
    ASSERT_TRUE(game.Init("game.xml"));
    frames(game, 11);
    ChangeMusicAndSubtitlesInTheOptions(game);
    input_.typed.push_back('n');
    frames(game, 15);
    ASSERT_TRUE(game.IsCurrentNode("scene_01", nullptr));
    ASSERT_TRUE(game.WalkToNode("shelf", nullptr));
    frames(game, 30);
    ASSERT_TRUE(game.IsCurrentNode("scene_01", "shelf"));
    ASSERT_NE(game.SetVariable("hall.lamp", 1), nullptr);
    game.OpenGameMenu();
    frames(game, 11);
    input_.typed.push_back('s');
    Frame(game, 0);
    input_.typed.push_back('1');
    frames(game, 2);
    EXPECT_TRUE(std::filesystem::exists(dir_.File("Data/Save/level_03/vorn_01.sav")));
    ASSERT_STREQ(Menus().Current()->Name(), "game_menu");
    input_.typed.push_back('x');
    frames(game, 15);
    ASSERT_STREQ(g_gui->activeSet->Name(), "menus");
    ASSERT_STREQ(Menus().Current()->Name(), "main_menu");
    input_.typed.push_back('q');
    bool running = true;
    for (int i = 0; i < 30 && running; ++i) {
      time_.AdvanceMs(100);
      window_.renderer->BeginScene();
      running = game.Update();
      window_.renderer->EndScene();
    }
    EXPECT_FALSE(running) << "quit";
  }
  DestroySoundManager();
  const std::string ini = dir_.Read("VORN.ini");
  EXPECT_NE(ini.find("Subtitle=none"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Music=32"), std::string::npos) << ini;
  EXPECT_TRUE(std::filesystem::exists(dir_.File("Data/Save/vorn.sav"))) << "left to the menu";

  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  frames(game, 11);
  input_.typed.push_back('c');
  frames(game, 15);
  ASSERT_STREQ(g_gui->activeSet->Name(), "game") << "resumed";
  // Away from what slot 1 holds, so that its load has something to bring back.
  ASSERT_TRUE(game.WalkToNode("desk", nullptr));
  frames(game, 30);
  ASSERT_TRUE(game.IsCurrentNode("scene_01", "desk"));
  game.SetVariable("hall.lamp", 0);
  game.OpenGameMenu();
  frames(game, 11);
  input_.typed.push_back('l');
  Frame(game, 0);
  ASSERT_STREQ(Menus().Current()->Name(), "load");
  input_.typed.push_back('1');
  Frame(game, 0);
  ASSERT_STREQ(Menus().Current()->Name(), "msg_okcancel");
  input_.typed.push_back(13);
  frames(game, 25);
  EXPECT_STREQ(g_gui->activeSet->Name(), "game");
  EXPECT_TRUE(game.IsCurrentNode("scene_01", "shelf"));
  EXPECT_EQ(game.GetVariable("hall.lamp"), 1);
}

}  // namespace
