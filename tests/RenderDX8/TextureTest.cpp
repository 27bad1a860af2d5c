// Device textures on the recording back end: formats and sizes, uploads from bitmaps (levels,
// alpha, fitting into a texture of another size), rectangle uploads and their clipping, loss and
// reset, render targets, copies out of the back buffer and reading it into a bitmap.

#include <gtest/gtest.h>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RenderTarget.h"
#include "RenderDX8/TextureDx8.h"
#include "graphics/Bitmap.h"
#include "platform/RecordingGfx.h"

namespace {

using namespace platform;

// A bitmap whose pixel (x, y) is blue = x, green = y, red = x + y (and alpha = 255 - x).
void Gradient(Bitmap* bitmap, int width, int height, int bits) {
  ASSERT_TRUE(bitmap->Create(width, height, bits));
  for (int y = 0; y < height; ++y) {
    unsigned char* p = bitmap->Row(y);
    for (int x = 0; x < width; ++x, p += bits / 8) {
      p[0] = static_cast<unsigned char>(x);
      p[1] = static_cast<unsigned char>(y);
      p[2] = static_cast<unsigned char>(x + y);
      if (bits == 32) p[3] = static_cast<unsigned char>(255 - x);
    }
  }
}

void Fill(Bitmap* bitmap, int width, int height, int bits, uint8_t b, uint8_t g, uint8_t r,
          uint8_t a = 255) {
  ASSERT_TRUE(bitmap->Create(width, height, bits));
  for (int y = 0; y < height; ++y) {
    unsigned char* p = bitmap->Row(y);
    for (int x = 0; x < width; ++x, p += bits / 8) {
      p[0] = b;
      p[1] = g;
      p[2] = r;
      if (bits == 32) p[3] = a;
    }
  }
}

GfxColor Argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (r << 16) | (g << 8) | b;
}

class Texture : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_.config.modes = {GfxDisplayMode{800, 600, 60, kGfxFmtX8R8G8B8},
                         GfxDisplayMode{800, 600, 60, kGfxFmtR5G6B5},
                         GfxDisplayMode{800, 600, 60, kGfxFmtX1R5G5B5},
                         GfxDisplayMode{800, 600, 60, kGfxFmtR8G8B8}};
  }

  // Starts the renderer on an 800 x 600 display of that many bits.
  void Start(int bits = 32) {
    gfx_.Install();
    ASSERT_TRUE(CreateRenderer(&renderer_, "RenderDX8"));
    ASSERT_TRUE(renderer_->Init(nullptr));
    desc_.bitsPerPixel = bits;
    ASSERT_TRUE(renderer_->SetDisplay(desc_)) << renderer_->GetLastErrorText();
    SetStartupRenderStates(renderer_);
    device_ = gfx_.device();
  }

  void TearDown() override {
    ReleaseRenderer(target_);
    ReleaseRenderer(texture_);
    ReleaseRenderer(renderer_);
    EXPECT_EQ(gfx_.liveTextures, 0);
    EXPECT_EQ(gfx_.liveSurfaces, 0);
    EXPECT_EQ(gfx_.liveRenderToSurfaces, 0);
    EXPECT_EQ(gfx_.liveDevices, 0);
  }

  TextureDx8* Make(int width, int height, uint32_t flags) {
    TextureDx8* t = nullptr;
    EXPECT_TRUE(renderer_->CreateTexture(&t, width, height, flags));
    return t;
  }

  RecordingTexture* DeviceTexture(TextureDx8* t) {
    return static_cast<RecordingTexture*>(t->deviceTexture());
  }

  // A lost device that the next CheckDevice resets.
  void LoseAndReset() {
    gfx_.config.cooperativeScript = {kGfxErrDeviceLost, kGfxErrDeviceNotReset};
    ASSERT_TRUE(renderer_->CheckDevice());  // lost: drawing goes on, ignored
    ASSERT_TRUE(renderer_->CheckDevice()) << renderer_->GetLastErrorText();
    ASSERT_EQ(gfx_.CountOf(kRecReset), 1);
  }

  RecordingGfx gfx_;
  DisplayDesc desc_;
  RenderDx8* renderer_ = nullptr;
  RecordingDevice* device_ = nullptr;
  TextureDx8* texture_ = nullptr;
  RenderTarget* target_ = nullptr;
};

