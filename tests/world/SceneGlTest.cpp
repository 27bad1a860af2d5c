// The scene's cross-fade and thumbnail on the real GL back end: half way through a walk the
// screen shows both nodes blended, the node walked from the right way up, and the thumbnail's
// rows come top first.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "../RenderDX8/GlScreenTest.h"
#include "ScreenTestNode.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "core/Bitmap.h"
#include "core/GameClock.h"
#include "graphics/Camera.h"
#include "platform/Clock.h"
#include "world/Node.h"
#include "world/Scene.h"

namespace {

// Draws a two-node scene through the real renderer and compares pixels of the result with
// worked-out colours. Each node paints flat bands over its whole viewport, so one pixel in the
// upper half and one in the lower tell which node shows and whether it is upright. The fixture
// builds the scene by hand instead of loading it, and moves time only by hand, so a fade stands at
// an exact point when a frame is drawn.
struct Rgb {
  int r, g, b;
};

// A node whose picture is two bands filling its viewport: `top` over `bottom`.
class BandNode : public ScreenTestNode {
 public:
  BandNode(const char* nodeName, Rgb topColour, Rgb bottomColour)
      : ScreenTestNode(nodeName), top(topColour), bottom(bottomColour) {}
  void Render() override {
    BeginScreenDraw();
    RenderDx8* r = g_renderer;
    r->SetRenderState(kStateDepthTest, 0);
    r->SetVertexFormat(kVertexPosition | kVertexDiffuse);
    r->SetTexture(nullptr);
    Band(0.0f, 300.0f, top);
    Band(300.0f, 600.0f, bottom);
  }

  Rgb top, bottom;

 private:
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  static void Band(float y0, float y1, Rgb c) {
    const uint32_t colour = g_renderer->MakeColor(c.r, c.g, c.b, 255);
    // Corners run top left, top right, bottom left, bottom right, so the strip's two triangles
    // cover the rectangle. The fields must stay in the order the vertex format set in Render
    // names: position, then colour.
    const Vertex quad[4] = {{0.0f, y0, 0.0f, colour},
                            {800.0f, y0, 0.0f, colour},
                            {0.0f, y1, 0.0f, colour},
                            {800.0f, y1, 0.0f, colour}};
    g_renderer->Draw(kPrimTriangleStrip, quad, 4);
  }
};

class SceneGl : public GlScreenTest {
 protected:
  void SetUp() override {
    GlScreenTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the renderer is used.
    if (IsSkipped() || HasFatalFailure()) return;
    platform::SetTimeSource(&time_);
    CreateGameClock();
    g_renderer = renderer_;
    scene_ = new Scene;
    // Room for exactly two nodes; nodeCount serves as the next free index, so a third node needs a
    // larger array.
    scene_->nodes = new Node*[2];
    scene_->nodes[scene_->nodeCount++] = new BandNode("desk", {255, 0, 0}, {0, 255, 0});
    scene_->nodes[scene_->nodeCount++] = new BandNode("shelf", {0, 0, 255}, {0, 0, 255});
    // Load would normally make this texture; without it the test must supply both the texture and
    // its size.
    ASSERT_TRUE(renderer_->CreateTexture(&scene_->snapshot, 512, 512, kTextureRenderTarget));
    scene_->snapshotSize = 512;
    MatrixOrtho(scene_->ortho, 0.0f, 0.0f, 800.0f, 600.0f, -1.0f, 1.0f);
    ASSERT_TRUE(scene_->Start("desk"));
  }
  void TearDown() override {
    // The scene goes first, while the renderer and clock it was built with are still in place.
    // After an early return from SetUp it is null and the delete does nothing.
    delete scene_;
    g_renderer = nullptr;
    DestroyGameClock();
    platform::SetTimeSource(nullptr);
    GlScreenTest::TearDown();
  }
  void Frame() {
    renderer_->ClearColor(0.0f, 0.0f, 0.0f);
    renderer_->ClearDepth(1.0f);
    renderer_->BeginScene();
    scene_->Update();
    renderer_->EndScene();
  }
  // Blue, green, red bytes of a 24-bit row.
  static Rgb Pixel(const Bitmap& bitmap, int x, int y) {
    const unsigned char* p = bitmap.Row(y) + 3 * x;
    return {p[2], p[1], p[0]};
  }
  static void ExpectNear(Rgb got, Rgb want) {
    EXPECT_NEAR(got.r, want.r, 6);
    EXPECT_NEAR(got.g, want.g, 6);
    EXPECT_NEAR(got.b, want.b, 6);
  }

  platform::ManualTimeSource time_;
  Scene* scene_ = nullptr;
};

TEST_F(SceneGl, HalfWayThroughAWalkBothNodesShowBlendedAndUpright) {
  scene_->GoToNode("shelf", nullptr);
  Frame();
  time_.AdvanceMs(500);
  Frame();
  Bitmap screen;
  ASSERT_TRUE(renderer_->ReadBackBuffer(0, 0, 800, 600, &screen));
  // Alpha 255 - int(0.5 * 255) = 128 of the old node over the new one.
  ExpectNear(Pixel(screen, 400, 100), {128, 0, 127});
  // The lower band is green 128 from desk and blue 127 from shelf; an old picture drawn upside
  // down would give red here.
  ExpectNear(Pixel(screen, 400, 500), {0, 128, 127});
}

TEST_F(SceneGl, HalfWayThroughAFadeTheSceneShowsHalfDarkened) {
  scene_->StartSceneFade(0);
  // No frame is drawn before the clock moves, so the fade must count from the call itself.
  time_.AdvanceMs(500);
  Frame();
  Bitmap screen;
  ASSERT_TRUE(renderer_->ReadBackBuffer(0, 0, 800, 600, &screen));
  ExpectNear(Pixel(screen, 400, 100), {128, 0, 0});
}

TEST_F(SceneGl, TheThumbnailsRowsComeTopFirst) {
  Bitmap thumbnail;
  renderer_->BeginScene();
  scene_->RenderThumbnail(thumbnail);
  renderer_->EndScene();
  ASSERT_EQ(thumbnail.Width(), 145);
  ASSERT_EQ(thumbnail.Height(), 106);
  // Rows 5 and 100 of 106 lie well inside the two bands; bottom-first rows would swap red and
  // green.
  ExpectNear(Pixel(thumbnail, 70, 5), {255, 0, 0});
  ExpectNear(Pixel(thumbnail, 70, 100), {0, 255, 0});
}

}  // namespace
