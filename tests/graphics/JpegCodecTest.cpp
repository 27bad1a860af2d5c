/*
 * Runs the codec against byte arrays held in memory and checks the bitmaps and files that come
 * out, pixel by pixel within a tolerance. Decoding is measured on images from another writer,
 * encoding by decoding the result again or by reading its header bytes. Damaged or unsupported
 * input must be refused and leave the output bitmap empty. The loaded JPEG library is shared by
 * the codec objects, so the fixture that swaps in its own entry table unloads the library both
 * before and after its tests.
 */
#include "graphics/JpegCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ImageFixtures.h"
#include "platform/JpegLibrary.h"
#include "platform/MessageBox.h"

namespace {

// Takes two digits at a time, so "ffd8" gives the bytes 255 and 216, and an odd last digit is
// dropped. A pair that does not start with a hex digit makes stoi throw, and for the constants
// below that would happen before main and end the whole test program.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// 16 x 16, best quality, no chroma subsampling: red top left, green top right, blue bottom
// left, white bottom right (written by another JPEG writer than ours).
const Bytes kQuadrants = FromHex(
    "ffd8ffe000104a46494600010100000100010000ffdb004300010101010101010101010101010101"
    "01010101010101010101010101010101010101010101010101010101010101010101010101010101"
    "010101010101010101ffdb0043010101010101010101010101010101010101010101010101010101"
    "0101010101010101010101010101010101010101010101010101010101010101010101010101ffc0"
    "0011080010001003011100021101031101ffc4001600010101000000000000000000000000000a09"
    "0bffc40014100100000000000000000000000000000000ffc4001701000301000000000000000000"
    "00000000090a0b08ffc40014110100000000000000000000000000000000ffda000c030100021103"
    "11003f008be14e7f82500b742bc0dd6983583710203b543fffd9");

// 16 x 8, one grey channel: 50 on the left half, 200 on the right.
const Bytes kGreyHalves = FromHex(
    "ffd8ffe000104a46494600010100000100010000ffdb004300010101010101010101010101010101"
    "01010101010101010101010101010101010101010101010101010101010101010101010101010101"
    "010101010101010101ffc0000b080008001001011100ffc400150001010000000000000000000000"
    "0000000a0bffc40014100100000000000000000000000000000000ffda0008010100003f0031ea58"
    "3fffd9");

// 8 x 8, four channels (CMYK): more than a 24-bit bitmap holds.
const Bytes kCmyk = FromHex(
    "ffd8ffee000e41646f626500640000000002ffdb0043000302020302020303030304030304050805"
    "050404050a070706080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f1718"
    "16141812141514ffdb00430103040405040509050509140d0b0d1414141414141414141414141414"
    "141414141414141414141414141414141414141414141414141414141414141414141414ffc00014"
    "080008000804011100021101031101041100ffc40014000100000000000000000000000000000007"
    "ffc40014100100000000000000000000000000000000ffc400140101000000000000000000000000"
    "00000008ffc40014110100000000000000000000000000000000ffda000e04010002110311040000"
    "3f003719c8321bffd9");

// A new codec for each call, so no quality setting carries over from one test to the next.
bool Decode(const Bytes& file, Bitmap& out) {
  JpegCodec codec;
  return codec.Decode(file.data(), file.size(), out);
}

// The order is blue, green, red, as PixelAt returns them; a fourth value is accepted unchecked.
// The label says which area of the picture was wrong.
void ExpectNear(const std::array<int, 4>& got, int blue, int green, int red, int tolerance,
                const char* where) {
  EXPECT_NEAR(got[0], blue, tolerance) << where;
  EXPECT_NEAR(got[1], green, tolerance) << where;
  EXPECT_NEAR(got[2], red, tolerance) << where;
}

// A one-channel JPEG of width x height, every sample `value`, written through the library's
// own entry points (the codec writes colour only).
Bytes GreyJpeg(int width, int height, unsigned char value) {
  // The entry points belong to this module, so it has to stay loaded until release has run.
  platform::JpegModule* module = platform::LoadJpegLibrary();
  auto init = reinterpret_cast<platform::JpegInitEntry>(
      platform::FindJpegEntry(module, platform::kJpegInitName));
  auto write = reinterpret_cast<platform::JpegWriteEntry>(
      platform::FindJpegEntry(module, platform::kJpegWriteName));
  auto release = reinterpret_cast<platform::JpegFreeEntry>(
      platform::FindJpegEntry(module, platform::kJpegFreeName));
  Bytes pixels(static_cast<size_t>(width) * height, value);
  // Headers and tables can make the file of a tiny picture larger than its samples, hence the
  // fixed extra room: 16384 x 1 gets 16384 + 4096 = 20480 bytes.
  Bytes out(pixels.size() + 4096);
  platform::JpegProperties props;
  EXPECT_EQ(init(&props), platform::kJpegOk);
  props.imageBytes = pixels.data();
  props.imageWidth = width;
  props.imageHeight = height;
  props.imageChannels = 1;
  props.imageColor = platform::kJpegColorGrey;
  props.jpegColor = platform::kJpegColorGrey;
  props.jpegOut = out.data();
  props.jpegOutCapacity = out.size();
  props.quality = 90;
  EXPECT_EQ(write(&props, platform::kJpegWriteImage), platform::kJpegOk);
  // Cuts the buffer to the bytes actually written. The decoder is given size() as the file length,
  // so the unused tail must not stay in it.
  out.resize(props.jpegOutSize);
  release(&props);
  platform::FreeJpegLibrary(module);
  return out;
}

TEST(JpegCodec, DecodesAKnownColourImage) {
  Bitmap b;
  ASSERT_TRUE(Decode(kQuadrants, b));
  EXPECT_EQ(b.Width(), 16);
  EXPECT_EQ(b.Height(), 16);
  EXPECT_EQ(b.Bits(), 24);
  // 0 and 7, then 8 and 15, are the outer and inner edges of the 8-pixel quadrants. Columns 7 and
  // 8 lie on either side of the colour change, so an image shifted by one pixel or flipped would
  // fail.
  for (int y : {0, 7}) {
    for (int x : {0, 7}) ExpectNear(PixelAt(b, x, y), 0, 0, 255, 2, "red");
    for (int x : {8, 15}) ExpectNear(PixelAt(b, x, y), 0, 255, 0, 2, "green");
  }
  for (int y : {8, 15}) {
    for (int x : {0, 7}) ExpectNear(PixelAt(b, x, y), 255, 0, 0, 2, "blue");
    for (int x : {8, 15}) ExpectNear(PixelAt(b, x, y), 255, 255, 255, 2, "white");
  }
}

TEST(JpegCodec, AGreyImageDecodesToEqualChannels) {
  Bitmap b;
  ASSERT_TRUE(Decode(kGreyHalves, b));
  EXPECT_EQ(b.Bits(), 24);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      // One grey sample has to be copied to blue, green and red alike, so the channels are
      // compared exactly; the grey level itself may be off by 2.
      std::array<int, 4> p = PixelAt(b, x, y);
      ASSERT_EQ(p[0], p[1]);
      ASSERT_EQ(p[1], p[2]);
      ASSERT_NEAR(p[0], x < 8 ? 50 : 200, 2) << x << "," << y;
    }
}

