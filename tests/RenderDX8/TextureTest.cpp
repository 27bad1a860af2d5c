// Device textures on the recording back end: formats and sizes, uploads from bitmaps (levels,
// alpha, fitting into a texture of another size), rectangle uploads and their clipping, loss and
// reset, render targets, copies out of the back buffer and reading it into a bitmap.

#include <gtest/gtest.h>

#include "RecordingRenderer.h"

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RenderTarget.h"
#include "RenderDX8/TextureDx8.h"
#include "core/Bitmap.h"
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

// Every pixel of the bitmap in one colour.
void Paint(Bitmap* bitmap, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  const int bytes = bitmap->Bits() / 8;
  for (int y = 0; y < bitmap->Height(); ++y) {
    unsigned char* p = bitmap->Row(y);
    for (int x = 0; x < bitmap->Width(); ++x, p += bytes) {
      p[0] = b;
      p[1] = g;
      p[2] = r;
      if (bytes == 4) p[3] = a;
    }
  }
}

void Fill(Bitmap* bitmap, int width, int height, int bits, uint8_t b, uint8_t g, uint8_t r,
          uint8_t a = 255) {
  ASSERT_TRUE(bitmap->Create(width, height, bits));
  Paint(bitmap, b, g, r, a);
}

// A bitmap of one colour whose memory goes on in magenta, row padding included: the block of
// a larger bitmap is kept when the bitmap is made again smaller. A read past its last pixel
// shows as magenta.
void FillInMagenta(Bitmap* bitmap, int width, int height, int bits, uint8_t b, uint8_t g, uint8_t r,
                   uint8_t a) {
  Fill(bitmap, 256, 256, 32, 0xFF, 0, 0xFF, 0xFF);
  const unsigned char* block = bitmap->Pixels();
  ASSERT_TRUE(bitmap->Create(width, height, bits));
  ASSERT_EQ(bitmap->Pixels(), block);
  Paint(bitmap, b, g, r, a);
}

GfxColor Argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (r << 16) | (g << 8) | b;
}

class Texture : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_.config.modes = {
        GfxDisplayMode{800, 600, 60, kGfxFmtX8R8G8B8}, GfxDisplayMode{800, 600, 60, kGfxFmtR5G6B5},
        GfxDisplayMode{800, 600, 60, kGfxFmtX1R5G5B5}, GfxDisplayMode{800, 600, 60, kGfxFmtR8G8B8}};
  }

  // Starts the renderer on an 800 x 600 display of that many bits.
  void Start(int bits = 32) {
    desc_.bitsPerPixel = bits;
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, desc_));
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

