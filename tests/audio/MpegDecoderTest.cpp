// Probe, frame geometry, seeking and damaged streams of the MPEG audio decoder.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "MpegChain.h"
#include "MpegFixtures.h"
#include "audio/MpegAudioStream.h"
#include "audio/MpegLayer2Decoder.h"

using namespace mpegtest;

namespace {

// MPEG-1 Layer III, 44.1 kHz, no CRC, stereo: a header and the frame's length of zeros.
std::string Layer3Frame(int bitrateIndex, int kbits) {
  return FrameOfZeros(0xFB, static_cast<uint8_t>(bitrateIndex << 4), 0x00, 144 * kbits * 1000 / 44100);
}

// Readable, not file-backed: bytes handed out in order.
class PipeStream : public AudioStream {
 public:
  explicit PipeStream(std::string bytes) : bytes_(std::move(bytes)) {
    SetOpen(kAudioReadable, 0);
  }
  int ReadRaw(void* buffer, int count) override {
    const int n = PeekRaw(buffer, count);
    at_ += n;
    return n;
  }
  int PeekRaw(void* buffer, int count) override {
    const int left = static_cast<int>(bytes_.size()) - at_;
    const int n = count < left ? count : left;
    if (n > 0) std::memcpy(buffer, bytes_.data() + at_, n);
    return n > 0 ? n : 0;
  }

