// The resource manager and its texture cache on the recording back end: image endings, the
// packages flag, the alpha flag of 32-bit images, shared and colour textures and their counts,
// and screenshots.

#include <gtest/gtest.h>

#include "ImageTestKit.h"
#include "RenderDX8/TextureDx8.h"
#include "TempDir.h"
#include "core/GameClock.h"
#include "graphics/ResourceManager.h"
#include "platform/Paths.h"

namespace {

// Runs the global resource manager and its texture cache against a temporary data folder. Encoded
// makes the bytes of a small one-colour image, and the fixture writes such files before each test,
// along with some that are meant to fail. Tests ask for images or textures by path and look at the
// results, the reference counts in the cache's entries and the back end's number of live textures.
// Textures from the cache go back through its Release, those from LoadTexture and CreateTexture
// through their own.
std::string Encoded(ImageCodec& codec, int width, int height, int bits) {
  Bitmap b;
  EXPECT_TRUE(b.Create(width, height, bits));
  FillSolid(b, 30, 60, 90, 120);
  ByteBuffer out;
  EXPECT_TRUE(codec.Encode(out, b));
  return kimwriter::ToString(out);
}

class ResourceManagerTest : public RecordingRendererTest {
 protected:
  void SetUp() override {
    RecordingRendererTest::SetUp();
    JpegCodec jpeg;
    TgaCodec tga;
    BmpCodec bmp;
    data_.Write("Textures/wall.jpg", Encoded(jpeg, 16, 8, 24));
    data_.Write("Textures/glass.tga", Encoded(tga, 8, 8, 32));
    data_.Write("Textures/stone.tga", Encoded(tga, 8, 4, 24));
    data_.Write("Textures/photo.jpeg", Encoded(jpeg, 8, 8, 24));
    data_.Write("Textures/plain.bmp", Encoded(bmp, 8, 8, 24));
    data_.Write("Textures/broken.jpg", "no JPEG here");
    data_.Write("a.j", "x");
  }

  TextureCache& Cache() { return g_resourceManager->Textures(); }

