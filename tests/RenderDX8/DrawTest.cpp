// Transforms, lights, material, fog, blend and alpha tables, vertex formats and draws on the
// recording back end.

#include <gtest/gtest.h>

#include "RecordingRenderer.h"

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/TextureDx8.h"
#include "platform/RecordingGfx.h"

namespace {

using namespace platform;

// Every test here pushes engine calls through the renderer and then reads what the recording
// device kept: stored state, the list of accepted draws, or the call log. SetUp starts the
// renderer and opens a scene, because the device refuses draws outside one. The tests share one
// zeroed vertex buffer, as they check counts, formats and state, not pictures. TearDown releases
// the renderer before it checks the live counts, so a test that creates a texture has to release
// it itself.
class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_.config.modes = {GfxDisplayMode{800, 600, 60, kGfxFmtX8R8G8B8}};
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    // The pointer is borrowed. TearDown expects no live device once the renderer is released, so
    // nothing may use it after that.
    device_ = gfx_.device();
    renderer_->BeginScene();
  }

  void TearDown() override {
    ReleaseRenderer(renderer_);
    EXPECT_EQ(gfx_.liveTextures, 0);
    EXPECT_EQ(gfx_.liveDevices, 0);
  }

  // A failed read is reported here and returns 0. The caller's own comparison with 0 may then
  // still pass, but the test fails all the same.
  uint32_t State(GfxRenderState s) {
    uint32_t v = 0;
    EXPECT_EQ(device_->GetRenderState(s, &v), kGfxOk);
    return v;
  }

  RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
  RecordingDevice* device_ = nullptr;
  // Room for 64 vertices of the widest format used here: position, normal, colour and one texture
  // coordinate pair take 36 bytes, or 9 floats.
  float vertices_[9 * 64] = {};
};

TEST_F(Draw, PrimitiveCountsForEveryKind) {
  struct Case {
    int kind;
    int count;
    GfxPrimitiveType type;
    int primitives;  // 0: nothing reaches the device
  };
  // Lists divide the count and drop what is left over: 5 line vertices give 2 lines, 7 triangle
  // vertices give 2 triangles. Strips and fans subtract instead: 4 - 1 = 3 lines, 6 - 2 = 4
  // triangles. The rows with 0 primitives stop just short of the first primitive, go negative, or
  // name a kind on either side of the valid range; their type column is not compared.
  const Case cases[] = {
      {kPrimPointList, 1, kGfxPrimPointList, 1},
      {kPrimPointList, 0, kGfxPrimPointList, 0},
      {kPrimLineList, 5, kGfxPrimLineList, 2},
      {kPrimLineList, 1, kGfxPrimLineList, 0},
      {kPrimLineStrip, 4, kGfxPrimLineStrip, 3},
      {kPrimLineStrip, 1, kGfxPrimLineStrip, 0},
      {kPrimTriangleList, 7, kGfxPrimTriangleList, 2},
      {kPrimTriangleList, 2, kGfxPrimTriangleList, 0},
      {kPrimTriangleStrip, 6, kGfxPrimTriangleStrip, 4},
      {kPrimTriangleStrip, 2, kGfxPrimTriangleStrip, 0},
      {kPrimTriangleFan, 7, kGfxPrimTriangleFan, 5},
      {kPrimTriangleFan, 2, kGfxPrimTriangleFan, 0},
      {kPrimTriangleFan, -5, kGfxPrimTriangleFan, 0},
      {6, 9, kGfxPrimTriangleList, 0},  // no such kind
      {-1, 9, kGfxPrimTriangleList, 0},
  };
  renderer_->SetVertexFormat(kVertexPosition);
  for (const Case& c : cases) {
    gfx_.draws.clear();
    renderer_->Draw(c.kind, vertices_, c.count);
    if (c.primitives == 0) {
      // A draw the device refuses adds nothing to this list either, so an empty list alone does
      // not prove that the call was held back. The loop over the recorded calls at the end settles
      // that.
      EXPECT_TRUE(gfx_.draws.empty()) << "kind " << c.kind << " count " << c.count;
      continue;
    }
    ASSERT_EQ(gfx_.draws.size(), 1u) << "kind " << c.kind << " count " << c.count;
    EXPECT_EQ(gfx_.draws[0].type, c.type);
    EXPECT_EQ(gfx_.draws[0].primitiveCount, c.primitives) << "kind " << c.kind;
    EXPECT_EQ(gfx_.draws[0].indexCount, 0);
  }
  // Nothing too short ever reached the device as a refused call.
  for (const RecordedCall& call : gfx_.CallsOf(kRecDraw)) EXPECT_EQ(call.result, kGfxOk);
}