// 32-bit textures take whole rows of their bitmap's bytes; every texel must still be what the
// general conversion gives, whatever lies after the pixels in memory.
TEST_F(Texture, RowCopiesStoreTheConvertedTexelsAndReadNothingPastTheRow) {
  Start();
  {
    struct Case {
      uint32_t flags;
      GfxFormat format;
    };
    const Case cases[] = {{0, kGfxFmtX8R8G8B8}, {kTextureAlpha, kGfxFmtA8R8G8B8}};
    for (const Case& c : cases) {
      for (int bits : {24, 32}) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", " << bits << "-bit bitmap");
        TextureDx8* t = Make(5, 3, c.flags);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->format(), c.format);
        Bitmap bitmap;
        FillInMagenta(&bitmap, 5, 3, bits, 0, 0, 0, 0);
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < 5; ++x) {
            unsigned char* p = bitmap.Row(y) + x * (bits / 8);
            p[0] = static_cast<unsigned char>(10 * x + y);
            p[1] = static_cast<unsigned char>(200 - x);
            p[2] = static_cast<unsigned char>(30 + 40 * y);
            if (bits == 32) p[3] = static_cast<unsigned char>(100 + x);
          }
        }
        // Texel (x, y) against pixel (x + dx, y) of `source`.
        auto expectTexels = [&](const Bitmap& source, int dx) {
          const std::vector<uint8_t>& bytes = DeviceTexture(t)->LevelBytes(0);
          const size_t pitch = bytes.size() / 3;
          for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
              const unsigned char* p = source.Row(y) + (x + dx) * (bits / 8);
              const uint32_t want = t->EncodeTexel(p[0], p[1], p[2], bits == 32 ? p[3] : 255);
              uint32_t got = 0;
              for (int i = 0; i < t->bytesPerTexel(); ++i)
                got |= uint32_t{bytes[y * pitch + x * t->bytesPerTexel() + i]} << (8 * i);
              ASSERT_EQ(got, want) << x << "," << y;
            }
          }
        };
        ASSERT_TRUE(t->Upload(bitmap));
        expectTexels(bitmap, 0);
        Bitmap frame;
        Gradient(&frame, 8, 8, bits);
        ASSERT_TRUE(t->UploadRect(3, 0, frame, false));
        expectTexels(frame, 3);
        t->Release();
      }
    }
  }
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
    Bitmap bitmap;
    FillInMagenta(&bitmap, c.width, c.height, c.bits, 10, 20, 30, 40);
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
      // A one-colour bitmap gives that colour everywhere, edges included.
      const GfxColor want = (c.flags & kTextureGreyToAlpha) ? Argb(20, 255, 255, 255)
                            : c.bits == 32                  ? Argb(40, 30, 20, 10)
                                                            : Argb(255, 30, 20, 10);
      for (int y = 0; y < ld.height; ++y) {
        for (int x = 0; x < ld.width; ++x) {
          ASSERT_EQ(d->Texel(level, x, y), want)
              << c.width << " x " << c.height << " level " << level << " texel " << x << ", " << y;
        }
      }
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

TEST_F(Texture, UploadRectIsClippedToTheBitmapAndTheTexture) {
  Start();
  Bitmap frame;
  Gradient(&frame, 6, 5, 24);
  Bitmap blank;
  Fill(&blank, 8, 8, 24, 0xEE, 0xEE, 0xEE);
  const GfxColor untouched = Argb(255, 0xEE, 0xEE, 0xEE);
  auto pixel = [](int x, int y) { return Argb(255, x + y, y, x); };
  struct Case {
    int textureSize, x, y;
    bool everySecondRow;
    GfxRect copied;        // texels written; empty: none, and no lock
    int sampleX, sampleY;  // a written texel ...
    int sourceX, sourceY;  // ... and the bitmap pixel it shows
  };
  const Case cases[] = {
      {8, 0, 0, false, {0, 0, 6, 5}, 5, 4, 5, 4},
      {8, 2, 1, false, {0, 0, 4, 4}, 3, 3, 5, 4},   // from (2, 1): only 4 x 4 are left
      {8, 0, 1, true, {0, 0, 6, 2}, 0, 1, 0, 3},    // rows 1 and 3
      {8, 0, 0, true, {0, 0, 6, 3}, 2, 2, 2, 4},    // rows 0, 2 and 4
      {8, -2, 0, false, {2, 0, 8, 5}, 2, 0, 0, 0},  // before column 0: shifted right
      {8, 0, -3, true, {0, 2, 6, 4}, 1, 2, 1, 1},   // rows -3, -1 skipped; 1 and 3 land at 2, 3
      {4, 1, 0, false, {0, 0, 4, 4}, 3, 3, 4, 3},   // a texture smaller than the bitmap
      {8, 6, 0, false, {0, 0, 0, 0}, 0, 0, 0, 0},   // nothing of the bitmap is left
      {8, 0, 5, false, {0, 0, 0, 0}, 0, 0, 0, 0},
      {8, 0, 4, true, {0, 0, 6, 1}, 0, 0, 0, 4},
      {8, 0x7FFFFFF0, 0, false, {0, 0, 0, 0}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y << " every second row "
                                    << c.everySecondRow << " texture " << c.textureSize);
    TextureDx8* t = Make(c.textureSize, c.textureSize, 0);
    ASSERT_TRUE(t->Upload(blank));
    RecordingTexture* d = DeviceTexture(t);
    const int locks = d->lockCount();
    ASSERT_TRUE(t->UploadRect(c.x, c.y, frame, c.everySecondRow));
    const bool empty = c.copied.right == c.copied.left;
    EXPECT_EQ(d->lockCount(), locks + (empty ? 0 : 1));
    if (!empty) {
      EXPECT_EQ(d->lastLockRect().left, c.copied.left);
      EXPECT_EQ(d->lastLockRect().top, c.copied.top);
      EXPECT_EQ(d->lastLockRect().right, c.copied.right);
      EXPECT_EQ(d->lastLockRect().bottom, c.copied.bottom);
      EXPECT_EQ(d->Texel(0, c.sampleX, c.sampleY), pixel(c.sourceX, c.sourceY));
    }
    // Every texel outside the copied rectangle keeps what it had.
    for (int y = 0; y < c.textureSize; ++y) {
      for (int x = 0; x < c.textureSize; ++x) {
        const bool inside =
            x >= c.copied.left && x < c.copied.right && y >= c.copied.top && y < c.copied.bottom;
        if (!inside) {
          ASSERT_EQ(d->Texel(0, x, y), untouched) << x << ", " << y;
        }
      }
    }
    t->Release();
  }
}

