// The sample's logo movies as the build makes them: loose in Data/System/Intro, each 3 seconds
// at 25 frames a second with a soundtrack the real sound chain decodes, and pictures that show
// what the recipe drew.

#include <gtest/gtest.h>

#include <filesystem>

#include "MovieTestKit.h"
#include "SoundtrackRig.h"

namespace {

using namespace movietest;

class SampleMovies : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(intro_ + "/studio.kmv")) GTEST_SKIP() << "no sample Data";
  }
  const std::string intro_ = std::string(VORN_TEST_BINARY_DIR) + "/Data/System/Intro";
  ManualClock clock_;
  FakeSound sound_;
};

TEST_F(SampleMovies, TheThreeLogosAreThreeSecondsEachAtTheirSizes) {
  struct Logo {
    const char* file;
    int width, height;
    int x, y;               // a pixel of the last frame
    int blue, green, red;  // and its colour
  };
  const Logo logos[] = {
      {"publisher.kmv", 600, 300, 20, 20, 0x8c, 0x3c, 0x1a},  // the blue field
      {"studio.kmv", 320, 240, 10, 10, 0x10, 0x10, 0x10},     // the dark ground
      {"Vorn.kmv", 800, 600, 20, 590, 0x38, 0x18, 0x30},      // the sky's foot, the light gone
  };
  for (const Logo& logo : logos) {
    ManualClockPlayer player(&sound_, clock_);
    ASSERT_TRUE(player.Open((intro_ + "/" + logo.file).c_str())) << logo.file;
    EXPECT_EQ(player.Width(), logo.width);
    EXPECT_EQ(player.Height(), logo.height);
    EXPECT_FLOAT_EQ(player.Duration(), 3.0f);
    player.Start(false, true);
    while (player.IsPlaying()) player.Update();
    EXPECT_EQ(player.shown.size(), 75u) << logo.file;
    const unsigned char* p = player.Picture().Row(logo.y) + 3 * logo.x;
    EXPECT_NEAR(p[0], logo.blue, 16) << logo.file;
    EXPECT_NEAR(p[1], logo.green, 16) << logo.file;
    EXPECT_NEAR(p[2], logo.red, 16) << logo.file;
  }
}

TEST_F(SampleMovies, EachSoundtrackDecodes) {
  SoundtrackRig rig;
  ASSERT_TRUE(rig.Open());
  Sound* sound = rig.sound();
  for (const char* file : {"publisher.kmv", "studio.kmv", "Vorn.kmv"}) {
    MoviePlayer player(sound, false);
    EXPECT_TRUE(player.Open((intro_ + "/" + file).c_str())) << file;
    EXPECT_NEAR(sound->GetLength(), 3.0f, 0.1f) << file;
  }
}

}  // namespace
