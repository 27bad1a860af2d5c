// Milliseconds per scene frame half way through a walk's cross-fade (the old node drawn into
// the snapshot viewport and copied, the new node drawn, the snapshot stretched over it) against
// a plain frame of the same scene standing at one node, on this machine's GL (llvmpipe under a
// virtual X server), 800 x 600 windowed. Each node's picture is a full-screen textured quad
// under forty small coloured ones, about what a stand node's picture and its objects cost.
// The two kinds of frame are measured in alternating rounds in the same run, so that load from
// elsewhere hits both alike. Target: a cross-fade frame costs at most 2.5 plain frames.

#include <cstdint>
#include <cstdio>

#include "RendererWindow.h"
#include "ScreenTestNode.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "core/GameClock.h"
#include "graphics/Camera.h"
#include "platform/Clock.h"
#include "world/Node.h"
#include "world/Scene.h"

namespace {

TextureDx8* g_picture = nullptr;

class PictureNode : public ScreenTestNode {
 public:
  explicit PictureNode(const char* nodeName) : ScreenTestNode(nodeName) {}
  void Render() override {
    BeginScreenDraw();
    RenderDx8* r = g_renderer;
    r->SetVertexFormat(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
    r->SetTexture(g_picture);
    const uint32_t white = r->MakeColor(255, 255, 255, 255);
    const Textured picture[4] = {{0, 0, 0, white, 0, 0},
                                 {800, 0, 0, white, 1, 0},
                                 {0, 600, 0, white, 0, 1},
                                 {800, 600, 0, white, 1, 1}};
    r->Draw(kPrimTriangleStrip, picture, 4);
    r->SetVertexFormat(kVertexPosition | kVertexDiffuse);
    r->SetTexture(nullptr);
    for (int i = 0; i < 40; ++i) {
      const float x = 20.0f * static_cast<float>(i), y = 10.0f * static_cast<float>(i);
      const uint32_t colour = r->MakeColor(6 * i, 255 - 6 * i, 128, 255);
      const Coloured quad[4] = {{x, y, 0, colour},
                                {x + 60, y, 0, colour},
                                {x, y + 60, 0, colour},
                                {x + 60, y + 60, 0, colour}};
      r->Draw(kPrimTriangleStrip, quad, 4);
    }
  }
 private:
  struct Textured {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  struct Coloured {
    float x, y, z;
    uint32_t colour;
  };
};

// Milliseconds a frame of `scene`, over frames until `seconds` have passed.
double MsPerFrame(RenderDx8* renderer, Scene& scene, double seconds) {
  return 1000.0 / TimedFramesPerSecond(renderer, seconds, [&](int) {
    renderer->ClearColor(0.0f, 0.0f, 0.0f);
    renderer->ClearDepth(1.0f);
    scene.Update();
  });
}

}  // namespace

int main() {
  if (!platform::VideoAvailable()) {
    std::printf("scene_crossfade: no display; run it under xvfb-run\n");
    return 0;
  }
  RendererWindow screen;
  if (!screen.Open(DisplayDesc(), RendererWindow::kUnpaced)) {
    std::printf("scene_crossfade: %s\n", screen.error.c_str());
    return 1;
  }
  RenderDx8* renderer = screen.renderer;
  g_renderer = renderer;
  // Game time stands still half way through the walk, so that it never ends.
  platform::ManualTimeSource time;
  platform::SetTimeSource(&time);
  CreateGameClock();
  if (!renderer->CreateTexture(&g_picture, 512, 512, 0)) return 1;

  Scene plain, fading;
  for (Scene* scene : {&plain, &fading}) {
    scene->nodes = new Node*[2];
    scene->nodes[scene->nodeCount++] = new PictureNode("desk");
    scene->nodes[scene->nodeCount++] = new PictureNode("shelf");
    if (!renderer->CreateTexture(&scene->snapshot, 512, 512, kTextureRenderTarget)) return 1;
    scene->snapshotSize = 512;
    MatrixOrtho(scene->ortho, 0.0f, 0.0f, 800.0f, 600.0f, -1.0f, 1.0f);
    scene->Start("desk");
  }
  fading.GoToNode("shelf", nullptr);
  renderer->BeginScene();
  fading.Update();
  renderer->EndScene();
  time.AdvanceMs(500);

  MsPerFrame(renderer, plain, 0.5);  // warm-up
  MsPerFrame(renderer, fading, 0.5);
  double plainMs = 0.0, fadeMs = 0.0;
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    plainMs += MsPerFrame(renderer, plain, 1.0) / kRounds;
    fadeMs += MsPerFrame(renderer, fading, 1.0) / kRounds;
  }
  const bool stillFading = fading.nextNode != nullptr;
  std::printf("scene_crossfade: plain frame %.3f ms, cross-fade frame %.3f ms, ratio %.2f "
              "(target <= 2.5)%s\n",
              plainMs, fadeMs, fadeMs / plainMs, stillFading ? "" : " [the walk ended early]");

  g_picture->Release();
  DestroyGameClock();
  platform::SetTimeSource(nullptr);
  g_renderer = nullptr;
  return 0;
}
