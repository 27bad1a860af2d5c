// Textures and render targets on the GL back end, read back pixel by pixel: an uploaded
// bitmap drawn into a render target and from there onto the screen, the texel formats, partial
// uploads, copies out of the back buffer and a device reset. Skipped where no display can be
// opened.

#include <gtest/gtest.h>

#include <cstdlib>

#include "GlScreenTest.h"
#include "RenderDX8/RenderTarget.h"
#include "RenderDX8/TextureDx8.h"
#include "core/Bitmap.h"

namespace {

using namespace platform;

struct TexVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
};

struct Rgb {
  int r, g, b;
};

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

void Fill(Bitmap* bitmap, int width, int height, Rgb c) {
  ASSERT_TRUE(bitmap->Create(width, height, 24));
  for (int y = 0; y < height; ++y) {
    unsigned char* p = bitmap->Row(y);
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = static_cast<unsigned char>(c.b);
      p[1] = static_cast<unsigned char>(c.g);
      p[2] = static_cast<unsigned char>(c.r);
    }
  }
}

// Red top left, green top right, blue bottom left, white bottom right.
void Quadrants(Bitmap* bitmap, int size) {
  ASSERT_TRUE(bitmap->Create(size, size, 24));
  for (int y = 0; y < size; ++y) {
    unsigned char* p = bitmap->Row(y);
    for (int x = 0; x < size; ++x, p += 3) {
      const Rgb c = y < size / 2 ? (x < size / 2 ? kRed : kGreen) : (x < size / 2 ? kBlue : kWhite);
      p[0] = static_cast<unsigned char>(c.b);
      p[1] = static_cast<unsigned char>(c.g);
      p[2] = static_cast<unsigned char>(c.r);
    }
  }
}

