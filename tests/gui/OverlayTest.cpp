// The fade overlay and the menu spot light on the recording device: what each frame draws and
// under which states, the spot's one-second fades on a clock the test drives, the shared
// texture's life, and frames that reuse the same quads without allocating.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "GuiTestKit.h"
#include "NewCounter.h"
#include "RecordingRenderer.h"
#include "RenderDX8/TextureDx8.h"
#include "core/Bitmap.h"
#include "core/ByteBuffer.h"
#include "graphics/JpegCodec.h"
#include "graphics/ResourceManager.h"
#include "gui/FadeOverlay.h"
#include "gui/MenuSpotLight.h"
#include "platform/Clock.h"
#include "platform/RecordingGfx.h"

namespace {

using platform::RecordedDraw;

// The renderer as the game has it, noting where each draw read its vertices from. While
// `swallow` is set the draws stop here, so that the recording device's copies of them do not
// count as the frame's allocations.
class VertexWatcher : public RenderDx8 {
 public:
  void DrawIndexed16(int kind, const void* vertices, int vertexCount, const uint16_t* indices,
                     int indexCount) override {
    lastVertices = vertices;
    if (!swallow) RenderDx8::DrawIndexed16(kind, vertices, vertexCount, indices, indexCount);
  }
  void Draw(int kind, const void* vertices, int vertexCount) override {
    lastVertices = vertices;
    if (!swallow) RenderDx8::Draw(kind, vertices, vertexCount);
  }
  const void* lastVertices = nullptr;
  bool swallow = false;
};

struct Vertex {
  float x, y, z;
  uint32_t colour;
};

// Vertex i of a recorded draw of `stride`-byte vertices: position and colour.
Vertex VertexOf(const RecordedDraw& draw, int i) {
  Vertex v{};
  std::memcpy(&v, draw.vertices.data() + static_cast<size_t>(i) * draw.stride, sizeof(v));
  return v;
}

constexpr uint32_t SpotColour(int alpha) {
  return static_cast<uint32_t>(alpha) << 24 | 241u << 16 | 222u << 8 | 118u;
}

class Overlay : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    platform::SetTimeSource(&clock_);
    gfx_.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    gfx_.Install();
    renderer_ = new VertexWatcher;
    ASSERT_TRUE(renderer_->Init(nullptr));
    ASSERT_TRUE(renderer_->SetDisplay(RecordingDisplay())) << renderer_->GetLastErrorText();
    SetStartupRenderStates(renderer_);
    g_renderer = renderer_;
    ASSERT_NE(CreateResourceManager(), nullptr);
    savedInput_ = g_inputDevice;
    g_inputDevice = &input_;
    renderer_->BeginScene();
  }
  void TearDown() override {
    // Spot lights a failed test left started must not hold the texture into the next test.
    main_.Stop();
    options_.Stop();
    g_inputDevice = savedInput_;
    ReleaseResourceManager();
    g_renderer = nullptr;
    if (renderer_ != nullptr) {
      renderer_->EndScene();
      renderer_->Release();
    }
    platform::SetTimeSource(nullptr);
    GuiTest::TearDown();
  }

  // A grey radial spot as the file the spot lights load.
  void WriteSpotTexture() {
    Bitmap spot;
    ASSERT_TRUE(spot.Create24(64, 64));
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const double r = std::hypot(x - 31.5, y - 31.5) / 32.0;
        const int grey = r < 1.0 ? static_cast<int>(255 * (1.0 - r)) : 0;
        unsigned char* p = spot.Row(y) + x * 3;
        p[0] = p[1] = p[2] = static_cast<unsigned char>(grey);
      }
    }
    JpegCodec codec;
    ByteBuffer bytes;
    ASSERT_TRUE(codec.Encode(bytes, spot));
    dir_.Write("Data/system/fx/spot.jpg",
               std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()));
    platform::InvalidatePathCache();
  }

  int Draws() const { return static_cast<int>(gfx_.draws.size()); }
  platform::GfxMatrix World() {
    platform::GfxMatrix m{};
    gfx_.device()->GetTransform(platform::kGfxTransformWorld, &m);
    return m;
  }
  // Advances the test's clock and draws one frame of the spot light; true when it drew.
  bool Frame(MenuSpotLight& spot, int ms) {
    clock_.AdvanceMs(ms);
    const int before = Draws();
    spot.Draw();
    return Draws() > before;
  }
  uint32_t LastAlpha() const { return VertexOf(gfx_.draws.back(), 0).colour >> 24; }

  platform::ManualTimeSource clock_;
  platform::RecordingGfx gfx_;
  VertexWatcher* renderer_ = nullptr;
  InputDevice* savedInput_ = nullptr;
  MenuSpotLight main_;
  MenuSpotLight options_;
};

