// Decoded output against libmpg123 on the same bytes, sample for sample.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "MpegFixtures.h"

using namespace mpegtest;

namespace {

// The standard's "limited accuracy": RMS of the difference below 2^-11 / sqrt(12) of full
// scale, here in 16-bit steps (full scale 32768).
const double kLimitedAccuracyRms = 32768.0 / 2048.0 / std::sqrt(12.0);

// The channel count must suit the -m mode in arguments: every "-m m" case here feeds one channel,
// the others two.
struct Layer2Case {
  const char* name;
  int rate;
  int channels;
  const char* arguments;
};

// What a test list shows of a case: its encoding, never its pointers' bytes (the list must
// read the same for every build).
void PrintTo(const Layer2Case& c, std::ostream* out) {
  *out << c.rate << " Hz " << c.channels << " ch: twolame " << c.arguments;
}

class Layer2Accuracy : public testing::TestWithParam<Layer2Case> {};

// The encoder gets a two-second sweep, and both decoders then read the identical bytes, so encoder
// loss is in both outputs and only decoder differences count.
TEST_P(Layer2Accuracy, SweepDecodesWithinLimitedAccuracyOfTheReference) {
  const Layer2Case& c = GetParam();
  TempDir dir;
  const std::string bytes = Twolame(dir, Sweep(c.rate, c.channels, 2.0), c.arguments);
  ASSERT_FALSE(bytes.empty()) << "twolame failed";
  const Pcm reference = ReferenceDecode(bytes);
  const Pcm ours = Decode(bytes);
  // Compare reports an rms of 0 when there is nothing to compare, so an empty reference would pass
  // the limit below.
  ASSERT_GT(reference.samples.size(), 0u);
  EXPECT_EQ(ours.rate, reference.rate);
  EXPECT_EQ(ours.channels, reference.channels);
  // Compare stops at the end of the shorter output; a missing or surplus tail shows only here.
  EXPECT_EQ(ours.samples.size(), reference.samples.size());
  const Difference d = Compare(ours, reference);
  std::printf("[ layer II %s ] rms %.3f max %d over %zu samples\n", c.name, d.rms, d.max,
              d.compared);
  // The limit works out as 16 / sqrt(12), about 4.62 steps of 16 bits. The largest single
  // difference is printed but not checked.
  EXPECT_LT(d.rms, kLimitedAccuracyRms);
}

// The last argument turns name into part of the test's name, so names must be unique within the
// list and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, Layer2Accuracy,
    testing::Values(Layer2Case{"stereo_44k", 44100, 2, "-m s -b 192"},
                    Layer2Case{"joint_48k_crc", 48000, 2, "-m j -b 128 -p"},
                    Layer2Case{"dual_32k", 32000, 2, "-m d -b 192"},
                    Layer2Case{"mono_44k_low", 44100, 1, "-m m -b 48"},
                    Layer2Case{"mono_32k_low", 32000, 1, "-m m -b 32"},
                    Layer2Case{"mono_48k_crc", 48000, 1, "-m m -b 96 -p"},
                    Layer2Case{"stereo_44k_high", 44100, 2, "-m s -b 384"},
                    Layer2Case{"joint_22k", 22050, 2, "-m j -b 96"},
                    Layer2Case{"mono_24k_crc", 24000, 1, "-m m -b 48 -p"},
                    Layer2Case{"stereo_16k", 16000, 2, "-m s -b 64"}),
    [](const testing::TestParamInfo<Layer2Case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct Layer1Case {
  const char* name;
  Layer1Params params;
};

// The seed mixes the parameters so that the listed cases draw different data yet repeat on every
// run: L1(0, 1, 12, 0, 0, false) gives 10 + 84 = 94. Extension and crc do not enter it.
Layer1Params L1(int version, int rateIndex, int bitrateIndex, int mode, int extension, bool crc) {
  Layer1Params s;
  s.version = version;
  s.rateIndex = rateIndex;
  s.bitrateIndex = bitrateIndex;
  s.mode = mode;
  s.modeExtension = extension;
  s.crc = crc;
  s.frames = 40;
  s.seed = static_cast<unsigned>(version * 100 + rateIndex * 10 + mode + bitrateIndex * 7);
  return s;
}

void PrintTo(const Layer1Case& c, std::ostream* out) {
  const Layer1Params& p = c.params;
  *out << "MPEG-" << p.version + 1 << " rate index " << p.rateIndex << " bit-rate index "
       << p.bitrateIndex << " mode " << p.mode << " extension " << p.modeExtension
       << (p.crc ? " crc" : "");
}

class Layer1Accuracy : public testing::TestWithParam<Layer1Case> {};

// No encoder program or temporary directory is needed, as WriteLayer1 builds the stream in memory.
TEST_P(Layer1Accuracy, GeneratedFramesDecodeAsTheReferenceDecodesThem) {
  const std::string bytes = WriteLayer1(GetParam().params);
  const Pcm reference = ReferenceDecode(bytes);
  const Pcm ours = Decode(bytes);
  ASSERT_EQ(reference.samples.size(),
            static_cast<size_t>(GetParam().params.frames) * 384 * reference.channels)
      << "the reference did not take every generated frame";
  EXPECT_EQ(ours.rate, reference.rate);
  EXPECT_EQ(ours.channels, reference.channels);
  EXPECT_EQ(ours.samples.size(), reference.samples.size());
  const Difference d = Compare(ours, reference);
  std::printf("[ layer I %s ] rms %.3f max %d over %zu samples\n", GetParam().name, d.rms, d.max,
              d.compared);
  EXPECT_LT(d.rms, kLimitedAccuracyRms);
}

// The joint cases use extensions 0, 1 and 2, which put the start of the shared subbands at 4, 8
// and 12. At 44.1 kHz and 320 kbit/s a frame averages 87.07 slots, so 40 frames include two padded
// ones.
INSTANTIATE_TEST_SUITE_P(
    Modes, Layer1Accuracy,
    testing::Values(Layer1Case{"stereo_48k", L1(0, 1, 12, 0, 0, false)},
                    Layer1Case{"joint_44k_padded_crc", L1(0, 0, 10, 1, 1, true)},
                    Layer1Case{"dual_32k", L1(0, 2, 13, 2, 0, false)},
                    Layer1Case{"mono_44k", L1(0, 0, 6, 3, 0, false)},
                    Layer1Case{"joint_bound4_48k", L1(0, 1, 8, 1, 0, false)},
                    Layer1Case{"mpeg2_stereo_24k", L1(1, 1, 14, 0, 0, false)},
                    Layer1Case{"mpeg2_mono_22k_crc", L1(1, 0, 10, 3, 0, true)},
                    Layer1Case{"mpeg2_joint_16k", L1(1, 2, 12, 1, 2, false)}),
    [](const testing::TestParamInfo<Layer1Case>& info) { return std::string(info.param.name); });

}  // namespace
