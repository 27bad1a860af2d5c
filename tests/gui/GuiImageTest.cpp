// GUI images: the kind chosen by the file's ending, headers read at load and kept over a
// release, pixels realised once at a time, and animations played on the game clock.

#include <gtest/gtest.h>

#include <string>

#include "../graphics/ImageTestKit.h"
#include "TempDir.h"
#include "graphics/AnimatedImage.h"
#include "graphics/QuadMesh.h"
#include "graphics/TiledImage.h"
#include "gui/GuiImage.h"
#include "platform/Clock.h"

namespace {

// Checks how GUI images load, take and free their textures, and play. A test writes small still
// and animated files to a temporary data folder, loads them by name and folder, and counts live
// textures and draws on the recording device. Time comes from a manual source, so an animation
// moves on when the test advances the clock and draws again. The animation built here has four
// frames at 10 a second, so it lasts 400 ms.
std::string FourFrames() {
  KanAnimation a;
  a.width = 24;
  a.height = 16;
  a.fps = 10;
  for (int i = 0; i < 4; ++i) a.frames.push_back(SolidKim(24, 16, 40 * i, 0, 0));
  return WriteKan(a);
}

class GuiImageTest : public RecordingRendererTest {
 protected:
  void SetUp() override {
    // The manual clock is in place before the renderer starts and is taken away after the renderer
    // is torn down, so both run on the same time source.
    platform::SetTimeSource(&time_);
    RecordingRendererTest::SetUp();
    folder_ = std::make_unique<DataFolder>(data_.Path());
    data_.Write("gui/still.kim", SolidKim(40, 30, 0, 0, 255));
    data_.Write("gui/still.KIM", SolidKim(40, 30, 0, 0, 255));
    data_.Write("gui/anim.kan", FourFrames());
    data_.Write("gui/anim.Kan", FourFrames());
    data_.Write("gui/photo.jpg", "not read");
  }
  void TearDown() override {
    folder_.reset();
    RecordingRendererTest::TearDown();
    platform::SetTimeSource(nullptr);
  }

  platform::ManualTimeSource time_;
  TempDir data_;
  std::unique_ptr<DataFolder> folder_;
};

TEST_F(GuiImageTest, TheKindComesFromTheLastThreeLettersInAnyCase) {
  struct Case {
    const char* file;
    bool loaded;
    bool animated;
  };
  // "im" and the empty name are too short to have a three-letter ending; "missing.kim" has a good
  // ending but no file behind it.
  const Case cases[] = {{"still.KIM", true, false}, {"anim.Kan", true, true},
                        {"photo.jpg", false, false}, {"im", false, false},
                        {"", false, false},          {"missing.kim", false, false}};
  for (const Case& c : cases) {
    GuiImage image;
    image.Load(c.file, "gui\\");
    EXPECT_EQ(image.IsLoaded(), c.loaded) << c.file;
    EXPECT_EQ(image.IsAnimated(), c.animated) << c.file;
    if (c.loaded) {
      EXPECT_EQ(image.Width(), c.animated ? 24 : 40) << c.file;
    } else {
      // An image that failed to load stays harmless: Realize answers false, BuildQuad leaves the
      // mesh empty, and Draw adds nothing to the record checked after the loop.
      EXPECT_FALSE(image.Realize()) << c.file;
      QuadMesh quad;
      image.BuildQuad(5, 5, quad);
      image.Draw(quad);
      EXPECT_EQ(quad.VertexCount(), 0);
    }
  }
  EXPECT_TRUE(gfx_.draws.empty());
}

TEST_F(GuiImageTest, AStillImageRealisesOnceAtATimeAndKeepsItsHeaderWhenReleased) {
  GuiImage image;
  image.Load("still.kim", "gui\\");
  ASSERT_TRUE(image.Realize());
  // The count after the first Realize is the reference: a second call that made its textures again
  // would raise it.
  const int textures = gfx_.liveTextures;
  EXPECT_GT(textures, 0);
  ASSERT_TRUE(image.Realize()) << "a screen pushed twice";
  EXPECT_EQ(gfx_.liveTextures, textures);
  QuadMesh quad;
  image.BuildQuad(100, 50, quad);
  // The 40 by 30 image is split into power-of-two tiles: two columns (32 + 8) by four rows (16 + 8
  // + 4 + 2) make 8 tiles of 4 vertices, 32 in all.
  ASSERT_EQ(quad.VertexCount(), 4 * 8) << "32 + 8 by 16 + 8 + 4 + 2 tiles";
  EXPECT_FLOAT_EQ(quad.Vertices()[0].x, 100.0f);
  EXPECT_FLOAT_EQ(quad.Vertices()[0].y, 50.0f);
  EXPECT_EQ(quad.Vertices()[0].color, 0xFFFFFFFFu);
  image.Draw(quad);
  EXPECT_FALSE(gfx_.draws.empty());
  // A still image has no sequence to play.
  image.Play(true, false);
  EXPECT_FALSE(image.IsPlaying());
  image.SetFrame(2);
  image.Stop();
  // Release frees the textures but keeps the size, so the image can be realised again without a
  // new Load; Unload drops both.
  image.Release();
  EXPECT_EQ(gfx_.liveTextures, 0);
  EXPECT_TRUE(image.IsLoaded());
  EXPECT_EQ(image.Width(), 40);
  EXPECT_EQ(image.Height(), 30);
  EXPECT_TRUE(image.Realize());
  image.Unload();
  EXPECT_FALSE(image.IsLoaded());
  EXPECT_EQ(gfx_.liveTextures, 0);
}

TEST_F(GuiImageTest, AOneShotAnimationStopsAtItsEnd) {
  GuiImage image;
  image.Load("anim.kan", "gui\\");
  ASSERT_TRUE(image.Realize());
  image.Play(false, false);
  EXPECT_TRUE(image.IsPlaying());
  QuadMesh quad;
  image.BuildQuad(0, 0, quad);
  image.Draw(quad);
  EXPECT_TRUE(image.IsPlaying());
  // At 100 ms a frame, 250 ms falls in frame 2, 350 ms in frame 3, and 750 ms is past the end at
  // 400 ms.
  time_.AdvanceMs(250);
  image.Draw(quad);
  EXPECT_TRUE(image.IsPlaying());
  EXPECT_EQ(image.Animation()->CurrentFrame(), 2);
  time_.AdvanceMs(100);
  image.Draw(quad);
  EXPECT_EQ(image.Animation()->CurrentFrame(), 3);
  time_.AdvanceMs(400);
  image.Draw(quad);
  EXPECT_FALSE(image.IsPlaying());
  EXPECT_EQ(image.Animation()->CurrentFrame(), 3) << "the last frame stays shown";
  // Setting the frame on show only stops; another frame is decoded.
  image.Play(true, false);
  image.SetFrame(image.Animation()->CurrentFrame());
  EXPECT_FALSE(image.IsPlaying());
  image.SetFrame(1);
  EXPECT_EQ(image.Animation()->CurrentFrame(), 1);
  image.Release();
  EXPECT_EQ(image.Width(), 24);
  EXPECT_EQ(gfx_.liveTextures, 0);
}

}  // namespace