TEST_F(Draw, IndexedDrawsCountFromTheIndices) {
  // Eight indices hold two whole triangles; the trailing 3 and 1 must be cut off before the device
  // sees them.
  const uint16_t short16[8] = {0, 1, 2, 2, 1, 3, 3, 1};
  const uint32_t long32[5] = {0, 1, 2, 3, 4};
  renderer_->SetVertexFormat(kVertexPosition);
  renderer_->DrawIndexed16(kPrimTriangleList, vertices_, 4, short16, 8);
  renderer_->DrawIndexed32(kPrimTriangleStrip, vertices_, 5, long32, 5);
  renderer_->DrawIndexed16(kPrimTriangleFan, vertices_, 4, short16, 2);   // too few: nothing
  renderer_->DrawIndexed16(kPrimTriangleList, vertices_, 0, short16, 6);  // no vertices
  // Four calls, two draws: the short fan and the call without vertices leave no entry, so entry 1
  // is the 32-bit strip.
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_EQ(gfx_.draws[0].primitiveCount, 2);
  EXPECT_EQ(gfx_.draws[0].indexCount, 6);
  EXPECT_EQ(gfx_.draws[0].vertexCount, 4);
  EXPECT_EQ(gfx_.draws[0].indexFormat, kGfxFmtIndex16);
  EXPECT_EQ(gfx_.draws[0].indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
  // Five strip indices give 5 - 2 = 3 triangles.
  EXPECT_EQ(gfx_.draws[1].primitiveCount, 3);
  EXPECT_EQ(gfx_.draws[1].indexFormat, kGfxFmtIndex32);

  // An index past the vertex count is refused by the device, not read.
  const uint16_t wild[3] = {0, 1, 40};
  // Index 40 with 4 vertices. The list keeps its two earlier entries, and the error text is the
  // only sign of the failure.
  renderer_->DrawIndexed16(kPrimTriangleList, vertices_, 4, wild, 3);
  EXPECT_EQ(gfx_.draws.size(), 2u);
  EXPECT_STREQ(renderer_->GetLastErrorText(), "D3DERR_INVALIDCALL");
}

TEST_F(Draw, VertexFormatFlagsAndStrides) {
  struct Case {
    uint32_t flags;
    uint32_t fvf;
    int stride;
  };
  // The stride is the sum of the parts present: 12 bytes of position, 12 for a normal (0x2), 4 for
  // a colour (0x4), 8 for a texture coordinate pair (0x10). Flags 0x17 therefore give 12 + 12 + 4
  // + 8 = 36.
  const Case cases[] = {
      {0x1, kGfxFvfXyz, 12},
      {0x5, kGfxFvfXyz | kGfxFvfDiffuse, 16},
      {0x11, kGfxFvfXyz | kGfxFvfTex1, 20},
      {0x13, kGfxFvfXyz | kGfxFvfNormal | kGfxFvfTex1, 32},
      {0x15, kGfxFvfXyz | kGfxFvfDiffuse | kGfxFvfTex1, 24},
      {0x17, kGfxFvfXyz | kGfxFvfNormal | kGfxFvfDiffuse | kGfxFvfTex1, 36},
  };
  for (const Case& c : cases) {
    gfx_.draws.clear();
    renderer_->SetVertexFormat(c.flags);
    EXPECT_EQ(renderer_->vertexStride(), c.stride) << "flags " << c.flags;
    // Points use every vertex passed in, so the recorded copy must be exactly two strides long, 72
    // bytes for the last case.
    renderer_->Draw(kPrimPointList, vertices_, 2);
    ASSERT_EQ(gfx_.draws.size(), 1u);
    EXPECT_EQ(gfx_.draws[0].fvf, c.fvf) << "flags " << c.flags;
    EXPECT_EQ(gfx_.draws[0].stride, c.stride);
    EXPECT_EQ(gfx_.draws[0].vertices.size(), static_cast<size_t>(2 * c.stride));
  }
}

TEST_F(Draw, DrawsOutsideASceneAreRefused) {
  renderer_->EndScene();
  renderer_->SetVertexFormat(kVertexPosition);
  // Three vertices are enough for a triangle, so the count check lets the call through and the
  // closed scene is what stops it.
  renderer_->Draw(kPrimTriangleList, vertices_, 3);
  EXPECT_TRUE(gfx_.draws.empty());
  EXPECT_STREQ(renderer_->GetLastErrorText(), "D3DERR_INVALIDCALL");
  renderer_->BeginScene();
}

TEST_F(Draw, BlendAndAlphaTablesIgnoreValuesOutside) {
  struct Case {
    int factor;
    uint32_t device;
  };
  // The rows stand in factor order, because the loop also uses the table as a lookup by factor.
  const Case factors[] = {{0, kGfxBlendZero},        {1, kGfxBlendOne},
                          {2, kGfxBlendSrcAlpha},    {3, kGfxBlendDestAlpha},
                          {4, kGfxBlendSrcColor},    {5, kGfxBlendDestColor},
                          {6, kGfxBlendInvSrcAlpha}, {7, kGfxBlendInvDestAlpha},
                          {8, kGfxBlendInvSrcColor}, {9, kGfxBlendInvDestColor}};
  for (const Case& c : factors) {
    // The destination runs backwards while the source runs forwards, so each factor is tried in
    // both places: source 2 goes with destination 7.
    renderer_->SetBlendMode(c.factor, 9 - c.factor);
    EXPECT_EQ(State(kGfxRsSrcBlend), c.device) << "factor " << c.factor;
    EXPECT_EQ(State(kGfxRsDestBlend), factors[9 - c.factor].device);
  }
  // A known pair first, then one bad source and one bad destination. Either bad value must reject
  // the whole call; otherwise the valid half would overwrite the source or destination with one.
  renderer_->SetBlendMode(2, 6);
  renderer_->SetBlendMode(10, 1);
  renderer_->SetBlendMode(1, -1);
  EXPECT_EQ(State(kGfxRsSrcBlend), kGfxBlendSrcAlpha);
  EXPECT_EQ(State(kGfxRsDestBlend), kGfxBlendInvSrcAlpha);

  renderer_->SetAlphaTest(4, 0x80);
  EXPECT_EQ(State(kGfxRsAlphaFunc), kGfxCmpGreater);
  EXPECT_EQ(State(kGfxRsAlphaRef), 0x80u);
  // The reference value is dropped along with the bad function, so 0x80 stays and 0x10 is not
  // stored.
  renderer_->SetAlphaTest(8, 0x10);
  renderer_->SetAlphaTest(-1, 0x10);
  EXPECT_EQ(State(kGfxRsAlphaFunc), kGfxCmpGreater);
  EXPECT_EQ(State(kGfxRsAlphaRef), 0x80u);
}

TEST_F(Draw, TransformKindsAndTheirMatrices) {
  Matrix4 m;
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i + 1);
  // Indexed by the engine's kind: 0 is projection, 1 is view, 2 is world.
  const GfxTransform kinds[] = {kGfxTransformProjection, kGfxTransformView, kGfxTransformWorld};
  for (int kind = 0; kind < 3; ++kind) {
    // A different first element for each kind makes a matrix stored under the wrong kind show up.
    m.m[0] = 100.0f + kind;
    renderer_->SetTransform(kind, m);
    GfxMatrix stored;
    ASSERT_EQ(device_->GetTransform(kinds[kind], &stored), kGfxOk);
    EXPECT_EQ(stored.m[0], 100.0f + kind);
    EXPECT_EQ(stored.m[14], 15.0f);  // translation stays in elements 12..14
    Matrix4 back;
    renderer_->GetTransform(kind, &back);
    EXPECT_EQ(back.m[0], 100.0f + kind);
  }
  // Taken after the reads above, so that only the two bad kinds could add entries to the log.
  const size_t calls = gfx_.log.size();
  renderer_->SetTransform(3, m);
  renderer_->SetTransform(-1, m);
  EXPECT_EQ(gfx_.log.size(), calls);
}

