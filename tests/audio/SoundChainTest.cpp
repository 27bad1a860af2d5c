// Recognising a sound file and putting it behind the decoder with the sounds' defaults.

#include <gtest/gtest.h>

#include "MpegFixtures.h"
#include "audio/SoundChain.h"

using namespace mpegtest;

namespace {

Pcm ReadChain(SoundChain& chain) {
  Pcm pcm;
  pcm.rate = chain.SampleRate();
  pcm.channels = chain.Stereo() ? 2 : 1;
  std::vector<int16_t> buffer(3000);
  for (;;) {
    const int got = chain.Output()->Read(buffer.data(), static_cast<int>(buffer.size() * 2));
    pcm.samples.insert(pcm.samples.end(), buffer.begin(), buffer.begin() + got / 2);
    if (got < static_cast<int>(buffer.size() * 2)) break;
  }
  return pcm;
}

class SoundFile : public testing::Test {
 protected:
  void SetUp() override {
    layer2_ = Twolame(dir_, Sweep(44100, 2, 1.0), "-m j -b 192");
    ASSERT_FALSE(layer2_.empty());
  }
  TempDir dir_;
  std::string layer2_;
};

TEST_F(SoundFile, AWaveFileDecodesItsDataChunkOnly) {
  // Trailing bytes that are a whole further frame: they must not be played.
  const std::string wave = WrapInRiff(layer2_, layer2_.substr(0, 1254));
  MemoryStream memory(wave);
  SoundChain chain;
  ASSERT_TRUE(chain.Attach(&memory));
  EXPECT_EQ(chain.SampleRate(), 44100);
  EXPECT_TRUE(chain.Stereo());
  const Pcm got = ReadChain(chain);
  const Pcm expected = Decode(layer2_);
  EXPECT_TRUE(got.samples == expected.samples);
  EXPECT_EQ(chain.Output()->Length(), static_cast<int>(expected.samples.size() * 2));
}

TEST_F(SoundFile, AWaveFileWithoutADataChunkIsRefused) {
  std::string wave = WrapInRiff(layer2_);
  const size_t data = wave.find("data");
  wave.resize(data);
  wave += "junk";
  MemoryStream memory(wave);
  SoundChain chain;
  EXPECT_FALSE(chain.Attach(&memory));
}

TEST_F(SoundFile, RawLayer2IsNotRecognised) {
  ASSERT_EQ(layer2_.find("\xFF\xFA"), std::string::npos);
  ASSERT_EQ(layer2_.find("\xFF\xFB"), std::string::npos);
  ASSERT_EQ(layer2_.find("\xFF\xF7"), std::string::npos);
  MemoryStream memory(layer2_);
  SoundChain chain;
  EXPECT_FALSE(chain.Attach(&memory));
}

TEST(SoundFileScan, RawAudioStartsAtTheFirstSyncAfterATag) {
  Layer1Params params;
  params.version = 1;  // MPEG-2 Layer I without CRC: 0xFF 0xF7
  params.rateIndex = 1;
  params.frames = 12;
  const std::string frames = WriteLayer1(params);
  // A tag holding 0xFF bytes that do not begin a recognised pair, one right before the sync.
  const std::string tag = "ID3\x03" + std::string("\xFF\xFD\x00\xFF\xF3\x11", 6) + std::string(40, 'a') + "\xFF";
  MemoryStream memory(tag + frames);
  SoundChain chain;
  ASSERT_TRUE(chain.Attach(&memory));
  EXPECT_EQ(chain.SampleRate(), 24000);
  const Pcm got = ReadChain(chain);
  const Pcm expected = Decode(frames);
  ASSERT_EQ(expected.samples.size(), 12u * 384 * 2);
  // The output length counts the tag's bytes as if they were frames: the frames all play.
  ASSERT_GE(got.samples.size(), expected.samples.size());
  EXPECT_TRUE(std::equal(expected.samples.begin(), expected.samples.end(), got.samples.begin()));
}

TEST(SoundFileScan, RawMpeg2Layer3IsNotFound) {
  std::string frames;
  for (int i = 0; i < 10; ++i) frames += FrameOfZeros(0xF3, 0x80, 0x00, 72 * 64000 / 22050);
  MemoryStream memory(frames);
  SoundChain chain;
  EXPECT_FALSE(chain.Attach(&memory));
  MemoryStream nothing(std::string(5000, 'x'));
  EXPECT_FALSE(chain.Attach(&nothing));
}

TEST_F(SoundFile, TheDefaultsLeaveTheOutputAsDecoded) {
  MemoryStream memory(WrapInRiff(layer2_));
  SoundChain chain;
  ASSERT_TRUE(chain.Attach(&memory));
  // The first frame was decoded when the chain opened: it waits in the decoder.
  EXPECT_EQ(chain.Output()->Control(kAudioCtlReadBuffered), 0);
  EXPECT_EQ(chain.Output()->Position(), 0);
  const Pcm got = ReadChain(chain);
  const Pcm plain = Decode(layer2_);
  EXPECT_TRUE(got.samples == plain.samples);
}

}  // namespace

namespace {

TEST(SoundChainSeek, AReadAfterASeekToAnOddByteGivesTheSameBytes) {
  // 48 kHz, so every frame has the length the seek computes from the bit rate.
  TempDir dir;
  const std::string layer2 = Twolame(dir, Sweep(48000, 2, 1.0), "-m j -b 192");
  ASSERT_FALSE(layer2.empty());
  const std::string wave = WrapInRiff(layer2);
  MemoryStream whole(wave);
  SoundChain reference;
  ASSERT_TRUE(reference.Attach(&whole));
  const Pcm all = ReadChain(reference);
  const auto* allBytes = reinterpret_cast<const unsigned char*>(all.samples.data());

  MemoryStream memory(wave);
  SoundChain chain;
  ASSERT_TRUE(chain.Attach(&memory));
  const int offset = 4 * 1152 * 3 + 1;  // inside the fourth frame, between two samples' bytes
  ASSERT_EQ(chain.Output()->Seek(offset), offset);
  std::vector<unsigned char> got(20000);  // whole frames after the first land at odd addresses
  ASSERT_EQ(chain.Output()->Read(got.data(), static_cast<int>(got.size())), 20000);
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], allBytes[offset + i]) << i;
}

}  // namespace
