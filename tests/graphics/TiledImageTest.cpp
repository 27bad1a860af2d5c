// .kim images: the split rule, reading tiles with their alpha, damaged files, and making,
// uploading and drawing the tiles on the recording back end.

#include "graphics/TiledImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "ImageTestKit.h"
#include "RenderDX8/TextureDx8.h"
#include "TempDir.h"
#include "graphics/QuadMesh.h"

namespace {

// Smooth across the whole picture, so that JPEG keeps every pixel close.
void FillSmooth(Bitmap& b) {
  // Blue follows x and green follows y, so a pixel tells where it came from. Dividing by the full
  // width keeps the values in a byte: at width 800 the last column gives 799 * 255 / 800 = 254.
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      SetPixel(b, x, y, x * 255 / b.Width(), y * 255 / b.Height(), 128, 255);
}

bool ReadKim(TiledImage& image, const std::string& bytes) {
  TextStream stream(bytes);
  return image.Read(stream);
}

// The first call has no buffer and only returns the count; the second fills a vector of just that
// size. A length of 0 gives an empty vector.
std::vector<int> Split(int length) {
  std::vector<int> sizes(TiledImage::SplitTiles(length));
  TiledImage::SplitTiles(length, sizes.data(), static_cast<int>(sizes.size()));
  return sizes;
}

// Each step takes the largest power of two that still fits, capped at 512: 600 leaves 88 after
// 512, then 64, 16 and 8 use it up.
TEST(SplitTiles, CutsALengthIntoPowersOfTwoOfAtMost512) {
  const struct {
    int length;
    std::vector<int> sizes;
  } cases[] = {
      {800, {512, 256, 32}},  {600, {512, 64, 16, 8}}, {1024, {512, 512}}, {512, {512}},
      {513, {512, 1}},        {1, {1}},                {0, {}},            {7, {4, 2, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.length), c.sizes) << c.length;
  // Room for two of the three sizes: the first two are stored and the result still reports three,
  // so a caller can size its buffer from it.
  int first[2] = {0, 0};
  EXPECT_EQ(TiledImage::SplitTiles(800, first, 2), 3) << "the count does not depend on the room";
  EXPECT_EQ(first[1], 256);
}

TEST(KimFile, An800By600PictureComesBackAsTwelveTilesWithItsPixels) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(800, 600, 24));
  FillSmooth(picture);
  TiledImage image;
  ASSERT_TRUE(ReadKim(image, KimOf(picture)));
  EXPECT_EQ(image.Width(), 800);
  EXPECT_EQ(image.Height(), 600);
  ASSERT_EQ(image.TilesAcross(), 3);
  ASSERT_EQ(image.TilesDown(), 4);
  ASSERT_EQ(image.TileCount(), 12);
  EXPECT_FALSE(image.HasAlpha());
  const int widths[] = {512, 256, 32}, heights[] = {512, 64, 16, 8};
  const int left[] = {0, 512, 768}, top[] = {0, 512, 576, 592};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      const int i = r * 3 + c;
      ASSERT_TRUE(image.Tile(i)->present);
      EXPECT_EQ(image.Tile(i)->width, widths[c]) << i;
      EXPECT_EQ(image.Tile(i)->height, heights[r]) << i;
      const int x = widths[c] / 2, y = heights[r] / 2;
      const auto want = PixelAt(picture, left[c] + x, top[r] + y);
      EXPECT_TRUE(NearColour(TilePixel(image, i, x, y), want[0], want[1], want[2])) << "tile " << i;
    }
  }
}

TEST(KimFile, AlphaTilesGiveTheirTileAnAlphaChannelAndOpaqueTilesStayWithout) {
  // 600 x 40: four tiles across, two down. Opaque over the first column of tiles, alpha 60
  // right of it.
  Bitmap picture;
  ASSERT_TRUE(picture.Create(600, 40, 32));
  // The change of alpha falls at x = 512, the edge between the first two tiles across, so each
  // tile has one alpha value throughout, and tiles 0 and 4 are the opaque ones.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 600; ++x) SetPixel(picture, x, y, 200, 100, 50, x < 512 ? 255 : 60);
  KimImage records;
  ASSERT_TRUE(MakeKim(picture, 100, records, nullptr));
  ASSERT_EQ(records.tiles.size(), 8u);
  EXPECT_TRUE(records.tiles[0].alpha.empty()) << "an opaque tile needs no alpha record";
  EXPECT_FALSE(records.tiles[1].alpha.empty());

  TiledImage image;
  ASSERT_TRUE(ReadKim(image, WriteKim(records)));
  EXPECT_TRUE(image.HasAlpha());
  EXPECT_EQ(TilePixel(image, 0, 10, 4)[3], 255) << "an opaque tile stays opaque";
  ASSERT_EQ(image.TileBitmap(1)->Bits(), 32);
  EXPECT_NEAR(TilePixel(image, 1, 10, 4)[3], 60, 3);
  EXPECT_TRUE(NearColour(TilePixel(image, 1, 10, 4), 200, 100, 50));
}

