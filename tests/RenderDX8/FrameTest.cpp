// Engine states, clears and the frame on the recording back end.

#include <gtest/gtest.h>

#include "RenderDX8/RenderDx8.h"
#include "platform/RecordingGfx.h"

namespace {

using namespace platform;

// Engine state numbers and values go in through the renderer, and the translated result is read
// straight from the recording device, as states, pixels, depth, stencil or log entries. SetUp
// installs the recording back end, creates and initialises the renderer, and sets a 32-bit display
// with 8 stencil bits; the device pointer is fetched only after that. No scene is opened there, so
// the test that needs one brackets it itself. The last test builds its own renderer, because it
// needs a display without stencil.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_.config.modes = {GfxDisplayMode{800, 600, 60, kGfxFmtX8R8G8B8}};
    // The stencil clear and its read-back depend on this format; the test without stencil leaves
    // the setting out.
    gfx_.config.depthFormats = {kGfxFmtD24S8};
    gfx_.Install();
    ASSERT_TRUE(CreateRenderer(&renderer_, "RenderDX8"));
    ASSERT_TRUE(renderer_->Init(nullptr));
    DisplayDesc d;
    d.bitsPerPixel = 32;
    d.stencilBits = 8;
    ASSERT_TRUE(renderer_->SetDisplay(d)) << renderer_->GetLastErrorText();
    device_ = gfx_.device();
  }

  void TearDown() override { ReleaseRenderer(renderer_); }

  uint32_t State(GfxRenderState s) {
    uint32_t v = 0;
    EXPECT_EQ(device_->GetRenderState(s, &v), kGfxOk);
    return v;
  }

  // Reads stage 0, the stage that the renderer's sampler states act on.
  uint32_t Stage(GfxStageState s) {
    uint32_t v = 0;
    EXPECT_EQ(device_->GetTextureStageState(0, s, &v), kGfxOk);
    return v;
  }

  RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
  RecordingDevice* device_ = nullptr;
};

TEST_F(Frame, DefaultRenderStatesFollowTheEngineTable) {
  // Move everything away from its default first.
  for (int s = 0; s <= 17; ++s) renderer_->SetRenderState(s, 1);
  renderer_->SetSamplerState(0, 2);
  renderer_->SetSamplerState(1, 1);
  // Set directly on the device, past the renderer, so the default call has to send an identity
  // matrix to undo it. Only element 0 differs from identity, which is why only that one is
  // compared at the end.
  GfxMatrix scaled = GfxIdentityMatrix();
  scaled.m[0] = 3.0f;
  device_->SetTransform(kGfxTransformWorld, scaled);

  SetDefaultRenderStates(renderer_);
  const struct {
    GfxRenderState state;
    uint32_t value;
  } expected[] = {
      {kGfxRsZEnable, 0},
      {kGfxRsZWriteEnable, 0},
      {kGfxRsZFunc, kGfxCmpLessEqual},
      {kGfxRsStencilEnable, 0},
      {kGfxRsStencilFunc, kGfxCmpAlways},
      {kGfxRsStencilRef, 0},
      {kGfxRsStencilMask, 0},
      {kGfxRsStencilFail, kGfxStencilKeep},
      {kGfxRsStencilPass, kGfxStencilKeep},
      {kGfxRsStencilZFail, kGfxStencilKeep},
      {kGfxRsAlphaTestEnable, 0},
      {kGfxRsDitherEnable, 1},
      {kGfxRsAlphaBlendEnable, 0},
      {kGfxRsLighting, 0},
      {kGfxRsAmbient, 0xFFFFFFFFu},
      {kGfxRsCullMode, kGfxCullNone},
      {kGfxRsShadeMode, kGfxShadeGouraud},
      {kGfxRsFillMode, kGfxFillSolid},
  };
  for (const auto& e : expected) EXPECT_EQ(State(e.state), e.value) << "device state " << e.state;
  // The default filter is point sampling without mip levels, and the default address mode is clamp
  // in both directions.
  EXPECT_EQ(Stage(kGfxTssMagFilter), kGfxFilterPoint);
  EXPECT_EQ(Stage(kGfxTssMinFilter), kGfxFilterPoint);
  EXPECT_EQ(Stage(kGfxTssMipFilter), kGfxFilterNone);
  EXPECT_EQ(Stage(kGfxTssAddressU), kGfxAddressClamp);
  EXPECT_EQ(Stage(kGfxTssAddressV), kGfxAddressClamp);
  GfxMatrix world;
  device_->GetTransform(kGfxTransformWorld, &world);
  EXPECT_EQ(world.m[0], 1.0f);
}

