/*
 * Plays voices, samples and streams on the mute device and checks positions and ends against a
 * clock the tests advance by hand. The fixture installs its clock, backend and source opener as
 * global hooks, then opens the audio system on them. Voice tests need no waiting, as a position
 * follows from the clock alone. The stream test also waits in real time, because a refill thread
 * takes part.
 */
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "audio/NullAudioDriver.h"
#include "audio/SoundSample.h"
#include "audio/SoundStream.h"

using audiotest::WaitFor;

namespace {

// The mute device, with the clock driven by the test.
class NullAudioDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks go in before OpenAudio, which picks its device through the backend.
    platform::SetTimeSource(&clock_);
    platform::SetSoundBackend(&backend_);
    backend_.probeResult = false;  // no output device: the mute one opens
    SetPcmSourceOpener(&opener_);
    ASSERT_TRUE(audio_.OpenAudio(0, kAudio16Bit | kAudioStereo, 44100));
    ASSERT_EQ(audio_.OpenDeviceId(), 1u);
    ASSERT_EQ(audio_.OpenVoices(50), 0);
  }
  void TearDown() override {
    // The device closes first, while the clock, backend and opener it may still use are in place.
    audio_.CloseAudioDevice();
    SetPcmSourceOpener(nullptr);
    platform::SetSoundBackend(nullptr);
    platform::SetTimeSource(nullptr);
  }

  // A record of `frames` 16-bit stereo frames at 1000 Hz.
  VoiceData Record(int frames, bool loop) {
    // Only length, rate and format are filled in. At 4 bytes a frame, 500 frames make 2000 bytes
    // and last 500 ms.
    VoiceData d;
    d.length = static_cast<uint32_t>(frames * 4);
    d.rate = 1000;
    d.format = static_cast<uint16_t>(kAudio16Bit | kAudioStereo | (loop ? kAudioLoop : 0));
    return d;
  }

  int Stopped(int handle) {
    // Starts at -1, so a status call that writes nothing matches neither 0 nor 1.
    int stopped = -1;
    audio_.GetVoiceStatus(handle, &stopped);
    return stopped;
  }
  uint32_t Position(int handle) {
    uint32_t bytes = 0;
    audio_.GetVoicePosition(handle, &bytes);
    return bytes;
  }

  // Declared before `audio_`, so they are destroyed after it.
  audiotest::SharedManualClock clock_;
  platform::ManualSoundBackend backend_;
  audiotest::PatternOpener opener_;
  AudioSystem audio_;
};

TEST_F(NullAudioDriverTest, AOneShotVoiceMovesWithTheClockAndStopsAtItsEnd) {
  VoiceData d = Record(500, false);
  int h = 0;
  audio_.CreateVoice(&h);
  EXPECT_EQ(Stopped(h), 1) << "nothing bound yet";
  ASSERT_EQ(audio_.PlayVoice(h, &d), 0);
  EXPECT_EQ(Stopped(h), 0);
  clock_.AdvanceMs(200);
  EXPECT_EQ(Position(h), 200u * 4);
  audio_.StopVoice(h);
  clock_.AdvanceMs(1000);
  EXPECT_EQ(Position(h), 200u * 4) << "a stopped voice keeps its place";
  audio_.StartVoice(h);
  // 200 ms were played before the stop, so 299 more reach frame 499 of 500 and the next
  // millisecond ends the voice. The 1000 ms spent stopped do not count.
  clock_.AdvanceMs(299);
  EXPECT_EQ(Stopped(h), 0);
  clock_.AdvanceMs(1);
  EXPECT_EQ(Stopped(h), 1);
}

TEST_F(NullAudioDriverTest, ALoopingVoiceWrapsAndFollowsItsFrequency) {
  VoiceData d = Record(500, true);
  int h = 0;
  audio_.CreateVoice(&h);
  audio_.PlayVoice(h, &d);
  clock_.AdvanceMs(1200);
  EXPECT_EQ(Stopped(h), 0);
  // 1200 frames into a loop of 500 is two full rounds and 200 frames.
  EXPECT_EQ(Position(h), 200u * 4);
  audio_.SetVoiceFrequency(h, 2000);
  clock_.AdvanceMs(100);
  // The new rate counts from the change onwards: 100 ms at 2000 Hz adds 200 frames to the 200
  // already reached.
  EXPECT_EQ(Position(h), 400u * 4);
  audio_.SetVoicePosition(h, 4 * 10);
  EXPECT_EQ(Position(h), 10u * 4);
}

TEST_F(NullAudioDriverTest, SamplesAndStreamsEndOnTheMuteDevice) {
  Sound* sample = audio_.CreateSound(kSoundSample);
  ASSERT_EQ(sample->Load(audiotest::PatternName(8000, 1, 800).c_str(), true), 0);
  sample->Play(false);
  EXPECT_TRUE(sample->IsPlaying());
  // 800 frames at 8000 Hz last exactly 100 ms.
  clock_.AdvanceMs(100);
  EXPECT_FALSE(sample->IsPlaying());

  auto* stream = static_cast<SoundStream*>(audio_.CreateSound(kSoundStream));
  ASSERT_EQ(stream->Load(audiotest::PatternName(8000, 1, 8000 * 3 / 2).c_str(), true), 0);
  stream->Play(false);
  // The stream becomes active some time after Play, so the clock stands still until then.
  ASSERT_TRUE(WaitFor([&] { return stream->IsActive(); }));
  // Time passes in steps the refill thread can follow.
  bool ended = WaitFor([&] {
    // The stream lasts 1.5 s, about 30 of these steps. The real sleep gives the refill thread time
    // to run between them.
    clock_.AdvanceMs(50);
    platform::SleepMs(2);
    return !stream->IsPlaying();
  });
  EXPECT_TRUE(ended) << "the stream ends once the mute cursor passes its end";
  // Both sounds go before TearDown closes the device.
  audio_.DestroySound(stream);
  audio_.DestroySound(sample);
}

}  // namespace
