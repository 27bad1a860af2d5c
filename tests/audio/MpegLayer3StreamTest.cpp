// The Layer III decoder behind the stream chain: frame geometry and pre-roll, seeking with the
// reservoir refilled, restarting at the first frame, and the equaliser controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Layer3Fixtures.h"
#include "MpegChain.h"
#include "audio/MpegAudioStream.h"
#include "audio/MpegLayer3Decoder.h"
#include "audio/SoundChain.h"

using mpegtest::Pcm;

namespace {

// A decoder chain over bytes in memory.
class Chain {
 public:
  explicit Chain(const std::string& bytes) : chain_(bytes) { ok_ = chain_.Open() == 0; }
  bool Ok() const { return ok_; }
  MpegAudioStream& Mpeg() { return chain_.mpeg; }
  MpegDecoder* Decoder() { return chain_.mpeg.Decoder(); }
  std::vector<int16_t> Read(int frames) {
    std::vector<int16_t> out(size_t(frames) * size_t(Decoder()->BytesPerFrame()) / 2);
    const int got = chain_.mpeg.Read(out.data(), int(out.size() * 2));
    out.resize(size_t(got > 0 ? got : 0) / 2);
    return out;
  }

 private:
  MpegChain chain_;
  bool ok_ = false;
};

std::string LameFile(const TempDir& dir, int rate, int channels, const std::string& arguments,
                     double seconds) {
  return layer3test::Lame(dir, layer3test::Transients(rate, channels, seconds), arguments);
}

TEST(MpegLayer3Stream, PrerollFollowsTheFrameGeometryAndIsBoundedAtLowRates) {
  struct Case {
    int version, channels, slots, preroll;
  };
  const Case cases[] = {
      {0, 2, 417, 5},  // MPEG-1 128 kbit/s at 44.1 kHz: 510 / 379 + 4
      {1, 2, 208, 5},  // MPEG-2 64 kbit/s at 22.05 kHz: 254 / 170 + 4
      {1, 2, 39, 258},
      // 8 kbit/s at 24 kHz (C = 24): the frame's own overhead, 4 + 17 or 4 + 9 bytes.
      {1, 2, 24, 254 / 3 + 4},
      {1, 1, 24, 254 / 11 + 4},
      {1, 2, 21, 254 + 4},  // no main data at all: one byte a frame
  };
  for (const Case& c : cases)
    EXPECT_EQ(MpegLayer3Decoder::PrerollFrames(c.version, c.channels, c.slots), c.preroll)
        << "C = " << c.slots;
  for (int slots = 0; slots <= 38; ++slots)
    for (int version = 0; version < 3; ++version) {
      const int p = MpegLayer3Decoder::PrerollFrames(version, 2, slots);
      EXPECT_GE(p, 4);
      EXPECT_LE(p, 514);
    }

  TempDir dir;
  Chain mpeg1(LameFile(dir, 44100, 2, "-m j -b 128", 1.0));
  ASSERT_TRUE(mpeg1.Ok());
  EXPECT_EQ(mpeg1.Decoder()->Preroll(), 5);
  EXPECT_EQ(mpeg1.Decoder()->BytesPerFrame(), 1152 * 2 * 2);
  Chain mpeg2(LameFile(dir, 22050, 2, "-m j -b 64", 1.0));
  ASSERT_TRUE(mpeg2.Ok());
  EXPECT_EQ(mpeg2.Decoder()->Preroll(), 5);
  EXPECT_EQ(mpeg2.Decoder()->BytesPerFrame(), 576 * 2 * 2);
}

TEST(MpegLayer3Stream, SeekingRefillsTheReservoirAndDeliversTheTargetFrameExactly) {
  TempDir dir;
  struct Case {
    int rate, channels;
    const char* arguments;
    int target;
  };
  const Case cases[] = {{44100, 2, "-m j -b 128", 100},
                        {44100, 2, "-m j -b 128", 3},
                        {44100, 2, "-m j -b 128", 1},
                        {22050, 2, "-m j -b 64", 60},
                        {8000, 1, "-b 8", 20}};
  for (const Case& c : cases) {
    const std::string bytes = LameFile(dir, c.rate, c.channels, c.arguments, 4.0);
    Chain straight(bytes), sought(bytes);
    ASSERT_TRUE(straight.Ok() && sought.Ok());
    const int frameBytes = straight.Decoder()->BytesPerFrame();
    const std::vector<int16_t> all = straight.Read(c.target + 1);
    ASSERT_EQ(all.size(), size_t(c.target + 1) * size_t(frameBytes) / 2);
    sought.Read(2);
    ASSERT_EQ(sought.Mpeg().Seek(c.target * frameBytes), c.target * frameBytes);
    const std::vector<int16_t> frame = sought.Read(1);
    ASSERT_EQ(frame.size(), size_t(frameBytes) / 2);
    const std::vector<int16_t> expected(all.end() - frameBytes / 2, all.end());
    EXPECT_EQ(frame, expected) << c.arguments << " at " << c.rate << " Hz, frame " << c.target;
  }
}

TEST(MpegLayer3Stream, ReplayFromTheFirstFrameSoundsLikeTheFirstPlay) {
  TempDir dir;
  const std::string bytes = LameFile(dir, 44100, 2, "-m j -b 128", 2.0);
  Chain chain(bytes);
  ASSERT_TRUE(chain.Ok());
  const std::vector<int16_t> first = chain.Read(3);
  chain.Read(40);
  ASSERT_EQ(chain.Mpeg().Seek(0), 0);
  EXPECT_EQ(chain.Read(3), first);
}

// Largest difference between `a` and twice `half`, in 16-bit steps.
int HalfDifference(const std::vector<int16_t>& full, const std::vector<int16_t>& half) {
  int worst = 0;
  for (size_t i = 0; i < full.size() && i < half.size(); ++i) {
    const int d = std::abs(full[i] - 2 * half[i]);
    if (d > worst) worst = d;
  }
  return worst;
}

TEST(MpegLayer3Stream, EqualiserControlsActOnLinesOrSubbands) {
  TempDir dir;
  const std::string bytes = LameFile(dir, 44100, 2, "-m j -b 128", 1.0);
  Chain plain(bytes);
  ASSERT_TRUE(plain.Ok());
  const std::vector<int16_t> full = plain.Read(20);
  std::vector<float> lines(576, 0.5f), subbands(32, 0.5f), ones(576, 1.0f);

  // 576 values of 0.5 halve every line, and stop at the decoder: the subbands stay as they were.
  Chain byLines(bytes);
  EXPECT_EQ(byLines.Mpeg().Control(kControlEqualiser576, lines.data()), 1);
  EXPECT_LE(HalfDifference(full, byLines.Read(20)), 3);

  // 32 gains of 0.5 act on the subbands instead, and switch the line equaliser off.
  Chain bySubbands(bytes);
  bySubbands.Mpeg().Control(kControlEqualiser576, lines.data());
  bySubbands.Mpeg().Control(kControlEqualiser, subbands.data());
  EXPECT_LE(HalfDifference(full, bySubbands.Read(20)), 3);

  // The sounds' default of 576 values of 1.0 leaves the output as it is.
  Chain flat(bytes);
  flat.Mpeg().Control(kControlEqualiser576, lines.data());
  flat.Mpeg().Control(kControlEqualiser576, ones.data());
  EXPECT_EQ(flat.Read(20), full);
}

}  // namespace