TEST(JpegCodec, ThirtyTwoBitDecodingGivesTheSameColoursAndAnOpaqueFourthByte) {
  for (const Bytes* file : {&kQuadrants, &kGreyHalves}) {
    Bitmap narrow, wide;
    ASSERT_TRUE(Decode(*file, narrow));
    JpegCodec codec;
    ASSERT_TRUE(codec.Decode32(file->data(), file->size(), wide));
    ASSERT_EQ(wide.Bits(), 32);
    ASSERT_EQ(wide.Width(), narrow.Width());
    ASSERT_EQ(wide.Height(), narrow.Height());
    for (int y = 0; y < wide.Height(); ++y) {
      for (int x = 0; x < wide.Width(); ++x) {
        const std::array<int, 4> a = PixelAt(narrow, x, y), b = PixelAt(wide, x, y);
        // Compares four values, not three: the alpha of the 32-bit pixel must equal what PixelAt
        // reports for a 24-bit one. The colours have no tolerance here, since both bitmaps come
        // from the same file.
        ASSERT_EQ(a, b) << x << "," << y;
      }
    }
  }
  // Four channels would fit a 32-bit pixel by size alone, so this decoder needs its own refusal
  // and cannot rely on the one for 24 bits.
  Bitmap cmyk;
  JpegCodec codec;
  EXPECT_FALSE(codec.Decode32(kCmyk.data(), kCmyk.size(), cmyk))
      << "four components are not blue, green, red and alpha";
  EXPECT_TRUE(cmyk.IsEmpty());
}

