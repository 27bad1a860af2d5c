// Projected shadows on the recording back end: which receiver faces a light's shadow reaches,
// the silhouette pass into the render target and the two projection passes, the light's
// placement and view, the cases that give no shadow, and the grey ramp of a projector without
// render targets.

#include "graphics/ShadowProjector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "RecordingRenderer.h"
#include "RenderDX8/RenderTarget.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "ShadowTestKit.h"
#include "graphics/ShadowCasterSet.h"
#include "platform/RecordingGfx.h"

namespace {

using namespace platform;

class ShadowProjection : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_.config.modes = {GfxDisplayMode{800, 600, 60, kGfxFmtX8R8G8B8}};
  }

  void Start() {
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    g_renderer = renderer_;
    renderer_->BeginScene();
  }

  void TearDown() override {
    projector_.reset();
    if (renderer_ != nullptr) renderer_->EndScene();
    g_renderer = nullptr;
    ReleaseRenderer(renderer_);
    // The projector gave back its render target and both textures.
    EXPECT_EQ(gfx_.liveTextures, 0);
    EXPECT_EQ(gfx_.liveRenderToSurfaces, 0);
    EXPECT_EQ(gfx_.liveSurfaces, 0);
  }

  // Receivers: the floor over [-5, 5]^2, a quad at y = 2 facing down (towards the camera, away
  // from the light), and a wall at x = 0.0005 facing +x, seen exactly edge-on from the camera
  // (plane value -0.0005 there). The caster: a unit cube at (0, 3.5, 0); the camera low in
  // front, the point light above.
  void BuildScene() {
    KmsMesh mesh;
    AddFloor(mesh, -5, -5, 5, 5);
    AddFace(mesh, {-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1});
    AddFace(mesh, {0.0005f, 0, -1}, {0.0005f, 2, -1}, {0.0005f, 2, 1}, {0.0005f, 0, 1});
    Model receivers;
    ASSERT_TRUE(ReadModel(receivers, OneMesh(mesh)));
    ASSERT_TRUE(set_.Build(receivers));
    KmsMesh cube;
    AddBox(cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(ReadModel(caster_, OneMesh(cube)));
    caster_.UpdateBounds();
    MatrixSetTranslation(caster_.world, Vector3{0, 3.5f, 0});
    PlaceCamera(camera_, {0, 1, -12}, {0, 0.5f, 0});
    light_.type = 1;
    light_.position = Vector3{0.3f, 9, 0.2f};
  }

  void Create(bool useRenderTarget = true, int size = 128) {
    projector_ = std::make_unique<ShadowProjector>();
    projector_->Create(&set_, size, useRenderTarget, 0.4f, 0.5f, 0.6f, false);
  }

  // How many collected polygons have a normal close to n.
  int PolygonsFacing(const Vector3& n) const {
    int found = 0;
    for (int i = 0; i < projector_->PolygonCount(); ++i) {
      const Plane& p = projector_->PolygonAt(i).plane;
      if (std::fabs(p.a - n.x) + std::fabs(p.b - n.y) + std::fabs(p.c - n.z) < 0.01f) ++found;
    }
    return found;
  }

  int TextureId(TextureDx8* texture) const {
    return static_cast<RecordingTexture*>(texture->deviceTexture())->id();
  }

  RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
  ShadowCasterSet set_;
  Model caster_;
  Camera camera_;
  LightRecord light_;
  std::unique_ptr<ShadowProjector> projector_;
};

TEST_F(ShadowProjection, TheShadowReachesFacesTurnedToTheLightAndSeenEvenEdgeOn) {
  Start();
  BuildScene();
  Create();
  ASSERT_TRUE(projector_->Render(camera_, light_, caster_));
  EXPECT_EQ(PolygonsFacing({0, 1, 0}), 2) << "both floor triangles";
  EXPECT_EQ(PolygonsFacing({0, -1, 0}), 0) << "the quad turned from the light";
  EXPECT_EQ(PolygonsFacing({1, 0, 0}), 2) << "the wall seen edge-on";
  EXPECT_EQ(projector_->PolygonCount(), 4);
  // Lifted off the floor towards its front, and cut to the light's frustum.
  for (int i = 0; i < projector_->PolygonCount(); ++i) {
    const Polygon& p = projector_->PolygonAt(i);
    if (p.plane.b < 0.99f) continue;
    for (int k = 0; k < p.count; ++k) {
      EXPECT_NEAR(p.points[k].y, 0.05f, 1e-5f);
      EXPECT_LT(std::fabs(p.points[k].x), 5.0f);
    }
  }
}