TEST(KimFile, AnEmptyTileKeepsItsSizeSoTheNextTileLandsInPlace) {
  KimImage records;
  records.width = 528;
  records.height = 16;
  records.across = 2;
  records.down = 1;
  records.tiles.resize(2);
  // Tile 0 gets a size but no colour data, while the record of tile 1 gets data and no size here.
  // The size is what lets tile 1 be placed at x = 512 though tile 0 has no picture.
  records.tiles[0].width = 512;
  records.tiles[0].height = 16;
  Bitmap tile;
  ASSERT_TRUE(tile.Create(16, 16, 24));
  FillSolid(tile, 10, 20, 30);
  ByteBuffer jpeg;
  JpegCodec codec;
  ASSERT_TRUE(codec.Encode(jpeg, tile));
  records.tiles[1].colour = kimwriter::ToString(jpeg);

  TiledImage image;
  ASSERT_TRUE(ReadKim(image, WriteKim(records)));
  ASSERT_EQ(image.TileCount(), 2);
  EXPECT_FALSE(image.Tile(0)->present);
  EXPECT_EQ(image.Tile(0)->width, 512);
  EXPECT_EQ(image.Tile(0)->height, 16);
  EXPECT_TRUE(image.Tile(1)->present);
  QuadMesh mesh;
  mesh.BuildFromImage(image, false, 0.0f, 1, 1, 1, 1);
  ASSERT_EQ(mesh.VertexCount(), 8);
  // The mesh holds four vertices for each tile, the empty one included, so tile 1 starts at vertex
  // 4. Vertex 6 lies on its right edge, 512 + 16 = 528.
  EXPECT_EQ(mesh.Vertices()[4].x, 512.0f);
  EXPECT_EQ(mesh.Vertices()[6].x, 528.0f);
}

TEST(KimFile, AHeaderWithAnotherMagicIsRefusedAndTheImageStaysAsItWas) {
  // Its size, tile count and colour all differ from the 16 x 16 file read over it below, so a
  // refused read that had already changed one of them would show.
  const std::string good = SolidKim(520, 8, 10, 20, 30);  // two tiles
  const struct {
    size_t at;
    std::string bytes;
  } cases[] = {{0, "k"}, {0, "J"}, {1, "IM11"}, {1, "MI10"}, {1, "im10"}, {4, "1"}};
  for (const auto& c : cases) {
    TiledImage image;
    ASSERT_TRUE(ReadKim(image, good));
    std::string bad = SolidKim(16, 16, 200, 200, 200);
    // Each replacement is as long as what it overwrites and stays within the first five bytes, so
    // the rest of the file is intact and the magic alone is the reason to refuse.
    bad.replace(c.at, c.bytes.size(), c.bytes);
    EXPECT_FALSE(ReadKim(image, bad)) << c.bytes;
    EXPECT_EQ(image.TileCount(), 2) << c.bytes;
    EXPECT_EQ(image.Width(), 520) << c.bytes;
    EXPECT_TRUE(NearColour(TilePixel(image, 0, 1, 1), 10, 20, 30)) << c.bytes;
  }
  TiledImage image;
  EXPECT_FALSE(ReadKim(image, good.substr(0, 13))) << "a header cut short";
}

