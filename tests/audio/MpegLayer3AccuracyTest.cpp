// Layer III output against libmpg123 on the same bytes, sample for sample: files from lame in
// every version, rate and channel mode, and streams from the test-side writer for what lame
// does not write (mixed blocks, intensity stereo).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Layer3Fixtures.h"

using mpegtest::Pcm;

namespace {

// The standard's "limited accuracy": RMS of the difference below 2^-11 / sqrt(12) of full
// scale, here in 16-bit steps (full scale 32768).
const double kLimitedAccuracyRms = 32768.0 / 2048.0 / std::sqrt(12.0);

void ExpectLikeReference(const std::string& name, const std::string& bytes) {
  const Pcm reference = layer3test::ReferenceDecode(bytes);
  const Pcm ours = mpegtest::Decode(bytes);
  ASSERT_GT(reference.samples.size(), 0u) << name;
  ASSERT_GT(ours.samples.size(), 0u) << name;
  EXPECT_EQ(ours.rate, reference.rate) << name;
  EXPECT_EQ(ours.channels, reference.channels) << name;
  EXPECT_EQ(ours.samples.size(), reference.samples.size()) << name;
  const mpegtest::Difference d = mpegtest::Compare(ours, reference);
  std::printf("[ layer III %s ] rms %.3f max %d over %zu samples (ours %zu, reference %zu)\n",
              name.c_str(), d.rms, d.max, d.compared, ours.samples.size(),
              reference.samples.size());
  EXPECT_LT(d.rms, kLimitedAccuracyRms) << name;
  EXPECT_GT(d.compared, reference.samples.size() * 9 / 10) << name;
}

struct LameCase {
  const char* name;
  int rate;
  int channels;
  const char* arguments;
  bool transients;
};

// What a test list shows of a case: its encoding, never its pointers' bytes (the list must
// read the same for every build).
void PrintTo(const LameCase& c, std::ostream* out) {
  *out << c.rate << " Hz " << c.channels << " ch: lame " << c.arguments
       << (c.transients ? " (transients)" : " (sweep)");
}

class Layer3Accuracy : public testing::TestWithParam<LameCase> {};

TEST_P(Layer3Accuracy, LameFileDecodesWithinLimitedAccuracyOfTheReference) {
  const LameCase& c = GetParam();
  TempDir dir;
  const Pcm input = c.transients ? layer3test::Transients(c.rate, c.channels, 2.0)
                                 : mpegtest::Sweep(c.rate, c.channels, 2.0);
  const std::string bytes = layer3test::Lame(dir, input, c.arguments);
  ASSERT_FALSE(bytes.empty()) << "lame failed";
  ExpectLikeReference(c.name, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Layer3Accuracy,
    testing::Values(LameCase{"mpeg1_44k_joint", 44100, 2, "-m j -b 128", false},
                    LameCase{"mpeg1_48k_stereo", 48000, 2, "-m s -b 192", false},
                    LameCase{"mpeg1_32k_mono", 32000, 1, "-b 64", false},
                    LameCase{"mpeg1_44k_dual_crc", 44100, 2, "-m d -b 160 -p", false},
                    LameCase{"mpeg1_44k_forced_ms", 44100, 2, "-m f -b 128", false},
                    LameCase{"mpeg1_44k_vbr", 44100, 2, "-m j -V 2", true},
                    LameCase{"mpeg1_44k_no_reservoir", 44100, 2, "-m j -b 128 --nores", false},
                    LameCase{"mpeg1_44k_short_blocks", 44100, 2, "-m j -b 128", true},
                    LameCase{"mpeg1_48k_mono_short_blocks", 48000, 1, "-b 96", true},
                    LameCase{"mpeg2_22k_joint", 22050, 2, "-m j -b 64", false},
                    LameCase{"mpeg2_24k_stereo_crc", 24000, 2, "-m s -b 80 -p", true},
                    LameCase{"mpeg2_16k_mono", 16000, 1, "-b 32", true},
                    LameCase{"mpeg2_22k_vbr", 22050, 2, "-m j -V 4", true},
                    LameCase{"mpeg25_8k_mono", 8000, 1, "-b 16", true},
                    LameCase{"mpeg25_11k_joint", 11025, 2, "-m j -b 32", true},
                    LameCase{"mpeg25_12k_dual", 12000, 2, "-m d -b 48", false}),
    [](const testing::TestParamInfo<LameCase>& info) { return std::string(info.param.name); });

TEST(Layer3Accuracy, HalfAndQuarterRateOutputFollowsTheReference) {
  TempDir dir;
  const std::string bytes =
      layer3test::Lame(dir, layer3test::Transients(44100, 2, 2.0), "-m j -b 128");
  ASSERT_FALSE(bytes.empty());
  for (int downsampling : {1, 2}) {
    const Pcm reference = layer3test::ReferenceDecode(bytes, downsampling);
    const Pcm ours = mpegtest::Decode(bytes, 0, downsampling);
    EXPECT_EQ(ours.rate, 44100 >> downsampling);
    EXPECT_EQ(ours.samples.size(), reference.samples.size());
    const mpegtest::Difference d = mpegtest::Compare(ours, reference);
    std::printf("[ layer III downsampled by %d ] rms %.3f max %d over %zu samples\n",
                1 << downsampling, d.rms, d.max, d.compared);
    EXPECT_LT(d.rms, kLimitedAccuracyRms);
    EXPECT_GT(d.compared, 0u);
  }
}

TEST(Layer3Accuracy, MixedBlocksDecodeLikeTheReference) {
  const char* const names[3] = {"writer_mixed_blocks_mpeg1", "writer_mixed_blocks_mpeg2",
                                "writer_mixed_blocks_mpeg25_11k"};
  for (int version = 0; version < 3; ++version) {
    layer3test::WriterFrame f;
    f.version = version;
    f.mode = 0;
    for (int gr = 0; gr < 2; ++gr)
      for (int ch = 0; ch < 2; ++ch) {
        layer3test::WriterChannel& c = f.granule[gr][ch];
        c.blockType = 2;
        c.mixed = 1;
        c.subblockGain[1] = ch;
        // One bit for every scale factor: MPEG-1 slen 1 and 1, MPEG-2 four partitions of 1.
        c.scalefacCompress = version == 0 ? 5 : (6 << 4 | 1 << 2 | 1);
        for (int b = 0; b < 8; ++b) c.longSf[b] = b & 1;
        for (int b = 3; b < 12; ++b)
          for (int w = 0; w < 3; ++w) c.shortSf[b][w] = (b + w) & 1;
      }
    // Normal, start and stop blocks between the mixed ones, in the last granule of a frame.
    const int last = version == 0 ? 1 : 0;
    std::string bytes = layer3test::RandomFrames(f, 20, 5);
    for (int type : {1, 0, 3}) {
      layer3test::WriterFrame g = f;
      for (int ch = 0; ch < 2; ++ch) {
        g.granule[last][ch].blockType = type;
        g.granule[last][ch].mixed = 0;
      }
      bytes += layer3test::RandomFrames(g, 5, 6 + unsigned(type));
      bytes += layer3test::RandomFrames(f, 3, 9 + unsigned(type));
    }
    ASSERT_FALSE(bytes.empty()) << names[version];
    ExpectLikeReference(names[version], bytes);
  }
}

TEST(Layer3Accuracy, IntensityStereoDecodesLikeTheReference) {
  struct Case {
    const char* name;
    int version;
    int blockType;
    int modeExtension;
    int mixed;
  };
  const Case cases[] = {{"writer_intensity_mpeg1_long", 0, 0, 1, 0},
                        {"writer_intensity_ms_mpeg1_short", 0, 2, 3, 0},
                        {"writer_intensity_mpeg1_mixed", 0, 2, 1, 1},
                        {"writer_intensity_mpeg2_long", 1, 0, 1, 0},
                        {"writer_intensity_ms_mpeg2_short", 1, 2, 3, 0}};
  // (MPEG-2 mixed blocks are left out: the reference reads their intensity positions as if
  // they had MPEG-1's eight long scale factors instead of six.)
  for (const Case& test : cases) {
    layer3test::WriterFrame f;
    f.version = test.version;
    f.mode = 1;
    f.modeExtension = test.modeExtension;
    for (int gr = 0; gr < 2; ++gr) {
      for (int ch = 0; ch < 2; ++ch) {
        f.granule[gr][ch].blockType = test.blockType;
        f.granule[gr][ch].mixed = test.mixed;
      }
      layer3test::WriterChannel& right = f.granule[gr][1];
      // Three bits per position; positions 0..6, which the reference handles as we do.
      right.scalefacCompress = test.version == 0 ? 13 : 2 * (3 * 36 + 3 * 6 + 3) + gr;
      for (int b = 0; b < 21; ++b) right.longSf[b] = (b * 3) % 7;
      for (int b = 0; b < 12; ++b)
        for (int w = 0; w < 3; ++w) right.shortSf[b][w] = (b + 2 * w) % 7;
    }
    const std::string bytes = layer3test::RandomFrames(f, 30, 11);
    ASSERT_FALSE(bytes.empty()) << test.name;
    ExpectLikeReference(test.name, bytes);
  }
}

}  // namespace
