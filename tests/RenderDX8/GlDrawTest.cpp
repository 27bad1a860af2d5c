// Drawing through the renderer on the GL back end, read back pixel by pixel: lighting, culling,
// alpha test and blending, fog, textures with vertex colours, and the state cache. Skipped
// where no display can be opened.

#include <gtest/gtest.h>

#include <cstdlib>

#include "GlScreenTest.h"
#include "RenderDX8/TextureDx8.h"

namespace {

using namespace platform;

struct ColorVertex {
  float x, y, z;
  uint32_t color;
};

struct LitVertex {
  float x, y, z;
  float nx, ny, nz;
};

struct TexVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
};

// A left-handed perspective with a 90 degree field of view both ways: eye depth z lands at
// clip depth (z - n) f / (f - n), clip w = z.
Matrix4 Perspective(float zn, float zf) {
  Matrix4 p;
  p.At(2, 2) = zf / (zf - zn);
  p.At(2, 3) = 1.0f;
  p.At(3, 2) = -zn * zf / (zf - zn);
  p.At(3, 3) = 0.0f;
  return p;
}

int Channel(GfxColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Compares red, green and blue within a tolerance for the rasteriser's rounding.
::testing::AssertionResult Near(GfxColor actual, int r, int g, int b, int tolerance = 3) {
  if (std::abs(Channel(actual, 16) - r) <= tolerance &&
      std::abs(Channel(actual, 8) - g) <= tolerance &&
      std::abs(Channel(actual, 0) - b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel " << Channel(actual, 16) << ", " << Channel(actual, 8) << ", "
         << Channel(actual, 0) << " wanted " << r << ", " << g << ", " << b;
}

class GlDraw : public GlScreenTest {
 protected:
  void SetUp() override {
    GlScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer_->BeginScene();
    renderer_->ClearColor(0.0f, 0.0f, 1.0f);
    renderer_->ClearDepth(1.0f);
  }

  void TearDown() override {
    if (renderer_ != nullptr) renderer_->EndScene();
    ReleaseRenderer(texture_);
    GlScreenTest::TearDown();
  }

  GfxColor Pixel(int x, int y) {
    GfxColor c = 0;
    EXPECT_EQ(renderer_->device()->ReadBackBuffer(x, y, 1, 1, &c), kGfxOk);
    return c;
  }

  uint32_t Argb(int r, int g, int b, int a = 255) { return renderer_->MakeColor(r, g, b, a); }

  // A quad over the whole screen at clip depth 0.5 with identity transforms.
  void FullScreenQuad(uint32_t color) {
    const ColorVertex quad[4] = {
        {-1, 1, 0.5f, color}, {1, 1, 0.5f, color}, {-1, -1, 0.5f, color}, {1, -1, 0.5f, color}};
    renderer_->SetVertexFormat(kVertexPosition | kVertexDiffuse);
    renderer_->Draw(kPrimTriangleStrip, quad, 4);
  }

  // A 2 x 2 texture: red, green on the top row, blue, white below; one level.
  void MakeTexture() {
    GfxTexture* t = nullptr;
    ASSERT_EQ(renderer_->device()->CreateTexture(2, 2, 1, kGfxUsageNone, kGfxFmtA8R8G8B8,
                                                 kGfxPoolManaged, &t),
              kGfxOk);
    GfxLockedRect locked;
    ASSERT_EQ(t->LockRect(0, &locked), kGfxOk);
    uint32_t* row0 = static_cast<uint32_t*>(locked.bits);
    uint32_t* row1 = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + locked.pitch);
    row0[0] = 0xFFFF0000u;
    row0[1] = 0xFF00FF00u;
    row1[0] = 0xFF0000FFu;
    row1[1] = 0xFFFFFFFFu;
    ASSERT_EQ(t->UnlockRect(0), kGfxOk);
    texture_ = new TextureDx8(t, 2, 2, 0);
  }

  TextureDx8* texture_ = nullptr;
};

TEST_F(GlDraw, DirectionalLightShinesAlongItsWorldDirection) {
  // The camera looks along world +x: the view turns world x into eye z. A quad at world x = 5
  // faces the camera with its normal (-1, 0, 0).
  Matrix4 view;
  view.m[0] = 0, view.m[1] = 0, view.m[2] = 1;
  view.m[4] = 0, view.m[5] = 1, view.m[6] = 0;
  view.m[8] = -1, view.m[9] = 0, view.m[10] = 0;
  renderer_->SetTransform(kTransformProjection, Perspective(1.0f, 100.0f));
  renderer_->SetTransform(kTransformView, view);
  const LitVertex quad[4] = {
      {5, 3, 3, -1, 0, 0}, {5, 3, -3, -1, 0, 0}, {5, -3, 3, -1, 0, 0}, {5, -3, -3, -1, 0, 0}};
  // The light travels 60 degrees off the surface's inward normal: cos 60 = half the light.
  // Seen from the eye instead of the world, the angle would be 30 degrees (0.87).
  LightRecord light;
  light.type = 3;
  light.direction = {0.5f, 0.0f, 0.8660254f};
  light.ambient = ColorRgba{0, 0, 0, 0};
  light.specular = ColorRgba{0, 0, 0, 0};
  renderer_->SetLight(0, &light);
  renderer_->SetRenderState(kStateLighting, 1);
  renderer_->SetAmbientColor(ColorRgba{0, 0, 0, 0});
  renderer_->SetVertexFormat(kVertexPosition | kVertexNormal);
  renderer_->Draw(kPrimTriangleStrip, quad, 4);
  // Default material: white diffuse.
  EXPECT_TRUE(Near(Pixel(400, 300), 128, 128, 128));

  // Turned round, the light shines on the back: only the ambient colour is left.
  light.direction = {-0.5f, 0.0f, -0.8660254f};
  renderer_->SetLight(0, &light);
  renderer_->SetAmbientColor(ColorRgba{0.25f, 0.25f, 0.25f, 1.0f});
  renderer_->Draw(kPrimTriangleStrip, quad, 4);
  EXPECT_TRUE(Near(Pixel(400, 300), 63, 63, 63));

  // A disabled light leaves ambient alone; an explicit material colours it.
  renderer_->SetLight(0, nullptr);
  MaterialRecord material;
  material.ambient = ColorRgba{1.0f, 0.0f, 0.0f, 1.0f};
  material.specular = ColorRgba{0, 0, 0, 0};
  material.emissive = ColorRgba{0, 0, 0, 0};
  renderer_->SetMaterial(material);
  renderer_->Draw(kPrimTriangleStrip, quad, 4);
  EXPECT_TRUE(Near(Pixel(400, 300), 63, 0, 0));
}

TEST_F(GlDraw, CullModesDropTheirOnScreenWinding) {
  const uint32_t red = Argb(255, 0, 0);
  // Bottom-left, top, bottom-right: clockwise on the screen.
  const ColorVertex clockwise[3] = {
      {-0.5f, -0.5f, 0.5f, red}, {0.0f, 0.5f, 0.5f, red}, {0.5f, -0.5f, 0.5f, red}};
  const ColorVertex counterClockwise[3] = {clockwise[0], clockwise[2], clockwise[1]};
  renderer_->SetVertexFormat(kVertexPosition | kVertexDiffuse);
  struct Case {
    uint32_t cull;
    const ColorVertex* triangle;
    bool drawn;
  };
  const Case cases[] = {
      {0, clockwise, true},         {0, counterClockwise, true}, {1, clockwise, true},
      {1, counterClockwise, false}, {2, clockwise, false},       {2, counterClockwise, true},
  };
  for (const Case& c : cases) {
    renderer_->ClearColor(0.0f, 0.0f, 1.0f);
    renderer_->SetRenderState(kStateCullMode, c.cull);
    renderer_->Draw(kPrimTriangleList, c.triangle, 3);
    const bool drawn = Pixel(400, 400) == 0xFFFF0000u;
    EXPECT_EQ(drawn, c.drawn) << "cull " << c.cull;
    if (drawn) {
      // The apex is at the top of the picture, the wide base at the bottom.
      EXPECT_EQ(Pixel(380, 170), 0xFF0000FFu);
      EXPECT_EQ(Pixel(380, 430), 0xFFFF0000u);
    }
  }
}

TEST_F(GlDraw, FlatShadingTakesTheFirstVertexColour) {
  const ColorVertex triangle[3] = {{-0.5f, -0.5f, 0.5f, Argb(0, 255, 0)},
                                   {0.0f, 0.5f, 0.5f, Argb(255, 0, 0)},
                                   {0.5f, -0.5f, 0.5f, Argb(255, 255, 255)}};
  renderer_->SetVertexFormat(kVertexPosition | kVertexDiffuse);
  renderer_->SetRenderState(kStateShadeMode, 0);
  renderer_->Draw(kPrimTriangleList, triangle, 3);
  EXPECT_EQ(Pixel(400, 350), 0xFF00FF00u);
  renderer_->SetRenderState(kStateShadeMode, 1);  // Gouraud mixes them
  renderer_->Draw(kPrimTriangleList, triangle, 3);
  EXPECT_NE(Pixel(400, 350), 0xFF00FF00u);
}

TEST_F(GlDraw, AlphaTestAndBlending) {
  renderer_->SetRenderState(kStateAlphaTest, 1);
  renderer_->SetAlphaTest(kCompareGreater, 0x80);
  FullScreenQuad(Argb(255, 0, 0, 0x40));
  EXPECT_EQ(Pixel(400, 300), 0xFF0000FFu);  // alpha 0x40 fails "greater than 0x80"
  renderer_->SetAlphaTest(kCompareGreater, 0x20);
  FullScreenQuad(Argb(255, 0, 0, 0x40));
  EXPECT_EQ(Pixel(400, 300), 0xFFFF0000u);
  renderer_->SetRenderState(kStateAlphaTest, 0);

  renderer_->ClearColor(0.0f, 0.0f, 1.0f);
  renderer_->SetRenderState(kStateAlphaBlend, 1);
  renderer_->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  FullScreenQuad(Argb(255, 0, 0, 0x80));
  EXPECT_TRUE(Near(Pixel(400, 300), 128, 0, 127, 2));
  // Additive: one, one.
  renderer_->SetBlendMode(kBlendOne, kBlendOne);
  FullScreenQuad(Argb(0, 100, 0, 0));
  EXPECT_TRUE(Near(Pixel(400, 300), 128, 100, 127, 2));
}

TEST_F(GlDraw, LinearFogRunsOverEyeDepthFromStartToEnd) {
  renderer_->SetTransform(kTransformProjection, Perspective(1.0f, 100.0f));
  FogSettings fog;
  fog.red = 1.0f;
  fog.start = 2.0f;
  fog.end = 10.0f;
  renderer_->SetFog(fog);
  renderer_->SetRenderState(kStateFog, 1);
  renderer_->SetVertexFormat(kVertexPosition | kVertexDiffuse);
  const uint32_t green = Argb(0, 255, 0);
  struct Case {
    float depth;
    int red, green;
  };
  const Case cases[] = {{2.0f, 0, 255}, {6.0f, 128, 128}, {10.0f, 255, 0}, {20.0f, 255, 0}};
  for (const Case& c : cases) {
    const float z = c.depth, s = c.depth;  // corners at +-depth fill the 90-degree view
    const ColorVertex quad[4] = {
        {-s, s, z, green}, {s, s, z, green}, {-s, -s, z, green}, {s, -s, z, green}};
    renderer_->Draw(kPrimTriangleStrip, quad, 4);
    EXPECT_TRUE(Near(Pixel(400, 300), c.red, c.green, 0, 4)) << "depth " << c.depth;
  }
  renderer_->SetRenderState(kStateFog, 0);
  renderer_->SetTransform(kTransformProjection, Matrix4{});
  FullScreenQuad(green);
  EXPECT_EQ(Pixel(400, 300), 0xFF00FF00u);
}

TEST_F(GlDraw, TextureModulatesVertexColoursWithTheStageSampler) {
  MakeTexture();
  renderer_->SetTexture(texture_);
  // Vertex colour yellow: red and green pass, blue goes. Swapped colour bytes would give cyan.
  const uint32_t yellow = Argb(255, 255, 0);
  const TexVertex quad[4] = {{-1, 1, 0.5f, yellow, 0, 0},
                             {1, 1, 0.5f, yellow, 1, 0},
                             {-1, -1, 0.5f, yellow, 0, 1},
                             {1, -1, 0.5f, yellow, 1, 1}};
  renderer_->SetVertexFormat(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
  // The shell's filter 2 samples mip levels; a texture with one level must still show.
  renderer_->SetSamplerState(kSamplerFilter, 2);
  renderer_->Draw(kPrimTriangleStrip, quad, 4);
  EXPECT_EQ(Pixel(200, 150), 0xFFFF0000u);  // red texel
  EXPECT_EQ(Pixel(600, 150), 0xFF00FF00u);  // green texel
  EXPECT_EQ(Pixel(200, 450), 0xFF000000u);  // blue texel times yellow
  EXPECT_EQ(Pixel(600, 450), 0xFFFFFF00u);  // white texel

  // Twice the texture across the quad: wrapping repeats it, clamping stretches the edge.
  TexVertex twice[4];
  for (int i = 0; i < 4; ++i) {
    twice[i] = quad[i];
    twice[i].u *= 2.0f;
    twice[i].color = Argb(255, 255, 255);
  }
  renderer_->SetSamplerState(kSamplerFilter, 0);
  renderer_->SetSamplerState(kSamplerAddress, 1);
  renderer_->Draw(kPrimTriangleStrip, twice, 4);
  EXPECT_EQ(Pixel(100, 150), 0xFFFF0000u);
  EXPECT_EQ(Pixel(500, 150), 0xFFFF0000u);  // the second copy starts again with red
  renderer_->SetSamplerState(kSamplerAddress, 0);
  renderer_->Draw(kPrimTriangleStrip, twice, 4);
  EXPECT_EQ(Pixel(500, 150), 0xFF00FF00u);  // the right edge's green reaches on

  // Without a texture the vertex colour shows alone.
  renderer_->SetTexture(nullptr);
  renderer_->Draw(kPrimTriangleStrip, quad, 4);
  EXPECT_EQ(Pixel(200, 150), 0xFFFFFF00u);
}

TEST_F(GlDraw, StateCacheSendsOnlyChanges) {
  GfxDevice* device = renderer_->device();
  FullScreenQuad(Argb(255, 0, 0));
  const int afterFirst = device->StateChangeCount();
  EXPECT_GT(afterFirst, 0);
  FullScreenQuad(Argb(255, 0, 0));
  renderer_->SetRenderState(kStateAlphaBlend, 0);  // already off
  renderer_->SetSamplerState(kSamplerAddress, 0);  // already clamp
  FullScreenQuad(Argb(255, 0, 0));
  EXPECT_EQ(device->StateChangeCount(), afterFirst);
  renderer_->SetRenderState(kStateAlphaBlend, 1);
  FullScreenQuad(Argb(255, 0, 0));
  EXPECT_EQ(device->StateChangeCount(), afterFirst + 1);
  // A value set and set back before the next draw costs nothing either.
  renderer_->SetRenderState(kStateAlphaBlend, 0);
  renderer_->SetRenderState(kStateAlphaBlend, 1);
  FullScreenQuad(Argb(255, 0, 0));
  EXPECT_EQ(device->StateChangeCount(), afterFirst + 1);
}

TEST_F(GlDraw, IndexedDrawsAndTooShortDraws) {
  const uint32_t red = Argb(255, 0, 0);
  const ColorVertex corners[4] = {
      {-1, 1, 0.5f, red}, {1, 1, 0.5f, red}, {-1, -1, 0.5f, red}, {1, -1, 0.5f, red}};
  const uint16_t left[3] = {0, 3, 2};
  const uint32_t right[3] = {0, 1, 3};
  renderer_->SetVertexFormat(kVertexPosition | kVertexDiffuse);
  renderer_->DrawIndexed16(kPrimTriangleList, corners, 4, left, 3);
  EXPECT_EQ(Pixel(100, 500), 0xFFFF0000u);
  EXPECT_EQ(Pixel(700, 100), 0xFF0000FFu);
  renderer_->DrawIndexed32(kPrimTriangleList, corners, 4, right, 3);
  EXPECT_EQ(Pixel(700, 100), 0xFFFF0000u);

  // Two vertices make no strip; an index past the vertices is refused.
  renderer_->ClearColor(0.0f, 0.0f, 1.0f);
  renderer_->Draw(kPrimTriangleStrip, corners, 2);
  const uint16_t outside[3] = {0, 1, 4};
  renderer_->DrawIndexed16(kPrimTriangleList, corners, 4, outside, 3);
  EXPECT_STREQ(renderer_->GetLastErrorText(), "D3DERR_INVALIDCALL");
  EXPECT_EQ(Pixel(400, 300), 0xFF0000FFu);
}

}  // namespace
