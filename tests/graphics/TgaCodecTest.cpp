/*
 * Checks the TGA codec in both directions, on images it wrote itself and on files assembled byte
 * by byte. A hand-made file starts from TgaHeader, gains its pixels or packets through Append and
 * goes through Decode, and the result is compared pixel by pixel. Such files do not depend on the
 * encoder, so they can pin down the byte layout and carry deliberate damage. The last test relies
 * on a refused file leaving the bitmap empty.
 */
#include "graphics/TgaCodec.h"

#include <gtest/gtest.h>

#include "ImageFixtures.h"

namespace {

// An 18-byte header with an image id of `idLength` bytes (zeros) after it.
Bytes TgaHeader(int type, int width, int height, int bits, int idLength = 0) {
  // The bytes left at zero matter too: byte 1 says there is no colour map, and byte 17 puts the
  // origin at the bottom left, so the first row in the file is the bottom one.
  Bytes b(18 + idLength, 0);
  b[0] = static_cast<unsigned char>(idLength);
  b[2] = static_cast<unsigned char>(type);
  PutU16(b, 12, width);
  PutU16(b, 14, height);
  b[16] = static_cast<unsigned char>(bits);
  return b;
}

void Append(Bytes& b, std::initializer_list<int> values) {
  for (int v : values) b.push_back(static_cast<unsigned char>(v));
}

bool Decode(const Bytes& file, Bitmap& out) {
  TgaCodec codec;
  return codec.Decode(file.data(), file.size(), out);
}

TEST(TgaCodec, RoundTripsExactlyAt24And32Bits) {
  for (int bits : {24, 32}) {
    Bitmap image;
    ASSERT_TRUE(image.Create(13, 7, bits));
    FillPattern(image);
    TgaCodec codec;
    ByteBuffer file;
    ASSERT_TRUE(codec.Encode(file, image));
    // Header, image id and tightly packed pixels: 18 + 12 + 273 = 303 bytes at 24 bits, 394 at 32.
    // A row of 13 pixels at 24 bits is 39 bytes, not a multiple of four, so row padding leaking
    // into the file would change the size.
    EXPECT_EQ(file.Size(), 18u + 12u + 13u * 7u * (bits / 8));
    Bitmap back;
    ASSERT_TRUE(codec.Decode(file.Data(), file.Size(), back));
    ASSERT_EQ(back.Width(), 13);
    ASSERT_EQ(back.Height(), 7);
    ASSERT_EQ(back.Bits(), bits);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) ASSERT_EQ(PixelAt(back, x, y), PixelAt(image, x, y));
  }
}

