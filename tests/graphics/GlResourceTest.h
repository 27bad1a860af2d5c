#pragma once
// The GL image and model tests' fixture: a game window with the renderer on the GL back end,
// published as g_renderer with the resource manager beside it, a scene begun and cleared, and
// the back buffer read pixel by pixel. Skipped where no display can be opened.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "ImageTestKit.h"
#include "platform/Window.h"

class GlResourceTest : public ::testing::Test {
 protected:
  // Fixtures that add to this return early when it skipped or failed.
  void SetUp() override {
    if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
    platform::WindowDesc desc;
    desc.title = "VORN";
    window_ = platform::CreateGameWindow(desc);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(CreateRenderer(&renderer_, "RenderDX8"));
    ASSERT_TRUE(renderer_->Init(window_));
    renderer_->SetFramePacing(false);
    DisplayDesc d;
    ASSERT_TRUE(renderer_->SetDisplay(d)) << renderer_->GetLastErrorText();
    SetStartupRenderStates(renderer_);
    g_renderer = renderer_;
    ASSERT_NE(CreateResourceManager(), nullptr);
  }

  // Fixtures that hold textures release them before this releases the renderer.
  void TearDown() override {
    ReleaseResourceManager();
    g_renderer = nullptr;
    if (renderer_ != nullptr) renderer_->EndScene();
    ReleaseRenderer(renderer_);
    platform::DestroyGameWindow(window_);
  }

  // Red, green and blue on screen.
  std::array<int, 3> Screen(int x, int y) {
    platform::GfxColor c = 0;
    EXPECT_EQ(renderer_->device()->ReadBackBuffer(x, y, 1, 1, &c), platform::kGfxOk);
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
            static_cast<int>(c & 0xFF)};
  }

  ::testing::AssertionResult Near(std::array<int, 3> got, int r, int g, int b, int tolerance) {
    if (std::abs(got[0] - r) <= tolerance && std::abs(got[1] - g) <= tolerance &&
        std::abs(got[2] - b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen " << got[0] << ", " << got[1] << ", " << got[2]
                                         << " wanted " << r << ", " << g << ", " << b;
  }

  platform::WindowHandle* window_ = nullptr;
  RenderDx8* renderer_ = nullptr;
};
