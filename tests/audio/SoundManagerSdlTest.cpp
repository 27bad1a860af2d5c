/*
 * Plays the sample game's packaged sounds through SoundManager with the real decoder and SDL's
 * audio thread, and checks that their ends are reported. Two sounds run at once, one streamed and
 * one decoded whole. The test's own loop must keep calling PollFinishedSounds, because the
 * notification and the automatic close both happen there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SampleSoundRig.h"
#include "audio/SoundManager.h"
#include "core/IniFile.h"
#include "platform/Clock.h"

namespace {

class Recorder : public SoundCallback {
 public:
  void Notify(void* userData) override { calls.push_back(userData); }
  std::vector<void*> calls;
};

// The sample game's own sounds, packed the way the game's packages are, played through the
// real decoder and SDL's audio thread (its dummy driver consumes audio at about real time).
TEST(SoundManagerSdlTest, PackagedMpegSoundsPlayToTheirEndAndAreTold) {
  if (!SampleSoundRig::Available()) GTEST_SKIP() << "no sample Data";
  SampleSoundRig rig;
  ASSERT_TRUE(rig.Start());
  SoundManager& m = *g_SoundManager;
  ASSERT_EQ(m.Audio()->OpenDeviceId(), 0u) << "DirectSound over SDL, not the mute device";
  SoundChannel* music = m.OpenSound("System\\sound\\theme.mp3", kSoundMusic, true);
  SoundChannel* chime = m.OpenSound("SYSTEM\\Sound\\Chime.wav", kSoundNoise, false);
  ASSERT_NE(music, nullptr) << "raw MPEG audio, streamed";
  ASSERT_NE(chime, nullptr) << "MPEG audio in RIFF, decoded whole";
  EXPECT_NEAR(music->sound->GetLength(), 3.6f, 0.2f);
  EXPECT_NEAR(chime->sound->GetLength(), 0.35f, 0.15f);

  Recorder recorder;
  int musicDone = 0;
  ASSERT_TRUE(m.PlayWithCallback(music, &recorder, &musicDone));
  ASSERT_TRUE(m.PlayAndClose(chime));
  // Two thousand rounds of 10 ms give at least some 20 s to a sound of about 3.6 s, so a lost
  // notification fails the count below and does not hang the test. The time is read before the
  // poll and while the sound still plays, so latest keeps the last position seen.
  float latest = 0.0f;
  for (int frame = 0; frame < 2000 && recorder.calls.empty(); ++frame) {
    platform::SleepMs(10);
    if (music->sound->IsPlaying()) latest = std::max(latest, music->sound->GetTime());
    m.PollFinishedSounds();
  }
  ASSERT_EQ(recorder.calls.size(), 1u) << "the music's end was told";
  EXPECT_EQ(recorder.calls[0], &musicDone);
  EXPECT_GT(latest, music->sound->GetLength() - 1.0f) << "it played through, not stopped early";
  EXPECT_EQ(chime->sound, nullptr) << "the fire-and-forget chime closed itself long before";

  // PlayWithCallback left this channel with the test, so it is closed by hand before the manager
  // goes.
  m.CloseSound(music);
  DestroySoundManager();
  EXPECT_EQ(g_SoundManager, nullptr);
  EXPECT_EQ(GetPcmSourceOpener(), nullptr) << "the decoder it installed is removed again";
  int volume = 0;
  EXPECT_TRUE(IniReadInt("SOUND", "Music", volume)) << "the volumes were written at shut-down";
}

}  // namespace
