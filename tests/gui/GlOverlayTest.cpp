// The fade overlay and the sample's menu spot light as they reach the screen on the GL device:
// a few pixels read back where each shows. Skipped where no display can be opened.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GuiTestKit.h"
#include "RendererWindow.h"
#include "core/FileSystem.h"
#include "graphics/ResourceManager.h"
#include "gui/FadeOverlay.h"
#include "gui/MenuSpotLight.h"
#include "platform/Clock.h"
#include "platform/Window.h"

namespace {

// Runs the GUI on a real window and reads the back buffer instead of recorded draws. SetUp points
// the renderer and input globals at the fixture's own objects, a test draws through Frame and then
// asks Pixel or Pixels for colours, and TearDown undoes the setup in reverse order.
class GlOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(window_.Open(DisplayDesc{}, RendererWindow::kUnpaced)) << window_.error;
    g_renderer = window_.renderer;
    ASSERT_NE(CreateResourceManager(), nullptr);
    gui_ = new Gui;
    gui_->SetViewport(0, 0, Gui::kWidth, Gui::kHeight, &input_);
    savedInput_ = g_inputDevice;
    g_inputDevice = &input_;
  }
  void TearDown() override {
    // This comes before the early return and repeats the test's own Stop, so a spot left running
    // by a failed assertion is stopped while the resource manager still exists.
    spot_.Stop();
    // TearDown also runs after a skipped SetUp, which leaves gui_ null and the globals untouched.
    if (gui_ == nullptr) return;
    g_inputDevice = savedInput_;
    // The GUI goes before the resource manager, and that before the window whose device they use.
    delete gui_;
    ReleaseResourceManager();
    g_renderer = nullptr;
    window_.Close();
  }

  // Clears to the grey level, then draws the 2D scene.
  template <typename Scene>
  void Frame(float grey, Scene scene) {
    RenderDx8* r = window_.renderer;
    r->CheckDevice();
    r->ClearColor(grey, grey, grey);
    r->BeginScene();
    gui_->Begin2D();
    scene();
    r->EndScene();
  }

  // Red, green and blue of the back buffer's rectangle, rows top first.
  std::vector<std::array<int, 3>> Pixels(int x, int y, int width, int height) {
    std::vector<platform::GfxColor> raw(static_cast<size_t>(width) * height);
    EXPECT_EQ(window_.renderer->device()->ReadBackBuffer(x, y, width, height, raw.data()),
              platform::kGfxOk);
    std::vector<std::array<int, 3>> out;
    for (platform::GfxColor c : raw) {
      // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF804020 becomes 128,
      // 64, 32.
      out.push_back({static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                     static_cast<int>(c & 0xFF)});
    }
    return out;
  }
  std::array<int, 3> Pixel(int x, int y) { return Pixels(x, y, 1, 1)[0]; }

  RendererWindow window_;
  Gui* gui_ = nullptr;
  ScriptedInput input_;
  InputDevice* savedInput_ = nullptr;
  MenuSpotLight spot_;
};

TEST_F(GlOverlay, TheFadeDarkensTheWholeInterfaceEvenly) {
  const struct {
    float alpha;
    // Half of 255 is 127.5, hence 128 with a tolerance of 1. The alphas 1.7 and -0.2 lie outside 0
    // to 1 and must act like 1 and 0.
    int expected;  // over white
  } cases[] = {{0.5f, 128}, {1.7f, 0}, {-0.2f, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    Frame(1.0f, [&] { DrawFadeOverlay(c.alpha); });
    // The four corner pixels and the middle of the 800 x 600 interface, so a quad that falls short
    // at an edge shows.
    const int points[5][2] = {{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}};
    for (const auto& p : points) {
      const std::array<int, 3> got = Pixel(p[0], p[1]);
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(got[channel], c.expected, 1) << p[0] << ", " << p[1];
      }
    }
  }
}