TEST_F(Frame, EngineValuesGoThroughTheirTables) {
  struct Case {
    int engineState;
    uint32_t engineValue;
    GfxRenderState deviceState;
    uint32_t deviceValue;
  };
  // The same number means different things in different states: 5 is "not equal" for the stencil
  // compare (4) but "decrement and saturate" for the depth-fail operation (9). Ambient (14) and
  // fog (18) arrive unchanged. States 2 and 15 appear twice, so the second value must replace the
  // first.
  const Case cases[] = {
      {2, 0, kGfxRsZFunc, kGfxCmpNever},
      {2, 6, kGfxRsZFunc, kGfxCmpGreaterEqual},
      {4, 5, kGfxRsStencilFunc, kGfxCmpNotEqual},
      {7, 3, kGfxRsStencilFail, kGfxStencilInvert},
      {8, 4, kGfxRsStencilPass, kGfxStencilIncrSat},
      {9, 5, kGfxRsStencilZFail, kGfxStencilDecrSat},
      {15, 1, kGfxRsCullMode, kGfxCullCcw},
      {15, 2, kGfxRsCullMode, kGfxCullCw},
      {16, 2, kGfxRsShadeMode, kGfxShadePhong},
      {17, 1, kGfxRsFillMode, kGfxFillWireframe},
      {14, 0x80112233u, kGfxRsAmbient, 0x80112233u},
      {18, 1, kGfxRsFogEnable, 1},
  };
  for (const Case& c : cases) {
    renderer_->SetRenderState(c.engineState, c.engineValue);
    EXPECT_EQ(State(c.deviceState), c.deviceValue) << "engine state " << c.engineState;
  }
}

TEST_F(Frame, UnknownStatesAndValuesAreIgnored) {
  // Value 3 is less-or-equal, a valid setting that must survive the bad calls below.
  renderer_->SetRenderState(2, 3);
  // An unchanged log length shows that the bad values were dropped before the device, not sent and
  // refused.
  const size_t calls = gfx_.log.size();
  renderer_->SetRenderState(19, 1);
  renderer_->SetRenderState(-1, 1);
  renderer_->SetRenderState(2, 8);   // past the compare table
  renderer_->SetRenderState(15, 3);  // past the cull table
  // Filters run from 0 to 2, and the only sampler states are 0 and 1.
  renderer_->SetSamplerState(0, 3);
  renderer_->SetSamplerState(2, 1);
  EXPECT_EQ(gfx_.log.size(), calls);
  EXPECT_EQ(State(kGfxRsZFunc), kGfxCmpLessEqual);
}

TEST_F(Frame, SamplerStatesSetStageZero) {
  // One engine address state sets both the U and the V direction.
  renderer_->SetSamplerState(1, 1);
  EXPECT_EQ(Stage(kGfxTssAddressU), kGfxAddressWrap);
  EXPECT_EQ(Stage(kGfxTssAddressV), kGfxAddressWrap);
  // Filter 1 is linear within a level and uses no mip levels; filter 2 adds them.
  renderer_->SetSamplerState(0, 1);
  EXPECT_EQ(Stage(kGfxTssMinFilter), kGfxFilterLinear);
  EXPECT_EQ(Stage(kGfxTssMipFilter), kGfxFilterNone);
}

TEST_F(Frame, MakeColorKeepsTheLowByteOfEachComponent) {
  // 300 is 0x12C, so 0x2C remains; the value wraps and is not clamped to 0xFF. Arguments come as
  // red, green, blue, alpha, but alpha is packed into the top byte.
  EXPECT_EQ(renderer_->MakeColor(300, 0, 0, 255), 0xFF2C0000u);
  EXPECT_EQ(renderer_->MakeColor(1, 2, 3, 4), 0x04010203u);
}