  TempDir data_;
  // Has to follow data_: members are initialised in the order they are declared, and this one
  // reads the folder's path.
  DataFolder folder_{data_.Path()};
};

TEST_F(ResourceManagerTest, LoadImageDecodesJpgAndTgaFilesOnly) {
  const struct {
    const char* path;
    bool loaded;
    int width;  // 0: the bitmap stays empty
  } cases[] = {
      {"textures\\WALL.JPG", true, 16},
      {"Textures\\glass.tga", true, 8},
      {"Textures\\photo.jpeg", false, 0},
      {"Textures\\plain.bmp", false, 0},
      {"Textures\\broken.jpg", true, 0},
      {"Textures\\missing.jpg", false, 0},
      {"a.j", false, 0},
      {"jpg", false, 0},
      {"", false, 0},
  };
  // True means that a file with a known ending was found, not that it decoded: broken.jpg gives
  // true and an empty bitmap, so a caller must check both. Names match in any letter case, and
  // .jpeg is not taken for .jpg.
  for (const auto& c : cases) {
    Bitmap b;
    EXPECT_EQ(g_resourceManager->LoadImage(c.path, b), c.loaded) << c.path;
    EXPECT_EQ(b.Width(), c.width) << c.path;
  }
}

TEST_F(ResourceManagerTest, ThePackagesFlagChoosesBetweenTheFileSystemAndDiskPaths) {
  Bitmap b;
  const std::string disk = data_.File("Textures/wall.jpg");
  EXPECT_FALSE(g_resourceManager->LoadImage(disk.c_str(), b));
  // The flag is on up to here, so the disk path was refused. With it off the same path opens, and
  // the game path fails instead.
  g_resourceManager->SetUsesPackages(false);
  EXPECT_TRUE(g_resourceManager->LoadImage(disk.c_str(), b));
  EXPECT_EQ(b.Width(), 16);
  EXPECT_FALSE(g_resourceManager->LoadImage("Textures\\wall.jpg", b));
}

TEST_F(ResourceManagerTest, A32BitImageGetsAnAlphaTextureWhateverTheCallerAsked) {
  TextureDx8* glass = g_resourceManager->LoadTexture("Textures\\glass.tga", 0);
  TextureDx8* stone = g_resourceManager->LoadTexture("Textures\\stone.tga", 0);
  ASSERT_NE(glass, nullptr);
  ASSERT_NE(stone, nullptr);
  // LoadTexture adds the alpha flag from the bit depth: both calls passed flags 0, and only the
  // 32-bit file gets it.
  EXPECT_EQ(glass->GetFlags() & kTextureAlpha, kTextureAlpha);
  EXPECT_EQ(stone->GetFlags() & kTextureAlpha, 0u);
  EXPECT_EQ(stone->width(), 8);
  EXPECT_EQ(stone->height(), 4);
  EXPECT_EQ(g_resourceManager->LoadTexture("Textures\\plain.bmp", 0), nullptr);
  glass->Release();
  stone->Release();

  Bitmap grey;
  ASSERT_TRUE(grey.Create(4, 4, 32));
  TextureDx8* made = g_resourceManager->CreateTexture(grey, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetFlags(), 0u) << "CreateTexture passes the flags as they are";
  made->Release();
}

TEST_F(ResourceManagerTest, NoTextureFromTheRendererGivesNull) {
  // The -1 sets no limit on the failures, so each creation below is refused.
  gfx_.config.failures[platform::kRecEntryCreateTexture] = {platform::kGfxErrOutOfVideoMemory, 0,
                                                            -1};
  EXPECT_EQ(g_resourceManager->LoadTexture("Textures\\wall.jpg", 0), nullptr);
  EXPECT_EQ(Cache().GetColorTexture(1, 0, 0), nullptr);
  EXPECT_EQ(Cache().EntryCount(), 0) << "a colour texture that was not made is not kept";
  EXPECT_EQ(Cache().GetTexture("Textures\\wall.jpg", 0), nullptr);
  // The failed load above left an entry whose texture is null. Releasing null must not match it,
  // or its count would fall from 1 to 0.
  Cache().Release(nullptr);
  EXPECT_EQ(Cache().FindByPath("textures\\wall.jpg")->refCount, 1) << "null matches no entry";
}

TEST_F(ResourceManagerTest, TheCacheSharesATextureByNameAndFreesItAtTheLastRelease) {
  TextureDx8* first = Cache().GetTexture("Textures\\wall.jpg", 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Cache().GetTexture("TEXTURES\\Wall.jpg", kTextureMipChain), first);
  EXPECT_EQ(Cache().FindByPath("textures\\wall.JPG")->refCount, 2);
  EXPECT_EQ(first->GetFlags(), 0u) << "the flags of the first request stay";
  EXPECT_EQ(gfx_.liveTextures, 1);
  // Takes the count from 2 to 1, so the texture lives on; the next release frees the texture and
  // drops its entry.
  Cache().Release(first);
  EXPECT_EQ(gfx_.liveTextures, 1);
  Cache().Release(first);
  EXPECT_EQ(gfx_.liveTextures, 0);
  EXPECT_EQ(Cache().EntryCount(), 0);
  Cache().Release(first);  // the cache no longer knows it: nothing happens
  EXPECT_EQ(Cache().EntryCount(), 0);
}

TEST_F(ResourceManagerTest, AFailedLoadIsRememberedAndNotReadAgain) {
  EXPECT_EQ(Cache().GetTexture("Textures\\missing.jpg", 0), nullptr);
  data_.Write("Textures/missing.jpg", Encoded(*std::make_unique<JpegCodec>(), 8, 8, 24));
  // Lets path lookups see the new file, so that the null below comes from the remembered failure
  // and not from an old lookup.
  platform::InvalidatePathCache();
  EXPECT_EQ(Cache().GetTexture("textures\\missing.jpg", 0), nullptr);
  EXPECT_EQ(Cache().EntryCount(), 1);
  EXPECT_EQ(Cache().FindByPath("Textures\\missing.jpg")->refCount, 2);
  EXPECT_EQ(Cache().GetTexture(std::string(300, 'a').c_str(), 0), nullptr);
  EXPECT_EQ(Cache().EntryCount(), 1) << "a path too long to keep leaves nothing";
}

TEST_F(ResourceManagerTest, ColourTexturesAreFourByFourAndSharedByExactColour) {
  TextureDx8* orange = Cache().GetColorTexture(1, 0.5f, 0);
  ASSERT_NE(orange, nullptr);
  EXPECT_EQ(orange->width(), 4);
  auto* device = static_cast<platform::RecordingTexture*>(orange->deviceTexture());
  // Points at the last texel, row 3 and column 3, at 4 bytes each; rows are stepped by the pitch,
  // which may exceed 16 bytes.
  const uint8_t* texel = device->LevelBytes(0).data() + 3 * device->LevelPitch(0) + 4 * 3;
  EXPECT_EQ(texel[2], 255);  // red
  EXPECT_EQ(texel[1], 127);  // green: 0.5 x 255, truncated
  EXPECT_EQ(texel[0], 0);    // blue
  EXPECT_EQ(Cache().GetColorTexture(1, 0.5f, 0), orange);
  // 0.001 x 255 truncates to 0, so both textures hold the same bytes, yet the cache compares the
  // components as given and makes a second one.
  TextureDx8* other = Cache().GetColorTexture(1, 0.5f, 0.001f);
  EXPECT_NE(other, orange);
  EXPECT_EQ(Cache().FindByTexture(orange)->refCount, 2);
  EXPECT_EQ(Cache().FindByPath(""), nullptr) << "colour entries have no name";
  Cache().Release(orange);
  Cache().Release(other);
  EXPECT_EQ(Cache().EntryCount(), 1);
  EXPECT_EQ(gfx_.liveTextures, 1) << "released with the manager";
}

TEST_F(ResourceManagerTest, TheManagerOwnsTheGameClock) {
  EXPECT_NE(g_gameClock, nullptr);
  ReleaseResourceManager();
  EXPECT_EQ(g_resourceManager, nullptr);
  EXPECT_EQ(g_gameClock, nullptr);
  ReleaseResourceManager();  // twice is harmless
  ASSERT_NE(CreateResourceManager(), nullptr);
  EXPECT_TRUE(g_resourceManager->UsesPackages());
  EXPECT_NE(g_gameClock, nullptr);
}

TEST_F(ResourceManagerTest, AScreenshotIsA24BitBmpOfTheBackBuffersCorner) {
  renderer_->ClearColor(0, 0, 1);
  // Row 1 of 16 would land on row 14 if the rows came out flipped, and unequal coordinates would
  // show swapped axes.
  gfx_.device()->PaintPixel(2, 1, 0xFFFF8000u);
  const std::string path = data_.File("shot0001.bmp");
  g_resourceManager->SaveScreenshot(path.c_str(), 32, 16);
  const std::string file = data_.Read("shot0001.bmp");
  ASSERT_FALSE(file.empty());
  Bitmap shot;
  BmpCodec bmp;
  ASSERT_TRUE(bmp.Decode(reinterpret_cast<const unsigned char*>(file.data()), file.size(), shot));
  EXPECT_EQ(shot.Width(), 32);
  EXPECT_EQ(shot.Height(), 16);
  // PixelAt gives blue, green, red, alpha, so 0xFFFF8000 reads as 0, 0x80, 0xFF, 255.
  EXPECT_EQ(PixelAt(shot, 2, 1), (std::array<int, 4>{0x00, 0x80, 0xFF, 255}));
  EXPECT_EQ(PixelAt(shot, 10, 10), (std::array<int, 4>{255, 0, 0, 255}));
}

}  // namespace
