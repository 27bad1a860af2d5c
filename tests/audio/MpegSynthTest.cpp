// The output stage of the synthesis: channel mixing, volume, equaliser, down-sampling and the
// conversion to 16-bit or float samples.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "MpegChain.h"
#include "MpegFixtures.h"

using namespace mpegtest;

namespace {

// One decoded stream together with the format its chain reported. The bytes stay raw so that runs
// can be compared exactly and float output fits too.
struct Output {
  std::string bytes;
  int rate = 0;
  bool stereo = false;
  int frameBytes = 0;
  // Meaningful for 16-bit output only. Copying the bytes avoids reading the string's buffer
  // through an int16_t pointer.
  std::vector<int16_t> Samples() const {
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
  }
};

// Decodes `bytes` from start to end through a fresh chain, so no control set in one run carries
// over to another. A failed open returns an empty Output with rate 0.
Output DecodeWith(const std::string& bytes, int channelRequest, int downsampling, bool format16,
                  const std::function<void(AudioStream&)>& setup = nullptr) {
  Output out;
  MpegChain chain(bytes);
  MpegAudioStream& mpeg = chain.mpeg;
  if (chain.Open(format16, downsampling, channelRequest) != 0) return out;
  out.rate = chain.rate;
  out.stereo = chain.stereo;
  out.frameBytes = mpeg.Decoder()->BytesPerFrame();
  // Runs after the open, when the decoder exists, and before the first read, so the controls
  // already hold for the first frame compared.
  if (setup) setup(mpeg);
  char buffer[4096];
  for (;;) {
    const int got = mpeg.Read(buffer, sizeof buffer);
    out.bytes.append(buffer, got);
    // A read that does not fill the buffer marks the end of the stream.
    if (got < static_cast<int>(sizeof buffer)) break;
  }
  return out;
}

// Holds one stereo and one mono encoding of a 48 kHz sweep, shared by the tests of the suite,
// which only read them.
class Synthesis : public testing::Test {
 protected:
  // The encoder runs once for the suite. The results are held in memory, so the temporary
  // directory may go at the end of this function.
  static void SetUpTestSuite() {
    TempDir dir;
    stereo_ = new std::string(Twolame(dir, Sweep(48000, 2, 1.0), "-m s -b 192"));
    mono_ = new std::string(Twolame(dir, Sweep(48000, 1, 1.0), "-m m -b 96"));
  }
  static void TearDownTestSuite() {
    delete stereo_;
    delete mono_;
  }
  void SetUp() override {
    // An encoder that produced nothing stops each test here, before empty outputs could compare as
    // equal.
    ASSERT_FALSE(stereo_->empty());
    ASSERT_FALSE(mono_->empty());
  }
  static std::string* stereo_;
  static std::string* mono_;
};
std::string* Synthesis::stereo_ = nullptr;
std::string* Synthesis::mono_ = nullptr;

// The matrix is nine floats in rows of three. The swap exchanges the leading 1, 0 and 0, 1 of the
// first two rows. Its weights are still 0 and 1, so the swapped samples must match exactly, with
// no rounding allowance.
TEST_F(Synthesis, TheDefaultMixMatrixLeavesMixingOffAndASwapMatrixSwapsTheChannels) {
  const Output plain = DecodeWith(*stereo_, 0, 0, true);
  const Output identity = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float m[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};
    s.Control(kControlMixMatrix, m);
  });
  EXPECT_TRUE(identity.bytes == plain.bytes);
  const Output swapped = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float m[9] = {0, 1, 1, 1, 0, 1, 0.5f, 0.5f, 1};
    s.Control(kControlMixMatrix, m);
  });
  const std::vector<int16_t> a = plain.Samples(), b = swapped.Samples();
  ASSERT_EQ(a.size(), b.size());
  size_t differing = 0;
  // Samples are interleaved, so `i` steps over pairs. Writing the bound as i + 1 < size also holds
  // for an empty vector, where size - 1 would wrap round.
  for (size_t i = 0; i + 1 < a.size(); i += 2)
    if (a[i] != b[i + 1] || a[i + 1] != b[i]) ++differing;
  EXPECT_EQ(differing, 0u);
  bool channelsDiffer = false;
  for (size_t i = 0; i + 1 < a.size() && !channelsDiffer; i += 2) channelsDiffer = a[i] != a[i + 1];
  EXPECT_TRUE(channelsDiffer) << "the fixture's channels must differ for the swap to show";
}