// What a damaged file leaves: whether Read accepts it, how many tiles, and which of them
// decoded.
TEST(KimFile, DamagedCountsAndSizesEndTheReadWithoutReadingPastTheFile) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(520, 8, 32));  // tiles of 512 and 8 across, one row
  FillSolid(picture, 10, 20, 30, 90);
  KimImage base;
  ASSERT_TRUE(MakeKim(picture, 100, base, nullptr));
  ASSERT_EQ(base.tiles.size(), 2u);
  const std::string whole = WriteKim(base);
  // Overwrites four bytes at `at`, lowest byte first, in a copy: 0x10000000 goes in as 00 00 00
  // 10. Taking the string by value keeps `whole` intact for the other cases.
  auto withU32 = [](std::string bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    return bytes;
  };
  const size_t tile1 = kim::kHeaderSize + 4 + base.tiles[0].colour.size();
  KimImage otherAlpha = base;
  otherAlpha.tiles[1].alpha = otherAlpha.tiles[0].alpha;  // 512 x 8 grey on an 8 x 8 tile

  // A bad count in the header refuses the file and leaves no tiles, whereas damage further on is
  // still accepted: the grid stays and only a tile's picture or alpha is lost. An expected alpha
  // of 255 with tile 1 decoded means its colour survived and its alpha was dropped. The
  // replacement counts are built with an explicit length because one contains a zero byte, which
  // would otherwise end the string.
  const struct {
    const char* what;
    std::string bytes;
    bool accepted;
    int tiles;
    bool tile1Decoded;
    int tile1Alpha;
  } cases[] = {
      {"a tile count the file cannot hold",
       std::string(whole).replace(9, 4, std::string("\xff\xff\xff\xff", 4)), false, 0, false, 0},
      {"tiles across x down overflowing 32 bits",
       std::string(whole).replace(9, 4, std::string("\xff\xff\x01\x00", 4)), false, 0, false, 0},
      {"a colour size beyond the end", withU32(whole, tile1, 0x7FFFFFFF), true, 2, false, 0},
      {"a colour size of 4 GB", withU32(whole, tile1, 0xFFFFFFFF), true, 2, false, 0},
      {"the file ends inside a tile", whole.substr(0, tile1 + 20), true, 2, false, 0},
      {"an alpha tile of another size", WriteKim(otherAlpha), true, 2, true, 255},
      {"an alpha size beyond the end",
       withU32(whole, whole.size() - 4 - base.tiles[1].alpha.size(), 0x10000000), true, 2, true,
       255},
      {"the whole file", whole, true, 2, true, 90},
  };
  for (const auto& c : cases) {
    TiledImage image;
    EXPECT_EQ(ReadKim(image, c.bytes), c.accepted) << c.what;
    EXPECT_EQ(image.TileCount(), c.tiles) << c.what;
    if (c.tiles == 0) continue;
    EXPECT_TRUE(NearColour(TilePixel(image, 0, 3, 3), 10, 20, 30)) << c.what;
    // The bitmap object is there even for a tile that did not decode; being empty is what marks
    // the failure.
    EXPECT_EQ(!image.TileBitmap(1)->IsEmpty(), c.tile1Decoded) << c.what;
    if (c.tile1Decoded) {
      EXPECT_NEAR(TilePixel(image, 1, 3, 3)[3], c.tile1Alpha, 3) << c.what;
    }
  }
}

TEST(KimFile, ReadingTheSameLayoutAgainReusesTheTileBitmaps) {
  TiledImage image;
  ASSERT_TRUE(ReadKim(image, SolidKim(600, 20, 10, 20, 30)));
  // The pixel address is kept to compare after the second read, and the colour check then shows
  // that the same memory was filled again.
  const unsigned char* pixels = image.TileBitmap(2)->Pixels();
  ASSERT_TRUE(ReadKim(image, SolidKim(600, 20, 200, 150, 100)));
  EXPECT_EQ(image.TileBitmap(2)->Pixels(), pixels);
  EXPECT_TRUE(NearColour(TilePixel(image, 2, 2, 2), 200, 150, 100));
}

TEST(KimFile, LoadIsTrueOnceTheFileIsFoundAndReadSizeFollowsThePackagesFlag) {
  TempDir data;
  data.Write("Pictures/good.kim", SolidKim(40, 30, 1, 2, 3));
  data.Write("Pictures/junk.kim", "not an image at all");
  DataFolder folder(data.Path());
  TiledImage image;
  EXPECT_TRUE(image.Load("pictures\\GOOD.kim"));
  EXPECT_EQ(image.TileCount(), 8);  // 32 + 8 across, 16 + 8 + 4 + 2 down
  // The result only says that the file was found: junk that cannot be read as an image also gives
  // true, so callers cannot take it as proof of a picture.
  EXPECT_TRUE(image.Load("Pictures\\junk.kim"));
  EXPECT_FALSE(image.Load("Pictures\\missing.kim"));
  EXPECT_TRUE(image.LoadFromDisk(data.File("Pictures/good.kim").c_str()));
  EXPECT_FALSE(image.LoadFromDisk("Pictures\\good.kim")) << "a disk path is taken as given";

  // The manager's package flag decides how ReadSize takes a path: with packages in use a data path
  // is found and a full disk path is not, and without them it is the other way round. The checks
  // from here to the release are EXPECTs, so a failure among them still reaches it and no manager
  // is left for later tests.
  ASSERT_NE(CreateResourceManager(), nullptr);
  int width = 0, height = 0;
  EXPECT_TRUE(TiledImage::ReadSize("Pictures\\good.kim", &width, &height));
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
  EXPECT_FALSE(TiledImage::ReadSize(data.File("Pictures/good.kim").c_str(), &width, &height));
  g_resourceManager->SetUsesPackages(false);
  EXPECT_FALSE(TiledImage::ReadSize("Pictures\\good.kim", &width, &height));
  // Cleared because it still holds 40 from the first call, which would hide a read that stored
  // nothing.
  width = 0;
  EXPECT_TRUE(TiledImage::ReadSize(data.File("Pictures/good.kim").c_str(), &width, &height));
  EXPECT_EQ(width, 40);
  ReleaseResourceManager();
}

