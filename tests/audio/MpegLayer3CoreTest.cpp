// The Layer III line decoding on frames from the test-side writer: Huffman tables, count1,
// the part2_3 bound, region clamping, the reservoir, intensity positions and the equaliser.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Layer3Writer.h"
#include "audio/MpegLayer3Core.h"
#include "audio/MpegLayer3Tables.h"

namespace {

using layer3::MpegLayer3Core;
using layer3test::WriteLayer3Frame;
using layer3test::WriterChannel;
using layer3test::WriterFrame;

uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// Lines of every granule and channel after feeding one writer frame to a fresh decoder.
struct Decoded {
  bool complete = false;
  std::vector<float> lines[2][2];  // [granule][channel]
};

class CoreRunner {
 public:
  explicit CoreRunner(const WriterFrame& format, int downsampling = 0) : format_(format) {
    core_.Reset(format.version, format.rateIndex, format.mode == 3 ? 1 : 2, downsampling);
  }

  Decoded Feed(const std::string& bytes, const WriterFrame& f) {
    Decoded out;
    const int channels = f.mode == 3 ? 1 : 2;
    layer3::FrameFormat fmt;
    fmt.version = f.version;
    fmt.rateIndex = f.rateIndex;
    fmt.channels = channels;
    fmt.mode = f.mode;
    fmt.modeExtension = f.modeExtension;
    const int side = MpegLayer3Core::SideInfoBytes(f.version, channels);
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    core_.ParseSideInfo(data.data() + 4, fmt);
    out.complete = core_.FillReservoir(data.data() + 4 + side, int(data.size()) - 4 - side);
    for (int gr = 0; gr < core_.Granules(); ++gr) {
      core_.DecodeGranule(gr, out.complete);
      for (int ch = 0; ch < channels; ++ch)
        out.lines[gr][ch].assign(core_.Lines(ch), core_.Lines(ch) + layer3::kLines);
    }
    return out;
  }

  MpegLayer3Core& Core() { return core_; }

