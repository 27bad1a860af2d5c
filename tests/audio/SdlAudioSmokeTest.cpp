#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestKit.h"
#include "audio/SoundStream.h"

using audiotest::WaitFor;

namespace {

// The real output path: SDL's audio thread calling the mixer. The test runner sets SDL's dummy
// driver, which consumes audio at about real time without a sound card.
TEST(SdlAudioSmokeTest, SoundsPlayToTheirEndThroughSdl) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  audiotest::PatternOpener opener;
  SetPcmSourceOpener(&opener);
  AudioSystem audio;
  ASSERT_TRUE(audio.OpenAudio(0, kAudio16Bit | kAudioStereo, 44100));
  ASSERT_EQ(audio.OpenDeviceId(), 0u) << "DirectSound over SDL opened, not the mute device";
  ASSERT_EQ(audio.OpenVoices(50), 0);

  Sound* sample = audio.CreateSound(kSoundSample);
  ASSERT_EQ(sample->Load(audiotest::PatternName(22050, 1, 4410).c_str(), true), 0);
  Sound* stream = audio.CreateSound(kSoundStream);
  ASSERT_EQ(stream->Load(audiotest::PatternName(22050, 2, 22050 / 2).c_str(), true), 0);
  sample->Play(false);
  stream->Play(false);
  EXPECT_TRUE(WaitFor([&] { return !sample->IsPlaying(); }, 20.0));
  EXPECT_TRUE(WaitFor([&] { return stream->GetTime() > 0.1f || !stream->IsPlaying(); }, 20.0));
  EXPECT_TRUE(WaitFor([&] { return !stream->IsPlaying(); }, 20.0));

  audio.DestroySound(sample);
  audio.DestroySound(stream);
  audio.CloseAudioDevice();
  SetPcmSourceOpener(nullptr);
}

}  // namespace