TEST_F(Synthesis, ChannelRequestsMixDownAndDuplicate) {
  const std::vector<int16_t> stereo = DecodeWith(*stereo_, 0, 0, true).Samples();
  const Output mono = DecodeWith(*stereo_, 1, 0, true);
  EXPECT_FALSE(mono.stereo);
  EXPECT_EQ(mono.frameBytes, 1152 * 2);
  const std::vector<int16_t> down = mono.Samples();
  ASSERT_EQ(down.size() * 2, stereo.size());
  int worst = 0;
  for (size_t i = 0; i < down.size(); ++i) {
    // The mean is taken from samples already cut to integers, while the decoder mixes before it
    // converts, hence the tolerance. Channels of 10.9 and 11.9 are stored as 10 and 11, mean 10.5,
    // but their mix of 11.4 becomes 11.
    const double mean = (stereo[2 * i] + stereo[2 * i + 1]) * 0.5;
    worst = std::max(worst, static_cast<int>(std::ceil(std::fabs(down[i] - mean))));
  }
  EXPECT_LE(worst, 2);

  // -2 on stereo input: the mono mix on both channels.
  const Output both = DecodeWith(*stereo_, -2, 0, true);
  EXPECT_TRUE(both.stereo);
  const std::vector<int16_t> dup = both.Samples();
  ASSERT_EQ(dup.size(), down.size() * 2);
  for (size_t i = 0; i < down.size(); ++i) {
    // Exact equality is due here: both channels carry the very mix that request 1 delivers.
    ASSERT_EQ(dup[2 * i], down[i]);
    ASSERT_EQ(dup[2 * i + 1], down[i]);
  }

  // Mono input asked for stereo: both channels carry it; with a matrix, scaled by m2 and m5.
  const std::vector<int16_t> single = DecodeWith(*mono_, 0, 0, true).Samples();
  const std::vector<int16_t> twice = DecodeWith(*mono_, 2, 0, true).Samples();
  ASSERT_EQ(twice.size(), single.size() * 2);
  for (size_t i = 0; i < single.size(); ++i) {
    ASSERT_EQ(twice[2 * i], single[i]);
    ASSERT_EQ(twice[2 * i + 1], single[i]);
  }
  const std::vector<int16_t> panned = DecodeWith(*mono_, 2, 0, true, [](AudioStream& s) {
    // The sixth value, m[5], is 0 and m[2] is 1, so the left channel keeps the mono signal and the
    // right falls silent.
    float m[9] = {1, 0, 1, 0, 1, 0, 0.5f, 0.5f, 1};
    s.Control(kControlMixMatrix, m);
  }).Samples();
  for (size_t i = 0; i < single.size(); ++i) {
    ASSERT_EQ(panned[2 * i], single[i]);
    ASSERT_EQ(panned[2 * i + 1], 0);
  }
}

// A request none of the channel rules covers would leave an output channel unfilled: the open
// refuses it, on mono and stereo input alike.
TEST_F(Synthesis, AChannelRequestOutsideTheRulesIsRefusedAtOpen) {
  for (const std::string* input : {mono_, stereo_})
    for (int request : {-3, -1, 3, 100}) {
      // Each request gets its own chain, so a refusal is judged on a first open. After it the
      // stream must hold no decoder.
      MpegChain chain(*input);
      EXPECT_EQ(chain.Open(true, 0, request), -1) << request;
      EXPECT_EQ(chain.mpeg.Decoder(), nullptr);
    }
  MpegSynth synth;
  // The same rule checked on the synthesis alone: -1 is refused, while -2 is accepted and yields
  // two output channels.
  EXPECT_FALSE(synth.Init(1, true, 0, -1));
  EXPECT_TRUE(synth.Init(1, true, 0, -2));
  EXPECT_EQ(synth.OutputChannels(), 2);
}

TEST_F(Synthesis, VolumeScalesTheOutputAndLoudSamplesSaturate) {
  const std::vector<int16_t> plain = DecodeWith(*stereo_, 0, 0, true).Samples();
  const std::vector<int16_t> half = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float v = 0.5f;
    s.Control(kControlVolume, &v);
  }).Samples();
  const std::vector<int16_t> loud = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float v = 20.0f;
    s.Control(kControlVolume, &v);
  }).Samples();
  ASSERT_EQ(half.size(), plain.size());
  ASSERT_EQ(loud.size(), plain.size());
  int worst = 0, top = 0, bottom = 0, wrapped = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    // Both sides were truncated separately, so they may differ by a fraction: 101.9 is stored as
    // 101, half of it 50.5, while the scaled 50.95 is stored as 50.
    worst = std::max(worst, static_cast<int>(std::ceil(std::fabs(half[i] - plain[i] * 0.5))));
    top = std::max<int>(top, loud[i]);
    bottom = std::min<int>(bottom, loud[i]);
    // Tells saturation from integer wrap-round. A sample of 2001 times 20 is 40020, which would
    // wrap to -25516 in 16 bits, but must stay at 32767.
    if (plain[i] > 2000 && loud[i] < 0) ++wrapped;
  }
  EXPECT_LE(worst, 2);
  EXPECT_EQ(top, 32767);
  EXPECT_EQ(bottom, -32768);
  EXPECT_EQ(wrapped, 0);
  // Null restores 1.0.
  const std::vector<int16_t> reset = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float v = 0.25f;
    s.Control(kControlVolume, &v);
    s.Control(kControlVolume, nullptr);
  }).Samples();
  EXPECT_TRUE(reset == plain);
}

