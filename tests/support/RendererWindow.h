#pragma once
// A game window with the renderer on the real GL back end, opened as the game opens it:
// windowed 800 x 600 with a depth buffer unless told otherwise, startup render states set.
// Every caller says whether Present holds frames to the display's refresh: tests and
// benchmarks that count frames or wait for pictures want it off.
// Shared by the GL tests and the renderer benchmarks; header-only so the benchmarks can use it.

#include <chrono>
#include <cstdio>
#include <string>

#include "RenderDX8/RenderDx8.h"
#include "platform/Window.h"

class RendererWindow {
 public:
  RendererWindow() = default;
  RendererWindow(const RendererWindow&) = delete;
  RendererWindow& operator=(const RendererWindow&) = delete;
  ~RendererWindow() { Close(); }

  enum Pacing { kUnpaced, kPaced };

  // False, with what failed in `error`, when no window or graphics device can be had.
  bool Open(const DisplayDesc& display, Pacing pacing) {
    platform::WindowDesc desc;
    desc.title = "VORN";
    window = platform::CreateGameWindow(desc);
    if (window == nullptr) return Fail((std::string("no window: ") + platform::LastWindowError()).c_str());
    if (!CreateRenderer(&renderer, "RenderDX8")) return Fail("no renderer");
    if (!renderer->Init(window)) return Fail("no graphics device");
    renderer->SetFramePacing(pacing == kPaced);
    if (!renderer->SetDisplay(display)) return Fail(renderer->GetLastErrorText());
    SetStartupRenderStates(renderer);
    return true;
  }

  void Close() {
    ReleaseRenderer(renderer);
    renderer = nullptr;
    platform::DestroyGameWindow(window);
    window = nullptr;
  }

  platform::WindowHandle* window = nullptr;
  RenderDx8* renderer = nullptr;
  std::string error;

 private:
  bool Fail(const char* what) {
    error = what;
    return false;
  }
};

// Whole frames a second, counted until `seconds` have passed: each frame checks the device,
// draws `scene(frame)` between BeginScene and EndScene and presents.
template <typename Scene>
double TimedFramesPerSecond(RenderDx8* renderer, double seconds, Scene scene) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  int frames = 0;
  double elapsed = 0.0;
  do {
    renderer->CheckDevice();
    renderer->BeginScene();
    scene(frames);
    renderer->EndScene();
    renderer->Present();
    ++frames;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < seconds);
  return frames / elapsed;
}

// The best rates of `floor` and of `work` over `rounds` alternating timed runs of `seconds`
// each, so that load from elsewhere on the machine hits both alike.
template <typename Floor, typename Work>
void BestAlternatingRates(RenderDx8* renderer, int rounds, double seconds, Floor floor, Work work,
                          double& floorFps, double& workFps) {
  floorFps = 0.0;
  workFps = 0.0;
  for (int round = 0; round < rounds; ++round) {
    const double f = TimedFramesPerSecond(renderer, seconds, floor);
    const double w = TimedFramesPerSecond(renderer, seconds, work);
    if (f > floorFps) floorFps = f;
    if (w > workFps) workFps = w;
  }
}

// The clear-and-present floor, the work's rate and the frame-time ratio against the goal of at
// most twice the floor's time, as the drawing benchmarks print them.
inline void PrintRatioToFloor(const char* work, double floorFps, double workFps) {
  std::printf("clear + present (baseline):   %8.1f frames/s  (%.2f ms a frame)\n", floorFps,
              1000.0 / floorFps);
  std::printf("%-29s %8.1f frames/s  (%.2f ms a frame)\n", work, workFps, 1000.0 / workFps);
  const double ratio = floorFps / workFps;
  std::printf("frame time ratio to baseline: %6.2f  (goal: at most 2.00, %s)\n", ratio,
              ratio <= 2.0 ? "met" : "not met");
}
