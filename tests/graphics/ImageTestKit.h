#pragma once
// Fixtures for the tiled-image, animation, mesh and resource-manager tests: pictures, .kim and
// .kan files made by the same writers as the sample data, and a renderer on the recording back
// end with the resource manager around it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../tools/kanpack/KanWriter.h"
#include "../../tools/kimpack/KimWriter.h"
#include "ImageFixtures.h"
#include "RecordingRenderer.h"
#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "TextStream.h"
#include "core/FileSystem.h"
#include "graphics/ResourceManager.h"
#include "platform/RecordingGfx.h"

// A picture of one colour, 24-bit, or 32-bit with the given alpha.
inline void FillSolid(Bitmap& b, int blue, int green, int red, int alpha = 255) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) SetPixel(b, x, y, blue, green, red, alpha);
}

// The .kim bytes of a picture at the best quality.
inline std::string KimOf(const Bitmap& picture) {
  std::string bytes;
  EXPECT_TRUE(EncodeKim(picture, 100, bytes));
  return bytes;
}

inline std::string SolidKim(int width, int height, int blue, int green, int red) {
  Bitmap b;
  EXPECT_TRUE(b.Create(width, height, 24));
  FillSolid(b, blue, green, red);
  return KimOf(b);
}

// The colour of a tile's Bitmap at (x, y), or -1s when it has none.
inline std::array<int, 4> TilePixel(const TiledImage& image, int tile, int x, int y) {
  const Bitmap* b = image.TileBitmap(tile);
  if (b == nullptr || b->IsEmpty() || x >= b->Width() || y >= b->Height()) return {-1, -1, -1, -1};
  return PixelAt(*b, x, y);
}

inline ::testing::AssertionResult NearColour(const std::array<int, 4>& got, int blue, int green,
                                             int red, int tolerance = 6) {
  if (std::abs(got[0] - blue) <= tolerance && std::abs(got[1] - green) <= tolerance &&
      std::abs(got[2] - red) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got b " << got[0] << " g " << got[1] << " r " << got[2]
                                       << ", wanted b " << blue << " g " << green << " r " << red;
}

// The recording renderer published as g_renderer, the resource manager (and with it the game
// clock) made as start-up makes it.
class RecordingRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    g_renderer = renderer_;
    ASSERT_NE(CreateResourceManager(), nullptr);
    renderer_->BeginScene();
  }

  void TearDown() override {
    if (renderer_ != nullptr) renderer_->EndScene();
    ReleaseResourceManager();
    g_renderer = nullptr;
    ReleaseRenderer(renderer_);
    EXPECT_EQ(gfx_.liveTextures, 0) << "a texture was not released";
  }

  platform::RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
};

// A Data folder with its file system published while the test runs.
class DataFolder {
 public:
  explicit DataFolder(const std::string& root)
      : saved_(g_FileSystem), fileSystem_(CreateFileSystem(root.c_str())) {
    g_FileSystem = fileSystem_.get();
  }
  ~DataFolder() { g_FileSystem = saved_; }

 private:
  FileSystem* saved_;
  std::unique_ptr<FileSystem> fileSystem_;
};
