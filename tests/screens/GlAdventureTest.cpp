// The sample's adventure screen on the GL device, driven frame by frame on a clock the test
// moves: a few pixels read back where the drawer, the dial, the exit fade and a slot's icon
// show. Skipped where no display can be opened or the sample Data is not built.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "RenderDX8/RendererGlobal.h"
#include "RendererWindow.h"
#include "ScriptRecording.h"
#include "core/FileSystem.h"
#include "core/GameClock.h"
#include "graphics/ResourceManager.h"
#include "gui/Controller.h"
#include "gui/ControllerFactory.h"
#include "gui/Gui.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "gui/WidgetKinds.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "screens/AdventureController.h"
#include "screens/ScreenControllers.h"
#include "world/Inventory.h"

namespace {

using Rgb = std::array<int, 3>;

const std::string kData = std::string(VORN_TEST_BINARY_DIR) + "/Data";

class GlAdventure : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
    if (!std::filesystem::exists(kData + "/System/system.kfl")) GTEST_SKIP() << "no sample Data";
    ASSERT_TRUE(window_.Open(DisplayDesc{}, RendererWindow::kUnpaced)) << window_.error;
    g_renderer = window_.renderer;
    ASSERT_NE(CreateResourceManager(), nullptr);
    platform::SetTimeSource(&clock_);
    CreateGameClock();
    savedFileSystem_ = g_FileSystem;
    fileSystem_ = new FileSystem((kData + "/").c_str());
    ASSERT_TRUE(fileSystem_->Mount("System\\system.kfl"));
    ASSERT_TRUE(fileSystem_->Mount("level_03\\level_03.kfl"));
    g_FileSystem = fileSystem_;
    gui_ = new Gui;
    gui_->SetViewport(0, 0, Gui::kWidth, Gui::kHeight, nullptr);
    InstallScreenControllers();
    set_ = new ScreenManager(nullptr);
    ASSERT_TRUE(set_->Load("System\\screens\\game.xml", TheControllerFactory()));
    screen_ = set_->FindScreen("adventure");
    ASSERT_NE(screen_, nullptr);
    controller_ = dynamic_cast<AdventureController*>(screen_->GetController());
    ASSERT_NE(controller_, nullptr);
  }
  void TearDown() override {
    if (gui_ == nullptr) return;
    if (set_ != nullptr) set_->Release();
    delete inventory_;
    delete gui_;
    g_FileSystem = savedFileSystem_;
    delete fileSystem_;
    DestroyGameClock();
    platform::SetTimeSource(nullptr);
    ReleaseResourceManager();
    g_renderer = nullptr;
    window_.Close();
  }

  // The level's items with their pictures, the box and the candle in the first places.
  void LoadItems() {
    inventory_ = new Inventory;
    inventory_->Load("level_03", "items.xml");
    inventory_->LoadImages();
    inventory_->Reset();
    g_inventory = inventory_;
  }
  // `ms` later: one frame of the set over a white ground.
  void Frame(int ms) {
    clock_.AdvanceMs(ms);
    RenderDx8* r = window_.renderer;
    r->CheckDevice();
    r->ClearColor(1.0f, 1.0f, 1.0f);
    r->BeginScene();
    gui_->Begin2D();
    set_->Update();
    r->EndScene();
  }
  // Frames every 50 ms for `ms`.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) Frame(50);
  }
  Rgb Pixel(int x, int y) {
    platform::GfxColor c = 0;
    EXPECT_EQ(window_.renderer->device()->ReadBackBuffer(x, y, 1, 1, &c), platform::kGfxOk);
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
            static_cast<int>(c & 0xFF)};
  }
  static bool Near(const Rgb& got, const Rgb& want, int tolerance) {
    for (int i = 0; i < 3; ++i) {
      if (std::abs(got[i] - want[i]) > tolerance) return false;
    }
    return true;
  }

  RendererWindow window_;
  platform::ManualTimeSource clock_;
  FileSystem* fileSystem_ = nullptr;
  FileSystem* savedFileSystem_ = nullptr;
  Gui* gui_ = nullptr;
  ScreenManager* set_ = nullptr;
  Screen* screen_ = nullptr;
  AdventureController* controller_ = nullptr;
  Inventory* inventory_ = nullptr;
};

const Rgb kWhite = {255, 255, 255};

TEST_F(GlAdventure, TheDrawerComesDownIntoPlaceAndGoesAgain) {
  set_->PushScreen("adventure");
  Frame(0);
  const Rgb tray = {118, 79, 38};  // the tray's gradient just under its rim
  EXPECT_TRUE(Near(Pixel(400, 8), kWhite, 2)) << "closed at first";
  set_->SendScreenMessage("adventure", 10, 0, nullptr);
  Frame(0);
  EXPECT_TRUE(Near(Pixel(400, 8), kWhite, 2)) << "94 pixels above its place at the start";
  Run(600);
  const Rgb in = Pixel(400, 8);
  EXPECT_TRUE(Near(in, tray, 16)) << in[0] << " " << in[1] << " " << in[2];
  EXPECT_TRUE(Near(Pixel(400, 95), kWhite, 2)) << "the tray ends at 90";
  set_->SendScreenMessage("adventure", 11, 0, nullptr);
  Run(600);
  EXPECT_TRUE(Near(Pixel(400, 8), kWhite, 2)) << "gone after closing";
}

