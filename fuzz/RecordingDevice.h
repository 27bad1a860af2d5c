#pragma once
// The renderer on the recording back end for fuzz targets that draw, published as g_renderer
// for the whole run. Callers clear its log and draws after each input, so they do not grow.

#include <cstdlib>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "platform/RecordingGfx.h"

struct FuzzRecordingDevice {
  FuzzRecordingDevice() {
    gfx.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    gfx.Install();
    DisplayDesc desc;
    desc.bitsPerPixel = 32;
    if (!CreateRenderer(&renderer, "RenderDX8") || !renderer->Init(nullptr) ||
        !renderer->SetDisplay(desc))
      std::abort();
    g_renderer = renderer;
  }
  void Forget() {
    gfx.log.clear();
    gfx.draws.clear();
  }
  platform::RecordingGfx gfx;
  RenderDx8* renderer = nullptr;
};
