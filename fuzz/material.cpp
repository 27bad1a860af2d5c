// Material XML on arbitrary bytes: the library is read twice into itself (the second read
// replacing the first), every material applied on the recording device, and a model's slots
// bound to it and drawn. No file system is mounted, so texture files are asked for and never
// found.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/support/TextStream.h"
#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "graphics/Material.h"
#include "graphics/Model.h"
#include "graphics/ResourceManager.h"
#include "platform/RecordingGfx.h"

namespace {

struct Device {
  Device() {
    gfx.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    gfx.Install();
    DisplayDesc desc;
    desc.bitsPerPixel = 32;
    if (!CreateRenderer(&renderer, "RenderDX8") || !renderer->Init(nullptr) ||
        !renderer->SetDisplay(desc))
      std::abort();
    g_renderer = renderer;
  }
  platform::RecordingGfx gfx;
  RenderDx8* renderer = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Device* device = new Device();
  // A fresh cache each time, so that failed paths do not pile up across inputs.
  CreateResourceManager();
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    MaterialLibrary library;
    for (int pass = 0; pass < 2; ++pass) {
      TextStream stream(text);
      library.LoadFromStream(stream, pass == 0 ? "Models\\" : "");
    }
    library.RealizeAll();
    Model model;
    model.BindMaterials(library);
    model.Draw();
    for (int i = 0; i < library.Count(); ++i) library.Find(library.At(i)->Name());
  }
  ReleaseResourceManager();
  device->gfx.log.clear();
  device->gfx.draws.clear();
  return 0;
}
