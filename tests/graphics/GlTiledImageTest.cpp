// .kim images drawn on the GL back end and read back pixel by pixel: the picture's pixels land
// where they were, within what JPEG changes; alpha tiles blend; a cut image stops at its line.
// Skipped where no display can be opened.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ImageTestKit.h"
#include "graphics/QuadMesh.h"
#include "graphics/TiledImage.h"
#include "platform/Window.h"

namespace {

using namespace platform;

// Red rises across, green down, blue is a slow wave: every tile looks different and JPEG keeps
// it closely.
void FillScene(Bitmap& b, int alpha) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      SetPixel(b, x, y, 128 + static_cast<int>(100 * std::sin((x + y) / 90.0)), y * 255 / 600,
               x * 255 / 800, alpha);
}

class GlTiledImage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VideoAvailable()) GTEST_SKIP() << "no display";
    WindowDesc desc;
    desc.title = "VORN";
    window_ = CreateGameWindow(desc);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(CreateRenderer(&renderer_, "RenderDX8"));
    ASSERT_TRUE(renderer_->Init(window_));
    renderer_->SetFramePacing(false);
    DisplayDesc d;
    ASSERT_TRUE(renderer_->SetDisplay(d)) << renderer_->GetLastErrorText();
    SetStartupRenderStates(renderer_);
    g_renderer = renderer_;
    ASSERT_NE(CreateResourceManager(), nullptr);
    // Pixel coordinates of the 800 x 600 frame, y downwards.
    Matrix4 pixels;
    MatrixIdentity(pixels);
    pixels.At(0, 0) = 1.0f / 400;
    pixels.At(1, 1) = -1.0f / 300;
    pixels.At(3, 0) = -1.0f;
    pixels.At(3, 1) = 1.0f;
    renderer_->SetTransform(kTransformProjection, pixels);
    renderer_->SetRenderState(kStateDepthTest, 0);
    renderer_->SetRenderState(kStateLighting, 0);
    renderer_->BeginScene();
    renderer_->ClearColor(0.0f, 0.0f, 1.0f);
  }

  void TearDown() override {
    image_.Free();
    ReleaseResourceManager();
    g_renderer = nullptr;
    if (renderer_ != nullptr) renderer_->EndScene();
    ReleaseRenderer(renderer_);
    DestroyGameWindow(window_);
  }

  void Show(const Bitmap& picture) {
    std::string bytes;
    ASSERT_TRUE(EncodeKim(picture, 95, bytes));
    TextStream stream(bytes);
    ASSERT_TRUE(image_.Read(stream));
    image_.Upload(true);
    mesh_.BuildFromImage(image_, false, 0.5f, 1, 1, 1, 1);
  }

  // Red, green and blue on screen.
  std::array<int, 3> Screen(int x, int y) {
    GfxColor c = 0;
    EXPECT_EQ(renderer_->device()->ReadBackBuffer(x, y, 1, 1, &c), kGfxOk);
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
            static_cast<int>(c & 0xFF)};
  }

  ::testing::AssertionResult Near(std::array<int, 3> got, int r, int g, int b, int tolerance) {
    if (std::abs(got[0] - r) <= tolerance && std::abs(got[1] - g) <= tolerance &&
        std::abs(got[2] - b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen " << got[0] << ", " << got[1] << ", " << got[2]
                                         << " wanted " << r << ", " << g << ", " << b;
  }

  WindowHandle* window_ = nullptr;
  RenderDx8* renderer_ = nullptr;
  TiledImage image_;
  QuadMesh mesh_;
};

// Points inside each of the twelve tiles and next to the seams between them.
const int kPoints[][2] = {{10, 10},   {500, 300}, {520, 100}, {700, 500}, {790, 20},
                          {780, 590}, {300, 530}, {600, 570}, {100, 585}, {770, 595},
                          {511, 511}, {513, 513}, {767, 300}, {769, 300}, {400, 577}};

TEST_F(GlTiledImage, AnImageFromTheWriterDrawsThePixelsOfItsSource) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(800, 600, 24));
  FillScene(picture, 255);
  Show(picture);
  ASSERT_EQ(image_.TileCount(), 12);
  image_.Draw(mesh_);
  for (const auto& p : kPoints) {
    const auto want = PixelAt(picture, p[0], p[1]);
    EXPECT_TRUE(Near(Screen(p[0], p[1]), want[2], want[1], want[0], 10))
        << "at " << p[0] << ", " << p[1];
  }
}

TEST_F(GlTiledImage, AlphaTilesBlendOverWhatIsBehind) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(800, 600, 32));
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) SetPixel(picture, x, y, 0, 0, 255, x < 400 ? 255 : 64);
  Show(picture);
  ASSERT_TRUE(image_.HasAlpha());
  image_.Draw(mesh_);
  EXPECT_TRUE(Near(Screen(100, 300), 255, 0, 0, 6));
  // A quarter red over the blue clear colour.
  EXPECT_TRUE(Near(Screen(600, 300), 64, 0, 191, 8));
  EXPECT_TRUE(Near(Screen(790, 590), 64, 0, 191, 8));
}

TEST_F(GlTiledImage, ACutImageEndsAtItsLine) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(800, 600, 24));
  FillScene(picture, 255);
  Show(picture);
  image_.DrawCut(mesh_, 600);
  for (int y : {50, 550}) {
    const auto want = PixelAt(picture, 300, y);
    EXPECT_TRUE(Near(Screen(300, y), want[2], want[1], want[0], 10));
    EXPECT_TRUE(Near(Screen(700, y), 0, 0, 255, 2)) << "right of the cut";
  }
  // The cut tile shows its left part unstretched.
  const auto want = PixelAt(picture, 560, 100);
  EXPECT_TRUE(Near(Screen(560, 100), want[2], want[1], want[0], 10));
}

}  // namespace
