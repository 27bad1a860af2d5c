// The renderer on the real GL back end, in a window of the virtual X server. Skipped where no
// display can be opened.

#include <gtest/gtest.h>

#include <vector>

#include "GlScreenTest.h"

namespace {

using namespace platform;

constexpr GfxColor kRed = 0xFFFF0000u;
constexpr GfxColor kBlue = 0xFF0000FFu;
constexpr GfxColor kGreen = 0xFF00FF00u;

class GlRenderer : public GlScreenTest {
 protected:
  GfxColor BackPixel(int x, int y) {
    GfxColor c = 0;
    EXPECT_EQ(renderer_->device()->ReadBackBuffer(x, y, 1, 1, &c), kGfxOk);
    return c;
  }

  GfxColor ShownPixel(int x, int y) {
    GfxColor c = 0;
    EXPECT_EQ(renderer_->device()->ReadPresented(x, y, 1, 1, &c), kGfxOk);
    return c;
  }

};

TEST_F(GlRenderer, WindowHasAnEightHundredBySixHundredClientArea) {
  int w = 0, h = 0;
  GetWindowClientSize(window_, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(renderer_->backBufferFormat(), kGfxFmtX8R8G8B8);
  EXPECT_EQ(renderer_->displayBits(), 32);
  EXPECT_GT(renderer_->maxTextureWidth(), 0);
}

TEST_F(GlRenderer, ClearInsideASmallerViewportLeavesTheRestUntouched) {
  renderer_->ClearColor(0.0f, 0.0f, 1.0f);
  renderer_->SetViewport(ViewportRect{100, 50, 200, 100});
  renderer_->ClearColor(1.0f, 0.0f, 0.0f);
  renderer_->ClearDepth(1.0f);

  EXPECT_EQ(BackPixel(100, 50), kRed);    // top-left corner of the viewport
  EXPECT_EQ(BackPixel(299, 149), kRed);   // bottom-right corner
  EXPECT_EQ(BackPixel(99, 50), kBlue);    // just left of it
  EXPECT_EQ(BackPixel(100, 49), kBlue);   // just above it
  EXPECT_EQ(BackPixel(300, 149), kBlue);  // just right of it
  EXPECT_EQ(BackPixel(299, 150), kBlue);  // just below it
  EXPECT_EQ(BackPixel(700, 500), kBlue);

  ViewportRect v;
  renderer_->GetViewport(&v);
  EXPECT_EQ(v.x, 100.0f);
  EXPECT_EQ(v.height, 100.0f);
}

TEST_F(GlRenderer, PresentShowsThePictureTheRightWayUp) {
  renderer_->BeginScene();
  renderer_->ClearColor(0.0f, 0.0f, 1.0f);
  // The top 100 rows red, a green block at the left of the bottom rows.
  renderer_->SetViewport(ViewportRect{0, 0, 800, 100});
  renderer_->ClearColor(1.0f, 0.0f, 0.0f);
  renderer_->SetViewport(ViewportRect{0, 550, 50, 50});
  renderer_->ClearColor(0.0f, 1.0f, 0.0f);
  renderer_->EndScene();
  renderer_->Present();

  EXPECT_EQ(ShownPixel(400, 10), kRed);
  EXPECT_EQ(ShownPixel(400, 300), kBlue);
  EXPECT_EQ(ShownPixel(10, 590), kGreen);
  EXPECT_EQ(ShownPixel(790, 590), kBlue);
}

TEST_F(GlRenderer, ResetToAnotherSizeKeepsDrawing) {
  DisplayDesc d;
  d.width = 640;
  d.height = 480;
  ASSERT_TRUE(renderer_->SetDisplay(d)) << renderer_->GetLastErrorText();
  int w = 0, h = 0;
  GetWindowClientSize(window_, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  renderer_->ClearColor(0.0f, 1.0f, 0.0f);
  EXPECT_EQ(BackPixel(639, 479), kGreen);
}

}  // namespace

namespace {

TEST_F(GlRenderer, FullScreenWithoutSuchAModeScalesIntoTheDesktop) {
  GfxDisplayMode desktop;
  ASSERT_EQ(renderer_->adapter()->GetAdapterDisplayMode(&desktop), kGfxOk);
  if (desktop.width == 800 && desktop.height == 600) GTEST_SKIP() << "desktop is 800x600";
  DisplayDesc d;
  ASSERT_TRUE(renderer_->FindDisplayMode(&d, true));  // the 800x600 mode is always listed
  EXPECT_EQ(d.bitsPerPixel, 32);
  ASSERT_TRUE(renderer_->SetDisplay(d)) << renderer_->GetLastErrorText();
  renderer_->ClearColor(0.0f, 0.0f, 1.0f);
  renderer_->SetViewport(ViewportRect{0, 0, 800, 300});
  renderer_->ClearColor(1.0f, 0.0f, 0.0f);
  renderer_->Present();

  int w = 0, h = 0;
  GetWindowClientSize(window_, &w, &h);
  EXPECT_EQ(w, desktop.width);
  EXPECT_EQ(h, desktop.height);
  // The picture fills the height; its top half is red, its bottom half blue.
  EXPECT_EQ(ShownPixel(w / 2, h / 4), kRed);
  EXPECT_EQ(ShownPixel(w / 2, h * 3 / 4), kBlue);
}

}  // namespace

namespace {

TEST_F(GlRenderer, MultisampledBackBufferReadsBackResolved) {
  const uint16_t mask = renderer_->GetMultisampleMask();
  if ((mask & (1u << 3)) == 0) GTEST_SKIP() << "no 4-sample multisampling";
  EXPECT_EQ(mask & 1u, 0u);  // one sample is never offered
  DisplayDesc d;
  d.multisampleType = 4;
  ASSERT_TRUE(renderer_->SetDisplay(d)) << renderer_->GetLastErrorText();
  renderer_->ClearColor(0.0f, 0.0f, 1.0f);
  renderer_->SetViewport(ViewportRect{0, 0, 400, 600});
  renderer_->ClearColor(1.0f, 0.0f, 0.0f);
  EXPECT_EQ(BackPixel(399, 300), kRed);
  EXPECT_EQ(BackPixel(400, 300), kBlue);
  renderer_->Present();
  EXPECT_EQ(ShownPixel(10, 10), kRed);
  EXPECT_EQ(ShownPixel(790, 590), kBlue);
}

}  // namespace

namespace {

TEST_F(GlRenderer, DepthClearWritesEvenWithDepthWritesOff) {
  renderer_->ClearDepth(1.0f);
  renderer_->SetRenderState(1, 0);  // depth write off, as the engine's defaults have it
  renderer_->SetViewport(ViewportRect{200, 100, 100, 100});
  renderer_->ClearDepth(0.25f);
  float inside = 0.0f, outside = 0.0f;
  ASSERT_EQ(renderer_->device()->ReadDepth(250, 150, 1, 1, &inside), kGfxOk);
  ASSERT_EQ(renderer_->device()->ReadDepth(150, 150, 1, 1, &outside), kGfxOk);
  EXPECT_NEAR(inside, 0.25f, 1e-4f);  // D16 precision
  EXPECT_EQ(outside, 1.0f);
}

}  // namespace

namespace {

// Paced, frames come no faster than the display refreshes, whether the driver waits for the
// refresh or the device sleeps to it (a virtual X server offers no wait and reports no rate:
// 60 a second then). Only a lower bound: a busy machine makes frames slower, never faster.
TEST_F(GlRenderer, PacedPresentsComeNoFasterThanTheRefresh) {
  GfxDisplayMode desktop;
  ASSERT_EQ(renderer_->adapter()->GetAdapterDisplayMode(&desktop), kGfxOk);
  const int rate = desktop.refreshRate > 0 ? desktop.refreshRate : 60;
  renderer_->SetFramePacing(true);
  ASSERT_TRUE(renderer_->SetDisplay(display_)) << renderer_->GetLastErrorText();
  // The first frame is not held, so half a second holds one frame more than the rate says.
  const double fps = TimedFramesPerSecond(renderer_, 0.5, [](int) {});
  EXPECT_LE(fps, rate * 1.1);
  EXPECT_GT(fps, 0.0);
}

}  // namespace