namespace {

std::vector<int16_t> ReadAll(AudioStream* stream) {
  std::vector<int16_t> out;
  std::vector<int16_t> buffer(4096);
  for (;;) {
    const int got = stream->Read(buffer.data(), int(buffer.size() * 2));
    out.insert(out.end(), buffer.begin(), buffer.begin() + (got > 0 ? got : 0) / 2);
    if (got < int(buffer.size() * 2)) break;
  }
  return out;
}

TEST(MpegLayer3Stream, SoundFilesDecodeRawAfterATagAndInRiffWithTheSoundsDefaults) {
  TempDir dir;
  const std::string mpeg1 = LameFile(dir, 44100, 2, "-m j -b 128", 1.0);
  const std::string mpeg2 = LameFile(dir, 22050, 1, "-b 32", 1.0);
  const std::string tag =
      std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, '\0');
  struct Case {
    const char* what;
    std::string file;
    const std::string* audio;
  };
  const Case cases[] = {{"raw MPEG-1 after an ID3 tag", tag + mpeg1, &mpeg1},
                        {"MPEG-1 in RIFF", mpegtest::WrapInRiff(mpeg1, "trailer"), &mpeg1},
                        {"MPEG-2 in RIFF", mpegtest::WrapInRiff(mpeg2), &mpeg2}};
  for (const Case& c : cases) {
    MemoryStream memory(c.file);
    SoundChain sound;
    ASSERT_TRUE(sound.Attach(&memory)) << c.what;
    Chain plain(*c.audio);
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(ReadAll(sound.Output()), ReadAll(&plain.Mpeg())) << c.what;
  }
}

}  // namespace