TEST(TgaCodec, WritesAnUncompressedBottomUpFile) {
  Bitmap image;
  ASSERT_TRUE(image.Create(2, 2, 24));
  SetPixel(image, 0, 0, 1, 2, 3);
  SetPixel(image, 1, 0, 4, 5, 6);
  SetPixel(image, 0, 1, 7, 8, 9);
  SetPixel(image, 1, 1, 10, 11, 12);
  TgaCodec codec;
  ByteBuffer file;
  ASSERT_TRUE(codec.Encode(file, image));
  Bytes b = ToBytes(file);
  ASSERT_EQ(b.size(), 18u + 12u + 12u);
  EXPECT_EQ(b[0], 12);  // image id length
  EXPECT_EQ(b[1], 0);   // no colour map
  EXPECT_EQ(b[2], 2);   // raw true colour
  EXPECT_EQ(b[12] | b[13] << 8, 2);
  EXPECT_EQ(b[14] | b[15] << 8, 2);
  EXPECT_EQ(b[16], 24);
  EXPECT_EQ(b[17], 0);
  // The bottom row comes first.
  EXPECT_EQ(Bytes(b.begin() + 30, b.end()), (Bytes{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST(TgaCodec, DecodesAKnownRawImageAfterItsImageId) {
  Bytes file = TgaHeader(2, 2, 2, 32, 3);
  Append(file, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  Bitmap b;
  ASSERT_TRUE(Decode(file, b));
  EXPECT_EQ(b.Bits(), 32);
  EXPECT_EQ(PixelAt(b, 0, 1), (std::array<int, 4>{1, 2, 3, 4}));
  EXPECT_EQ(PixelAt(b, 1, 1), (std::array<int, 4>{5, 6, 7, 8}));
  EXPECT_EQ(PixelAt(b, 0, 0), (std::array<int, 4>{9, 10, 11, 12}));
  EXPECT_EQ(PixelAt(b, 1, 0), (std::array<int, 4>{13, 14, 15, 16}));
}

TEST(TgaCodec, RunLengthPacketsRunOnAcrossRowEnds) {
  // 3 x 2: a run of four pixels fills the bottom row and the first pixel of the top row, then
  // a literal packet of two pixels ends the image.
  Bytes file = TgaHeader(10, 3, 2, 24);
  // A packet byte with its high bit set is a run, otherwise a literal, and the low seven bits hold
  // the count less one: 0x83 repeats one pixel 4 times, 0x01 is followed by 2 pixels.
  Append(file, {0x83, 10, 20, 30, 0x01, 1, 2, 3, 4, 5, 6});
  Bitmap b;
  ASSERT_TRUE(Decode(file, b));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(b, x, 1), (std::array<int, 4>{10, 20, 30, 255}));
  EXPECT_EQ(PixelAt(b, 0, 0), (std::array<int, 4>{10, 20, 30, 255}));
  EXPECT_EQ(PixelAt(b, 1, 0), (std::array<int, 4>{1, 2, 3, 255}));
  EXPECT_EQ(PixelAt(b, 2, 0), (std::array<int, 4>{4, 5, 6, 255}));
}

TEST(TgaCodec, APacketLongerThanThePixelsLeftStopsAtTheImageEnd) {
  // 2 x 2 = 4 pixels, but the run claims 128 and the literal packet after it 100: both are cut
  // at the last pixel and nothing is written past the image.
  Bytes run = TgaHeader(10, 2, 2, 32);
  Append(run, {0xFF, 1, 2, 3, 4});
  Bitmap b;
  ASSERT_TRUE(Decode(run, b));
  EXPECT_EQ(PixelAt(b, 1, 0), (std::array<int, 4>{1, 2, 3, 4}));

  Bytes literal = TgaHeader(10, 2, 2, 24);
  // 0x80 is a run of 1, and 0x63 is 99, so it claims 100 pixels. The three pixels given are just
  // what the image still needs, so it is full before the data runs out.
  Append(literal, {0x80, 9, 9, 9, 0x63, 1, 1, 1, 2, 2, 2, 3, 3, 3});
  ASSERT_TRUE(Decode(literal, b));
  EXPECT_EQ(PixelAt(b, 0, 1), (std::array<int, 4>{9, 9, 9, 255}));
  EXPECT_EQ(PixelAt(b, 1, 0), (std::array<int, 4>{3, 3, 3, 255}));
}

TEST(TgaCodec, RefusesFilesItCannotRead) {
  // The pixel byte count is separate from the dimensions, so a case can hold less than its header
  // promises: 3 x 3 at 24 bits needs 27 bytes and gets 26.
  auto raw = [](int width, int height, int bits, size_t pixelBytes) {
    Bytes b = TgaHeader(2, width, height, bits);
    b.resize(b.size() + pixelBytes, 7);
    return b;
  };
  Bytes colourMapped = raw(2, 2, 24, 12);
  colourMapped[2] = 1;
  Bytes withColourMap = raw(2, 2, 24, 12);
  withColourMap[1] = 1;
  Bytes runLengthGrey = raw(2, 2, 24, 12);
  runLengthGrey[2] = 11;
  Bytes idPastTheEnd = raw(1, 1, 24, 3);
  // The id would end at byte 218 of a 21-byte file.
  idPastTheEnd[0] = 200;
  Bytes runsEndEarly = TgaHeader(10, 4, 1, 24);
  Append(runsEndEarly, {0x81, 1, 2, 3, 0x01, 4, 5, 6});  // four pixels promised, three given
  Bytes literalCutShort = TgaHeader(10, 2, 1, 24);
  Append(literalCutShort, {0x01, 1, 2, 3, 4});
  // A 16000 x 16000 image of runs needs far more than these few bytes of packets.
  Bytes hugeFromAFewRuns = TgaHeader(10, 16000, 16000, 32);
  Append(hugeFromAFewRuns, {0xFF, 1, 2, 3, 4, 0xFF, 1, 2, 3, 4});

  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"shorter than a header", Bytes(17, 0)},
      {"colour-mapped image type", colourMapped},
      {"a colour map", withColourMap},
      {"run-length grey image type", runLengthGrey},
      {"16 bits per pixel", raw(2, 2, 16, 8)},
      {"8 bits per pixel", raw(2, 2, 8, 4)},
      {"zero width", raw(0, 2, 24, 0)},
      {"zero height", raw(2, 0, 24, 0)},
      {"16384 pixels wide", raw(16384, 1, 24, 16384 * 3)},
      {"raw pixels cut short", raw(3, 3, 24, 26)},
      {"image id past the end", idPastTheEnd},
      {"runs end before the image", runsEndEarly},
      {"literal packet cut short", literalCutShort},
      {"huge image from a few runs", hugeFromAFewRuns},
  };
  for (const Case& c : cases) {
    Bitmap b;
    // Starting from a real 4 x 4 image shows that a refusal empties the bitmap; one that began
    // empty would pass even if Decode left it alone.
    ASSERT_TRUE(b.Create(4, 4, 24));
    EXPECT_FALSE(Decode(c.file, b)) << c.what;
    EXPECT_TRUE(b.IsEmpty()) << c.what;
  }
}

}  // namespace