// The small negative values set truncation apart from flooring, which would turn -0.9 into -1.
// 32766.5 shows that nothing is rounded up to the limit.
TEST(SynthesisSamples, SixteenBitSamplesTruncateTowardZeroAndSaturate) {
  EXPECT_EQ(MpegSynth::ToPcm16(40000.7f), 32767);
  EXPECT_EQ(MpegSynth::ToPcm16(-40000.7f), -32768);
  EXPECT_EQ(MpegSynth::ToPcm16(-0.9f), 0);
  EXPECT_EQ(MpegSynth::ToPcm16(0.9f), 0);
  EXPECT_EQ(MpegSynth::ToPcm16(-1234.99f), -1234);
  EXPECT_EQ(MpegSynth::ToPcm16(32766.5f), 32766);
}

// 576 lines over 32 subbands makes 18 lines each, and a subband's gain is the mean of its 18
// values.
TEST_F(Synthesis, The576ValueEqualiserAveragesEighteenLinesPerSubband) {
  const Output plain = DecodeWith(*stereo_, 0, 0, true);
  const Output flat = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float lines[576];
    for (float& v : lines) v = 1.0f;
    s.Control(kControlEqualiser576, lines);
  });
  EXPECT_TRUE(flat.bytes == plain.bytes);
  // A 0 among the first 18 lines is subband 0 at 17/18, exactly as the 32 gains would set it.
  const Output lines = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float values[576];
    for (float& v : values) v = 1.0f;
    values[5] = 0.0f;
    s.Control(kControlEqualiser576, values);
  });
  const Output gains = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float values[32];
    for (float& v : values) v = 1.0f;
    // Written as a product with the rounded reciprocal of 18, not as 17 / 18, because the outputs
    // are compared byte for byte and the last bit of the gain can matter.
    values[0] = 17.0f * 0.055555556f;
    s.Control(kControlEqualiser, values);
  });
  EXPECT_TRUE(lines.bytes == gains.bytes);
  EXPECT_FALSE(lines.bytes == plain.bytes);
  // Silencing every subband silences the output; null turns the equaliser off again.
  const Output silent = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float values[32] = {};
    s.Control(kControlEqualiser, values);
  });
  EXPECT_EQ(silent.bytes, std::string(silent.bytes.size(), '\0'));
  const Output off = DecodeWith(*stereo_, 0, 0, true, [](AudioStream& s) {
    float values[32] = {};
    s.Control(kControlEqualiser, values);
    s.Control(kControlEqualiser, nullptr);
  });
  EXPECT_TRUE(off.bytes == plain.bytes);
}

// The reduced transforms give the full-rate output at every second or fourth sample when the
// upper subbands are silent, as they are for a sweep that stays below 4 kHz.
TEST(SynthesisRates, DownSampledOutputFollowsTheFullRateOutput) {
  TempDir dir;
  Pcm low = Sweep(48000, 1, 1.0);
  // Low-pass the sweep crudely by keeping its first 0.55 s (below about 2.5 kHz).
  low.samples.resize(48000 * 55 / 100);
  const std::string bytes = Twolame(dir, low, "-m m -b 128");
  ASSERT_FALSE(bytes.empty());
  const Output full = DecodeWith(bytes, 0, 0, true);
  for (int shift : {1, 2}) {
    SCOPED_TRACE(shift);
    const Output reduced = DecodeWith(bytes, 0, shift, true);
    // Each shift halves the rate and the bytes per frame: 48000 Hz gives 24000 for shift 1 and
    // 12000 for shift 2.
    EXPECT_EQ(reduced.rate, 48000 >> shift);
    EXPECT_EQ(reduced.frameBytes, full.frameBytes >> shift);
    const std::vector<int16_t> a = full.Samples(), b = reduced.Samples();
    ASSERT_EQ(b.size(), a.size() >> shift);
    double sum = 0;
    for (size_t i = 0; i < b.size(); ++i) {
      // Reduced sample i belongs to full-rate sample i << shift: with shift 2, b[3] is held
      // against a[12].
      const double d = b[i] - a[i << shift];
      sum += d * d;
    }
    std::printf("[ shift %d ] rms against full rate %.2f\n", shift, std::sqrt(sum / b.size()));
    // The limit is one 16-bit step, as both outputs were truncated on their own.
    EXPECT_LT(std::sqrt(sum / b.size()), 1.0);
  }
}

// The float path skips the 16-bit conversion, so scaling by 32768 brings back the value before
// truncation.
TEST_F(Synthesis, FloatOutputCarriesTheSameSignalScaledToOne) {
  const std::vector<int16_t> pcm = DecodeWith(*stereo_, 0, 0, true).Samples();
  const Output floats = DecodeWith(*stereo_, 0, 0, false);
  EXPECT_EQ(floats.frameBytes, 1152 * 2 * 4);
  std::vector<float> f(floats.bytes.size() / 4);
  std::memcpy(f.data(), floats.bytes.data(), f.size() * 4);
  ASSERT_EQ(f.size(), pcm.size());
  double worst = 0;
  // Truncation drops less than one step, for instance -1234.99 to -1234, so the bound of 1.0 is
  // strict.
  for (size_t i = 0; i < f.size(); ++i) worst = std::max(worst, std::fabs(f[i] * 32768.0 - pcm[i]));
  EXPECT_LT(worst, 1.0);
}

}  // namespace
