// Frames per second of the sample's hall scene standing at its panorama node at 800 x 600 on
// this machine's GL (llvmpipe under a virtual X server), sweeping round in 72 steps of 5 degrees
// with its door shown and its lamp playing: each frame is the scene's whole frame
// (Scene::Update: the node's update with the object pick and the hotspots' ray tests, the cube,
// the crate and the signpost, the overlay). Baseline: the clear-and-present floor, measured in
// the same run. Goal: a frame takes at most twice the floor's time.
// Plays the built Data beside the program's folder (build/test/Data).

#include <cstdio>
#include <string>

#include "PointerInput.h"
#include "RendererWindow.h"
#include "SampleData.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/InputDevice.h"
#include "graphics/ResourceManager.h"
#include "platform/Paths.h"
#include "world/Game.h"
#include "world/PanoNode.h"
#include "world/Scene.h"

namespace {

constexpr int kSteps = 72;

}  // namespace

int main() {
  if (!platform::VideoAvailable()) {
    std::printf("hall_node: no display; run it under xvfb-run\n");
    return 0;
  }
  // The benchmark sits in bench/ of the build folder, the Data folder one level up.
  const std::string build = platform::ProgramFolder() + "../";
  if (!platform::IsHostFolder(build + "Data/level_03")) {
    std::printf("hall_node: no sample Data under %s; build the sample first\n", build.c_str());
    return 0;
  }
  platform::SetProgramFolder(build);
  RendererWindow screen;
  if (!screen.Open(DisplayDesc(), RendererWindow::kUnpaced)) {
    std::printf("hall_node: %s\n", screen.error.c_str());
    return 1;
  }
  RenderDx8* renderer = screen.renderer;
  g_renderer = renderer;
  CreateResourceManager();
  // The shell's data start-up, without sound.
  StartSampleData();
  PointerInput pointer;
  g_inputDevice = &pointer;
  {
    Game game;
    Scene scene;
    if (!game.Init("game.xml") || !game.MakeLevelCurrent("level_03") ||
        !scene.Load("level_03\\scene_01") || !scene.Start("hall")) {
      std::printf("hall_node: the hall did not load\n");
      return 1;
    }
    auto* hall = dynamic_cast<PanoNode*>(scene.FindNode("hall"));
    if (hall == nullptr || hall->panorama.NodeCount() != 3) {
      std::printf("hall_node: the hall is no panorama\n");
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
      scene.Update();
    };
    for (int i = 0; i < kSteps; ++i) sweep(i);  // warm up: every texture touched once
    double floorFps = 0.0, hallFps = 0.0;
    BestAlternatingRates(renderer, 3, 1.5, floor, sweep, floorFps, hallFps);
    PrintRatioToFloor("hall scene 72-step yaw sweep:", floorFps, hallFps);
  }
  g_inputDevice = nullptr;
  StopSampleData();
  ReleaseResourceManager();
  g_renderer = nullptr;
  return 0;
}