TEST(TiledImageCreate, CutsTheSizeByTheSplitRuleIntoClearedBitmaps) {
  TiledImage image;
  image.Create(800, 600, false);
  ASSERT_EQ(image.TileCount(), 12);
  EXPECT_EQ(image.Tile(11)->width, 32);
  EXPECT_EQ(image.Tile(11)->height, 8);
  EXPECT_EQ(image.TileBitmap(11)->Width(), 32);
  EXPECT_EQ(TilePixel(image, 5, 31, 63), (std::array<int, 4>{0, 0, 0, 255}));
  image.Create(513, 1, false);
  ASSERT_EQ(image.TileCount(), 2);
  EXPECT_EQ(image.Tile(1)->width, 1);
}

using TiledImageDevice = RecordingRendererTest;

platform::RecordingTexture* DeviceTextureOf(const TiledImage& image, int tile) {
  TextureDx8* t = image.TileTexture(tile);
  return t != nullptr ? static_cast<platform::RecordingTexture*>(t->deviceTexture()) : nullptr;
}

// Blue, green, red of texel (x, y) of a 32-bit recorded texture's top level.
std::array<int, 3> Texel(platform::RecordingTexture* t, int x, int y) {
  const uint8_t* p = t->LevelBytes(0).data() + y * t->LevelPitch(0) + 4 * x;
  return {p[0], p[1], p[2]};
}

TEST_F(TiledImageDevice, UploadMakesATexturePerPresentTileAndRefreshesThemLater) {
  KimImage records;
  Bitmap picture;
  ASSERT_TRUE(picture.Create(600, 16, 32));
  FillSolid(picture, 10, 20, 30, 100);
  ASSERT_TRUE(MakeKim(picture, 100, records, nullptr));
  records.tiles[2].colour.clear();  // an empty 16 x 16 tile
  records.tiles[2].width = records.tiles[2].height = 16;
  TiledImage image;
  ASSERT_TRUE(ReadKim(image, WriteKim(records)));
  image.Upload(false);
  // Four tiles across (512 + 64 + 16 + 8) less the emptied one make three textures. The count is
  // kept to show that the later upload adds none.
  const int made = gfx_.CountOf(platform::kRecCreateTexture);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(image.TileTexture(2), nullptr);
  ASSERT_NE(image.TileTexture(1), nullptr);
  EXPECT_EQ(image.TileTexture(1)->width(), 64);
  EXPECT_TRUE(image.TileTexture(1)->GetFlags() & kTextureAlpha);

  TextureDx8* first = image.TileTexture(0);
  ASSERT_TRUE(ReadKim(image, WriteKim(records)));
  // Passing true gives up the bitmaps after the upload, so TileBitmap returns null from here on.
  image.Upload(true);
  EXPECT_EQ(gfx_.CountOf(platform::kRecCreateTexture), made) << "textures are refilled";
  EXPECT_EQ(image.TileTexture(0), first);
  EXPECT_EQ(image.TileBitmap(0), nullptr) << "the Bitmaps were dropped";
}