TEST_F(Frame, ClearsStayInsideTheViewport) {
  // Blackens the whole target while the viewport still covers it, so the pixels outside the
  // smaller one have a known colour.
  renderer_->ClearColor(0.0f, 0.0f, 0.0f);
  renderer_->SetViewport(ViewportRect{10.7f, 20.2f, 30.9f, 40.0f});  // truncated: 10, 20, 30, 40
  renderer_->ClearColor(1.0f, 0.5f, 0.2f);
  EXPECT_EQ(device_->Pixel(10, 20), 0xFFFF7F33u);  // 0.5 * 255 and 0.2 * 255 truncate
  // The last pixel inside is 10 + 30 - 1 = 39 across and 20 + 40 - 1 = 59 down. Position and size
  // are truncated separately: truncating the sum 10.7 + 30.9 = 41.6 would let column 40 in.
  EXPECT_EQ(device_->Pixel(39, 59), 0xFFFF7F33u);
  EXPECT_EQ(device_->Pixel(9, 20), 0xFF000000u);
  EXPECT_EQ(device_->Pixel(40, 59), 0xFF000000u);
  EXPECT_EQ(device_->Pixel(39, 60), 0xFF000000u);

  // Depth is cleared whatever the depth-write state says.
  renderer_->SetRenderState(1, 0);
  renderer_->ClearDepth(0.25f);
  renderer_->ClearStencil(7);
  EXPECT_EQ(device_->Depth(15, 25), 0.25f);
  // Outside the viewport the depth is still 1.0, although this test never wrote it there.
  EXPECT_EQ(device_->Depth(5, 25), 1.0f);
  EXPECT_EQ(device_->Stencil(15, 25), 7u);
}

TEST_F(Frame, OutOfRangeViewportIsRefused) {
  // 700 + 200 = 900 runs past the 800-pixel width. The refused call must leave the full-screen
  // viewport in place.
  renderer_->SetViewport(ViewportRect{700, 0, 200, 100});
  EXPECT_STREQ(renderer_->GetLastErrorText(), "D3DERR_INVALIDCALL");
  ViewportRect v;
  renderer_->GetViewport(&v);
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.width, 800.0f);
}

TEST_F(Frame, SceneBracketsAndPresent) {
  renderer_->BeginScene();
  renderer_->ClearColor(0.0f, 1.0f, 0.0f);
  renderer_->EndScene();
  renderer_->Present();
  EXPECT_EQ(device_->presentCount(), 1);

  renderer_->EndScene();  // without a begin
  EXPECT_STREQ(renderer_->GetLastErrorText(), "D3DERR_INVALIDCALL");
  const std::vector<RecordedCall> clears = gfx_.CallsOf(kRecClear);
  // Guards the calls to back() below, which are undefined on an empty vector.
  ASSERT_FALSE(clears.empty());
  EXPECT_EQ(clears.back().color, 0xFF00FF00u);
  // A colour clear names the target alone, so depth and stencil are left as they were.
  EXPECT_EQ(clears.back().value, kGfxClearTarget);
}

TEST(FrameWithoutStencil, StencilClearFailsAndLeavesTheText) {
  // Declared before the renderer is created and still alive when it is released at the end.
  RecordingGfx gfx;
  gfx.config.modes = {GfxDisplayMode{800, 600, 60, kGfxFmtX8R8G8B8}};
  gfx.Install();
  RenderDx8* r = nullptr;
  ASSERT_TRUE(CreateRenderer(&r, "RenderDX8"));
  ASSERT_TRUE(r->Init(nullptr));
  DisplayDesc d;
  d.bitsPerPixel = 32;
  ASSERT_TRUE(r->SetDisplay(d));
  r->ClearStencil(1);  // D16 has no stencil bits
  EXPECT_STREQ(r->GetLastErrorText(), "D3DERR_INVALIDCALL");
  r->Release();
}

}  // namespace
