// The sample's signpost drawn on the GL back end at two game times and read back pixel by
// pixel: its arm swings up and down, and its lamp blinks. The projection is the identity, so
// model space is clip space once the world matrix has shrunk the signpost into view. Skipped
// where no display can be opened or the sample Data was not built.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GlResourceTest.h"
#include "core/GameClock.h"
#include "graphics/AnimatedModel.h"
#include "platform/Clock.h"

namespace {

class GlSignpost : public GlResourceTest {
 protected:
  void SetUp() override {
    // The game clock is made with the resource manager: the manual time goes in first.
    platform::SetTimeSource(&time_);
    GlResourceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string data = std::string(VORN_TEST_BINARY_DIR) + "/Data";
    if (!std::filesystem::exists(data + "/level_03/level_03.kfl"))
      GTEST_SKIP() << "the sample Data was not built";
    folder_ = std::make_unique<DataFolder>(data);
    ASSERT_TRUE(g_FileSystem->Mount("level_03\\level_03.kfl"));
    signpost_ = std::make_unique<AnimatedModel>();
    ASSERT_TRUE(signpost_->Load("level_03\\Models\\signpost.xml"));
    ASSERT_TRUE(signpost_->PlayByName("idle", true, false));
    // Shrunk to 0.35, moved left by 0.2, down by 0.45 and into depth 0.5.
    Model& model = signpost_->GetModel();
    for (int i : {0, 5, 10}) model.world[i] = 0.35f;
    model.world[12] = -0.2f;
    model.world[13] = -0.45f;
    model.world[14] = 0.5f;
  }

  void TearDown() override {
    signpost_.reset();
    GlResourceTest::TearDown();
    folder_.reset();
    platform::SetTimeSource(nullptr);
  }

  // Draws the signpost at `seconds` after it started.
  void DrawAt(double seconds) {
    time_.Set(start_ + static_cast<int64_t>(seconds * 1e9));
    signpost_->Update();
    renderer_->BeginScene();
    renderer_->ClearColor(0.0f, 0.0f, 0.0f);
    renderer_->ClearDepth(1.0f);
    signpost_->Draw();
  }

  platform::ManualTimeSource time_;
  int64_t start_ = time_.Nanoseconds();
  std::unique_ptr<DataFolder> folder_;
  std::unique_ptr<AnimatedModel> signpost_;
};

TEST_F(GlSignpost, ItsArmSwingsUpAndDown) {
  // At 0.5 s the arm is turned 15 degrees up, at 1.5 s 15 degrees down: near its end it
  // crosses x = 435 at y = 207 and y = 253 in turn.
  DrawAt(0.5);
  EXPECT_TRUE(Near(Screen(435, 207), 128, 128, 140, 3)) << "the arm, up";
  EXPECT_TRUE(Near(Screen(435, 253), 0, 0, 0, 0));
  EXPECT_TRUE(Near(Screen(362, 205), 217, 25, 25, 3)) << "the flag";
  EXPECT_TRUE(Near(Screen(320, 400), 115, 77, 38, 3)) << "the post";
  DrawAt(1.5);
  EXPECT_TRUE(Near(Screen(435, 207), 0, 0, 0, 0));
  EXPECT_TRUE(Near(Screen(435, 253), 128, 128, 140, 3)) << "the arm, down";
}

TEST_F(GlSignpost, ItsLampBlinks) {
  // At 0.25 s and 0.75 s the arm stands at the same angle; the lamp is lit only the first time.
  DrawAt(0.25);
  EXPECT_TRUE(Near(Screen(454, 230), 255, 217, 51, 3)) << "the lamp";
  DrawAt(0.75);
  EXPECT_TRUE(Near(Screen(454, 230), 0, 0, 0, 0));
  DrawAt(2.25);
  EXPECT_TRUE(Near(Screen(454, 230), 255, 217, 51, 3)) << "lit again in the next period";
}

}  // namespace