TEST_F(TiledImageDevice, DrawBindsEachPresentTileAndDrawsItsFan) {
  TiledImage image;
  Bitmap picture;
  ASSERT_TRUE(picture.Create(520, 8, 32));
  FillSolid(picture, 10, 20, 30, 100);
  ASSERT_TRUE(ReadKim(image, KimOf(picture)));
  image.Upload(true);
  QuadMesh mesh;
  mesh.BuildFromImage(image, false, 0.5f, 1, 1, 1, 1);
  gfx_.draws.clear();
  image.Draw(mesh);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const platform::RecordedDraw& d = gfx_.draws[i];
    EXPECT_EQ(d.type, platform::kGfxPrimTriangleFan);
    EXPECT_EQ(d.primitiveCount, 2);
    EXPECT_EQ(d.stride, 24);
    EXPECT_EQ(d.textureId, DeviceTextureOf(image, static_cast<int>(i))->id());
    EXPECT_EQ(d.renderStates[platform::kGfxRsAlphaBlendEnable], 1u);
    QuadVertex first;
    std::memcpy(&first, d.vertices.data(), sizeof(first));
    EXPECT_EQ(first.x, i == 0 ? 0.0f : 512.0f);
  }
}

TEST_F(TiledImageDevice, DrawCutDrawsOnlyWhatLiesLeftOfTheLine) {
  TiledImage image;
  ASSERT_TRUE(ReadKim(image, SolidKim(768, 8, 1, 2, 3)));  // 512 + 256
  image.Upload(true);
  QuadMesh mesh;
  mesh.BuildFromImage(image, false, 0.0f, 1, 1, 1, 1);
  // The cut is measured from the left edge of the mesh, not from x = 0: with the mesh moved by
  // 100, a cut of 640 lies at x = 740.
  mesh.Translate(100, 0, 0);
  const struct {
    float cut;
    size_t draws;
  } cases[] = {{0, 0}, {768, 2}, {5000, 2}, {512, 1}, {640, 2}};
  // At 512 the line meets the edge between the tiles, so the first is drawn whole and the second
  // not at all. At 640 the second is drawn from 612 to 739, one less than the line, while its u is
  // (740 - 612) / 256 = 0.5.
  for (const auto& c : cases) {
    gfx_.draws.clear();
    image.DrawCut(mesh, c.cut);
    ASSERT_EQ(gfx_.draws.size(), c.draws) << c.cut;
    for (size_t i = 0; i < c.draws; ++i) {
      QuadVertex v[4];
      std::memcpy(v, gfx_.draws[i].vertices.data(), sizeof(v));
      const float right = i == 0 ? 612.0f : 868.0f;
      const bool cutHere = 100 + c.cut < right;
      EXPECT_EQ(v[1].x, cutHere ? 100 + c.cut - 1 : right) << c.cut;
      EXPECT_EQ(v[2].x, v[1].x) << c.cut;
      EXPECT_FLOAT_EQ(v[1].u, cutHere ? 0.5f : 1.0f) << c.cut;
      EXPECT_EQ(v[0].x, i == 0 ? 100.0f : 612.0f) << c.cut;
    }
  }
}

TEST_F(TiledImageDevice, UploadFromCopiesEachTilesRectangleOfTheFrame) {
  TiledImage image;
  image.Create(600, 20, true);  // textures only, four across, two down (16 + 4)
  ASSERT_EQ(image.TileCount(), 8);
  EXPECT_EQ(image.TileBitmap(0), nullptr);
  Bitmap frame;
  // Twice as high as the image, because the interlaced upload takes every second row and needs 40
  // rows for 20.
  ASSERT_TRUE(frame.Create(600, 40, 24));
  // Each pixel carries its own position: blue is the low byte of x, green is y and red is the rest
  // of x.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 600; ++x) SetPixel(frame, x, y, x & 255, y, x >> 8);
  image.UploadFrom(frame);
  EXPECT_EQ(Texel(DeviceTextureOf(image, 1), 3, 2), (std::array<int, 3>{(512 + 3) & 255, 2, 2}));
  // Tile 6 is row 1, column 2 and starts at (576, 16), so texel (1, 1) comes from frame pixel
  // (577, 17): blue 65, green 17, red 2.
  EXPECT_EQ(Texel(DeviceTextureOf(image, 6), 1, 1), (std::array<int, 3>{(576 + 1) & 255, 17, 2}));
  image.UploadFromInterlaced(frame);
  EXPECT_EQ(Texel(DeviceTextureOf(image, 1), 3, 2), (std::array<int, 3>{(512 + 3) & 255, 4, 2}));
  EXPECT_EQ(Texel(DeviceTextureOf(image, 6), 1, 1), (std::array<int, 3>{(576 + 1) & 255, 34, 2}))
      << "the second row of tiles starts at frame row 2 x 16";
}

}  // namespace