TEST(JpegCodec, EncodeThenDecodeStaysClose) {
  // 37 x 21: rows of 111 bytes padded to 112, and blocks cut at both edges.
  Bitmap image;
  ASSERT_TRUE(image.Create(37, 21, 24));
  FillGradient(image);
  JpegCodec codec;
  // The default quality; the tolerance of 6 further down is meant for it and would be too tight
  // for a rough setting.
  EXPECT_EQ(codec.Quality(), 100);
  ByteBuffer file;
  ASSERT_TRUE(codec.Encode(file, image));
  // Guards the two reads that follow, which look for the start-of-image marker FF D8.
  ASSERT_GT(file.Size(), 2u);
  EXPECT_EQ(file.Data()[0], 0xFF);
  EXPECT_EQ(file.Data()[1], 0xD8);
  Bitmap back;
  ASSERT_TRUE(codec.Decode(file.Data(), file.Size(), back));
  ASSERT_EQ(back.Width(), 37);
  ASSERT_EQ(back.Height(), 21);
  int worst = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 37; ++x)
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(PixelAt(back, x, y)[c] - PixelAt(image, x, y)[c]));
  EXPECT_LE(worst, 6);
}

TEST(JpegCodec, ChromaIsHalvedBothWays) {
  // Our own writer's frame header: three components, luma sampled 2 x 2 against chroma.
  Bitmap image;
  ASSERT_TRUE(image.Create(16, 16, 24));
  FillGradient(image);
  JpegCodec codec;
  ByteBuffer file;
  ASSERT_TRUE(codec.Encode(file, image));
  Bytes b = ToBytes(file);
  // Zero can stand for "not found" because a JPEG begins with FF D8, so the frame marker FF C0
  // cannot be at offset 0.
  size_t sof = 0;
  for (size_t i = 0; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      sof = i;
      break;
    }
  ASSERT_NE(sof, 0u);
  // Counted from the marker: 2 bytes of marker, 2 of length, 1 of precision, 2 of height and 2 of
  // width put the component count at 9. Each component then takes 3 bytes, id, sampling and table,
  // so the sampling bytes are at 11 and 14.
  EXPECT_EQ(b[sof + 9], 3);      // components
  EXPECT_EQ(b[sof + 11], 0x22);  // luma: 2 across, 2 down
  EXPECT_EQ(b[sof + 14], 0x11);  // first chroma: 1 x 1
}

TEST(JpegCodec, LowerQualityGivesASmallerFile) {
  Bitmap image;
  ASSERT_TRUE(image.Create(64, 64, 24));
  FillPattern(image);
  JpegCodec codec;
  ByteBuffer best, rough;
  ASSERT_TRUE(codec.Encode(best, image));
  // The same codec and picture are used again, so quality is the one thing that differs between
  // the two files.
  EXPECT_TRUE(codec.SetQuality(20));
  ASSERT_TRUE(codec.Encode(rough, image));
  // The rough file must be less than half the size of the best one, not merely smaller.
  EXPECT_LT(rough.Size() * 2, best.Size());
}

TEST(JpegCodec, EncodesOnly24BitBitmaps) {
  JpegCodec codec;
  ByteBuffer file;
  Bitmap empty, deep;
  ASSERT_TRUE(deep.Create(8, 8, 32));
  EXPECT_FALSE(codec.Encode(file, empty));
  EXPECT_FALSE(codec.Encode(file, deep));
}

TEST(JpegCodec, RefusesDataItCannotRead) {
  // Loses the two bytes of the end marker and 18 bytes before them.
  Bytes truncated(kQuadrants.begin(), kQuadrants.begin() + kQuadrants.size() - 20);
  Bytes headerOnly(kQuadrants.begin(), kQuadrants.begin() + 200);
  Bytes noStartMarker = kQuadrants;
  noStartMarker[1] = 0x00;
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"nothing", Bytes()},
      {"not a JPEG", Bytes(64, 0x55)},
      {"image data cut short", truncated},
      {"no image data", headerOnly},
      {"no start-of-image marker", noStartMarker},
      {"16384 pixels wide", GreyJpeg(16384, 1, 128)},
      {"four channels", kCmyk},
  };
  for (const Case& c : cases) {
    Bitmap b;
    // Starts with a picture in the bitmap, so the IsEmpty check shows that a failed decode clears
    // it instead of leaving old pixels behind.
    ASSERT_TRUE(b.Create(4, 4, 24));
    EXPECT_FALSE(Decode(c.file, b)) << c.what;
    EXPECT_TRUE(b.IsEmpty()) << c.what;
  }
  Bitmap noEndMarker;
  // A missing end marker alone is tolerated. The bottom right pixel belongs to the last block, so
  // its colour shows that decoding got that far.
  ASSERT_TRUE(Decode(Bytes(kQuadrants.begin(), kQuadrants.end() - 2), noEndMarker));
  ExpectNear(PixelAt(noEndMarker, 15, 15), 255, 255, 255, 2, "white after the last block");
  Bitmap widest;
  // One pixel narrower than the refused case above, which pins the width limit between 16383 and
  // 16384.
  ASSERT_TRUE(Decode(GreyJpeg(16383, 1, 128), widest));
  EXPECT_EQ(widest.Width(), 16383);
  ExpectNear(PixelAt(widest, 16382, 0), 128, 128, 128, 1, "last pixel");
}

