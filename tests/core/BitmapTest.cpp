/*
 * Checks the bitmap class through its row pitch, its pixel block and its alpha channel. The tests
 * size images with Create or Create24, paint them with SetPixel or FillPattern and read them back
 * through PixelAt, which yields four channels even at 24 bits. ExpectAlphaFromGrey is shared by
 * the widening tests and recomputes the whole result, painting a second image with FillPattern to
 * know the colours from before the call.
 */
#include "core/Bitmap.h"

#include <gtest/gtest.h>

#include "ImageFixtures.h"

namespace {

TEST(Bitmap, RowsArePaddedToFourBytesExceptMovieFrames) {
  Bitmap b;
  ASSERT_TRUE(b.Create(3, 2, 24));
  // Three pixels of 3 bytes make 9, padded to 12; five make 15, padded to 16 by Create but left at
  // 15 by Create24.
  EXPECT_EQ(b.Pitch(), 12);
  ASSERT_TRUE(b.Create(3, 2, 32));
  EXPECT_EQ(b.Pitch(), 12);
  ASSERT_TRUE(b.Create(5, 1, 24));
  EXPECT_EQ(b.Pitch(), 16);
  ASSERT_TRUE(b.Create24(5, 2));
  EXPECT_EQ(b.Pitch(), 15);
  EXPECT_EQ(b.Bits(), 24);
}

TEST(Bitmap, RecreatingAtTheSameSizeKeepsThePixels) {
  Bitmap b;
  ASSERT_TRUE(b.Create(4, 4, 24));
  const unsigned char* block = b.Pixels();
  SetPixel(b, 1, 1, 9, 8, 7);
  ASSERT_TRUE(b.Create(4, 4, 24));
  EXPECT_EQ(b.Pixels(), block);
  EXPECT_EQ(PixelAt(b, 1, 1), (std::array<int, 4>{9, 8, 7, 255}));
  b.Clear();
  EXPECT_EQ(PixelAt(b, 1, 1), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST(Bitmap, RefusesSizesAndDepthsItCannotHold) {
  struct Case {
    int width, height, bits;
  } cases[] = {{0, 10, 24},    {10, 0, 24},  {-1, 10, 24}, {16384, 1, 24},
               {1, 16384, 32}, {10, 10, 16}, {10, 10, 8}};
  for (const Case& c : cases) {
    Bitmap b;
    // Starting from a valid image shows that a refused Create also drops the old pixels.
    ASSERT_TRUE(b.Create(8, 8, 24));
    EXPECT_FALSE(b.Create(c.width, c.height, c.bits))
        << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_TRUE(b.IsEmpty());
  }
  Bitmap widest;
  EXPECT_TRUE(widest.Create(16383, 1, 32));
  EXPECT_EQ(widest.Pitch(), 65532);
}

// Alpha is the integer mean of the grey pixel's three channels, and the colour stays.
// `b` was filled with FillPattern.
void ExpectAlphaFromGrey(const Bitmap& b, const Bitmap& grey) {
  EXPECT_EQ(b.Bits(), 32);
  EXPECT_EQ(b.Pitch(), 4 * b.Width());
  Bitmap original;
  ASSERT_TRUE(original.Create(b.Width(), b.Height(), 24));
  FillPattern(original);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      std::array<int, 4> g = PixelAt(grey, x, y);
      std::array<int, 4> o = PixelAt(original, x, y);
      // The division truncates: grey channels 10, 1 and 32 sum to 43 and give alpha 14.
      std::array<int, 4> expected = {o[0], o[1], o[2], (g[0] + g[1] + g[2]) / 3};
      ASSERT_EQ(PixelAt(b, x, y), expected) << x << "," << y;
    }
}

TEST(Bitmap, SetAlphaFromGreyWidensA24BitBitmap) {
  Bitmap grey;
  ASSERT_TRUE(grey.Create(7, 3, 24));
  // The three channels differ, so an alpha copied from just one of them would not match the mean.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) SetPixel(grey, x, y, 10 * x, 20 * y + 1, 31 + x);

  Bitmap padded;  // rows of 21 bytes padded to 24: a new block
  ASSERT_TRUE(padded.Create(7, 3, 24));
  FillPattern(padded);
  ASSERT_TRUE(padded.SetAlphaFromGrey(grey));
  ExpectAlphaFromGrey(padded, grey);

  Bitmap frame;  // a movie frame has room to widen where it is
  ASSERT_TRUE(frame.Create24(7, 3));
  FillPattern(frame);
  const unsigned char* block = frame.Pixels();
  ASSERT_TRUE(frame.SetAlphaFromGrey(grey));
  ExpectAlphaFromGrey(frame, grey);
  EXPECT_EQ(frame.Pixels(), block);
}

TEST(Bitmap, SetAlphaFromGreyReplacesTheAlphaOfA32BitBitmap) {
  Bitmap grey;
  ASSERT_TRUE(grey.Create(5, 2, 24));
  FillPattern(grey);
  Bitmap b;
  ASSERT_TRUE(b.Create(5, 2, 32));
  FillPattern(b);
  ASSERT_TRUE(b.SetAlphaFromGrey(grey));
  std::array<int, 4> g = PixelAt(grey, 4, 1);
  EXPECT_EQ(PixelAt(b, 4, 1)[3], (g[0] + g[1] + g[2]) / 3);
  // Both images were painted by FillPattern, so the kept colour can be compared with the grey
  // pixel.
  EXPECT_EQ(PixelAt(b, 4, 1)[0], g[0]);
}

TEST(Bitmap, SetAlphaFromGreyTakesItsOwnColoursWhenGivenItself) {
  Bitmap b;
  ASSERT_TRUE(b.Create24(6, 4));
  FillPattern(b);
  // The call overwrites b, so the grey values needed for the check are kept in a second image.
  Bitmap copy;
  ASSERT_TRUE(copy.Create(6, 4, 24));
  FillPattern(copy);
  ASSERT_TRUE(b.SetAlphaFromGrey(b));
  ExpectAlphaFromGrey(b, copy);
}

TEST(Bitmap, SetAlphaFromGreyRefusesAGreyImageOfAnotherSizeOrDepth) {
  Bitmap b;
  ASSERT_TRUE(b.Create(4, 4, 24));
  Bitmap smaller, deeper, empty;
  ASSERT_TRUE(smaller.Create(4, 3, 24));
  ASSERT_TRUE(deeper.Create(4, 4, 32));
  EXPECT_FALSE(b.SetAlphaFromGrey(smaller));
  EXPECT_FALSE(b.SetAlphaFromGrey(deeper));
  EXPECT_FALSE(b.SetAlphaFromGrey(empty));
  EXPECT_EQ(b.Bits(), 24);
}

}  // namespace
