#pragma once
// The GL tests' fixture: the renderer on the real GL back end in a game window of the virtual
// X server, opened as the game opens it. Skipped where no display can be opened.

#include <gtest/gtest.h>

#include "RendererWindow.h"

class GlScreenTest : public ::testing::Test {
 protected:
  // Fixtures that add to this return early when it skipped or failed.
  void SetUp() override {
    if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(screen_.Open(display_, RendererWindow::kUnpaced)) << screen_.error;
    window_ = screen_.window;
    renderer_ = screen_.renderer;
  }

  // Fixtures that hold renderer objects release them before this closes the renderer.
  void TearDown() override {
    screen_.Close();
    window_ = nullptr;
    renderer_ = nullptr;
  }

  DisplayDesc display_;  // windowed 800 x 600 with a depth buffer
  platform::WindowHandle* window_ = nullptr;
  RenderDx8* renderer_ = nullptr;

 private:
  RendererWindow screen_;
};