TEST_F(Texture, FormatFollowsTheFlagsAndTheDevice) {
  Start();
  struct Case {
    uint32_t flags;
    GfxFormat format;
    int bytes;
  };
  const Case cases[] = {
      {0, kGfxFmtX8R8G8B8, 4},
      {kTextureAlpha, kGfxFmtA8R8G8B8, 4},
      {kTexturePrefer16Bit, kGfxFmtR5G6B5, 2},
      {kTextureAlpha | kTexturePrefer16Bit, kGfxFmtA4R4G4B4, 2},
      {kTextureRenderTarget, kGfxFmtX8R8G8B8, 4},
      {kTextureRenderTarget | kTextureAlpha, kGfxFmtX8R8G8B8, 4},  // the display's format
  };
  for (const Case& c : cases) {
    TextureDx8* t = Make(64, 32, c.flags);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->format(), c.format) << "flags " << c.flags;
    EXPECT_EQ(t->bytesPerTexel(), c.bytes);
    EXPECT_EQ(t->GetFlags(), c.flags);
    GfxSurfaceDesc d;
    ASSERT_EQ(t->deviceTexture()->GetLevelDesc(0, &d), kGfxOk);
    EXPECT_EQ(d.pool, (c.flags & kTextureRenderTarget) ? kGfxPoolDefault : kGfxPoolManaged);
    t->Release();
  }
}

TEST_F(Texture, ChannelMasksOfEveryFormat) {
  Start();
  struct Case {
    GfxFormat format;
    uint32_t red, green, blue, alpha;
    int redLoss, greenShift;
  };
  const Case cases[] = {
      {kGfxFmtR8G8B8, 0xFF0000, 0xFF00, 0xFF, 0, 0, 8},
      {kGfxFmtA8R8G8B8, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, 8},
      {kGfxFmtX8R8G8B8, 0xFF0000, 0xFF00, 0xFF, 0, 0, 8},
      {kGfxFmtR5G6B5, 0xF800, 0x7E0, 0x1F, 0, 3, 5},
      {kGfxFmtX1R5G5B5, 0x7C00, 0x3E0, 0x1F, 0, 3, 5},
      {kGfxFmtA1R5G5B5, 0x7C00, 0x3E0, 0x1F, 0x8000, 3, 5},
      {kGfxFmtA4R4G4B4, 0xF00, 0xF0, 0xF, 0xF000, 4, 4},
      {kGfxFmtX4R4G4B4, 0xF00, 0xF0, 0xF, 0, 4, 4},
  };
  for (const Case& c : cases) {
    GfxTexture* raw = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, kGfxUsageNone, c.format, kGfxPoolManaged, &raw),
              kGfxOk);
    TextureDx8 t(raw, 2, 2, 0);
    EXPECT_EQ(t.red().mask, c.red) << c.format;
    EXPECT_EQ(t.green().mask, c.green) << c.format;
    EXPECT_EQ(t.blue().mask, c.blue) << c.format;
    EXPECT_EQ(t.alpha().mask, c.alpha) << c.format;
    EXPECT_EQ(t.red().loss, c.redLoss) << c.format;
    EXPECT_EQ(t.green().shift, c.greenShift) << c.format;
    // Full white is every mask.
    EXPECT_EQ(t.EncodeTexel(255, 255, 255, 255), c.red | c.green | c.blue | c.alpha);
  }
}

TEST_F(Texture, Upload24And32BitBitmaps) {
  Start();
  texture_ = Make(4, 4, kTextureAlpha);
  Bitmap bitmap;
  Gradient(&bitmap, 4, 4, 32);
  ASSERT_TRUE(texture_->Upload(bitmap));
  RecordingTexture* t = DeviceTexture(texture_);
  EXPECT_EQ(t->Texel(0, 3, 2), Argb(252, 5, 2, 3));
  EXPECT_EQ(t->Texel(0, 0, 0), Argb(255, 0, 0, 0));

  Gradient(&bitmap, 4, 4, 24);  // no alpha of its own: opaque
  ASSERT_TRUE(texture_->Upload(bitmap));
  EXPECT_EQ(t->Texel(0, 3, 2), Argb(255, 5, 2, 3));

  // 16-bit texels drop the low bits.
  TextureDx8* small = Make(4, 4, kTexturePrefer16Bit);
  Fill(&bitmap, 4, 4, 24, 0xFF, 0x84, 0x0F);
  ASSERT_TRUE(small->Upload(bitmap));
  EXPECT_EQ(DeviceTexture(small)->LevelBytes(0)[0] | (DeviceTexture(small)->LevelBytes(0)[1] << 8),
            (0x0F >> 3) << 11 | (0x84 >> 2) << 5 | 0x1F);
  small->Release();
}

TEST_F(Texture, GreyBecomesAlphaUnderWhite) {
  Start();
  texture_ = Make(2, 2, kTextureAlpha | kTextureGreyToAlpha);
  Bitmap bitmap;
  Fill(&bitmap, 2, 2, 24, 90, 100, 110);
  ASSERT_TRUE(texture_->Upload(bitmap));
  EXPECT_EQ(DeviceTexture(texture_)->Texel(0, 1, 1), Argb(100, 255, 255, 255));
}

