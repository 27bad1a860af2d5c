// The sample Data's picture and animation, as the build makes them with kimpack and kanpack,
// read through the file system the way the game finds them.

#include <gtest/gtest.h>

#include <filesystem>

#include "ImageTestKit.h"
#include "graphics/AnimatedImage.h"
#include "graphics/QuadMesh.h"
#include "graphics/TiledImage.h"

namespace {

class SampleImages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(data_ + "/System/system.kfl"))
      GTEST_SKIP() << "the sample Data was not built";
  }
  const std::string data_ = std::string(VORN_TEST_BINARY_DIR) + "/Data";
};

TEST_F(SampleImages, TheTitlePictureIsAnOpaque800By600ImageWithItsSun) {
  DataFolder folder(data_);
  ASSERT_TRUE(g_FileSystem->Mount("System\\system.kfl"));
  TiledImage title;
  ASSERT_TRUE(title.Load("System\\images\\title.kim"));
  EXPECT_EQ(title.Width(), 800);
  EXPECT_EQ(title.Height(), 600);
  EXPECT_EQ(title.TileCount(), 12);
  EXPECT_FALSE(title.HasAlpha());
  // The sun's middle (600, 380) lies in the second tile of the first row.
  EXPECT_TRUE(NearColour(TilePixel(title, 1, 600 - 512, 380), 0xa0, 0xe0, 0xf8, 10));
}

TEST_F(SampleImages, TheBeaconLoopsEightFramesWithATransparentGround) {
  DataFolder folder(data_);
  ASSERT_TRUE(g_FileSystem->Mount("System\\system.kfl"));
  AnimatedImage beacon;
  ASSERT_TRUE(beacon.Load("System\\images\\beacon.kan"));
  EXPECT_EQ(beacon.FrameCount(), 8);
  EXPECT_EQ(beacon.FramesPerSecond(), 10);
  EXPECT_TRUE(beacon.LoopFlag());
  QuadMesh mesh;
  mesh.BuildFromAnimatedImage(beacon, false, 0, 1, 1, 1, 1);
  EXPECT_EQ(mesh.Width(), 128);
  const TiledImage& frame = beacon.Image();
  ASSERT_EQ(frame.TileCount(), 1);
  ASSERT_TRUE(frame.HasAlpha());
  EXPECT_GT(TilePixel(frame, 0, 64, 64)[3], 240);
  EXPECT_LT(TilePixel(frame, 0, 2, 2)[3], 10);
}

}  // namespace