 private:
  WriterFrame format_;
  MpegLayer3Core core_;
};

// Storage position of each transmitted line of a short block.
std::vector<int> ShortOrder(int rateTable) {
  const layer3::ScaleFactorBands& bands = layer3::kScaleFactorBands[rateTable];
  std::vector<int> order;
  for (int b = 0; b < 13; ++b)
    for (int w = 0; w < 3; ++w)
      for (int f = bands.shortBands[b]; f < bands.shortBands[b + 1]; ++f)
        order.push_back(3 * f + w);
  return order;
}

float Requantised(int value) {
  const float magnitude = float(std::pow(double(std::abs(value)), 4.0 / 3.0));
  return value < 0 ? -magnitude : magnitude;
}

// A mono MPEG-1 frame at 44.1 kHz whose first granule is one short block (no alias reduction,
// so the lines come out as they were requantised) with a gain of exactly 1.
WriterFrame ShortBlockFrame() {
  WriterFrame f;
  f.mode = 3;
  f.bitrateIndex = 14;
  WriterChannel& c = f.granule[0][0];
  c.blockType = 2;
  c.globalGain = 210;
  return f;
}

TEST(MpegLayer3Core, EveryBigValueTableDecodesWhatItCoded) {
  const std::vector<int> order = ShortOrder(0);
  uint32_t seed = 7;
  for (int t = 1; t < 32; ++t) {
    const layer3::BigValueTable& table = layer3::kBigValueTables[t];
    if (table.codes == nullptr) continue;
    const int largest = table.linbits ? 15 + (1 << table.linbits) - 1 : table.size - 1;
    const int count = table.linbits > 8 ? 120 : 200;
    WriterFrame f = ShortBlockFrame();
    WriterChannel& c = f.granule[0][0];
    c.forceTable[0] = c.forceTable[1] = t;
    for (int i = 0; i < count; ++i) {
      // Mostly small values, with the table's extremes among them.
      int v = int(NextRandom(seed) % uint32_t(largest + 1));
      if (i % 7 == 0) v = largest;
      if (i % 5 == 0) v = int(NextRandom(seed) % uint32_t(largest < 2 ? largest + 1 : 3));
      c.values[i] = NextRandom(seed) & 1 ? -v : v;
    }
    c.values[count - 1] = largest;
    const std::string bytes = WriteLayer3Frame(f);
    ASSERT_FALSE(bytes.empty()) << "table " << t;
    CoreRunner runner(f);
    const Decoded d = runner.Feed(bytes, f);
    ASSERT_TRUE(d.complete);
    std::vector<float> expected(576, 0.0f);
    for (int i = 0; i < count; ++i) expected[size_t(order[size_t(i)])] = Requantised(c.values[i]);
    int wrong = 0;
    for (int k = 0; k < 576; ++k)
      if (d.lines[0][0][size_t(k)] != expected[size_t(k)]) ++wrong;
    EXPECT_EQ(wrong, 0) << "table " << t;
  }
}

TEST(MpegLayer3Core, BothCount1TablesDecodeTheirQuadruples) {
  const std::vector<int> order = ShortOrder(0);
  for (int table = 0; table < 2; ++table) {
    uint32_t seed = 99u + uint32_t(table);
    WriterFrame f = ShortBlockFrame();
    WriterChannel& c = f.granule[0][0];
    c.count1Table = table;
    c.values[0] = 4;
    c.values[1] = -3;
    c.count1Lines = 300;
    for (int i = 2; i < 302; ++i) {
      const uint32_t r = NextRandom(seed) % 3;
      c.values[i] = r == 0 ? 0 : r == 1 ? 1 : -1;
    }
    const std::string bytes = WriteLayer3Frame(f);
    ASSERT_FALSE(bytes.empty());
    CoreRunner runner(f);
    const Decoded d = runner.Feed(bytes, f);
    for (int i = 0; i < 302; ++i)
      ASSERT_EQ(d.lines[0][0][size_t(order[size_t(i)])], Requantised(c.values[i]))
          << "table " << table << " line " << i;
  }
}

TEST(MpegLayer3Core, DecodingStopsAtTheEndOfTheGranulesBits) {
  const std::vector<int> order = ShortOrder(0);
  struct Case {
    const char* what;
    int count1Lines;
    int truncate;
    int firstLost;  // transmitted line from which everything must be 0
  };
  // A count1 quadruple of lines 10..13 whose last sign bit is cut off is dropped whole; so is
  // the pair of lines 4 and 5 when the cut falls into the big values.
  const Case cases[] = {{"count1 quadruple crossing the end", 8, 1, 10},
                        {"big values cut", 0, 1, 4}};
  for (const Case& test : cases) {
    WriterFrame f = ShortBlockFrame();
    WriterChannel& c = f.granule[0][0];
    const int values[12] = {3, 2, -1, 5, 1, -2, 1, 1, -1, 1, 1, -1};
    const int count = test.count1Lines ? 12 : 6;
    for (int i = 0; i < count; ++i) c.values[i] = values[i];
    c.count1Lines = test.count1Lines;
    c.truncateBits = test.truncate;
    // The second granule holds a marker that shows where its data was found.
    f.granule[1][0].globalGain = 210;
    f.granule[1][0].blockType = 2;
    f.granule[1][0].values[0] = 9;
    const std::string bytes = WriteLayer3Frame(f);
    CoreRunner runner(f);
    const Decoded d = runner.Feed(bytes, f);
    for (int i = 0; i < count; ++i) {
      const float want = i < test.firstLost ? Requantised(values[i]) : 0.0f;
      EXPECT_EQ(d.lines[0][0][size_t(order[size_t(i)])], want) << test.what << ", line " << i;
    }
    EXPECT_EQ(d.lines[1][0][0], Requantised(9)) << test.what;
  }
}

TEST(MpegLayer3Core, RegionCountsPastTheBandTableEndWithTheGranule) {
  // region0_count 15 and region1_count 7 name bands 16 and 24 of a 22-band table.
  WriterFrame f;
  f.mode = 3;
  WriterChannel& c = f.granule[0][0];
  c.region0Count = 15;
  c.region1Count = 7;
  for (int i = 0; i < 400; ++i) c.values[i] = (i % 5) - 2;
  const std::string bytes = WriteLayer3Frame(f);
  ASSERT_FALSE(bytes.empty());
  WriterFrame same = f;
  same.granule[0][0].region0Count = 7;
  same.granule[0][0].region1Count = 7;
  CoreRunner a(f), b(same);
  const Decoded crafted = a.Feed(bytes, f);
  const Decoded plain = b.Feed(WriteLayer3Frame(same), same);
  EXPECT_EQ(crafted.lines[0][0], plain.lines[0][0]);
}

TEST(MpegLayer3Core, AGranuleClaimingMoreBitsThanHeldReadsZerosAndStaysInside) {
  WriterFrame f = ShortBlockFrame();
  f.bitrateIndex = 1;  // 32 kbit/s: 104-byte frames
  f.granule[0][0].values[0] = 1;
  f.granule[0][0].bigValuesOverride = 288;
  f.granule[0][0].forceTable[0] = f.granule[0][0].forceTable[1] = 24;
  std::string bytes = WriteLayer3Frame(f);
  ASSERT_FALSE(bytes.empty());
  // part2_3_length of granule 0 to its 4095-bit maximum.
  bytes[4 + 2] = char(uint8_t(bytes[4 + 2]) | 0x3F);
  bytes[4 + 3] = char(uint8_t(bytes[4 + 3]) | 0xFC);
  CoreRunner runner(f);
  const Decoded d = runner.Feed(bytes, f);
  for (float v : d.lines[0][0]) ASSERT_TRUE(std::isfinite(v));
  EXPECT_LE(runner.Core().ReservoirHeld(), 104);
}

TEST(MpegLayer3Core, AFrameReachingBackPastTheReservoirIsSilent) {
  WriterFrame f = ShortBlockFrame();
  f.granule[0][0].values[0] = 5;
  std::string bytes = WriteLayer3Frame(f);
  bytes[4] = char(0x40);  // main_data_begin 128 with nothing held
  CoreRunner runner(f);
  const Decoded d = runner.Feed(bytes, f);
  EXPECT_FALSE(d.complete);
  for (float v : d.lines[0][0]) ASSERT_EQ(v, 0.0f);
  // The next frame, which needs nothing from before, decodes again.
  bytes[4] = 0;
  EXPECT_TRUE(runner.Feed(bytes, f).complete);
}

// A stereo frame whose left channel has lines in every short band and whose right channel is
// silent, so that every band of the right channel is intensity-coded by its position.
WriterFrame IntensityFrame(int version) {
  WriterFrame f;
  f.version = version;
  f.mode = 1;
  f.modeExtension = 1;
  for (int ch = 0; ch < 2; ++ch) {
    WriterChannel& c = f.granule[0][ch];
    c.blockType = 2;
    c.globalGain = 210;
  }
  for (int i = 0; i < 576; ++i) f.granule[0][0].values[i] = 1 + i % 3;
  // Three bits for every position: MPEG-1 slen1 = slen2 = 3; MPEG-2 partitions of 3, 3, 3.
  f.granule[0][1].scalefacCompress = version == 0 ? 13 : 2 * (3 * 36 + 3 * 6 + 3);
  return f;
}

TEST(MpegLayer3Core, IntensityPositionsSplitTheLeftChannelAndSkipIllegalOnes) {
  for (int version : {0, 1}) {
    WriterFrame f = IntensityFrame(version);
    const int positions[6] = {0, 1, 2, 3, 6, 7};
    for (int b = 0; b < 12; ++b)
      for (int w = 0; w < 3; ++w) f.granule[0][1].shortSf[b][w] = positions[(b + w) % 6];
    f.bitrateIndex = 14;
    WriterFrame plainStereo = f;
    plainStereo.modeExtension = 0;
    plainStereo.granule[0][1].scalefacCompress = 0;
    for (int b = 0; b < 12; ++b)
      for (int w = 0; w < 3; ++w) plainStereo.granule[0][1].shortSf[b][w] = 0;
    CoreRunner a(f), b(plainStereo);
    const std::string bytes = WriteLayer3Frame(f);
    ASSERT_FALSE(bytes.empty());
    const Decoded d = a.Feed(bytes, f);
    const Decoded m = b.Feed(WriteLayer3Frame(plainStereo), plainStereo);
    const layer3::ScaleFactorBands& bands = layer3::kScaleFactorBands[version * 3];
    for (int band = 0; band < 13; ++band) {
      for (int w = 0; w < 3; ++w) {
        const int p = positions[((band < 12 ? band : 11) + w) % 6];
        double kl, kr;
        if (p == 7) {
          kl = 1, kr = 0;  // not intensity-coded: the channels stay as they were
        } else if (version == 0) {
          const double ratio = std::tan(p * 3.14159265358979 / 12);
          kl = p == 6 ? 1 : ratio / (1 + ratio);
          kr = p == 6 ? 0 : 1 / (1 + ratio);
        } else {
          const double io = std::pow(2.0, -0.25);
          kl = p % 2 ? std::pow(io, (p + 1) / 2) : 1;
          kr = p % 2 || p == 0 ? 1 : std::pow(io, p / 2);
        }
        const int k = 3 * bands.shortBands[band] + w;
        const float mid = m.lines[0][0][size_t(k)];
        ASSERT_NE(mid, 0.0f);
        EXPECT_NEAR(d.lines[0][0][size_t(k)], mid * kl, 1e-5)
            << "version " << version << " band " << band << " window " << w;
        EXPECT_NEAR(d.lines[0][1][size_t(k)], mid * kr, 1e-5)
            << "version " << version << " band " << band << " window " << w;
      }
    }
  }
}

TEST(MpegLayer3Core, EqualiserOfOneHalfHalvesEveryLine) {
  WriterFrame f;
  f.mode = 3;
  for (int gr = 0; gr < 2; ++gr) {
    WriterChannel& c = f.granule[gr][0];
    c.blockType = gr == 0 ? 0 : 2;
    for (int i = 0; i < 300; ++i) c.values[i] = (i * 7 % 9) - 4;
  }
  const std::string bytes = WriteLayer3Frame(f);
  ASSERT_FALSE(bytes.empty());
  CoreRunner flat(f), halved(f);
  std::vector<float> half(576, 0.5f);
  halved.Core().SetEqualiser(half.data());
  EXPECT_TRUE(halved.Core().EqualiserActive());
  const Decoded a = flat.Feed(bytes, f);
  const Decoded b = halved.Feed(bytes, f);
  for (int gr = 0; gr < 2; ++gr)
    for (int k = 0; k < 576; ++k)
      ASSERT_FLOAT_EQ(b.lines[gr][0][size_t(k)], a.lines[gr][0][size_t(k)] * 0.5f)
          << "granule " << gr << " line " << k;

  std::vector<float> ones(576, 1.0f);
  halved.Core().SetEqualiser(ones.data());
  EXPECT_FALSE(halved.Core().EqualiserActive());
}

TEST(MpegLayer3Core, AtHalfRateTheEqualiserValuesAreAveragedInPairs) {
  // Values 0.5 for the lower half of the 576: at half rate they cover the lower 144 of the
  // 288 lines that are transformed, and only those are halved.
  WriterFrame f;
  f.mode = 3;
  for (int i = 0; i < 300; ++i) f.granule[0][0].values[i] = (i * 5 % 7) - 3;
  const std::string bytes = WriteLayer3Frame(f);
  ASSERT_FALSE(bytes.empty());
  CoreRunner flat(f, 1), shaped(f, 1);
  std::vector<float> values(576, 1.0f);
  for (int i = 0; i < 288; ++i) values[size_t(i)] = 0.5f;
  shaped.Core().SetEqualiser(values.data());
  const Decoded a = flat.Feed(bytes, f);
  const Decoded b = shaped.Feed(bytes, f);
  for (int k = 0; k < 288; ++k)
    ASSERT_FLOAT_EQ(b.lines[0][0][size_t(k)], a.lines[0][0][size_t(k)] * (k < 144 ? 0.5f : 1.0f))
        << "line " << k;
}

}  // namespace