TEST_F(GlOverlay, TheSampleSpotIsA90PixelWarmGlowBrightestAtThePointer) {
  const std::string data = std::string(VORN_TEST_BINARY_DIR) + "/Data";
  if (!std::filesystem::exists(data + "/System/system.kfl")) GTEST_SKIP() << "no sample Data";
  FileSystem* saved = g_FileSystem;
  FileSystem fileSystem((data + "/").c_str());
  ASSERT_TRUE(fileSystem.Mount("System\\system.kfl"));
  g_FileSystem = &fileSystem;
  // With a clock moved by hand the light's state at the draw does not depend on how fast the test
  // runs.
  platform::ManualTimeSource clock;
  platform::SetTimeSource(&clock);

  spot_.Start();
  EXPECT_NE(MenuSpotLight::SharedTexture(), nullptr) << "the sample's spot.jpg";
  spot_.SetOn(1);
  clock.AdvanceMs(2000);
  input_.x = 400;
  input_.y = 300;
  Frame(0.0f, [&] { spot_.Draw(); });
  // The spot stops while its clock and file system are still in place. Both are locals, so the
  // globals are put back before the assertions below, which may leave the test early. The drawn
  // pixels stay in the back buffer for reading.
  spot_.Stop();
  platform::SetTimeSource(nullptr);
  g_FileSystem = saved;

  // The 121 x 121 pixels around the pointer.
  const int left = 340, top = 240, size = 121;
  const std::vector<std::array<int, 3>> area = Pixels(left, top, size, size);
  // Turns screen coordinates into an index of the area: (400, 300) is 60 * 121 + 60 = 7320.
  auto at = [&](int x, int y) { return area[static_cast<size_t>(y - top) * size + (x - left)]; };
  int brightest = -1, bx = 0, by = 0;
  for (int y = top; y < top + size; ++y) {
    for (int x = left; x < left + size; ++x) {
      const std::array<int, 3> p = at(x, y);
      // Over black the colour is the light's times its opacity: 44/255 of (241, 222, 118).
      ASSERT_LE(p[0], 42) << x << ", " << y;
      // The limits are the products rounded up: 241 * 44 / 255 is 41.6, 222 gives 38.3 and 118
      // gives 20.4.
      ASSERT_LE(p[1], 39) << x << ", " << y;
      ASSERT_LE(p[2], 21) << x << ", " << y;
      // Only a strictly brighter pixel replaces the former, so among equals the first in row order
      // counts.
      if (p[0] > brightest) {
        brightest = p[0];
        bx = x;
        by = y;
      }
    }
  }
  EXPECT_GE(brightest, 36);
  EXPECT_LE(std::abs(bx - 400), 1);
  EXPECT_LE(std::abs(by - 300), 1);
  const std::array<int, 3> middle = at(400, 300);
  EXPECT_GT(middle[0], middle[1]);
  EXPECT_GT(middle[1], middle[2]) << "warm: more red than green, more green than blue";
  // Across the pointer the glow spans about the quad's 90 pixels and nothing lies beyond.
  int first = -1, last = -1, firstRow = -1, lastRow = -1;
  for (int i = left; i < left + size; ++i) {
    if (at(i, 300)[0] > 0) {
      if (first < 0) first = i;
      last = i;
    }
  }
  for (int i = top; i < top + size; ++i) {
    if (at(400, i)[0] > 0) {
      if (firstRow < 0) firstRow = i;
      lastRow = i;
    }
  }
  // A quad of 90 pixels centred on (400, 300) covers columns 355 to 444 and rows 255 to 344. The
  // glow may not leave it, but 78 lit pixels are enough, as the rim can be too faint to register.
  EXPECT_GE(first, 355);
  EXPECT_LE(last, 444);
  EXPECT_GE(last - first + 1, 78);
  EXPECT_GE(firstRow, 255);
  EXPECT_LE(lastRow, 344);
  EXPECT_GE(lastRow - firstRow + 1, 78);
  EXPECT_EQ(at(left, top)[0], 0);
}

}  // namespace