namespace {

// The standard's "limited accuracy" in 16-bit steps, as the accuracy tests use it.
const double kLimitedAccuracyRms = 32768.0 / 2048.0 / std::sqrt(12.0);

// A VBR file's frames are walked at open: it plays to the reference's end (its first frames'
// rates would cut a 20 s file by a fifth) and seeks land on the frame asked for, also with the
// encoder's Info frame in front; a CBR file keeps the length its bit rate gives.
TEST(MpegLayer3Stream, VariableBitrateFilesPlayToTheirEndAndSeekByTheirFrames) {
  TempDir dir;
  struct Case {
    const char* what;
    int rate;
    const char* arguments;
    double seconds;
    bool walked;
    bool infoFrame;
  };
  const Case cases[] = {{"MPEG-1 VBR", 44100, "-m j -V 2", 20.0, true, false},
                        {"MPEG-1 VBR with an Info frame", 44100, "-m j -V 4", 4.0, true, true},
                        {"MPEG-2 VBR", 22050, "-m j -V 6", 6.0, true, false},
                        {"MPEG-1 CBR", 44100, "-m j -b 128", 6.0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const mpegtest::Pcm pcm = layer3test::Transients(c.rate, 2, c.seconds);
    const std::string bytes =
        c.infoFrame ? mpegtest::EncodeRaw(dir, pcm,
                                          "lame --quiet -r -s 44.1 --bitwidth 16 --signed "
                                          "--little-endian " +
                                              std::string(c.arguments),
                                          "info.mp3")
                    : layer3test::Lame(dir, pcm, c.arguments);
    ASSERT_FALSE(bytes.empty());
    const Pcm reference = layer3test::ReferenceDecode(bytes);
    Chain chain(bytes);
    ASSERT_TRUE(chain.Ok());
    MpegDecoder* decoder = chain.Decoder();
    const int frameBytes = decoder->BytesPerFrame();
    EXPECT_EQ(decoder->FramesWalked(), c.walked);
    EXPECT_EQ(size_t(chain.Mpeg().Length()), reference.samples.size() * 2);
    const std::vector<int16_t> all = ReadAll(&chain.Mpeg());
    EXPECT_EQ(all.size(), reference.samples.size());
    Pcm ours;
    ours.samples = all;
    EXPECT_LT(mpegtest::Compare(ours, reference).rms, kLimitedAccuracyRms);

    const int frames = decoder->FrameCount();
    for (int target : {0, 1, frames / 3, frames / 2, frames - 6, frames - 1}) {
      SCOPED_TRACE(target);
      ASSERT_EQ(chain.Mpeg().Seek(target * frameBytes), target * frameBytes);
      const std::vector<int16_t> got = chain.Read(4);
      const size_t from = size_t(target) * size_t(frameBytes) / 2;
      ASSERT_EQ(got.size(), std::min(size_t(4 * frameBytes / 2), all.size() - from));
      EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin() + std::ptrdiff_t(from)));
    }
    // Past the end: at the end, and nothing more to read.
    EXPECT_EQ(chain.Mpeg().Seek(frames * frameBytes + 100), frames * frameBytes);
    EXPECT_TRUE(chain.Read(1).empty());
  }
}

}  // namespace