TEST_F(Texture, MipChainAveragesEveryLevelFromTheBitmap) {
  Start();
  texture_ = Make(256, 256, kTextureMipChain);
  ASSERT_EQ(texture_->deviceTexture()->GetLevelCount(), 9);  // 256 .. 1
  Bitmap bitmap;
  Gradient(&bitmap, 256, 256, 24);
  ASSERT_TRUE(texture_->Upload(bitmap));
  RecordingTexture* t = DeviceTexture(texture_);
  // Level 1: blocks of 2 x 2, so texel (10, 20) averages x 20..21 and y 40..41.
  EXPECT_EQ(t->Texel(1, 10, 20), Argb(255, 61, 40, 20));
  // Level 8 (1 x 1) is the mean of the whole bitmap: x and y average 127 (integer division).
  GfxColor last = t->Texel(8, 0, 0);
  EXPECT_EQ((last >> 0) & 0xFF, 127u);
  EXPECT_EQ((last >> 8) & 0xFF, 127u);
}

TEST_F(Texture, SquareOnlyDeviceMakesTheLargerSide) {
  gfx_.config.caps.squareOnlyTextures = true;
  Start();
  texture_ = Make(300, 200, 0);
  EXPECT_EQ(texture_->width(), 300);
  EXPECT_EQ(texture_->height(), 300);
  GfxSurfaceDesc d;
  ASSERT_EQ(texture_->deviceTexture()->GetLevelDesc(0, &d), kGfxOk);
  EXPECT_EQ(d.width, 300);
  EXPECT_EQ(d.height, 300);
}

TEST_F(Texture, BitmapsOfAnotherSizeAreFittedWithoutReadingOutside) {
  // A small maximum and square-only textures: the texture is smaller than the bitmap on one
  // side and larger on the other, and the mip chain's smaller levels get blocks of the
  // bitmap's own size / level size that would be empty for the short side.
  gfx_.config.caps = GfxCaps{64, 64, true, 4, true};
  Start();
  struct Case {
    int width, height, bits;
    uint32_t flags;
  };
  const Case cases[] = {
      {100, 20, 24, kTextureMipChain},  // 64 x 64: wide side shrunk, short side stretched
      {20, 100, 32, kTextureMipChain | kTextureAlpha},
      {3, 1, 24, kTextureMipChain},  // 3 x 3
      {200, 200, 24, 0},
      {7, 5, 24, kTextureGreyToAlpha | kTextureAlpha},
  };
  for (const Case& c : cases) {
    // A bitmap of one colour, each row in an exact-size allocation so that a read beyond the
    // last pixel would show under the address sanitizer.
    Bitmap bitmap;
    Fill(&bitmap, c.width, c.height, c.bits, 10, 20, 30, 40);
    TextureDx8* t = Make(c.width, c.height, c.flags);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), t->height());
    EXPECT_LE(t->width(), 64);
    ASSERT_TRUE(t->Upload(bitmap));
    RecordingTexture* d = DeviceTexture(t);
    const int levels = (c.flags & kTextureMipChain) ? d->GetLevelCount() : 1;
    for (int level = 0; level < levels; ++level) {
      GfxSurfaceDesc ld;
      ASSERT_EQ(d->GetLevelDesc(level, &ld), kGfxOk);
      // A one-colour bitmap gives that colour everywhere, corners included.
      const GfxColor want = (c.flags & kTextureGreyToAlpha) ? Argb(20, 255, 255, 255)
                            : c.bits == 32                  ? Argb(40, 30, 20, 10)
                                                            : Argb(255, 30, 20, 10);
      const GfxColor got = d->Texel(level, ld.width - 1, ld.height - 1) |
                           (t->alpha().mask == 0 ? 0xFF000000u : 0);
      EXPECT_EQ(got, want) << c.width << " x " << c.height << " level " << level;
    }
    t->Release();
  }
}

TEST_F(Texture, ScaledUploadKeepsTheWholePicture) {
  // A 128 x 128 bitmap into a texture cut to 64 x 64: the picture is halved, not cropped.
  gfx_.config.caps = GfxCaps{64, 64, false, 4, true};
  Start();
  texture_ = Make(128, 128, 0);
  ASSERT_EQ(texture_->width(), 64);
  Bitmap bitmap;
  Gradient(&bitmap, 128, 128, 24);
  ASSERT_TRUE(texture_->Upload(bitmap));
  // Texel (63, 63) averages pixels 126..127 on both axes.
  EXPECT_EQ(DeviceTexture(texture_)->Texel(0, 63, 63), Argb(255, 253, 126, 126));
}

}  // namespace