TEST_F(ShadowProjection, TheSilhouetteIsDrawnFromTheLightBetweenScenes) {
  Start();
  BuildScene();
  Create();
  gfx_.log.clear();
  gfx_.draws.clear();
  ASSERT_TRUE(projector_->Render(camera_, light_, caster_));
  std::vector<RecordedCallKind> order;
  for (const RecordedCall& call : gfx_.log) {
    if (call.kind == kRecEndScene || call.kind == kRecBeginScene ||
        call.kind == kRecRenderTargetBegin || call.kind == kRecRenderTargetEnd ||
        call.kind == kRecDraw || call.kind == kRecClear) {
      order.push_back(call.kind);
    }
  }
  const std::vector<RecordedCallKind> expected = {kRecEndScene, kRecRenderTargetBegin, kRecClear,
                                                  kRecDraw,     kRecRenderTargetEnd,   kRecBeginScene};
  EXPECT_EQ(order, expected);
  const std::vector<RecordedCall> clears = gfx_.CallsOf(kRecClear);
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0].color & 0xFFFFFF, 0xFFFFFFu);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  const RecordedDraw& d = gfx_.draws[0];
  EXPECT_EQ(d.targetId, TextureId(projector_->shadowTexture()));
  EXPECT_EQ(d.textureId, TextureId(projector_->colorTexture()));
  EXPECT_EQ(d.renderStates[kGfxRsCullMode], static_cast<uint32_t>(kGfxCullCcw));
  EXPECT_EQ(d.renderStates[kGfxRsZEnable], 0u);
  EXPECT_EQ(d.renderStates[kGfxRsZWriteEnable], 0u);
  EXPECT_EQ(d.renderStates[kGfxRsAlphaBlendEnable], 0u);
  EXPECT_EQ(d.renderStates[kGfxRsLighting], 0u);
  EXPECT_EQ(std::memcmp(d.transforms[kGfxTransformProjection].m, projector_->lightProjection().m,
                        sizeof(Matrix4)),
            0);
  EXPECT_EQ(std::memcmp(d.transforms[kGfxTransformView].m, projector_->lightView().m,
                        sizeof(Matrix4)),
            0);
  // The colour texture holds the shadow colour, each channel times 255 truncated.
  const auto* colour = static_cast<RecordingTexture*>(projector_->colorTexture()->deviceTexture());
  EXPECT_EQ(colour->Texel(0, 3, 3) & 0xFFFFFF, (102u << 16) | (127u << 8) | 153u);
}

