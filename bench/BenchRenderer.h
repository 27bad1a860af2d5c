#pragma once
// The renderer the benchmarks draw with when no GPU should count: the recording graphics
// device, one 800 x 600 mode, 32 bits, as g_renderer.

#include <cstdio>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/DisplayDesc.h"
#include "platform/RecordingGfx.h"

// The renderer, installed as g_renderer; null, with a line under the benchmark's name, when
// the device does not start.
inline RenderDx8* StartBenchRenderer(platform::RecordingGfx& gfx, const char* bench) {
  gfx.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
  gfx.Install();
  RenderDx8* renderer = nullptr;
  DisplayDesc desc;
  desc.bitsPerPixel = 32;
  if (!CreateRenderer(&renderer, "RenderDX8") || !renderer->Init(nullptr) ||
      !renderer->SetDisplay(desc)) {
    std::printf("%s: no recording device\n", bench);
    return nullptr;
  }
  g_renderer = renderer;
  return renderer;
}

inline void StopBenchRenderer(RenderDx8* renderer) {
  g_renderer = nullptr;
  ReleaseRenderer(renderer);
}
