// Panoramas drawn on the GL back end through the panorama node's 62-degree cameras and read
// back at a few pixels: each face where the view points, overlays over their rectangle, front
// layers drawn by name, and the sample's hall as the build makes it. Skipped where no display
// can be opened (and the hall where the sample Data was not built).

#include <gtest/gtest.h>

#include <filesystem>

#include "GlResourceTest.h"
#include "PanoramaTestKit.h"
#include "PanoramaView.h"
#include "graphics/AnimatedImage.h"

namespace {

constexpr float kFov = 1.0821042f;
constexpr float kQuarter = 1.5707964f;

// Where the view points, and the face seen at the centre of the screen.
const struct {
  const char* side;
  float pitch, yaw;
} kSides[6] = {{"north", 0, 0},      {"west", 0, -kQuarter}, {"south", 0, 2 * kQuarter},
               {"east", 0, kQuarter}, {"up", -kQuarter, 0},  {"down", kQuarter, 0}};

class GlPanorama : public GlResourceTest {
 protected:
  void SetUp() override {
    GlResourceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cameras_.SetFov(kFov, 0, 0, 800, 600);
    renderer_->BeginScene();
  }
  void TearDown() override {
    set_.Free();
    GlResourceTest::TearDown();
  }

  void Aim(float pitch, float yaw) {
    AimPanoramaCameras(cameras_, pitch, yaw);
    SetPanoramaDrawState(*renderer_, cameras_.cubeCamera);
    renderer_->ClearColor(0.0f, 0.0f, 0.0f);
  }
  void Look(float pitch, float yaw) {
    Aim(pitch, yaw);
    set_.DrawVisible(cameras_);
  }

  PanoramaNodeSet set_;
  PanoramaCameras cameras_;
};

const auto& kColours = kCubeColours;
const auto& kDoor = kDoorColour;

TEST_F(GlPanorama, TheCentreShowsTheFaceTheViewPointsAt) {
  ASSERT_TRUE(LoadPanorama(set_, ColouredCube()));
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(kSides[f].side);
    Look(kSides[f].pitch, kSides[f].yaw);
    const int* c = kColours[f];
    EXPECT_TRUE(Near(Screen(400, 300), c[0], c[1], c[2], 12));
    // Far from the centre, still the same face.
    EXPECT_TRUE(Near(Screen(430, 320), c[0], c[1], c[2], 12));
  }
}

TEST_F(GlPanorama, AShownOverlayCoversItsRectangleAndNoMore) {
  ASSERT_TRUE(LoadPanorama(set_, ColouredCube()));
  set_.ShowNode(1, true);
  Look(0, 0);
  // The door spans about 272 to 528 across and 108 to 492 down on screen.
  for (auto [x, y] : {std::pair{400, 300}, {290, 300}, {510, 300}, {400, 125}, {400, 475}})
    EXPECT_TRUE(Near(Screen(x, y), kDoor[0], kDoor[1], kDoor[2], 12)) << x << ", " << y;
  for (auto [x, y] : {std::pair{250, 300}, {550, 300}, {400, 85}, {400, 515}, {100, 100}})
    EXPECT_TRUE(Near(Screen(x, y), kColours[0][0], kColours[0][1], kColours[0][2], 12))
        << x << ", " << y;
  set_.ShowNode(1, false);
  Look(0, 0);
  EXPECT_TRUE(Near(Screen(400, 300), kColours[0][0], kColours[0][1], kColours[0][2], 12));
}

TEST_F(GlPanorama, DrawNamedDrawsAHiddenOverlay) {
  ASSERT_TRUE(LoadPanorama(set_, ColouredCube()));
  Look(0, 0);
  set_.DrawNamed(cameras_, "Door");
  EXPECT_TRUE(Near(Screen(400, 300), kDoor[0], kDoor[1], kDoor[2], 12));
  EXPECT_FALSE(set_.Node(1)->IsShown());
  // Alone, without the cube behind it.
  Aim(0, 0);
  set_.DrawNamed(cameras_, "door");
  EXPECT_TRUE(Near(Screen(400, 300), kDoor[0], kDoor[1], kDoor[2], 12));
  EXPECT_TRUE(Near(Screen(100, 100), 0, 0, 0, 4));
}

class GlSampleHall : public GlPanorama {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(data_ + "/level_03/level_03.kfl"))
      GTEST_SKIP() << "the sample Data was not built";
    GlPanorama::SetUp();
  }
  const std::string data_ = std::string(VORN_TEST_BINARY_DIR) + "/Data";
};

TEST_F(GlSampleHall, TheHallShowsItsSixWallsItsDoorAndItsLamp) {
  DataFolder folder(data_);
  ASSERT_TRUE(g_FileSystem->Mount("level_03\\level_03.kfl"));
  ASSERT_TRUE(set_.Load("level_03\\hall\\hall.kpn"));
  ASSERT_EQ(set_.NodeCount(), 3);
  // The recipe's colours, each face its own, seen between the grid lines.
  const int walls[6][3] = {{0xb0, 0x30, 0x30}, {0x30, 0xa0, 0x40}, {0x30, 0x50, 0xb0},
                           {0xc0, 0xa0, 0x20}, {0x30, 0xa0, 0xb0}, {0xa0, 0x40, 0xa0}};
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(kSides[f].side);
    Look(kSides[f].pitch, kSides[f].yaw);
    EXPECT_TRUE(Near(Screen(400, 300), walls[f][0], walls[f][1], walls[f][2], 12));
  }

  const int door = set_.FindNode("DOOR");
  ASSERT_EQ(door, 1);
  set_.ShowNode(door, true);
  Look(0, 0);
  EXPECT_TRUE(Near(Screen(400, 300), 0x6a, 0x40, 0x20, 12));
  // Turned a little, the door moves off the centre and the wall shows again.
  Look(0, 0.6f);
  EXPECT_TRUE(Near(Screen(400, 300), walls[0][0], walls[0][1], walls[0][2], 12));

  // The lamp, as the panorama node plays it: shown, its animated faces looping.
  const int lamp = set_.FindNode("lamp");
  ASSERT_EQ(lamp, 2);
  set_.ShowNode(lamp, true);
  AnimatedImage* beacon = set_.Node(lamp)->Face(2)->Animation();
  ASSERT_NE(beacon, nullptr);
  EXPECT_EQ(beacon->FrameCount(), 8);
  beacon->Play(true, false);
  // Its bright core at (384, 184) of the south face lies 27.5 degrees above the horizon.
  for (int frame = 0; frame < 2; ++frame) {
    Look(-0.48f, 2 * kQuarter);
    EXPECT_TRUE(beacon->IsPlaying());
    EXPECT_TRUE(Near(Screen(400, 300), 0xff, 0xfb, 0xe8, 16));
  }
  // Below it, the south wall.
  Look(0, 2 * kQuarter);
  EXPECT_TRUE(Near(Screen(400, 300), walls[2][0], walls[2][1], walls[2][2], 12));
}

}  // namespace