TEST_F(Draw, LightsAreCopiedAndSwitched) {
  LightRecord point;
  point.type = 1;
  point.position = {1.0f, 2.0f, 3.0f};
  point.range = 50.0f;
  point.diffuse = ColorRgba{0.5f, 0.25f, 1.0f, 1.0f};
  point.specular = ColorRgba{0, 0, 0, 0};
  // One call both stores the light and switches it on; nothing else here enables slot 2.
  renderer_->SetLight(2, &point);
  GfxLight l;
  bool on = false;
  ASSERT_EQ(device_->GetLight(2, &l), kGfxOk);
  ASSERT_EQ(device_->GetLightEnable(2, &on), kGfxOk);
  EXPECT_TRUE(on);
  EXPECT_EQ(l.type, kGfxLightPoint);
  EXPECT_EQ(l.position.z, 3.0f);
  EXPECT_EQ(l.range, 50.0f);
  EXPECT_EQ(l.diffuse.g, 0.25f);
  EXPECT_EQ(l.attenuation0, 1.0f);

  LightRecord sun;
  sun.type = 3;
  sun.direction = {0.0f, -1.0f, 0.0f};
  renderer_->SetLight(0, &sun);
  ASSERT_EQ(device_->GetLight(0, &l), kGfxOk);
  EXPECT_EQ(l.type, kGfxLightDirectional);
  EXPECT_EQ(l.direction.y, -1.0f);

  // A null record switches the slot off.
  renderer_->SetLight(2, nullptr);
  ASSERT_EQ(device_->GetLightEnable(2, &on), kGfxOk);
  EXPECT_FALSE(on);
  const size_t calls = gfx_.log.size();
  renderer_->SetLight(8, &sun);  // no such slot
  // The null path needs the slot check as well, hence a bad slot without a record.
  renderer_->SetLight(-1, nullptr);
  EXPECT_EQ(gfx_.log.size(), calls);
}