 private:
  std::string bytes_;
  int at_ = 0;
};

struct ProbeCase {
  const char* name;
  std::string bytes;
  bool ok;
  int layer;
  int rate;
  bool stereo;
  int bitrate;
};

std::vector<ProbeCase> ProbeCases() {
  const int kbits[8] = {128, 128, 192, 192, 128, 128, 128, 128};
  const int index[8] = {9, 9, 11, 11, 9, 9, 9, 9};
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += Layer3Frame(index[i], kbits[i]);
  const std::string three = Layer3Frame(9, 128) + Layer3Frame(11, 192) + Layer3Frame(11, 192);
  return {
      {"layer3_mean_of_eight_frames", eight + Layer3Frame(14, 320), true, 2, 44100, true, 144000},
      // Fewer frames than eight: the mean of those present, not a sum divided by eight.
      {"layer3_short_stream", three, true, 2, 44100, true, 512000 / 3},
      {"layer3_garbage_after_two", Layer3Frame(9, 128) + Layer3Frame(11, 192) + std::string(500, 'x'),
       true, 2, 44100, true, 160000},
      {"layer3_single_frame", Layer3Frame(9, 128), true, 2, 44100, true, 128000},
      {"layer2_first_header_decides", FrameOfZeros(0xFD, 0x80, 0xC0, 417) + FrameOfZeros(0xFD, 0xE4, 0xC0, 1044),
       true, 1, 44100, false, 128000},
      {"layer1_mpeg2_24k", FrameOfZeros(0xF7, 0x54, 0x00, 4 * 12 * 80000 / 24000), true, 0, 24000, true,
       80000},
      {"layer3_mpeg25_11k", FrameOfZeros(0xE3, 0x80, 0x00, 72 * 64000 / 11025), true, 2, 11025, true, 64000},
      {"layer2_mpeg25_refused", FrameOfZeros(0xE5, 0x50, 0x00, 400), false, 0, 0, false, 0},
      {"layer1_mpeg25_refused", FrameOfZeros(0xE7, 0x50, 0x00, 400), false, 0, 0, false, 0},
      {"reserved_version", FrameOfZeros(0xEB, 0x90, 0x00, 400), false, 0, 0, false, 0},
      {"reserved_layer", FrameOfZeros(0xF9, 0x90, 0x00, 400), false, 0, 0, false, 0},
      {"free_format", FrameOfZeros(0xFB, 0x00, 0x00, 400), false, 0, 0, false, 0},
      {"reserved_rate", FrameOfZeros(0xFB, 0x9C, 0x00, 400), false, 0, 0, false, 0},
      {"no_sync", "ID3" + std::string(100, '\0'), false, 0, 0, false, 0},
      {"three_bytes", std::string("\xFF\xFB\x90", 3), false, 0, 0, false, 0},
  };
}

TEST(MpegProbe, ReadsTheFirstFramesAndLeavesTheStreamWhereItStood) {
  for (const ProbeCase& c : ProbeCases()) {
    SCOPED_TRACE(c.name);
    MpegChain chain(c.bytes);
    MpegStreamInfo info;
    ASSERT_EQ(ProbeMpegStream(&chain.window, &info), c.ok);
    EXPECT_EQ(chain.window.Position(), 0);
    if (!c.ok) continue;
    EXPECT_EQ(info.layer, c.layer);
    EXPECT_EQ(info.sampleRate, c.rate);
    EXPECT_EQ(info.stereo, c.stereo);
    EXPECT_EQ(info.bitrate, c.bitrate);
  }
}

TEST(MpegProbe, OnAStreamThatCannotSeekTheFirstLayer3HeaderDecides) {
  const std::string bytes = Layer3Frame(9, 128) + Layer3Frame(11, 192) + Layer3Frame(11, 192);
  PipeStream pipe(bytes);
  MpegStreamInfo info;
  ASSERT_TRUE(ProbeMpegStream(&pipe, &info));
  EXPECT_EQ(info.bitrate, 128000);
}

TEST(MpegAudioStream, RefusesWhatItCannotDecode) {
  MpegChain layer3(Layer3Frame(9, 128) + Layer3Frame(9, 128));
  MpegAudioStream mpeg;
  int rate = 0;
  bool stereo = false;
  // Without a Layer III decoder in the build such a stream is refused although it probes well.
  MpegDecoder* layer3Decoder = CreateMpegLayer3Decoder();
  const bool noLayer3 = layer3Decoder == nullptr;
  delete layer3Decoder;
  if (noLayer3) {
    EXPECT_EQ(mpeg.Open(&layer3.window, &rate, &stereo, true, 0, 0), -1);
  }
  MpegChain layer2in25(FrameOfZeros(0xE5, 0x50, 0x00, 400));
  EXPECT_EQ(mpeg.Open(&layer2in25.window, &rate, &stereo, true, 0, 0), -1);
}

// Frame geometry: the estimated frame count fixes the output length.
TEST(MpegGeometry, FrameCountAndLengthFollowTheBitrateAndRate) {
  struct Case {
    const char* name;
    int rate, channels;
    const char* arguments;
    int slots, fraction;  // C and D
  } cases[] = {
      {"48k_128_stereo", 48000, 2, "-m s -b 128", 384, 0},
      {"44k_192_stereo", 44100, 2, "-m s -b 192", 626, 41400},
      {"32k_64_mono", 32000, 1, "-m m -b 64", 288, 0},
      {"22k_64_mono", 22050, 1, "-m m -b 64", 417, 21150},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Twolame(dir, Sweep(c.rate, c.channels, 1.0), c.arguments);
    ASSERT_FALSE(bytes.empty());
    MpegChain chain(bytes);
    MpegAudioStream mpeg;
    int rate = 0;
    bool stereo = false;
    ASSERT_EQ(mpeg.Open(&chain.window, &rate, &stereo, true, 0, 0), 0);
    MpegDecoder* decoder = mpeg.Decoder();
    const int bytesPerFrame = 1152 * 2 * c.channels;
    EXPECT_EQ(decoder->BytesPerFrame(), bytesPerFrame);
    EXPECT_EQ(decoder->Preroll(), 1);
    EXPECT_EQ(decoder->FrameStart(1), c.slots);
    EXPECT_EQ(decoder->FrameStart(c.rate), static_cast<int64_t>(c.slots) * c.rate + c.fraction);
    const Pcm reference = ReferenceDecode(bytes);
    const int frames = static_cast<int>(reference.Frames() / 1152);
    EXPECT_EQ(decoder->FrameCount(), frames);
    EXPECT_EQ(mpeg.Length(), frames * bytesPerFrame);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(stereo, c.channels == 2);
  }
}

std::string ReadAll(AudioStream& s, int limit = 1 << 30) {
  std::string out;
  char buffer[5000];
  while (static_cast<int>(out.size()) < limit) {
    const int got = s.Read(buffer, sizeof buffer);
    out.append(buffer, got);
    if (got < static_cast<int>(sizeof buffer)) break;
  }
  return out.substr(0, std::min<size_t>(out.size(), limit));
}

std::string ReadExactly(AudioStream& s, int count) {
  std::string out(count, '\0');
  out.resize(s.Read(out.data(), count));
  return out;
}

class MpegSeek : public testing::TestWithParam<int> {};

// Seeking lands on what a continuous decode gives there, for both layers, at rates with and
// without padded frames.
TEST_P(MpegSeek, ToAFrameGivesWhatAContinuousDecodeGivesThere) {
  std::string bytes;
  TempDir dir;
  int frameBytes = 0;
  switch (GetParam()) {
    case 0:
      bytes = Twolame(dir, Sweep(48000, 2, 1.5), "-m j -b 160");
      frameBytes = 4608;
      break;
    case 1:
      // Padded as the standard pads 44.1 kHz streams, which the frame geometry assumes.
      bytes = Twolame(dir, Sweep(44100, 2, 1.5), "-m s -b 192 -p -d");
      frameBytes = 4608;
      break;
    case 2: {
      Layer1Params params;
      params.rateIndex = 0;  // 44.1 kHz: padded frames
      params.bitrateIndex = 10;
      params.frames = 60;
      bytes = WriteLayer1(params);
      frameBytes = 1536;
      break;
    }
  }
  ASSERT_FALSE(bytes.empty());
  MpegChain continuous(bytes);
  MpegAudioStream whole;
  int rate;
  bool stereo;
  ASSERT_EQ(whole.Open(&continuous.window, &rate, &stereo, true, 0, 0), 0);
  const std::string all = ReadAll(whole);
  ASSERT_EQ(static_cast<int>(all.size()), whole.Length());

  MpegChain chain(bytes);
  MpegAudioStream mpeg;
  ASSERT_EQ(mpeg.Open(&chain.window, &rate, &stereo, true, 0, 0), 0);
  ReadExactly(mpeg, frameBytes * 3 + 17);
  for (int frame : {10, 1, 0, 2, 25}) {
    SCOPED_TRACE(frame);
    for (int offset : {0, 100, frameBytes - 4}) {
      const int to = frame * frameBytes + offset;
      EXPECT_EQ(mpeg.Seek(to), to);
      EXPECT_EQ(mpeg.Position(), to);
      const std::string got = ReadExactly(mpeg, frameBytes * 2);
      const std::string want = all.substr(to, frameBytes * 2);
      size_t first = 0;
      while (first < got.size() && first < want.size() && got[first] == want[first]) ++first;
      EXPECT_TRUE(got == want) << "offset " << offset << " first difference at byte " << first
                               << " of " << got.size();
    }
  }
  // Within the frame decoded last only the read offset moves.
  EXPECT_EQ(mpeg.Seek(25 * frameBytes + 8), 25 * frameBytes + 8);
  EXPECT_TRUE(ReadExactly(mpeg, 64) == all.substr(25 * frameBytes + 8, 64));
  EXPECT_EQ(mpeg.Seek(27 * frameBytes - 40), 27 * frameBytes - 40);
  EXPECT_TRUE(ReadExactly(mpeg, 40) == all.substr(27 * frameBytes - 40, 40));
  // Frames decoded straight into the reader's buffer are not in the decoder's frame buffer: a
  // seek back into the last of them decodes it again instead of copying stale bytes.
  EXPECT_EQ(mpeg.Seek(30 * frameBytes), 30 * frameBytes);
  EXPECT_EQ(static_cast<int>(ReadExactly(mpeg, 2 * frameBytes).size()), 2 * frameBytes);
  EXPECT_EQ(mpeg.Seek(32 * frameBytes - 100), 32 * frameBytes - 100);
  EXPECT_TRUE(ReadExactly(mpeg, 100) == all.substr(32 * frameBytes - 100, 100));
  // Beyond the end: the length.
  EXPECT_EQ(mpeg.Seek(mpeg.Length() + 5000), mpeg.Length());
  EXPECT_EQ(mpeg.Read(nullptr, 100), 0);
}

std::string SeekCaseName(const testing::TestParamInfo<int>& info) {
  static const char* const kNames[] = {"layer2_48k", "layer2_44k_crc", "layer1_44k"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Layers, MpegSeek, testing::Values(0, 1, 2), SeekCaseName);

TEST(MpegSeek, AStreamThatCannotSeekStaysWhereItIs) {
  TempDir dir;
  const std::string bytes = Twolame(dir, Sweep(48000, 1, 0.5), "-m m -b 64");
  PipeStream pipe(bytes);
  MpegAudioStream mpeg;
  int rate;
  bool stereo;
  ASSERT_EQ(mpeg.Open(&pipe, &rate, &stereo, true, 0, 0), 0);
  EXPECT_EQ(mpeg.Length(), 0);
  const std::string first = ReadExactly(mpeg, 3000);
  EXPECT_EQ(mpeg.Seek(0), 3000);
  // Reading goes on until the data ends.
  const std::string rest = ReadAll(mpeg);
  const Pcm reference = ReferenceDecode(bytes);
  EXPECT_EQ(first.size() + rest.size(), reference.samples.size() * 2);
}

// Frames that do not match the first one are skipped by searching the next sync.
TEST(MpegFrames, AFrameThatSwitchesToMonoIsSkipped) {
  Layer1Params stereo;
  stereo.rateIndex = 1;
  stereo.bitrateIndex = 8;
  stereo.frames = 4;
  Layer1Params mono = stereo;
  mono.mode = 3;
  mono.frames = 1;
  mono.seed = 9;
  const std::string frames = WriteLayer1(stereo);
  const size_t frameSize = frames.size() / 4;
  const std::string mixed =
      frames.substr(0, frameSize * 2) + WriteLayer1(mono) + frames.substr(frameSize * 2);
  const Pcm expected = Decode(frames);
  const Pcm got = Decode(mixed);
  ASSERT_EQ(expected.samples.size(), 4u * 384 * 2);
  EXPECT_TRUE(got.samples == expected.samples);
}

// A frame whose contents claim more bits than the frame holds must neither move the reader
// backwards (decoding the same frame again and again) nor read beyond the bytes held.
TEST(MpegFrames, AFrameThatOverrunsItsLengthDoesNotStallDecoding) {
  Layer1Params params;
  params.rateIndex = 1;
  params.bitrateIndex = 2;  // 64 kbit/s at 48 kHz: 64-byte frames
  params.frames = 200;
  std::string bytes = WriteLayer1(params);
  // Frame 5 claims large allocations in every subband.
  for (int i = 4; i < 36; ++i) bytes[5 * 64 + i] = static_cast<char>(0xEE);
  const auto start = std::chrono::steady_clock::now();
  const Pcm got = Decode(bytes);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 10.0);
  const Pcm clean = Decode(WriteLayer1(params));
  EXPECT_LE(got.samples.size(), clean.samples.size());
  EXPECT_GT(got.samples.size(), 100u * 384 * 2) << "decoding stopped at the damaged frame";
  // The frames before the damaged one are untouched.
  EXPECT_TRUE(std::equal(got.samples.begin(), got.samples.begin() + 5 * 384 * 2,
                         clean.samples.begin()));
}

// The walk at open of a stream whose bit rate varies counts what decoding will meet: a header
// that claims more bytes than its frame holds hides the headers it covers from both, a run of
// sync bytes is stepped over, and a cut last frame still counts. Reading ends at the length.
TEST(MpegFrames, DamagedVariableBitrateFramesAreCountedAsDecodingMeetsThem) {
  std::string bytes;
  for (int i = 0; i < 10; ++i) bytes += i % 2 ? Layer3Frame(11, 192) : Layer3Frame(9, 128);
  // 320 kbit/s claims 1044 bytes: it covers the two frames after its first 200.
  bytes += Layer3Frame(14, 320).substr(0, 200) + Layer3Frame(9, 128) + Layer3Frame(11, 192);
  bytes += std::string(300, '\xFF');
  for (int i = 0; i < 5; ++i) bytes += Layer3Frame(11, 192);
  bytes += Layer3Frame(9, 128).substr(0, 100);
  MpegChain chain(bytes);
  ASSERT_EQ(chain.Open(), 0);
  MpegDecoder* decoder = chain.mpeg.Decoder();
  ASSERT_TRUE(decoder->FramesWalked());
  EXPECT_EQ(decoder->FrameCount(), 10 + 1 + 5 + 1);
  const Pcm got = Decode(bytes);
  EXPECT_EQ(got.samples.size() * 2, static_cast<size_t>(chain.mpeg.Length()));
  // A frame after the damage is found where the walk put it.
  const int frameBytes = decoder->BytesPerFrame();
  EXPECT_EQ(decoder->FrameStart(11), 5 * 417 + 5 * 626 + 200 + 417 + 626 + 300);
  EXPECT_EQ(chain.mpeg.Seek(12 * frameBytes), 12 * frameBytes);
  std::vector<int16_t> rest(size_t(10 * frameBytes) / 2);
  EXPECT_EQ(chain.mpeg.Read(rest.data(), 10 * frameBytes), 5 * frameBytes);
}

TEST(MpegFrames, ATruncatedLastFrameEndsTheOutputEarly) {
  TempDir dir;
  std::string bytes = Twolame(dir, Sweep(48000, 2, 0.5), "-m s -b 192");
  ASSERT_FALSE(bytes.empty());
  const Pcm whole = Decode(bytes);
  bytes.resize(bytes.size() - 300);
  const Pcm cut = Decode(bytes);
  // The cut frame still decodes (its missing bytes read as zeros); nothing beyond the length.
  EXPECT_LE(cut.samples.size(), whole.samples.size());
  EXPECT_GE(cut.samples.size() + 1152 * 2, whole.samples.size());
}

}  // namespace

