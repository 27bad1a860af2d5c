/*
 * Drives the sound mixer through a manual backend, so that sound is produced just when a test
 * calls Render for a number of frames, and the samples can be checked one by one. The fixture
 * installs the backend, creates the device and starts it with 16-bit stereo at 44100 Hz; the tests
 * then fill buffers, play them, render and release them. Rendered stereo is interleaved, so frame
 * n starts at index n * 2, while buffer positions count bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/SoundMixer.h"

using platform::ManualSoundBackend;
using platform::PcmFormat;
using platform::SoundBuffer;
using platform::SoundDevice;

namespace {

class SoundMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Create, which asks the installed backend whether there is an output.
    platform::SetSoundBackend(&backend_);
    device_ = SoundDevice::Create();
    ASSERT_NE(device_, nullptr);
    ASSERT_TRUE(device_->SetPrimaryFormat(2, 44100, 16));
    device_->Start();
  }
  void TearDown() override {
    // The device goes first, while its backend is still installed; the backend is a member and
    // ends with the fixture.
    device_->Close();
    device_->Release();
    platform::SetSoundBackend(nullptr);
  }

  static PcmFormat Format(int channels, int bitsPerSample, int rate) {
    PcmFormat f;
    f.channels = channels;
    f.bitsPerSample = bitsPerSample;
    f.rate = rate;
    return f;
  }

  // A 16-bit buffer holding `frames` frames of value(frame, channel).
  SoundBuffer* Buffer16(int channels, int rate, int frames, int (*value)(int, int)) {
    // The size is in bytes: 100 stereo frames take 100 * 2 * 2 = 400. The caller must release the
    // buffer.
    SoundBuffer* b = device_->CreateBuffer(Format(channels, 16, rate), static_cast<uint32_t>(frames * channels * 2));
    std::vector<int16_t> pcm(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < channels; ++c) pcm[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(value(i, c));
    }
    EXPECT_TRUE(b->Write(0, pcm.data(), static_cast<uint32_t>(pcm.size() * 2)));
    return b;
  }

  // Left counts up from 1 and right mirrors it below zero, so a sample tells its frame and side,
  // and 0 can only be silence.
  static int Ramp(int frame, int channel) { return channel == 0 ? frame + 1 : -(frame + 1); }
  static int Level(int, int) { return 16000; }

  ManualSoundBackend backend_;
  SoundDevice* device_ = nullptr;
};

TEST_F(SoundMixerTest, OneShotBufferPlaysOnceThenReportsStoppedAtZero) {
  SoundBuffer* b = Buffer16(2, 44100, 100, Ramp);
  b->Play(false);
  std::vector<int16_t> out = backend_.Render(60);
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_EQ(b->GetPosition(), 60u * 4) << "the cursor counts bytes of the buffer's own format";
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], -1);
  EXPECT_EQ(out[59 * 2], 60);

  // Frames 60 to 99 fill the first 40 frames of this block; the remaining 20 are past the end.
  out = backend_.Render(60);
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(b->GetPosition(), 0u);
  EXPECT_EQ(out[39 * 2], 100) << "the last frame still sounds";
  EXPECT_EQ(out[40 * 2], 0) << "nothing after the end";
  b->Release();
}

TEST_F(SoundMixerTest, LoopWrapsOverTheWholeBuffer) {
  SoundBuffer* b = Buffer16(2, 44100, 100, Ramp);
  b->Play(true);
  std::vector<int16_t> out = backend_.Render(250);
  EXPECT_TRUE(b->IsPlaying());
  // 250 frames are two full rounds of 100 and 50 more.
  EXPECT_EQ(b->GetPosition(), 50u * 4);
  EXPECT_EQ(out[99 * 2], 100);
  EXPECT_EQ(out[100 * 2], 1) << "the frame after the last is the first";
  EXPECT_EQ(out[249 * 2], 50);
  b->Release();
}

TEST_F(SoundMixerTest, StopKeepsTheCursorAndPlayContinuesFromIt) {
  SoundBuffer* b = Buffer16(1, 44100, 100, Ramp);
  b->Play(false);
  backend_.Render(30);
  b->Stop();
  backend_.Render(30);
  EXPECT_EQ(b->GetPosition(), 30u * 2);
  b->Play(false);
  std::vector<int16_t> out = backend_.Render(1);
  // Frame 30 holds 31: the 30 frames rendered while stopped did not move the cursor.
  EXPECT_EQ(out[0], 31);
  // Byte 21 is the second half of the 16-bit sample that starts at byte 20.
  b->SetPosition(10 * 2 + 1);
  EXPECT_EQ(b->GetPosition(), 10u * 2) << "a position inside a frame rounds down";
  b->Release();
}

TEST_F(SoundMixerTest, FrequencySetsHowFastTheBufferPlays) {
  struct Case {
    uint32_t frequency;
    int framesToEnd;
  };
  // A 22050-Hz buffer of 2205 frames: 0.1 s at its own rate, half that at twice the rate.
  for (Case c : {Case{0, 4410}, Case{22050, 4410}, Case{44100, 2205}, Case{11025, 8820}}) {
    SoundBuffer* b = Buffer16(1, 22050, 2205, Ramp);
    // Frequency 0 stands for the buffer's own rate, so it takes as long as 22050. At 11025 each
    // source frame lasts four output frames: 2205 * 4 = 8820.
    b->SetFrequency(c.frequency);
    b->Play(false);
    // Rendering up to one frame short and then one more pins the end to the exact frame.
    backend_.Render(c.framesToEnd - 1);
    EXPECT_TRUE(b->IsPlaying()) << c.frequency;
    backend_.Render(1);
    EXPECT_FALSE(b->IsPlaying()) << c.frequency;
    b->Release();
  }
}

TEST_F(SoundMixerTest, HalfRateIsInterpolatedBetweenFrames) {
  SoundBuffer* b = Buffer16(1, 22050, 100, Ramp);
  b->Play(false);
  std::vector<int16_t> out = backend_.Render(4);
  // Mono plays on both sides, so the left samples are at 0, 2 and 4. Each output frame advances
  // half a source frame, through the values 1, 1.5 and 2.
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 2) << "halfway between frames 1 and 2 is 1.5, mixed to 2";
  EXPECT_EQ(out[4], 2);
  b->Release();
}

TEST_F(SoundMixerTest, VolumeAndPanFollowTheDecibelFormula) {
  struct Case {
    int volume, pan;
  };
  for (Case c : {Case{0, 0}, Case{-600, 0}, Case{-2000, 0}, Case{0, -1000}, Case{0, 2000},
                 Case{-300, 500}, Case{-10000, 0}, Case{0, -10000}, Case{0, 10000}}) {
    SoundBuffer* b = Buffer16(1, 44100, 64, Level);
    b->SetVolume(c.volume);
    b->SetPan(c.pan);
    b->Play(false);
    std::vector<int16_t> out = backend_.Render(1);
    // Volume and pan are in hundredths of a decibel: -600 gives 10^-0.3, about 0.501, so 16000
    // becomes about 8019. From -10000 down the sound is off altogether.
    double volume = c.volume <= -10000 ? 0.0 : std::pow(10.0, c.volume / 2000.0);
    // Pan only lowers the side it moves away from: 2000 leaves the right at full level and brings
    // the left to a tenth, 1600.
    double left = c.pan >= 10000 ? 0.0 : c.pan > 0 ? std::pow(10.0, -c.pan / 2000.0) : 1.0;
    double right = c.pan <= -10000 ? 0.0 : c.pan < 0 ? std::pow(10.0, c.pan / 2000.0) : 1.0;
    EXPECT_NEAR(out[0], 16000 * volume * left, 1.0) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[1], 16000 * volume * right, 1.0) << c.volume << " " << c.pan;
    b->Release();
  }
}

TEST_F(SoundMixerTest, VoicesAddUpAndSaturate) {
  SoundBuffer* a = Buffer16(1, 44100, 8, Level);
  SoundBuffer* b = Buffer16(1, 44100, 8, Level);
  SoundBuffer* c = Buffer16(1, 44100, 8, Level);
  a->Play(false);
  b->Play(false);
  std::vector<int16_t> out = backend_.Render(1);
  EXPECT_EQ(out[0], 32000);
  c->Play(false);
  out = backend_.Render(1);
  // Three voices add up to 48000, which is held at the 16-bit maximum instead of wrapping round to
  // a negative value.
  EXPECT_EQ(out[0], 32767);
  a->Release();
  b->Release();
  c->Release();
}

TEST_F(SoundMixerTest, WriteToTheOriginalIsHeardThroughADuplicate) {
  SoundBuffer* original = Buffer16(2, 44100, 100, Ramp);
  // The duplicate shares the sample memory but keeps its own cursor and playing state.
  SoundBuffer* copy = device_->Duplicate(original);
  original->Play(true);
  backend_.Render(40);
  EXPECT_EQ(copy->GetPosition(), 0u) << "a duplicate has its own cursor";
  EXPECT_FALSE(copy->IsPlaying());
  original->Stop();

  copy->Play(true);
  std::vector<int16_t> pcm(2 * 10, 5000);
  ASSERT_TRUE(original->Write(0, pcm.data(), static_cast<uint32_t>(pcm.size() * 2)));
  std::vector<int16_t> out = backend_.Render(11);
  EXPECT_EQ(out[0], 5000);
  EXPECT_EQ(out[9 * 2 + 1], 5000);
  // Only frames 0 to 9 were overwritten, so frame 10 still has its ramp value.
  EXPECT_EQ(out[10 * 2], 11);

  // The memory lives as long as the duplicate does.
  original->Release();
  out = backend_.Render(1);
  EXPECT_EQ(out[0], 12);
  copy->Release();
}

TEST_F(SoundMixerTest, WritesThatWouldPassTheEndAreRefused) {
  SoundBuffer* b = Buffer16(1, 44100, 10, Ramp);
  int16_t pcm[12] = {};
  EXPECT_FALSE(b->Write(0, pcm, 22));
  EXPECT_FALSE(b->Write(20, pcm, 2));
  // In 32 bits this offset plus 0x20 wraps to 0x10, which would seem to fit the 20-byte buffer, so
  // a plain test of the sum would let it through.
  EXPECT_FALSE(b->Write(0xFFFFFFF0u, pcm, 0x20));
  // 18 + 2 is exactly the buffer's 20 bytes, the last write that fits.
  EXPECT_TRUE(b->Write(18, pcm, 2));
  b->Release();
}

TEST_F(SoundMixerTest, EightBitSignedInputIsStoredUnsignedAndPlaysCentred) {
  SoundBuffer* b = device_->CreateBuffer(Format(1, 8, 44100), 4);
  int8_t pcm[4] = {64, -64, 0, 127};
  // The last argument marks the input as signed. Stored 8-bit samples are centred on 128, so 64 is
  // kept as 192 and plays as (192 - 128) * 256.
  ASSERT_TRUE(b->Write(0, pcm, 4, true));
  b->Play(false);
  std::vector<int16_t> out = backend_.Render(5);
  EXPECT_EQ(out[0], 64 * 256);
  EXPECT_EQ(out[1], 64 * 256) << "mono feeds both sides";
  EXPECT_EQ(out[2], -64 * 256);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(out[6], 127 * 256);
  EXPECT_EQ(out[8], 0);
  b->Release();
}

TEST_F(SoundMixerTest, FreshEightBitBufferIsSilent) {
  // Silence in unsigned 8-bit sound is 128; a buffer filled with zeros would play at the negative
  // limit.
  SoundBuffer* b = device_->CreateBuffer(Format(2, 8, 44100), 8);
  b->Play(false);
  std::vector<int16_t> out = backend_.Render(2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[3], 0);
  b->Release();
}

TEST_F(SoundMixerTest, BadFormatsGetNoBuffer) {
  PcmFormat f;
  f.channels = 3;
  EXPECT_EQ(device_->CreateBuffer(f, 100), nullptr);
  f.channels = 2;
  f.bitsPerSample = 12;
  EXPECT_EQ(device_->CreateBuffer(f, 100), nullptr);
  f.bitsPerSample = 16;
  // A 16-bit stereo frame takes 4 bytes, so 3 bytes hold none.
  EXPECT_EQ(device_->CreateBuffer(f, 3), nullptr) << "less than one frame";
}

TEST_F(SoundMixerTest, MonoOutputAveragesTheSides) {
  ASSERT_TRUE(device_->SetPrimaryFormat(1, 44100, 16));
  device_->Start();
  SoundBuffer* b = Buffer16(2, 44100, 10, Level);
  b->SetPan(-10000);
  b->Play(false);
  std::vector<int16_t> out = backend_.Render(1);
  ASSERT_EQ(out.size(), 1u);
  // The pan silences the right side, so the average is (16000 + 0) / 2.
  EXPECT_EQ(out[0], 8000);
  b->Release();
}

TEST_F(SoundMixerTest, NoOutputDeviceMeansNoDevice) {
  // The fixture's own device was created before this change, so TearDown still has one to close.
  backend_.probeResult = false;
  EXPECT_EQ(SoundDevice::Create(), nullptr);
}

}  // namespace
