#pragma once
// The GL screen the movie and cutscene tests draw on: a window set up as the game sets it for a
// movie (800 x 600 as a flat orthographic plane, no lighting, no depth) and made the renderer
// the players find, so that a test reads back where a movie's pixels landed.

#include <gtest/gtest.h>

#include <array>

#include "RenderDX8/RendererGlobal.h"
#include "RendererWindow.h"
#include "core/Math.h"

namespace movietest {

class MovieScreen {
 public:
  // The players would draw through a renderer the window has already closed.
  ~MovieScreen() { g_renderer = nullptr; }

  // False, with what failed in window.error, when no window or device can be had.
  bool Open() {
    if (!window.Open(DisplayDesc(), RendererWindow::kUnpaced)) return false;
    g_renderer = window.renderer;
    RenderDx8* r = window.renderer;
    r->SetRenderState(kStateLighting, 0);
    r->SetRenderState(kStateDepthWrite, 0);
    r->SetRenderState(kStateDepthTest, 0);
    Matrix4 projection;
    MatrixOrtho(projection, 0, 0, 800, 600, -1, 1);
    r->SetTransform(kTransformProjection, projection);
    return true;
  }

  // Runs `update` `frames` times, each inside a scene on a cleared black screen.
  template <class Update>
  void Play(int frames, Update update) {
    for (int i = 0; i < frames; ++i) {
      window.renderer->CheckDevice();
      window.renderer->ClearColor(0, 0, 0);
      window.renderer->BeginScene();
      update();
      window.renderer->EndScene();
    }
  }

  // The back buffer's red, green and blue at one pixel.
  std::array<int, 3> Pixel(int x, int y) {
    platform::GfxColor c = 0;
    EXPECT_EQ(window.renderer->device()->ReadBackBuffer(x, y, 1, 1, &c), platform::kGfxOk);
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
            static_cast<int>(c & 0xFF)};
  }

  RendererWindow window;
};

}  // namespace movietest