::testing::AssertionResult Near(const Bitmap& screen, int x, int y, Rgb want, int tolerance = 3) {
  const unsigned char* p = screen.Row(y) + 3 * x;
  if (std::abs(p[2] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance &&
      std::abs(p[0] - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is " << int(p[2]) << ", " << int(p[1]) << ", "
         << int(p[0]) << " wanted " << want.r << ", " << want.g << ", " << want.b;
}

class GlTexture : public GlScreenTest {
 protected:
  void SetUp() override {
    GlScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Exact texels: point sampling, clamped.
    renderer_->SetSamplerState(kSamplerFilter, 0);
    renderer_->SetSamplerState(kSamplerAddress, 0);
  }

  void TearDown() override {
    ReleaseRenderer(target_);
    ReleaseRenderer(drawn_);
    ReleaseRenderer(texture_);
    GlScreenTest::TearDown();
  }

  TextureDx8* Make(int width, int height, uint32_t flags) {
    TextureDx8* t = nullptr;
    EXPECT_TRUE(renderer_->CreateTexture(&t, width, height, flags));
    return t;
  }

  // Draws the texture over the clip rectangle (x0, y0) .. (x1, y1), y upwards, in white.
  void DrawTexture(TextureDx8* texture, float x0 = -1, float y0 = -1, float x1 = 1, float y1 = 1) {
    const uint32_t white = 0xFFFFFFFFu;
    const TexVertex quad[4] = {{x0, y1, 0.5f, white, 0, 0},
                               {x1, y1, 0.5f, white, 1, 0},
                               {x0, y0, 0.5f, white, 0, 1},
                               {x1, y0, 0.5f, white, 1, 1}};
    renderer_->SetTexture(texture);
    renderer_->SetVertexFormat(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
    renderer_->Draw(kPrimTriangleStrip, quad, 4);
    renderer_->SetTexture(nullptr);
  }

  // The screen after drawing the texture over all of it.
  void Show(TextureDx8* texture, Bitmap* screen) {
    renderer_->BeginScene();
    renderer_->ClearColor(0.5f, 0.5f, 0.5f);
    DrawTexture(texture);
    renderer_->EndScene();
    ASSERT_TRUE(renderer_->ReadBackBuffer(0, 0, 800, 600, screen));
  }

  TextureDx8* texture_ = nullptr;
  TextureDx8* drawn_ = nullptr;
  RenderTarget* target_ = nullptr;
};

TEST_F(GlTexture, UploadReadsBackThroughARenderTarget) {
  Bitmap picture;
  Quadrants(&picture, 64);
  texture_ = Make(64, 64, 0);
  ASSERT_TRUE(texture_->Upload(picture));
  drawn_ = Make(128, 128, kTextureRenderTarget);
  ASSERT_TRUE(renderer_->CreateRenderTarget(&target_, drawn_));

  // The picture into the target's left half, then the target over the whole screen.
  renderer_->BeginScene();
  ASSERT_TRUE(target_->Begin());
  renderer_->ClearColor(0.0f, 0.0f, 0.0f);
  DrawTexture(texture_, -1, -1, 0, 1);
  target_->End();
  renderer_->EndScene();
  Bitmap screen;
  Show(drawn_, &screen);

  EXPECT_TRUE(Near(screen, 100, 75, kRed));
  EXPECT_TRUE(Near(screen, 300, 75, kGreen));
  EXPECT_TRUE(Near(screen, 100, 450, kBlue));
  EXPECT_TRUE(Near(screen, 300, 450, kWhite));
  EXPECT_TRUE(Near(screen, 600, 300, kBlack));  // the target's right half was only cleared
}

TEST_F(GlTexture, EveryTexelFormatShowsTheBitmapsColour) {
  // Bytes chosen so that 4-, 5- and 6-bit channels keep most of them.
  const Rgb colour{0xF0, 0x88, 0x40};
  const uint32_t flagSets[] = {0, kTextureAlpha, kTexturePrefer16Bit,
                               kTexturePrefer16Bit | kTextureAlpha, kTextureMipChain};
  Bitmap bitmap;
  Fill(&bitmap, 16, 16, colour);
  for (uint32_t flags : flagSets) {
    SCOPED_TRACE(flags);
    TextureDx8* t = Make(16, 16, flags);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->Upload(bitmap));
    Bitmap screen;
    Show(t, &screen);
    EXPECT_TRUE(Near(screen, 400, 300, colour, t->bytesPerTexel() == 2 ? 16 : 3))
        << "format " << t->format();
    t->Release();
  }
}

TEST_F(GlTexture, UploadRectChangesOnlyItsTexels) {
  texture_ = Make(64, 64, 0);
  Bitmap blue, red;
  Fill(&blue, 64, 64, kBlue);
  Fill(&red, 16, 16, kRed);
  ASSERT_TRUE(texture_->Upload(blue));
  // Columns before the bitmap's first: the red lands at texels 32 .. 47 of rows 0 .. 15.
  ASSERT_TRUE(texture_->UploadRect(-32, 0, red, false));
  Bitmap screen;
  Show(texture_, &screen);
  auto at = [](int texel) { return static_cast<int>((texel + 0.5f) * 12.5f); };    // 800 / 64
  auto atY = [](int texel) { return static_cast<int>((texel + 0.5f) * 9.375f); };  // 600 / 64
  EXPECT_TRUE(Near(screen, at(40), atY(8), kRed));
  EXPECT_TRUE(Near(screen, at(20), atY(8), kBlue));
  EXPECT_TRUE(Near(screen, at(50), atY(8), kBlue));
  EXPECT_TRUE(Near(screen, at(40), atY(20), kBlue));
}

TEST_F(GlTexture, CopiedBackBufferShowsInTheTexture) {
  // Blue screen with a red square at 100 .. 149; the copy starts ten pixels before it.
  renderer_->BeginScene();
  renderer_->ClearColor(0.0f, 0.0f, 1.0f);
  renderer_->SetViewport(ViewportRect{100, 100, 50, 50});
  renderer_->ClearColor(1.0f, 0.0f, 0.0f);
  renderer_->SetViewport(ViewportRect{0, 0, 800, 600});
  renderer_->EndScene();
  drawn_ = Make(64, 64, kTextureRenderTarget);
  texture_ = Make(64, 64, 0);  // a managed texture of the display's format
  renderer_->CopyBackBufferRect(90, 90, 64, 64, drawn_);
  renderer_->CopyBackBufferRect(90, 90, 64, 64, texture_);
  // The managed copy keeps what was copied into it over a loss and reset.
  texture_->OnDeviceLost();
  texture_->OnDeviceReset();

  auto at = [](int texel) { return static_cast<int>((texel + 0.5f) * 12.5f); };
  auto atY = [](int texel) { return static_cast<int>((texel + 0.5f) * 9.375f); };
  for (TextureDx8* t : {drawn_, texture_}) {
    Bitmap screen;
    Show(t, &screen);
    EXPECT_TRUE(Near(screen, at(5), atY(5), kBlue));
    EXPECT_TRUE(Near(screen, at(30), atY(30), kRed));
    EXPECT_TRUE(Near(screen, at(62), atY(62), kBlue));
    EXPECT_TRUE(Near(screen, at(30), atY(62), kBlue));
  }
}

TEST_F(GlTexture, TexturesAndTargetsComeBackAfterAReset) {
  Bitmap picture;
  Quadrants(&picture, 32);
  texture_ = Make(32, 32, kTextureMipChain);
  ASSERT_TRUE(texture_->Upload(picture));
  drawn_ = Make(64, 64, kTextureRenderTarget);
  ASSERT_TRUE(renderer_->CreateRenderTarget(&target_, drawn_));
  renderer_->BeginScene();
  ASSERT_TRUE(target_->Begin());
  renderer_->ClearColor(1.0f, 1.0f, 1.0f);
  target_->End();
  renderer_->EndScene();

  // Setting the display again resets the device, as the options screen does.
  ASSERT_TRUE(renderer_->SetDisplay(display_)) << renderer_->GetLastErrorText();
  renderer_->SetSamplerState(kSamplerFilter, 0);

  Bitmap screen;
  Show(texture_, &screen);
  EXPECT_TRUE(Near(screen, 100, 75, kRed));
  EXPECT_TRUE(Near(screen, 700, 75, kGreen));
  EXPECT_TRUE(Near(screen, 100, 525, kBlue));
  EXPECT_TRUE(Near(screen, 700, 525, kWhite));
  // The target comes back empty, and draws again.
  Show(drawn_, &screen);
  EXPECT_TRUE(Near(screen, 400, 300, kBlack));
  renderer_->BeginScene();
  ASSERT_TRUE(target_->Begin());
  renderer_->ClearColor(0.0f, 1.0f, 0.0f);
  target_->End();
  renderer_->EndScene();
  Show(drawn_, &screen);
  EXPECT_TRUE(Near(screen, 400, 300, kGreen));
}

}  // namespace