TEST_F(Texture, ContentSurvivesLossAndReset) {
  Start();
  texture_ = Make(8, 8, kTextureMipChain | kTextureAlpha);
  Bitmap bitmap;
  Gradient(&bitmap, 8, 8, 32);
  ASSERT_TRUE(texture_->Upload(bitmap));
  const GfxColor top = DeviceTexture(texture_)->Texel(0, 7, 6);
  const GfxColor level2 = DeviceTexture(texture_)->Texel(2, 1, 1);
  TextureDx8* drawn = Make(16, 16, kTextureRenderTarget);
  ASSERT_TRUE(renderer_->CreateRenderTarget(&target_, drawn));
  const int before = DeviceTexture(texture_)->id();

  LoseAndReset();

  // The reset was accepted, so nothing of the default pool outlived the loss; everything was
  // made again.
  ASSERT_NE(texture_->deviceTexture(), nullptr);
  EXPECT_NE(DeviceTexture(texture_)->id(), before);
  EXPECT_EQ(texture_->deviceTexture()->GetLevelCount(), 4);
  EXPECT_EQ(DeviceTexture(texture_)->Texel(0, 7, 6), top);
  EXPECT_EQ(DeviceTexture(texture_)->Texel(2, 1, 1), level2);
  // A second reset call finds nothing to do.
  texture_->OnDeviceReset();
  EXPECT_EQ(DeviceTexture(texture_)->Texel(0, 7, 6), top);

  // The render target comes back, empty, and draws again.
  ASSERT_NE(drawn->deviceTexture(), nullptr);
  EXPECT_EQ(DeviceTexture(drawn)->Texel(0, 3, 3), Argb(255, 0, 0, 0));
  ASSERT_TRUE(target_->Begin());
  renderer_->ClearColor(1.0f, 0.0f, 0.0f);
  target_->End();
  EXPECT_EQ(DeviceTexture(drawn)->Texel(0, 15, 15), Argb(255, 255, 0, 0));

  target_->Release();
  target_ = nullptr;
  drawn->Release();
}

TEST_F(Texture, ResetFailureKeepsTheCopyForTheNextReset) {
  Start();
  texture_ = Make(4, 4, 0);
  Bitmap bitmap;
  Gradient(&bitmap, 4, 4, 24);
  ASSERT_TRUE(texture_->Upload(bitmap));
  texture_->OnDeviceLost();
  EXPECT_EQ(texture_->deviceTexture(), nullptr);
  gfx_.config.failures[kRecEntryCreateTexture] = RecordingFailure{kGfxErrOutOfVideoMemory, 0, 1};
  texture_->OnDeviceReset();
  EXPECT_EQ(texture_->deviceTexture(), nullptr);
  EXPECT_FALSE(texture_->Upload(bitmap));  // no device texture: nothing to fill
  texture_->OnDeviceReset();
  ASSERT_NE(texture_->deviceTexture(), nullptr);
  EXPECT_EQ(DeviceTexture(texture_)->Texel(0, 3, 1), Argb(255, 4, 1, 3));
}

