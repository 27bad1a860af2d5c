// Frames per second of a colour-and-depth clear plus Present at 800 x 600, windowed, on this
// machine's GL (llvmpipe under a virtual X server). It is the floor later renderer benchmarks
// compare against. Baseline: Present alone, measured in the same run.

#include <cstdio>

#include "RendererWindow.h"

namespace {

double FramesPerSecond(RenderDx8* renderer, bool clear, double seconds) {
  for (int i = 0; i < 10; ++i) renderer->Present();  // warm up
  return TimedFramesPerSecond(renderer, seconds, [&](int frame) {
    if (clear) {
      renderer->ClearColor(0.1f * (frame % 10), 0.2f, 0.3f);
      renderer->ClearDepth(1.0f);
    }
  });
}

}  // namespace

int main() {
  if (!platform::VideoAvailable()) {
    std::printf("render_clear: no display; run it under xvfb-run\n");
    return 0;
  }
  RendererWindow screen;
  if (!screen.Open(DisplayDesc(), RendererWindow::kUnpaced)) {
    std::printf("render_clear: %s\n", screen.error.c_str());
    return 1;
  }
  RenderDx8* renderer = screen.renderer;

  const double presentOnly = FramesPerSecond(renderer, false, 2.0);
  const double clearAndPresent = FramesPerSecond(renderer, true, 2.0);
  std::printf("present only (baseline):   %8.1f frames/s\n", presentOnly);
  std::printf("clear + present 800x600:   %8.1f frames/s  (%.1f ms a frame)\n", clearAndPresent,
              1000.0 / clearAndPresent);
  std::printf("ratio to baseline:         %8.3f\n", clearAndPresent / presentOnly);

  return 0;
}
