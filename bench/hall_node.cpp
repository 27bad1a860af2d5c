// Frames per second of the sample's hall panorama node at 800 x 600 on this machine's GL
// (llvmpipe under a virtual X server), sweeping round in 72 steps of 5 degrees with its door
// shown and its lamp playing: each frame the node's update (the pointer's ray against the
// hotspots, the cursor, the drag), its tick, its render (the cube through view culling) and
// its overlay, as the scene runs them. The scene's own part of the frame (its objects and
// effects) is not in it: it runs no frames yet. Baseline: the clear-and-present floor,
// measured in the same run. Goal: a frame takes at most twice the floor's time.
// Reads the built Data beside the program's folder (build/test/Data).

#include <cstdio>
#include <string>

#include "PointerInput.h"
#include "RendererWindow.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/FileSystem.h"
#include "core/InputDevice.h"
#include "graphics/ResourceManager.h"
#include "platform/Paths.h"
#include "world/NodeFactory.h"
#include "world/PanoNode.h"

namespace {

constexpr int kSteps = 72;

}  // namespace

int main() {
  if (!platform::VideoAvailable()) {
    std::printf("hall_node: no display; run it under xvfb-run\n");
    return 0;
  }
  // The benchmark sits in bench/ of the build folder, the Data folder one level up.
  const std::string data = platform::ProgramFolder() + "../Data";
  if (!platform::IsHostFolder(data + "/level_03")) {
    std::printf("hall_node: no sample Data at %s; build the sample first\n", data.c_str());
    return 0;
  }
  RendererWindow screen;
  if (!screen.Open(DisplayDesc(), RendererWindow::kUnpaced)) {
    std::printf("hall_node: %s\n", screen.error.c_str());
    return 1;
  }
  RenderDx8* renderer = screen.renderer;
  g_renderer = renderer;
  CreateResourceManager();
  FileSystem* fileSystem = CreateFileSystem(data.c_str());
  g_FileSystem = fileSystem;
  PointerInput pointer;
  g_inputDevice = &pointer;
  fileSystem->Mount("level_03\\level_03.kfl");
  {
    Node* node = CreateNode("hall", "level_03\\scene_01\\hall.xml");
    auto* hall = dynamic_cast<PanoNode*>(node);
    if (hall == nullptr || !hall->Enter() || hall->panorama.NodeCount() != 3) {
      std::printf("hall_node: the hall did not load\n");
      delete node;
      return 1;
    }
    hall->PlayLayerAnim("lamp", true, false);

    auto floor = [&](int) {
      renderer->ClearColor(0.1f, 0.2f, 0.3f);
      renderer->ClearDepth(1.0f);
    };
    auto sweep = [&](int frame) {
      renderer->ClearColor(0.1f, 0.2f, 0.3f);
      renderer->ClearDepth(1.0f);
      const int step = frame % kSteps;
      hall->SetViewAngles({0.0f, 6.2831853f * static_cast<float>(step) / kSteps, 0.0f});
      // The pointer wanders over the screen, so the ray meets a hotspot now and then.
      pointer.x = 100 + 600 * step / kSteps;
      pointer.y = 150 + 300 * (step % 9) / 9;
      hall->Update();
      hall->Tick();
      hall->Render();
      hall->RenderOverlay();
    };
    for (int i = 0; i < kSteps; ++i) sweep(i);  // warm up: every texture touched once
    double floorFps = 0.0, hallFps = 0.0;
    BestAlternatingRates(renderer, 3, 1.5, floor, sweep, floorFps, hallFps);
    PrintRatioToFloor("hall node 72-step yaw sweep:", floorFps, hallFps);
    hall->Unload();
    delete node;
  }
  g_inputDevice = nullptr;
  g_FileSystem = nullptr;
  delete fileSystem;
  ReleaseResourceManager();
  g_renderer = nullptr;
  return 0;
}