TEST_F(Texture, RenderTargetDrawsIntoItsTexture) {
  Start();
  texture_ = Make(32, 16, kTextureRenderTarget);
  ASSERT_TRUE(renderer_->CreateRenderTarget(&target_, texture_));
  RenderTarget* second = nullptr;
  EXPECT_FALSE(renderer_->CreateRenderTarget(&second, texture_));  // one target a texture
  EXPECT_EQ(second, nullptr);

  ViewportRect shell{0, 0, 800, 600};
  renderer_->SetViewport(shell);
  renderer_->BeginScene();
  ASSERT_TRUE(target_->Begin());
  EXPECT_FALSE(target_->Begin());  // already drawing
  ViewportRect v;
  renderer_->GetViewport(&v);
  EXPECT_EQ(v.width, 32.0f);
  EXPECT_EQ(v.height, 16.0f);
  renderer_->ClearColor(0.0f, 1.0f, 0.0f);
  float triangle[9] = {0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f};
  renderer_->SetVertexFormat(kVertexPosition);
  renderer_->Draw(kPrimTriangleList, triangle, 3);
  target_->End();
  renderer_->GetViewport(&v);
  EXPECT_EQ(v.width, 800.0f);
  renderer_->Draw(kPrimTriangleList, triangle, 3);
  renderer_->EndScene();

  EXPECT_EQ(DeviceTexture(texture_)->Texel(0, 31, 15), Argb(255, 0, 255, 0));
  EXPECT_EQ(device_->Pixel(0, 0), Argb(255, 0, 0, 0));  // the back buffer saw nothing
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_EQ(gfx_.draws[0].targetId, DeviceTexture(texture_)->id());
  EXPECT_EQ(gfx_.draws[1].targetId, 0);
  // The outer scene stayed open while the target drew: both draws were accepted.
  EXPECT_EQ(gfx_.CountOf(kRecRenderTargetBegin), 1);
  EXPECT_EQ(gfx_.CountOf(kRecRenderTargetEnd), 1);

  // A texture that is not a render target has no render target.
  TextureDx8* plain = Make(8, 8, 0);
  EXPECT_FALSE(renderer_->CreateRenderTarget(&second, plain));
  plain->Release();
}

TEST_F(Texture, RenderTargetWhoseTextureGoesFirstStopsSafely) {
  Start();
  texture_ = Make(8, 8, kTextureRenderTarget);
  ASSERT_TRUE(renderer_->CreateRenderTarget(&target_, texture_));
  ASSERT_TRUE(target_->Begin());
  // The texture goes first, in the middle of drawing: the target stops, safely.
  texture_->Release();
  texture_ = nullptr;
  EXPECT_EQ(target_->texture(), nullptr);
  EXPECT_FALSE(target_->Begin());
  target_->End();
  renderer_->ClearColor(1.0f, 1.0f, 1.0f);  // reaches the back buffer again
  EXPECT_EQ(device_->Pixel(10, 10), Argb(255, 255, 255, 255));
  LoseAndReset();  // the orphaned target holds nothing that blocks a reset
}

