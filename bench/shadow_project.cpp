// Milliseconds per projected shadow (ShadowProjector::Render then Project) of one cube over a
// 2,000-face receiver floor, at each shadow detail (64, 128, 256, 512), on this machine's GL
// (llvmpipe under a virtual X server), 800 x 600 windowed. Baseline: a frame of a colour and
// depth clear plus Present, measured in the same run; a shadow's cost is the frame with it
// less that frame, with eight shadows a frame (as eight casting lights would) and the two kinds
// of frame measured in alternating rounds, so that load from elsewhere hits both alike. Target: at 512 a shadow costs at most one such frame (ratio <= 1.0).

#include <cstdio>
#include <memory>

#include "../tests/graphics/ShadowTestKit.h"
#include "RendererWindow.h"
#include "RenderDX8/RendererGlobal.h"
#include "graphics/ShadowCasterSet.h"
#include "graphics/ShadowProjector.h"

namespace {

// 40 x 25 tiles over [-10, 10] x [-6.25, 6.25]: 2,000 triangles.
KmsMesh ReceiverFloor() {
  KmsMesh mesh;
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 25; ++j) {
      const float x = -10.0f + 0.5f * i, z = -6.25f + 0.5f * j;
      AddFloor(mesh, x, z, x + 0.5f, z + 0.5f);
    }
  }
  return mesh;
}

template <typename Draw>
double MillisecondsPerFrame(RenderDx8* renderer, Draw draw, double seconds) {
  for (int i = 0; i < 5; ++i) {
    renderer->BeginScene();
    draw();
    renderer->EndScene();
    renderer->Present();
  }
  return 1000.0 / TimedFramesPerSecond(renderer, seconds, [&](int) {
    renderer->ClearColor(0.3f, 0.3f, 0.3f);
    renderer->ClearDepth(1.0f);
    draw();
  });
}

}  // namespace

int main() {
  if (!platform::VideoAvailable()) {
    std::printf("shadow_project: no display; run it under xvfb-run\n");
    return 0;
  }
  RendererWindow screen;
  if (!screen.Open(DisplayDesc(), RendererWindow::kUnpaced)) {
    std::printf("shadow_project: %s\n", screen.error.c_str());
    return 1;
  }
  RenderDx8* renderer = screen.renderer;
  g_renderer = renderer;

  ShadowCasterSet receivers;
  {
    Model floor;
    if (!ReadModel(floor, OneMesh(ReceiverFloor())) || !receivers.Build(floor)) {
      std::printf("shadow_project: no receiver model\n");
      return 1;
    }
  }
  KmsMesh cube;
  AddBox(cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  Model caster;
  if (!ReadModel(caster, OneMesh(cube))) return 1;
  caster.UpdateBounds();
  MatrixSetTranslation(caster.world, Vector3{0.5f, 1.5f, 0.3f});
  Camera camera;
  PlaceCamera(camera, {0, 9, -10}, {0, 0, 0});
  Matrix4 view;
  MatrixInverse(camera.world, view);
  LightRecord light;
  light.type = 1;
  light.position = Vector3{1.5f, 6, -0.5f};

  constexpr int kShadowsPerFrame = 8;
  constexpr int kRounds = 3;
  std::printf("receiver faces:             %7d\n", receivers.FaceCount());
  double clearTotal = 0.0;
  for (int size : {64, 128, 256, 512}) {
    auto projector = std::make_unique<ShadowProjector>();
    projector->Create(&receivers, size, true, 0.4f, 0.4f, 0.4f, false);
    int polygons = 0;
    auto shadows = [&] {
      for (int i = 0; i < kShadowsPerFrame; ++i) {
        if (!projector->Render(camera, light, caster)) return;
        polygons = projector->PolygonCount();
        renderer->SetTransform(kTransformProjection, camera.projection);
        renderer->SetTransform(kTransformView, view);
        projector->Project();
        renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
      }
    };
    double clearFrame = 0.0, frame = 0.0;
    for (int round = 0; round < kRounds; ++round) {
      clearFrame += MillisecondsPerFrame(renderer, [] {}, 1.0) / kRounds;
      frame += MillisecondsPerFrame(renderer, shadows, 1.0) / kRounds;
    }
    clearTotal += clearFrame / 4.0;
    const double shadow = (frame - clearFrame) / kShadowsPerFrame;
    std::printf("shadow detail %3d:          %7.2f ms a shadow (%d polygons), clear + present "
                "%.2f ms, ratio %.3f%s\n",
                size, shadow, polygons, clearFrame, shadow / clearFrame,
                size == 512 ? "  (target <= 1.0)" : "");
  }
  std::printf("clear + present (baseline): %7.2f ms a frame on average\n", clearTotal);
  g_renderer = nullptr;
  return 0;
}