namespace {

// Stands in for a Layer III decoder: the frame geometry of Layer III on the decoder base.
class GeometryOnlyDecoder : public MpegDecoder {
 public:
  bool DecodeFrame(void*) override { return false; }
  void Restart(int) override {}
  bool Init(int version, int bitrate, int sampleRate, bool stereo) override {
    if (firstLayer_ != 2) return false;
    SetGeometry(1, version == 0 ? 144 : 72, bitrate, sampleRate);
    preroll_ = (version == 0 ? 510 : 254) / (slotsPerFrame_ - 38) + 4;
    samplesPerFrame_ = (version == 0 ? 1152 : 576) * (stereo ? 2 : 1);
    return true;
  }
  int Slots() const { return slotsPerFrame_; }
  int Fraction() const { return slotFraction_; }
};

// One 128 kbit/s frame header at the start of a million bytes: the probe finds no second frame
// and keeps that frame's bitrate (dividing the one bitrate by eight would give 16 kbit/s and a
// frame count eight times too large).
TEST(MpegGeometry, AMillionByteLayer3FileAt128kbitOpensWith2393Frames) {
  std::string bytes = Layer3Frame(9, 128);
  bytes.resize(1000000, '\0');
  MpegChain chain(bytes);
  GeometryOnlyDecoder decoder;
  ASSERT_EQ(decoder.Open(&chain.window, true, 0, 0), 0);
  EXPECT_EQ(decoder.Slots(), 417);
  EXPECT_EQ(decoder.Fraction(), 42300);
  EXPECT_EQ(decoder.Preroll(), 5);
  EXPECT_EQ(decoder.FrameCount(), 2393);
  EXPECT_EQ(decoder.Length(), 2393 * 4608);
  EXPECT_EQ(decoder.BytesPerFrame(), 4608);
}

}  // namespace
