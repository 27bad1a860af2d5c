#pragma once
// A game window with the renderer on the real GL back end, opened as the game opens it:
// windowed 800 x 600 with a depth buffer unless told otherwise, startup render states set.
// Every caller says whether Present holds frames to the display's refresh: tests and
// benchmarks that count frames or wait for pictures want it off.
// Shared by the GL tests and the renderer benchmarks; header-only so the benchmarks can use it.

#include <chrono>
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