TEST_F(Texture, CopyBackBufferRectIsClippedAtTheDisplayAndTheTexture) {
  Start();
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) device_->PaintPixel(x, y, Argb(255, x & 0xFF, y & 0xFF, x >> 8));
  }
  auto pixel = [](int x, int y) { return Argb(255, x & 0xFF, y & 0xFF, x >> 8); };
  struct Case {
    int x, y, width, height;
    GfxRect source;  // what reaches the device; empty: no copy at all
    int toX, toY;
  };
  const Case cases[] = {
      {10, 20, 4, 3, {10, 20, 14, 23}, 0, 0},
      {-2, -5, 6, 8, {0, 0, 4, 3}, 2, 5},  // the corner before the display moves right, down
      {790, 595, 20, 20, {790, 595, 800, 600}, 0, 0},    // cut at the display
      {100, 100, 200, 300, {100, 100, 164, 132}, 0, 0},  // cut at the 64 x 32 texture
      {-70, 0, 80, 4, {0, 0, 0, 0}, 0, 0},               // shifted off the texture
      {800, 0, 4, 4, {0, 0, 0, 0}, 0, 0},
      {0, 0, 0, 5, {0, 0, 0, 0}, 0, 0},
      {0, 0, -4, 5, {0, 0, 0, 0}, 0, 0},
  };
  texture_ = Make(64, 32, kTextureRenderTarget);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.width << " x " << c.height);
    const int copies = gfx_.CountOf(kRecCopyRects);
    renderer_->CopyBackBufferRect(c.x, c.y, c.width, c.height, texture_);
    const std::vector<RecordedCall> calls = gfx_.CallsOf(kRecCopyRects);
    if (c.source.right == c.source.left) {
      EXPECT_EQ(static_cast<int>(calls.size()), copies);
      continue;
    }
    ASSERT_EQ(static_cast<int>(calls.size()), copies + 1);
    const RecordedCall& call = calls.back();
    EXPECT_EQ(call.result, kGfxOk);
    EXPECT_EQ(call.rect.left, c.source.left);
    EXPECT_EQ(call.rect.top, c.source.top);
    EXPECT_EQ(call.rect.right, c.source.right);
    EXPECT_EQ(call.rect.bottom, c.source.bottom);
    EXPECT_EQ(call.index, c.toX);
    EXPECT_EQ(call.subIndex, c.toY);
    EXPECT_EQ(DeviceTexture(texture_)->Texel(0, c.toX, c.toY), pixel(c.source.left, c.source.top));
    EXPECT_EQ(DeviceTexture(texture_)->Texel(0, c.toX + c.source.right - c.source.left - 1,
                                             c.toY + c.source.bottom - c.source.top - 1),
              pixel(c.source.right - 1, c.source.bottom - 1));
  }
  renderer_->CopyBackBufferRect(0, 0, 4, 4, nullptr);  // nothing happens
  EXPECT_EQ(gfx_.liveSurfaces, 0);  // every surface the copies took was given back
}

TEST_F(Texture, ReadBackBufferConvertsEveryDisplayFormat) {
  struct Case {
    int bits;
    uint8_t b, g, r;  // what the bitmap holds for the colour 0xF0, 0x84, 0x4C (r, g, b)
  };
  const Case cases[] = {
      {32, 0x4C, 0x84, 0xF0},
      {24, 0x4C, 0x84, 0xF0},
      {16, 0x48, 0x84, 0xF0},
      {15, 0x48, 0x80, 0xF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    Start(c.bits);
    device_->PaintPixel(101, 52, Argb(255, 0xF0, 0x84, 0x4C));
    Bitmap bitmap;
    ASSERT_TRUE(renderer_->ReadBackBuffer(100, 50, 3, 4, &bitmap));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(bitmap.Bits(), 24);
    const unsigned char* p = bitmap.Row(2) + 3;
    EXPECT_EQ(p[0], c.b);
    EXPECT_EQ(p[1], c.g);
    EXPECT_EQ(p[2], c.r);
    EXPECT_EQ(bitmap.Row(0)[0], 0);  // the rest is the cleared black

    // Outside the display, or empty: false, the bitmap as it was.
    EXPECT_FALSE(renderer_->ReadBackBuffer(798, 0, 3, 3, &bitmap));
    EXPECT_FALSE(renderer_->ReadBackBuffer(-1, 0, 3, 3, &bitmap));
    EXPECT_FALSE(renderer_->ReadBackBuffer(0, 0, 0, 3, &bitmap));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(gfx_.liveSurfaces, 0);
    ReleaseRenderer(renderer_);
    renderer_ = nullptr;
    gfx_.Uninstall();
  }
}

}  // namespace