TEST_F(GlAdventure, TheDialShowsWhileItSwingsAndNotAfter) {
  set_->PushScreen("adventure");
  Frame(0);
  const Rgb ring = {0xb0, 0x8a, 0x3c};
  set_->SendScreenMessage("adventure", 9, 0, nullptr);
  Frame(170);
  ASSERT_TRUE(controller_->SwingRunning());
  // Its outer ring, half-way between the spokes' ends and the rim, at any angle.
  const Rgb mid = Pixel(715, 86);
  EXPECT_TRUE(Near(mid, ring, 24)) << mid[0] << " " << mid[1] << " " << mid[2];
  Run(300);
  EXPECT_FALSE(controller_->SwingRunning());
  EXPECT_TRUE(Near(Pixel(715, 86), kWhite, 2));
}

// The turn of the dial's top-left corner about the dial's centre, in degrees from where the
// unturned dial has it.
double DialTurn(const QuadMesh& dial) {
  const QuadVertex& v = dial.Vertices()[0];
  const double cx = 667.0 + 133.0, cy = -131.0 + 132.5;
  const double turned = std::atan2(v.y - cy, v.x - cx);
  const double unturned = std::atan2(-131.0 - cy, 667.0 - cx);
  double degrees = (turned - unturned) * 180.0 / 3.14159265358979;
  if (degrees > 180.0) degrees -= 360.0;
  if (degrees < -180.0) degrees += 360.0;
  return degrees;
}

TEST_F(GlAdventure, TheDialTurnsSixtyDegreesAwayForTheReducedPanelAndBackForTheFull) {
  set_->PushScreen("adventure");
  Frame(0);
  ASSERT_GT(controller_->Dial().TileCount(), 0) << "the sample's dial.kim";
  ASSERT_EQ(controller_->Dial().TileBitmap(0), nullptr) << "uploaded with its bitmaps dropped";
  const struct {
    int code;
    double turns[3];  // at 0 s, half-way (0.1765 s) and at the end
  } cases[] = {{9, {0.0, 30.0, 60.0}}, {8, {60.0, 30.0, 0.0}}};
  double sign = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    set_->SendScreenMessage("adventure", c.code, 0, nullptr);
    const int steps[3] = {0, 176, 177};
    for (int i = 0; i < 3; ++i) {
      Frame(steps[i]);
      const double turn = DialTurn(controller_->DialQuad());
      if (sign == 0.0 && std::abs(turn) > 1.0) sign = turn > 0 ? 1.0 : -1.0;
      EXPECT_NEAR(std::abs(turn), c.turns[i], 0.2) << i;
      if (std::abs(turn) > 1.0) {
        EXPECT_EQ(turn > 0 ? 1.0 : -1.0, sign) << "one way round";
      }
    }
    EXPECT_FALSE(controller_->SwingRunning()) << "its last frame drawn";
  }
}

TEST_F(GlAdventure, HalfASecondIntoTheExitFadeTheInterfaceIsHalfDark) {
  set_->PushScreen("adventure");
  Frame(0);
  controller_->OnCommand(AdventureController::kMenu, 0);
  Frame(0);
  Frame(500);
  const Rgb half = Pixel(400, 300);
  EXPECT_TRUE(Near(half, {128, 128, 128}, 3)) << half[0];
}

TEST_F(GlAdventure, TheFirstItemsIconShowsInTheFirstSlot) {
  LoadItems();
  ASSERT_NE(inventory_->FindItem("box")->icon.image, nullptr);
  ASSERT_EQ(inventory_->Slot(0), inventory_->FindItem("box")->id);
  if (FindWidgetKind("ainvslot") == nullptr) GTEST_SKIP() << "the inventory slot is not built";
  set_->PushScreen("adventure");
  set_->SendScreenMessage("adventure", 13, 1, nullptr);
  Frame(0);
  // The box: a sienna crate filling the middle of its 48 x 48 icon.
  const Rgb icon = Pixel(193 + 10, 13 + 36);
  EXPECT_TRUE(Near(icon, {0xa0, 0x52, 0x2d}, 30)) << icon[0] << " " << icon[1] << " " << icon[2];
  // The candle in the second slot can be used: the hand sits in its bottom-right corner.
  const Rgb hand = {0xf8, 0xe0, 0x70};
  EXPECT_TRUE(Near(Pixel(263 + 64 - 9, 13 + 64 - 6), hand, 40));
  EXPECT_FALSE(Near(Pixel(193 + 64 - 9, 13 + 64 - 6), hand, 40)) << "the box cannot";
  // Nothing lies beyond the first six places, nor before them: both arrows are greyed.
  const Rgb greyed = {0x6a, 0x5a, 0x40};
  EXPECT_TRUE(Near(Pixel(150 + 16, 25 + 20), greyed, 24));
  EXPECT_TRUE(Near(Pixel(622 + 12, 25 + 20), greyed, 24));
}

TEST_F(GlAdventure, ARightClickOnTheCandlesSlotUsesIt) {
  CallLog log;
  RecordingGame game(log);
  LoadItems();
  set_->PushScreen("adventure");
  set_->SendScreenMessage("adventure", 13, 1, nullptr);
  Frame(0);
  screen_->OnMouseMove(290, 40);
  screen_->OnMouseDown(2, 290, 40);
  screen_->OnMouseUp(290, 40);
  screen_->OnMouseMove(220, 40);
  screen_->OnMouseDown(2, 220, 40);
  screen_->OnMouseUp(220, 40);
  EXPECT_EQ(log, CallLog{"UseItem(candle)"}) << "the box has no use";
}

}  // namespace
