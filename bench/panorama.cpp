// Frames per second of a panorama sweeping round in 72 steps of 5 degrees at 800 x 600 on this
// machine's GL (llvmpipe under a virtual X server): six 768 x 768 faces of JPEG tiles with a
// shown 200 x 300 overlay, drawn through the panorama node's 62-degree cube camera with view
// culling. Baseline: the clear-and-present floor, measured in the same run. Goal: a frame
// takes at most twice the floor's time.

#include <cmath>
#include <cstdio>
#include <string>

#include "../tools/kpnpack/KpnWriter.h"
#include "PanoramaView.h"
#include "RendererWindow.h"
#include "TextStream.h"
#include "RenderDX8/RendererGlobal.h"
#include "graphics/PanoramaNodeSet.h"
#include "graphics/ResourceManager.h"

namespace {

constexpr int kSteps = 72;

// A face of its own colour with soft waves across it, so the JPEG tiles are not trivial.
std::string Face(int face) {
  Bitmap picture;
  picture.Create(768, 768, 24);
  for (int y = 0; y < 768; ++y) {
    unsigned char* row = picture.Row(y);
    for (int x = 0; x < 768; ++x) {
      const int wave = static_cast<int>(40 * std::sin((x + 2 * y + 90 * face) / 60.0));
      row[3 * x] = static_cast<unsigned char>(100 + wave + 20 * face);
      row[3 * x + 1] = static_cast<unsigned char>(120 - wave);
      row[3 * x + 2] = static_cast<unsigned char>(80 + 25 * face);
    }
  }
  std::string kim;
  EncodeKim(picture, 90, kim);
  return kim;
}

std::string Hall() {
  KpnPanorama file;
  file.nodes.emplace_back();
  file.nodes[0].name = "hall";
  for (int f = 0; f < kpn::kFaces; ++f) file.nodes[0].faces[f] = KpnFace{false, 0, 0, Face(f)};
  Bitmap door;
  door.Create(200, 300, 24);
  door.Clear();
  std::string kim;
  EncodeKim(door, 90, kim);
  KpnNode overlay;
  overlay.name = "door";
  overlay.faces[0] = KpnFace{false, 284, 234, kim};
  file.nodes.push_back(overlay);
  return WriteKpn(file);
}

}  // namespace

int main() {
  if (!platform::VideoAvailable()) {
    std::printf("panorama: no display; run it under xvfb-run\n");
    return 0;
  }
  RendererWindow screen;
  if (!screen.Open(DisplayDesc(), RendererWindow::kUnpaced)) {
    std::printf("panorama: %s\n", screen.error.c_str());
    return 1;
  }
  RenderDx8* renderer = screen.renderer;
  g_renderer = renderer;
  CreateResourceManager();
  {
    PanoramaNodeSet set;
    TextStream stream(Hall());
    if (!set.LoadFromStream(stream) || set.NodeCount() != 2) {
      std::printf("panorama: the panorama did not load\n");
      return 1;
    }
    set.ShowNode(1, true);
    PanoramaCameras cameras;
    cameras.SetFov(1.0821042f, 0, 0, 800, 600);

    auto floor = [&](int) {
      renderer->ClearColor(0.1f, 0.2f, 0.3f);
      renderer->ClearDepth(1.0f);
    };
    auto sweep = [&](int frame) {
      renderer->ClearColor(0.1f, 0.2f, 0.3f);
      renderer->ClearDepth(1.0f);
      AimPanoramaCameras(cameras, 0.0f, 6.2831853f * static_cast<float>(frame % kSteps) / kSteps);
      SetPanoramaDrawState(*renderer, cameras.cubeCamera);
      set.DrawVisible(cameras);
    };
    for (int i = 0; i < kSteps; ++i) sweep(i);  // warm up: every texture touched once
    double floorFps = 0.0, panoramaFps = 0.0;
    BestAlternatingRates(renderer, 3, 1.5, floor, sweep, floorFps, panoramaFps);
    PrintRatioToFloor("panorama 72-step yaw sweep:", floorFps, panoramaFps);
  }
  ReleaseResourceManager();
  g_renderer = nullptr;
  return 0;
}