TEST_F(ShadowProjection, ProjectDrawsDepthThenMultipliesTheFrameThroughTheLight) {
  Start();
  BuildScene();
  Create();
  ASSERT_TRUE(projector_->Render(camera_, light_, caster_));
  gfx_.draws.clear();
  projector_->Project();
  const int n = projector_->PolygonCount();
  ASSERT_EQ(static_cast<int>(gfx_.draws.size()), 2 * n);
  for (int i = 0; i < 2 * n; ++i) {
    const RecordedDraw& d = gfx_.draws[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(d.type, kGfxPrimTriangleFan);
    EXPECT_EQ(d.textureId, TextureId(projector_->shadowTexture()));
    EXPECT_EQ(d.targetId, 0);
    EXPECT_EQ(d.renderStates[kGfxRsCullMode], static_cast<uint32_t>(kGfxCullNone));
    EXPECT_EQ(d.renderStates[kGfxRsZEnable], 1u);
    EXPECT_EQ(d.renderStates[kGfxRsZWriteEnable], 0u) << "made without depth writes";
    EXPECT_EQ(d.renderStates[kGfxRsAlphaBlendEnable], 1u);
    EXPECT_EQ(d.stageStates[kGfxTssAddressU], static_cast<uint32_t>(kGfxAddressClamp));
    const bool first = i < n;
    EXPECT_EQ(d.stride, first ? 12 : 20);
    EXPECT_EQ(d.renderStates[kGfxRsSrcBlend], static_cast<uint32_t>(kGfxBlendZero));
    EXPECT_EQ(d.renderStates[kGfxRsDestBlend],
              static_cast<uint32_t>(first ? kGfxBlendOne : kGfxBlendSrcColor));
  }
  // The texels lie in the texture, give or take what lifting the polygons off their faces
  // moved them past the frustum's edges.
  for (int i = n; i < 2 * n; ++i) {
    const RecordedDraw& d = gfx_.draws[i];
    for (int k = 0; k < d.vertexCount; ++k) {
      float v[5];
      std::memcpy(v, d.vertices.data() + 20 * k, sizeof v);
      EXPECT_GE(v[3], -0.01f);
      EXPECT_LE(v[3], 1.01f);
      EXPECT_GE(v[4], -0.01f);
      EXPECT_LE(v[4], 1.01f);
    }
  }
}

TEST_F(ShadowProjection, NoFaceReachedMeansNoShadowAndNoSilhouette) {
  Start();
  BuildScene();
  Create();
  // Far off to the side the light's frustum holds no receiver.
  MatrixSetTranslation(caster_.world, Vector3{200, 3.5f, 0});
  light_.position = Vector3{200, 9, 0};
  EXPECT_FALSE(projector_->Render(camera_, light_, caster_));
  EXPECT_EQ(gfx_.CountOf(kRecRenderTargetBegin), 0);
  // Spot lights cast nothing.
  MatrixSetTranslation(caster_.world, Vector3{0, 3.5f, 0});
  light_.position = Vector3{0.3f, 9, 0.2f};
  light_.type = 2;
  EXPECT_FALSE(projector_->Render(camera_, light_, caster_));
  gfx_.draws.clear();
  projector_->Project();
  EXPECT_TRUE(gfx_.draws.empty());
}

TEST_F(ShadowProjection, ARenderTargetThatCannotBeginGivesNoShadowUntilItIsBack) {
  Start();
  BuildScene();
  Create();
  // The device is lost and its first reset refused: the render target has nothing to draw into.
  gfx_.config.cooperativeScript = {kGfxErrDeviceLost, kGfxErrDeviceNotReset,
                                   kGfxErrDeviceNotReset};
  gfx_.config.failures[kRecEntryReset] = RecordingFailure{kGfxErrInvalidCall, 0, 1};
  ASSERT_TRUE(renderer_->CheckDevice());
  EXPECT_FALSE(renderer_->CheckDevice());
  EXPECT_FALSE(projector_->Render(camera_, light_, caster_)) << "the texture holds no silhouette";
  EXPECT_EQ(projector_->PolygonCount(), 0);
  gfx_.draws.clear();
  projector_->Project();
  EXPECT_TRUE(gfx_.draws.empty());
  ASSERT_TRUE(renderer_->CheckDevice()) << renderer_->GetLastErrorText();
  EXPECT_TRUE(projector_->Render(camera_, light_, caster_));
}

TEST_F(ShadowProjection, ALightInsideOrCloseToTheCasterGivesNoShadow) {
  Start();
  BuildScene();
  Create();
  // The cube's half diagonal is 0.87: a half turn is reached below 0.23 from its centre.
  for (const Vector3& at : {Vector3{0, 3.5f, 0}, Vector3{0.1f, 3.6f, 0}, Vector3{0, 3.72f, 0}}) {
    light_.position = at;
    SCOPED_TRACE(at.y);
    EXPECT_FALSE(projector_->Render(camera_, light_, caster_));
  }
  EXPECT_EQ(gfx_.CountOf(kRecRenderTargetBegin), 0);
  light_.position = Vector3{0, 4.3f, 0};
  EXPECT_TRUE(projector_->Render(camera_, light_, caster_)) << "just above the box";
  EXPECT_TRUE(AllFinite(projector_->lightProjection()));
}

TEST_F(ShadowProjection, ADirectionalLightStandsAThousandBackAboveTheCaster) {
  Start();
  BuildScene();
  Create();
  MatrixSetTranslation(caster_.world, Vector3{5, 0, 5});
  // Straight down onto a caster at (5, 0, 5) and the floor below it.
  KmsMesh floor;
  AddFloor(floor, 0, 0, 10, 10, -2);
  Model receivers;
  ASSERT_TRUE(ReadModel(receivers, OneMesh(floor)));
  ASSERT_TRUE(set_.Build(receivers));
  Create();
  PlaceCamera(camera_, {5, 6, -6}, {5, -2, 5});
  light_.type = 3;
  light_.direction = Vector3{0, -1, 0};
  ASSERT_TRUE(projector_->Render(camera_, light_, caster_));
  EXPECT_EQ(light_.position.x, 5.0f);
  EXPECT_EQ(light_.position.y, 1000.0f);
  EXPECT_EQ(light_.position.z, 5.0f);
  EXPECT_TRUE(AllFinite(projector_->lightView()));
  // Looking down with z up: the centre lies straight ahead, +x to the right, +z up.
  const Vector4 centre = TransformPoint(projector_->lightView(), Vector3{5, 0, 5});
  EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 1000.0f, 1e-2f);
  const Vector4 east = TransformPoint(projector_->lightView(), Vector3{6, 0, 5});
  const Vector4 north = TransformPoint(projector_->lightView(), Vector3{5, 0, 6});
  EXPECT_NEAR(east.x, 1.0f, 1e-3f);
  EXPECT_NEAR(north.y, 1.0f, 1e-3f);
  EXPECT_EQ(projector_->PolygonCount(), 2);
}

