// Movies drawn on the GL back end and read back: the intro's wide logo stretched across the
// middle of the screen, a movie at its own size drawn with point filtering, and low quality
// taking every second row of the picture. Skipped where no display can be opened.

#include <gtest/gtest.h>

#include <array>

#include "MovieScreen.h"
#include "MovieTestKit.h"
#include "platform/Window.h"

namespace {

using namespace movietest;

class GlMovie : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(screen_.Open()) << screen_.window.error;
  }

  void Play(MoviePlayer& player, int updates) {
    screen_.Play(updates, [&] { player.Update(); });
  }
  std::array<int, 3> Screen(int x, int y) { return screen_.Pixel(x, y); }
  void Open(MoviePlayer& player, const MovieParams& params) {
    dir_.Write("movie.kmv", Bytes(MakeMovie(params)));
    ASSERT_TRUE(player.Open(dir_.File("movie.kmv").c_str()));
  }

  MovieScreen screen_;
  TempDir dir_;
  ManualClock clock_;
  FakeSound sound_;
};

void PaintBlue(Bitmap& b, int) { Fill(b, 0, 0, b.Width(), b.Height(), 200, 60, 20); }

TEST_F(GlMovie, AWideLogoStretchedFillsTheMiddleOfTheScreenAndNothingElse) {
  ManualClockPlayer player(&sound_, clock_);
  Open(player, {.width = 600, .height = 300, .frames = 3, .paint = PaintBlue});
  player.Start(false, true);
  player.SetDisplaySize(800, 400);
  player.SetPosition(0, 100);
  Play(player, 2);
  for (auto [x, y] : {std::pair{0, 100}, {799, 100}, {0, 499}, {799, 499}, {400, 300}}) {
    const auto c = Screen(x, y);
    EXPECT_NEAR(c[2], 200, 12) << x << ", " << y;
    EXPECT_NEAR(c[0], 20, 12) << x << ", " << y;
  }
  for (auto [x, y] : {std::pair{0, 99}, {799, 99}, {400, 0}, {0, 500}, {799, 599}}) {
    EXPECT_EQ(Screen(x, y), (std::array<int, 3>{0, 0, 0})) << x << ", " << y;
  }
}

// One-pixel columns alternating black and white survive at the movie's own size only when
// the texture is sampled point by point.
void PaintColumns(Bitmap& b, int) {
  for (int x = 0; x < b.Width(); ++x) {
    const int v = (x / 2) % 2 == 0 ? 255 : 0;
    Fill(b, x, 0, x + 1, b.Height(), v, v, v);
  }
}

TEST_F(GlMovie, AtItsOwnSizeAMovieIsDrawnUnfilteredWhereItIsPlaced) {
  ManualClockPlayer player(&sound_, clock_);
  Open(player, {.width = 64, .height = 48, .frames = 3, .quantiser = 2, .paint = PaintColumns});
  player.Start(false, true);
  player.SetDisplaySize(64, 48);
  player.SetPosition(368, 276);
  Play(player, 2);
  EXPECT_EQ(Screen(367, 300)[0], 0);
  EXPECT_GT(Screen(368 + 8, 300)[0], 200);
  EXPECT_LT(Screen(368 + 10, 300)[0], 55);
  EXPECT_GT(Screen(368 + 13, 300)[0], 200);
  EXPECT_EQ(Screen(368 + 64, 300)[0], 0);
}

// Rows alternating white and black in pairs: every second row is white-black-white-black...
// in pairs of two, so low quality, taking rows 0, 2, 4 ..., shows the pairs at double height.
void PaintRows(Bitmap& b, int) {
  for (int y = 0; y < b.Height(); ++y) {
    const int v = y % 2 == 0 ? 255 : 0;
    Fill(b, 0, y, b.Width(), y + 1, v, v, v);
  }
}

TEST_F(GlMovie, LowQualityDrawsEverySecondRowOfThePicture) {
  for (const bool low : {false, true}) {
    ManualClockPlayer player(&sound_, clock_, low);
    Open(player, {.width = 64, .height = 48, .frames = 3, .quantiser = 2, .paint = PaintRows});
    player.Start(false, true);
    player.SetPosition(100, 100);
    Play(player, 2);
    // Odd rows are black in the picture; low quality shows row 2k in rows 2k and 2k + 1.
    int bright = 0;
    for (int y = 101; y < 148; y += 2) bright += Screen(132, y)[0] > 160 ? 1 : 0;
    if (low) {
      EXPECT_GT(bright, 20);
    } else {
      EXPECT_LT(bright, 4);
    }
    EXPECT_EQ(Screen(132, 148)[0], 0) << (low ? "low" : "full") << " quality ends at the height";
  }
}

}  // namespace