TEST(JpegCodec, EveryCutThatLosesPixelDataIsRefused) {
  Bitmap image;
  ASSERT_TRUE(image.Create(64, 48, 24));
  FillPattern(image);
  JpegCodec codec;
  ByteBuffer file;
  ASSERT_TRUE(codec.Encode(file, image));
  size_t size = file.Size();
  Bitmap b;
  // Stops at size - 3: a 1000-byte file is tried at 1 to 997 bytes, and 998, which lacks just the
  // end marker, is the first length expected to decode.
  for (size_t cut = 1; cut + 2 < size; ++cut)
    ASSERT_FALSE(codec.Decode(file.Data(), cut, b)) << cut << " of " << size << " bytes";
  // Without its end marker the image is still whole.
  ASSERT_TRUE(codec.Decode(file.Data(), size - 2, b));
  EXPECT_EQ(b.Height(), 48);
}

// A library whose table lacks entries, standing in for a broken installation.
class IncompleteJpegLibrary : public ::testing::Test {
 protected:
  // Call this before making a codec. It copies the built-in table without the named entries,
  // routes message boxes into boxes_, and unloads the library last, so that the next codec loads
  // from the new table.
  void Install(std::initializer_list<const char*> missing) {
    int n = 0;
    for (const platform::JpegEntry* e = platform::BuiltinJpegLibraryTable(); e->name; ++e) {
      bool skip = false;
      for (const char* m : missing) skip = skip || std::string(m) == e->name;
      // Kept entries close up without gaps, because a null name ends the table and anything behind
      // it would not be found.
      if (!skip) table_[n++] = *e;
    }
    table_[n] = {nullptr, nullptr};
    platform::SetJpegLibraryTable(table_);
    platform::SetMessageBoxSink(
        [this](const std::string& caption, const std::string& text, platform::MessageBoxKind,
               const std::string&) {
          boxes_.push_back(caption + "|" + text);
        });
    JpegCodec::UnloadLibrary();
  }
  // The table and the sink both refer to this fixture, so they are withdrawn before it is
  // destroyed. The unload makes later tests load the library afresh.
  void TearDown() override {
    platform::SetJpegLibraryTable(nullptr);
    platform::SetMessageBoxSink(nullptr);
    JpegCodec::UnloadLibrary();
  }

  // Room for seven entries and the null one that ends the table.
  platform::JpegEntry table_[8] = {};
  std::vector<std::string> boxes_;
};

TEST_F(IncompleteJpegLibrary, AMissingEntryPointIsNamedOnceAndJpegStaysUnavailable) {
  // Two entries are missing, yet one message is expected, naming JpegWrite alone.
  Install({platform::kJpegWriteName, platform::kJpegFreeName});
  JpegCodec first;
  JpegCodec second;  // the library is loaded once per run: no second message
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Function not found!|JpegWrite");
  EXPECT_FALSE(JpegCodec::LibraryAvailable());
  Bitmap b;
  // Decoding is refused although the entries removed are those for writing and freeing: a partly
  // filled table counts as no library at all.
  EXPECT_FALSE(first.Decode(kQuadrants.data(), kQuadrants.size(), b));
  // A bitmap that can normally be encoded, so the refusal below comes from the library and not
  // from the picture.
  ASSERT_TRUE(b.Create(8, 8, 24));
  ByteBuffer file;
  EXPECT_FALSE(second.Encode(file, b));
}

TEST_F(IncompleteJpegLibrary, TheCompleteLibraryLoadsWithoutAMessage) {
  // Goes through the same table copy with nothing left out, which shows that the failures in the
  // test above come from the missing entries and not from the swap.
  Install({});
  JpegCodec codec;
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(JpegCodec::LibraryAvailable());
  Bitmap b;
  EXPECT_TRUE(codec.Decode(kQuadrants.data(), kQuadrants.size(), b));
}

}  // namespace