TEST_F(ShadowProjection, WithoutRenderTargetsTheTextureIsAGreyRampAndNothingIsEverDrawn) {
  // The render-target texture is refused once; the plain texture after it is made.
  gfx_.config.failures[kRecEntryCreateTexture] = RecordingFailure{kGfxErrNotAvailable, 0, 1};
  Start();
  BuildScene();
  const int size = 64;
  Create(true, size);
  ASSERT_NE(projector_->shadowTexture(), nullptr);
  EXPECT_EQ(projector_->renderTarget(), nullptr);
  EXPECT_EQ(projector_->shadowTexture()->GetFlags() & kTextureRenderTarget, 0u);
  const auto* ramp = static_cast<RecordingTexture*>(projector_->shadowTexture()->deviceTexture());
  for (const auto& [row, column] : {std::pair{0, 0}, {0, 63}, {63, 63}, {10, 20}, {33, 1}}) {
    const uint32_t grey = static_cast<uint32_t>((row + column) * 255 / (2 * size));
    EXPECT_EQ(ramp->Texel(0, column, row) & 0xFFFFFF, grey << 16 | grey << 8 | grey)
        << row << ", " << column;
  }
  EXPECT_FALSE(projector_->Render(camera_, light_, caster_));
  light_.type = 3;
  light_.direction = Vector3{0, -1, 0};
  EXPECT_FALSE(projector_->Render(camera_, light_, caster_));
  EXPECT_EQ(gfx_.CountOf(kRecRenderTargetBegin), 0);
  // Asked for no render target at all: the same.
  Create(false, size);
  EXPECT_EQ(projector_->renderTarget(), nullptr);
  EXPECT_FALSE(projector_->Render(camera_, light_, caster_));
}

TEST(LightProjection, TheFieldOfViewHoldsTheCastersBoxWithRoomToSpare) {
  Model cube;
  KmsMesh mesh;
  AddBox(mesh, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  ASSERT_TRUE(ReadModel(cube, OneMesh(mesh)));
  cube.UpdateBounds();
  MatrixSetTranslation(cube.world, Vector3{1, 2, 3});
  Matrix4 projection, view;
  Vector3 centre;
  ASSERT_TRUE(ComputeLightProjection(Vector3{1, 2, -7}, cube, projection, view, centre));
  EXPECT_NEAR(centre.x, 1.0f, 1e-6f);
  EXPECT_NEAR(centre.y, 2.0f, 1e-6f);
  EXPECT_NEAR(centre.z, 3.0f, 1e-6f);
  // r = sqrt(3) / 2 at distance 10: fov = 2.4 asin(r / sqrt(100 + r^2)) = 0.2073.
  const float r = std::sqrt(3.0f) / 2.0f;
  const float fov = 2.4f * std::asin(r / std::sqrt(100.0f + r * r));
  EXPECT_NEAR(fov, 0.2073f, 1e-4f);
  EXPECT_NEAR(projection[5], 1.0f / std::tan(fov / 2.0f), 1e-3f);
  EXPECT_NEAR(projection[0], projection[5], 1e-4f) << "aspect 1";
  const Vector4 seen = TransformPoint(view, centre);
  EXPECT_NEAR(seen.x, 0.0f, 1e-4f);
  EXPECT_NEAR(seen.y, 0.0f, 1e-4f);
  EXPECT_NEAR(seen.z, 10.0f, 1e-4f);
  // Inside the box there is no such angle, and the outputs stay.
  Matrix4 untouched;
  EXPECT_FALSE(ComputeLightProjection(Vector3{1, 2, 3}, cube, untouched, untouched, centre));
  EXPECT_EQ(untouched[0], 1.0f);
  EXPECT_EQ(untouched[14], 0.0f);
}

}  // namespace
