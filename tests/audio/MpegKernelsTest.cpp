// The decoder's kernel sets against each other and against the reference: every set this
// processor runs must give the plain set's samples bit for bit, and the plain set must decode
// within the standard's limited accuracy on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Layer3Fixtures.h"
#include "MpegFixtures.h"
#include "audio/MpegKernels.h"

using mpegkernels::KernelSet;

namespace {

const double kLimitedAccuracyRms = 32768.0 / 2048.0 / std::sqrt(12.0);

// The sets this processor runs, plain first.
std::vector<KernelSet> RunnableSets() {
  std::vector<KernelSet> sets = {KernelSet::kPlain};
  for (KernelSet set : {KernelSet::kSse2, KernelSet::kAvx2}) {
    // Select doubles as the probe: it returns false for a set that cannot run here, but a
    // successful call also switches the active set.
    if (mpegkernels::Select(set)) sets.push_back(set);
  }
  // Undoes the switching of the probes. A call within a UsingKernels scope would therefore end
  // that scope's choice early.
  mpegkernels::Select(mpegkernels::Best());
  return sets;
}

// Selects a set for the scope, then the best one again.
struct UsingKernels {
  // EXPECT rather than ASSERT, since ASSERT returns from the function with a value a constructor
  // cannot give; after a failure the test body still runs.
  explicit UsingKernels(KernelSet set) { EXPECT_TRUE(mpegkernels::Select(set)); }
  // Goes back to the best set, not to the one active before, so nested scopes would not restore
  // the outer choice.
  ~UsingKernels() { mpegkernels::Select(mpegkernels::Best()); }
};

TEST(MpegKernels, TheBestSetIsInUseUnlessAnotherIsSelected) {
  EXPECT_STREQ(mpegkernels::Active().name, mpegkernels::NameOf(mpegkernels::Best()));
  {
    UsingKernels plain(KernelSet::kPlain);
    EXPECT_STREQ(mpegkernels::Active().name, "plain");
  }
  EXPECT_STREQ(mpegkernels::Active().name, mpegkernels::NameOf(mpegkernels::Best()));
}

TEST(MpegKernels, EverySetComputesThePlainSetsValuesBitForBit) {
  // A fixed seed, so that a failing input comes back on the next run.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> wide(-50000.0f, 50000.0f);
  std::vector<float> window(512), history(512), dctIn(32), cosines(32);
  for (float& v : window) v = wide(random) / 40000.0f;
  for (float& v : history) v = wide(random);
  for (float& v : dctIn) v = wide(random) / 7.0f;
  for (float& v : cosines) v = wide(random) / 50000.0f;
  // The edges of 16-bit output: exact limits, just inside and outside, halves, zeros of both
  // signs and values far outside.
  std::vector<float> left = {32767.0f, 32767.5f, 32768.0f, -32768.0f, -32768.5f, -32769.0f,
                             0.5f,     -0.5f,    -0.0f,    0.0f,      1e9f,      -1e9f,
                             12.99f,   -12.99f,  40000.0f, -40000.0f};
  while (left.size() < 37) left.push_back(wide(random));
  // Reversed, the 16 edge values of the left channel land at indices 21 to 36 of the right one, so
  // they meet both the start and the tail of a 37-sample run.
  std::vector<float> right(left.rbegin(), left.rend());

  // Taken directly, whatever set is selected, so the expected values do not depend on the scopes
  // below.
  const mpegkernels::Kernels& plain = mpegkernels::PlainKernels();
  float plainWindow[32], plainDct[32];
  plain.window(window.data(), history.data(), plainWindow);
  plain.dct32(dctIn.data(), plainDct, cosines.data());
  for (KernelSet set : RunnableSets()) {
    SCOPED_TRACE(mpegkernels::NameOf(set));
    UsingKernels using_(set);
    const mpegkernels::Kernels& k = mpegkernels::Active();
    float got[32];
    k.window(window.data(), history.data(), got);
    // Comparing bytes also tells -0.0 from 0.0, which a float comparison would not.
    EXPECT_EQ(std::memcmp(got, plainWindow, sizeof got), 0) << "window";
    k.dct32(dctIn.data(), got, cosines.data());
    EXPECT_EQ(std::memcmp(got, plainDct, sizeof got), 0) << "dct";
    // Layer III: 32 subbands of lines, an odd count of long subbands, an overlap to carry.
    std::vector<float> lines(576), window36(36);
    // Seeded anew for each set, so all of them get the same lines and window.
    std::mt19937 layer3Random(9);
    for (float& v : lines) v = wide(layer3Random) / 1000.0f;
    for (float& v : window36) v = wide(layer3Random) / 50000.0f;
    // The kernels work in place on fresh copies, each on what the last one left, so an early
    // deviation carries through to the result.
    auto layer3 = [&](const mpegkernels::Kernels& kernels, std::vector<float>& result) {
      std::vector<float> l = lines, r(lines.rbegin(), lines.rend());
      // Odd offsets and counts that are no multiple of 4 or 8 (37 = 4 * 8 + 5) make a vector loop
      // deal with unaligned starts and leftovers.
      kernels.scale(l.data() + 3, 37, 0.75f);
      kernels.midSide(l.data() + 1, r.data() + 1, 301, 0.70710678f);
      kernels.alias(l.data(), 23);
      float out[18][32] = {}, overlap[18][32];
      for (int t = 0; t < 18; ++t)
        for (int sb = 0; sb < 32; ++sb) overlap[t][sb] = float(t - sb);
      kernels.imdctLong(l.data(), 23, window36.data(), out, overlap);
      result.assign(l.begin(), l.end());
      result.insert(result.end(), r.begin(), r.end());
      result.insert(result.end(), &out[0][0], &out[0][0] + 18 * 32);
      // The overlap is compared too: an error there would otherwise surface only in the next
      // granule's output.
      result.insert(result.end(), &overlap[0][0], &overlap[0][0] + 18 * 32);
    };
    std::vector<float> want3, have3;
    layer3(plain, want3);
    layer3(k, have3);
    ASSERT_EQ(have3.size(), want3.size());
    EXPECT_EQ(std::memcmp(have3.data(), want3.data(), want3.size() * sizeof(float)), 0)
        << "layer III";
    for (int channels : {1, 2}) {
      for (int count : {1, 7, 8, 16, 17, 32, 37}) {
        // One byte in, as the caller's buffer may sit at any byte offset.
        std::vector<uint8_t> want(2 * 2 * 37 + 1, 0xAA), have = want;
        // Both buffers start as 0xAA and are compared whole, so a stray write shows: 7 mono
        // samples may touch only bytes 1 to 14.
        plain.pcm16(left.data(), right.data(), channels, count, want.data() + 1);
        k.pcm16(left.data(), right.data(), channels, count, have.data() + 1);
        EXPECT_EQ(have, want) << channels << " channels, " << count << " samples";
      }
    }
  }
}

TEST(MpegKernels, EverySetDecodesLayersTwoAndThreeAsThePlainSetDoes) {
  TempDir dir;
  const std::string layer2 = mpegtest::Twolame(dir, mpegtest::Sweep(44100, 2, 1.0), "-m s -b 192");
  const std::string layer3 =
      layer3test::Lame(dir, layer3test::Transients(44100, 2, 1.0), "-m j -b 128");
  ASSERT_FALSE(layer2.empty());
  ASSERT_FALSE(layer3.empty());
  for (const std::string* file : {&layer2, &layer3}) {
    SCOPED_TRACE(file == &layer2 ? "layer II" : "layer III");
    mpegtest::Pcm plain;
    {
      // The scope ends before RunnableSets changes the selection.
      UsingKernels using_(KernelSet::kPlain);
      plain = mpegtest::Decode(*file);
    }
    ASSERT_FALSE(plain.samples.empty());
    for (KernelSet set : RunnableSets()) {
      UsingKernels using_(set);
      EXPECT_EQ(mpegtest::Decode(*file).samples, plain.samples) << mpegkernels::NameOf(set);
    }
  }
}

TEST(MpegKernels, ThePlainSetDecodesWithinLimitedAccuracyOfTheReference) {
  TempDir dir;
  UsingKernels plain(KernelSet::kPlain);
  const std::string layer2 = mpegtest::Twolame(dir, mpegtest::Sweep(48000, 2, 2.0), "-m j -b 128");
  const std::string layer3 =
      layer3test::Lame(dir, mpegtest::Sweep(44100, 2, 2.0), "-m j -b 128");
  const struct {
    const char* what;
    // A reference, so the encoded strings must outlive the table.
    const std::string& bytes;
    mpegtest::Pcm reference;
  } cases[] = {{"layer II", layer2, mpegtest::ReferenceDecode(layer2)},
               {"layer III", layer3, layer3test::ReferenceDecode(layer3)}};
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    const mpegtest::Difference d = mpegtest::Compare(mpegtest::Decode(c.bytes), c.reference);
    std::printf("[ plain %s ] rms %.3f max %d\n", c.what, d.rms, d.max);
    EXPECT_LT(d.rms, kLimitedAccuracyRms) << c.what;
    // With nothing compared the RMS would stay at its initial 0 and pass the check above.
    EXPECT_GT(d.compared, 0u) << c.what;
  }
}

}  // namespace
