/*
 * Tests SoundSample, which holds a whole sound in one buffer and plays it on a driver voice. Each
 * test loads a generated pattern and renders exact frame counts, so an output sample tells which
 * source frame was heard. Voices are numbered from 1, and 0 means the sound has none.
 */
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "audio/DirectSoundDriver.h"
#include "audio/SoundSample.h"

using audiotest::ManualAudioTest;
using audiotest::PatternValue;

namespace {

class SoundSampleTest : public ManualAudioTest {
 protected:
  SoundSample* LoadSample(int frames, int channels = 2, int rate = 44100) {
    return Load<SoundSample>(kSoundSample, rate, channels, frames);
  }
};

TEST_F(SoundSampleTest, LoadsTheWholeSoundAndPlaysItOnce) {
  SoundSample* s = LoadSample(1000);
  // 1000 frames * 2 channels * 2 bytes per sample.
  EXPECT_EQ(s->ByteLength(), 4000u);
  EXPECT_FLOAT_EQ(s->GetLength(), 1000.0f / 44100.0f);
  EXPECT_NE(s->Voice(), 0);
  EXPECT_FALSE(s->IsPlaying());
  s->Play(false);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(s->IsActive());
  // One frame short of the end, so the sound must still count as playing until the last frame is
  // rendered.
  std::vector<int16_t> out = Render(999);
  EXPECT_EQ(out[0], PatternValue(0, 0));
  EXPECT_EQ(out[1], PatternValue(0, 1));
  EXPECT_EQ(out[998 * 2], PatternValue(998, 0));
  EXPECT_TRUE(s->IsPlaying());
  Render(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->GetTime(), 0.0f) << "a sample keeps no time";
}

TEST_F(SoundSampleTest, ALoopedSamplePlayedAgainWithoutLoopPlaysOnce) {
  SoundSample* s = LoadSample(100);
  s->Play(true);
  // Three and a half passes leave the cursor in the middle of the sound, so the next Play has to
  // rewind as well as clear the loop.
  Render(350);
  EXPECT_TRUE(s->IsPlaying());
  s->Play(false);
  std::vector<int16_t> out = Render(100);
  EXPECT_EQ(out[0], PatternValue(0, 0)) << "played from the start";
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SoundSampleTest, ResumeContinuesAtThePausedPositionWithoutAChunkFromZero) {
  SoundSample* s = LoadSample(2000);
  s->Play(false);
  Render(700);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  std::vector<int16_t> out = Render(50);
  EXPECT_EQ(out[0], 0) << "silent while paused";
  s->Resume();
  out = Render(3);
  EXPECT_EQ(out[0], PatternValue(700, 0));
  // Output is interleaved, so index 4 is the left sample of the third frame, 702.
  EXPECT_EQ(out[4], PatternValue(702, 0));
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(SoundSampleTest, VolumeAndPanningApplyFromTheFirstFrame) {
  SoundSample* s = LoadSample(100, 1);
  s->SetVolume(0);
  s->Play(false);
  // Frame 0 is consumed silently, so the next render carries frame 1.
  EXPECT_EQ(Render(1)[0], 0);
  s->SetVolume(64);
  s->SetPanning(0);
  std::vector<int16_t> out = Render(1);
  EXPECT_EQ(out[0], PatternValue(1, 0));
  EXPECT_EQ(out[1], 0) << "panning 0 silences the right side";
}

TEST_F(SoundSampleTest, LoadFailuresAndStreamsAreRefused) {
  Sound* s = audio_->CreateSound(kSoundSample);
  sounds_.push_back(s);
  EXPECT_EQ(s->LoadFromStream(nullptr), kAudioBadCall);
  EXPECT_EQ(s->Load("missing.mp3", true), kAudioBadFile);
  SetPcmSourceOpener(nullptr);
  EXPECT_EQ(s->Load(audiotest::PatternName(44100, 2, 10).c_str(), true), kAudioBadFile);
  s->Play(false);  // nothing loaded: nothing happens
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(audio_->CreateSound(3), nullptr);
}

TEST_F(SoundSampleTest, TheFiftyFirstSoundStaysMuteAndLeavesTheOthersAlone) {
  std::vector<SoundSample*> samples;
  // There are 50 voices, so the sample at index 49 gets voice 50 and the one after it gets 0 but
  // still loads.
  for (int i = 0; i < 51; ++i) samples.push_back(LoadSample(500));
  EXPECT_EQ(samples[49]->Voice(), 50);
  ASSERT_EQ(samples[50]->Voice(), 0) << "no voice was free";

  samples[0]->Play(false);
  Render(100);
  // Each of these calls has to be dropped when the voice is 0. Passing it on as an index could
  // reach another sound's voice.
  samples[50]->Play(true);
  samples[50]->SetVolume(0);
  samples[50]->Pause();
  samples[50]->Resume();
  samples[50]->Stop();
  EXPECT_FALSE(samples[50]->IsPlaying());
  EXPECT_TRUE(samples[0]->IsPlaying()) << "voice 1 is not touched by the voiceless sound";
  std::vector<int16_t> out = Render(1);
  EXPECT_EQ(out[0], PatternValue(100, 0));
  EXPECT_TRUE(DirectSoundDriver::Instance()->IsOpen());

  // Unloading one frees its voice for the next load.
  audio_->DestroySound(samples[10]);
  // The destroyed sound must leave the fixture's list. Index 10 held voice 11, which is the one
  // free for the next load.
  sounds_.erase(sounds_.begin() + 10);
  EXPECT_EQ(LoadSample(10)->Voice(), 11);
}

}  // namespace