TEST_F(Draw, AmbientFogAndMaterial) {
  renderer_->SetAmbientColor(ColorRgba{1.0f, 0.5f, 0.0f, 1.0f});
  // Components are scaled by 255 and truncated: 0.5 gives 127.5, stored as 0x7F.
  EXPECT_EQ(State(kGfxRsAmbient), 0xFFFF7F00u);

  FogSettings fog;
  fog.red = 0.2f;
  fog.green = 0.4f;
  fog.blue = 0.6f;
  fog.start = 300.0f;
  fog.end = 1200.0f;
  renderer_->SetFog(fog);
  // 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153, with alpha at full.
  EXPECT_EQ(State(kGfxRsFogColor), renderer_->MakeColor(51, 102, 153, 255));
  EXPECT_EQ(State(kGfxRsFogVertexMode), kGfxFogLinear);
  EXPECT_EQ(State(kGfxRsFogTableMode), kGfxFogNone);
  EXPECT_EQ(State(kGfxRsRangeFogEnable), 0u);
  // Render states are 32-bit integers, so the distances travel as the bit patterns of floats and
  // are turned back before comparing.
  EXPECT_EQ(GfxBitsFloat(State(kGfxRsFogStart)), 300.0f);
  EXPECT_EQ(GfxBitsFloat(State(kGfxRsFogEnd)), 1200.0f);
  EXPECT_EQ(State(kGfxRsFogEnable), 0u);  // fog is switched with state 18 alone

  // The device starts with white diffuse and ambient, so lit models show their textures.
  GfxMaterial m;
  ASSERT_EQ(device_->GetMaterial(&m), kGfxOk);
  EXPECT_EQ(m.diffuse.r, 1.0f);
  EXPECT_EQ(m.ambient.b, 1.0f);
  EXPECT_EQ(m.specular.r, 0.0f);
  MaterialRecord record;
  record.diffuse = ColorRgba{0.5f, 0.5f, 0.5f, 1.0f};
  record.power = 12.0f;
  renderer_->SetMaterial(record);
  ASSERT_EQ(device_->GetMaterial(&m), kGfxOk);
  EXPECT_EQ(m.diffuse.r, 0.5f);
  EXPECT_EQ(m.power, 12.0f);
}

TEST_F(Draw, DrawsCarryTheBoundTextureAndState) {
  GfxTexture* deviceTexture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, kGfxUsageNone, kGfxFmtA8R8G8B8, kGfxPoolManaged,
                                   &deviceTexture),
            kGfxOk);
  // The wrapper takes over the device texture: the test releases only the wrapper, and TearDown
  // still expects no live textures.
  TextureDx8* texture = new TextureDx8(deviceTexture, 4, 4, kTextureAlpha);
  renderer_->SetTexture(texture);
  renderer_->SetRenderState(kStateAlphaBlend, 1);
  renderer_->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  renderer_->SetVertexFormat(kVertexPosition | kVertexTexCoord);
  renderer_->Draw(kPrimTriangleStrip, vertices_, 4);
  renderer_->SetTexture(nullptr);
  renderer_->Draw(kPrimTriangleStrip, vertices_, 4);
  // Each entry keeps the texture and states as they were at its own draw, so the first can be
  // checked after the texture has been taken off.
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_NE(gfx_.draws[0].textureId, 0);
  EXPECT_EQ(gfx_.draws[0].renderStates[kGfxRsAlphaBlendEnable], 1u);
  EXPECT_EQ(gfx_.draws[0].renderStates[kGfxRsSrcBlend], kGfxBlendSrcAlpha);
  EXPECT_EQ(gfx_.draws[0].stageStates[kGfxTssMipFilter], kGfxFilterLinear);  // the shell's 2
  EXPECT_EQ(gfx_.draws[1].textureId, 0);

  // A texture released while bound is unbound.
  renderer_->SetTexture(texture);
  texture->Release();
  EXPECT_EQ(device_->texture(0), nullptr);
}

}  // namespace
