/*
 * Encodes bitmaps to 24-bit BMP files and decodes them again, comparing bytes or pixels. BmpFile
 * builds a file by hand, which serves as the expected header for the encoder and as raw material
 * for the decoder. The refusal tests change a field or cut bytes of such a file and expect both a
 * false result and an emptied bitmap. Rows are stored bottom first and padded to a multiple of
 * four bytes, which the expected sizes and pixel positions depend on.
 */
#include "graphics/BmpCodec.h"

#include <gtest/gtest.h>

#include "ImageFixtures.h"

namespace {

bool Decode(const Bytes& file, Bitmap& out) {
  BmpCodec codec;
  return codec.Decode(file.data(), file.size(), out);
}

// A 24-bit file of `rowBytes` x height bytes of pixels, 7 each, after a 54-byte header.
Bytes BmpFile(int width, int height, size_t rowBytes) {
  // A negative height marks a top-down file, so its absolute value gives the size. For 3 x 2 with
  // rows of 12 bytes that is 54 + 24 = 78.
  Bytes b(54 + rowBytes * (height < 0 ? -height : height), 7);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, static_cast<unsigned>(b.size()));
  PutU32(b, 6, 0);
  PutU32(b, 10, 54);
  PutU32(b, 14, 40);
  PutU32(b, 18, static_cast<unsigned>(width));
  PutU32(b, 22, static_cast<unsigned>(height));
  PutU16(b, 26, 1);
  PutU16(b, 28, 24);
  PutU32(b, 30, 0);
  PutU32(b, 34, static_cast<unsigned>(rowBytes * (height < 0 ? -height : height)));
  // The buffer was filled with 7, so the rest of the header has to be cleared to match what the
  // encoder writes.
  for (size_t i = 38; i < 54; ++i) b[i] = 0;
  return b;
}

TEST(BmpCodec, AThreeByTwoBitmapMakesASeventyEightByteFile) {
  Bitmap image;
  ASSERT_TRUE(image.Create(3, 2, 24));
  FillPattern(image);
  BmpCodec codec;
  ByteBuffer file;
  ASSERT_TRUE(codec.Encode(file, image));
  Bytes b = ToBytes(file);
  ASSERT_EQ(b.size(), 78u);
  Bytes expected = BmpFile(3, 2, 12);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 54), Bytes(expected.begin(), expected.begin() + 54));
  // The bottom row comes first, its padding zeroed.
  Bytes bottom(image.Row(1), image.Row(1) + 9);
  bottom.insert(bottom.end(), {0, 0, 0});
  EXPECT_EQ(Bytes(b.begin() + 54, b.begin() + 66), bottom);
}

TEST(BmpCodec, RoundTripsA24BitBitmapExactly) {
  Bitmap image;
  // 17 pixels take 51 bytes, so each stored row carries one byte of padding that must not shift
  // the next row.
  ASSERT_TRUE(image.Create(17, 9, 24));
  FillPattern(image);
  BmpCodec codec;
  ByteBuffer file;
  ASSERT_TRUE(codec.Encode(file, image));
  Bitmap back;
  ASSERT_TRUE(codec.Decode(file.Data(), file.Size(), back));
  ASSERT_EQ(back.Width(), 17);
  ASSERT_EQ(back.Height(), 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 17; ++x) ASSERT_EQ(PixelAt(back, x, y), PixelAt(image, x, y));
}

TEST(BmpCodec, AMovieFrameIsWrittenWithPaddedRows) {
  Bitmap frame;
  ASSERT_TRUE(frame.Create24(5, 3));  // rows of 15 bytes, packed
  FillPattern(frame);
  BmpCodec codec;
  ByteBuffer file;
  ASSERT_TRUE(codec.Encode(file, frame));
  // The 15 packed bytes of a row become 16 in the file, so the encoder cannot copy the pixels as
  // one block.
  EXPECT_EQ(file.Size(), 54u + 3u * 16u);
  Bitmap back;
  ASSERT_TRUE(codec.Decode(file.Data(), file.Size(), back));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(PixelAt(back, x, y), PixelAt(frame, x, y));
}

TEST(BmpCodec, DecodesAKnownImageFromItsDataOffset) {
  // 2 x 2, rows of 8 bytes; the pixels start at offset 60, after six bytes of something else.
  Bytes file = BmpFile(2, 2, 8);
  PutU32(file, 10, 60);
  // The insertion moves the pixels from 54 to 60, where the header now points. The file size field
  // still holds the old 70 for a file of 76 bytes, and decoding works all the same.
  file.insert(file.begin() + 54, {0, 0, 0, 0, 0, 0});
  const unsigned char rows[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  std::copy(std::begin(rows), std::end(rows), file.begin() + 60);
  Bitmap b;
  ASSERT_TRUE(Decode(file, b));
  EXPECT_EQ(b.Bits(), 24);
  // The first stored row is the bottom one, so its values turn up at y = 1. The fourth value is
  // 255 because 24-bit pixels carry no alpha.
  EXPECT_EQ(PixelAt(b, 0, 1), (std::array<int, 4>{1, 2, 3, 255}));
  EXPECT_EQ(PixelAt(b, 1, 1), (std::array<int, 4>{4, 5, 6, 255}));
  EXPECT_EQ(PixelAt(b, 0, 0), (std::array<int, 4>{7, 8, 9, 255}));
  EXPECT_EQ(PixelAt(b, 1, 0), (std::array<int, 4>{10, 11, 12, 255}));
}

TEST(BmpCodec, RefusesFilesItCannotRead) {
  // Overwrites one header field, 2 or 4 bytes wide, in a file that is otherwise good, so a refusal
  // can only come from that field.
  auto with = [](size_t at, unsigned value, int bytes) {
    Bytes b = BmpFile(2, 2, 8);
    if (bytes == 2)
      PutU16(b, at, value);
    else
      PutU32(b, at, value);
    return b;
  };
  Bytes notBm = BmpFile(2, 2, 8);
  notBm[1] = 'A';
  Bytes cutShort = BmpFile(2, 2, 8);
  cutShort.pop_back();
  Bytes headerOnly = BmpFile(2, 2, 8);
  // One byte less than the 54 of the header.
  headerOnly.resize(53);
  // The extreme values guard the size checks against wrapping: a data offset of 0xFFFFFFF0 plus 16
  // bytes of pixels is exactly 0 in 32 bits and would seem to fit.
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"no BM", notBm},
      {"shorter than a header", headerOnly},
      {"two planes", with(26, 2, 2)},
      {"32 bits per pixel", with(28, 32, 2)},
      {"8 bits per pixel", with(28, 8, 2)},
      {"run-length compression", with(30, 1, 4)},
      {"zero width", with(18, 0, 4)},
      {"negative width", with(18, 0xFFFFFFFEu, 4)},
      {"stored top-down", BmpFile(2, -2, 8)},
      {"16384 pixels wide", BmpFile(16384, 1, 16384 * 3)},
      {"huge height on a small file", with(22, 0x7FFFFFFFu, 4)},
      {"last row cut short", cutShort},
      {"data offset past the end", with(10, 1000, 4)},
      {"data offset near 4 GB", with(10, 0xFFFFFFF0u, 4)},
  };
  for (const Case& c : cases) {
    Bitmap b;
    // The bitmap starts out filled, so the test shows that a failed decode empties it and does not
    // leave the old picture.
    ASSERT_TRUE(b.Create(4, 4, 24));
    EXPECT_FALSE(Decode(c.file, b)) << c.what;
    EXPECT_TRUE(b.IsEmpty()) << c.what;
  }
}

}  // namespace