TEST_F(Overlay, TheFadeIsABlackStripOverTheInterfaceAtTheClampedOpacity) {
  // A texture bound before, so that the overlay has to unbind it.
  TextureDx8* texture = nullptr;
  ASSERT_TRUE(renderer_->CreateTexture(&texture, 8, 8, 0));
  const struct {
    float alpha;
    uint32_t expected;
  } cases[] = {{1.7f, 255}, {1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {-0.2f, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    renderer_->SetTexture(texture);
    DrawFadeOverlay(c.alpha);
    ASSERT_FALSE(gfx_.draws.empty());
    const RecordedDraw& draw = gfx_.draws.back();
    EXPECT_EQ(draw.type, platform::kGfxPrimTriangleStrip);
    EXPECT_EQ(draw.primitiveCount, 2);
    EXPECT_EQ(draw.vertexCount, 4);
    EXPECT_EQ(draw.indexCount, 0);
    EXPECT_EQ(draw.fvf, platform::kGfxFvfXyz | platform::kGfxFvfDiffuse);
    EXPECT_EQ(draw.stride, 16);
    EXPECT_EQ(draw.textureId, 0);
    EXPECT_EQ(draw.renderStates[platform::kGfxRsAlphaBlendEnable], 1u);
    EXPECT_EQ(draw.renderStates[platform::kGfxRsSrcBlend], uint32_t{platform::kGfxBlendSrcAlpha});
    EXPECT_EQ(draw.renderStates[platform::kGfxRsDestBlend], uint32_t{platform::kGfxBlendInvSrcAlpha});
    const float corners[4][2] = {{0, 0}, {800, 0}, {0, 600}, {800, 600}};
    for (int i = 0; i < 4; ++i) {
      const Vertex v = VertexOf(draw, i);
      EXPECT_EQ(v.x, corners[i][0]) << i;
      EXPECT_EQ(v.y, corners[i][1]) << i;
      EXPECT_EQ(v.z, 0.0f) << i;
      EXPECT_EQ(v.colour, c.expected << 24) << i;
    }
  }
  texture->Release();
}

TEST_F(Overlay, TheSpotFadesInAndOutOverOneSecondAtMost44Of255) {
  WriteSpotTexture();
  main_.Start();
  EXPECT_FALSE(Frame(main_, 100)) << "off and dark: nothing is drawn";
  main_.SetOn(1);
  ASSERT_TRUE(Frame(main_, 250));
  EXPECT_EQ(LastAlpha(), 11u) << "a quarter of the way";
  ASSERT_TRUE(Frame(main_, 900));
  EXPECT_EQ(LastAlpha(), 44u) << "a second or more: full";
  ASSERT_TRUE(Frame(main_, 3000));
  EXPECT_EQ(LastAlpha(), 44u);
  // Halfway back and then on again: each way starts from where the level stood.
  main_.SetOn(2);
  ASSERT_TRUE(Frame(main_, 500));
  EXPECT_EQ(LastAlpha(), 22u);
  main_.SetOn(1);
  ASSERT_TRUE(Frame(main_, 250));
  EXPECT_EQ(LastAlpha(), 33u);
  main_.SetOn(2);
  ASSERT_TRUE(Frame(main_, 250));
  EXPECT_EQ(LastAlpha(), 22u);
  ASSERT_TRUE(Frame(main_, 250));
  EXPECT_EQ(LastAlpha(), 11u);
  EXPECT_FALSE(Frame(main_, 600)) << "faded out";
  EXPECT_FALSE(Frame(main_, 16));
  EXPECT_EQ(main_.Level(), 0.0f);
  // Starting again begins dark and off, even when it was lit when stopped.
  main_.SetOn(1);
  ASSERT_TRUE(Frame(main_, 2000));
  main_.Stop();
  main_.Start();
  EXPECT_FALSE(main_.IsOn());
  EXPECT_FALSE(Frame(main_, 500));
}

TEST_F(Overlay, TheSpotIsATexturedQuadCentredOnThePointer) {
  WriteSpotTexture();
  main_.Start();
  ASSERT_NE(MenuSpotLight::SharedTexture(), nullptr);
  main_.SetOn(1);
  const struct {
    int x, y;
  } pointers[] = {{300, 200}, {10, 590}, {0, 0}};
  for (const auto& p : pointers) {
    SCOPED_TRACE(p.x);
    input_.x = p.x;
    input_.y = p.y;
    ASSERT_TRUE(Frame(main_, 2000));
    const RecordedDraw& draw = gfx_.draws.back();
    EXPECT_EQ(draw.type, platform::kGfxPrimTriangleList);
    EXPECT_EQ(draw.indexCount, 6);
    EXPECT_EQ(draw.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(draw.fvf, platform::kGfxFvfXyz | platform::kGfxFvfDiffuse | platform::kGfxFvfTex1);
    EXPECT_EQ(draw.stride, 24);
    EXPECT_NE(draw.textureId, 0);
    EXPECT_EQ(draw.renderStates[platform::kGfxRsAlphaBlendEnable], 1u);
    EXPECT_EQ(draw.renderStates[platform::kGfxRsSrcBlend], uint32_t{platform::kGfxBlendSrcAlpha});
    EXPECT_EQ(draw.renderStates[platform::kGfxRsDestBlend], uint32_t{platform::kGfxBlendInvSrcAlpha});
    const platform::GfxMatrix& world = draw.transforms[platform::kGfxTransformWorld];
    EXPECT_EQ(world.m[12], p.x - 45.0f);
    EXPECT_EQ(world.m[13], p.y - 45.0f);
    EXPECT_EQ(world.m[14], 0.0f);
    const float corners[4][4] = {{0, 0, 0, 0}, {90, 0, 1, 0}, {90, 90, 1, 1}, {0, 90, 0, 1}};
    for (int i = 0; i < 4; ++i) {
      const Vertex v = VertexOf(draw, i);
      float uv[2];
      std::memcpy(uv, draw.vertices.data() + static_cast<size_t>(i) * draw.stride + 16, sizeof(uv));
      EXPECT_EQ(v.x, corners[i][0]) << i;
      EXPECT_EQ(v.y, corners[i][1]) << i;
      EXPECT_EQ(uv[0], corners[i][2]) << i;
      EXPECT_EQ(uv[1], corners[i][3]) << i;
      EXPECT_EQ(v.colour, SpotColour(44)) << i;
    }
    const platform::GfxMatrix after = World();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after.m[i], i % 5 == 0 ? 1.0f : 0.0f) << "world back to identity";
  }
}

TEST_F(Overlay, BothMenusShareOneTextureUntilTheLastOneStops) {
  WriteSpotTexture();
  const int textures = gfx_.liveTextures;
  main_.Start();
  main_.Start();  // started already: no second hold
  options_.Start();
  EXPECT_EQ(MenuSpotLight::StartedCount(), 2);
  EXPECT_EQ(gfx_.CountOf(platform::kRecCreateTexture), 1) << "loaded by the first start only";
  EXPECT_EQ(gfx_.liveTextures, textures + 1);
  main_.Stop();
  main_.Stop();  // stopped already: the count is not taken twice
  EXPECT_EQ(MenuSpotLight::StartedCount(), 1);
  EXPECT_EQ(gfx_.liveTextures, textures + 1) << "options is still open";
  options_.SetOn(1);
  ASSERT_TRUE(Frame(options_, 1000));
  EXPECT_NE(gfx_.draws.back().textureId, 0);
  options_.Stop();
  EXPECT_EQ(MenuSpotLight::StartedCount(), 0);
  EXPECT_EQ(gfx_.liveTextures, textures) << "released by the last stop";
  EXPECT_EQ(MenuSpotLight::SharedTexture(), nullptr);
  // Opened again, the menu loads it again; a spot light destroyed while started lets go too.
  {
    MenuSpotLight passing;
    passing.Start();
    EXPECT_EQ(gfx_.CountOf(platform::kRecCreateTexture), 2);
  }
  EXPECT_EQ(MenuSpotLight::StartedCount(), 0);
  EXPECT_EQ(gfx_.liveTextures, textures);
}

TEST_F(Overlay, AMissingSpotTextureDrawsTheSpotUntexturedAndReleasesNothing) {
  main_.Start();
  options_.Start();
  EXPECT_EQ(MenuSpotLight::SharedTexture(), nullptr);
  main_.SetOn(1);
  ASSERT_TRUE(Frame(main_, 1000));
  EXPECT_EQ(gfx_.draws.back().textureId, 0);
  EXPECT_EQ(LastAlpha(), 44u);
  main_.Stop();
  options_.Stop();
  EXPECT_EQ(MenuSpotLight::StartedCount(), 0);
  // The file put in place later is found by the next first start.
  WriteSpotTexture();
  main_.Start();
  EXPECT_NE(MenuSpotLight::SharedTexture(), nullptr);
}

TEST_F(Overlay, FramesReuseTheSameQuadsAndAllocateNothing) {
  WriteSpotTexture();
  main_.Start();
  main_.SetOn(1);
  renderer_->swallow = true;
  gfx_.log.reserve(gfx_.log.size() + 1000);
  const void* spotQuad = nullptr;
  const void* fadeQuad = nullptr;
  const long before = GlobalNewCalls();
  for (int frame = 0; frame < 5; ++frame) {
    clock_.AdvanceMs(100);
    input_.x = 100 + frame * 50;
    renderer_->lastVertices = nullptr;
    main_.Draw();
    if (frame == 0) spotQuad = renderer_->lastVertices;
    EXPECT_EQ(renderer_->lastVertices, spotQuad) << frame;
    renderer_->lastVertices = nullptr;
    DrawFadeOverlay(frame * 0.25f);
    if (frame == 0) fadeQuad = renderer_->lastVertices;
    EXPECT_EQ(renderer_->lastVertices, fadeQuad) << frame;
  }
  const long allocations = GlobalNewCalls() - before;
  renderer_->swallow = false;
  EXPECT_NE(spotQuad, nullptr);
  EXPECT_NE(fadeQuad, nullptr);
  EXPECT_NE(spotQuad, fadeQuad);
  if (CountingNewCalls()) {
    EXPECT_EQ(allocations, 0);
  }
}

}  // namespace
