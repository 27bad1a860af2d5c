// The main menu's interface sounds as the sample build packs them into the system package,
// opened by a bank under the names the menu uses and played through the real decoder and SDL's
// audio thread (its dummy driver consumes audio at about real time).

#include <gtest/gtest.h>

#include <chrono>

#include "SampleSoundRig.h"
#include "audio/SoundManager.h"
#include "gui/ScreenSounds.h"
#include "platform/Clock.h"

namespace {

TEST(SampleInterfaceSounds, TheMainMenusBankOpensAndAClickPlaysToItsEnd) {
  if (!SampleSoundRig::Available()) GTEST_SKIP() << "no sample Data";
  SampleSoundRig rig;
  ASSERT_TRUE(rig.Start());
  ASSERT_EQ(g_SoundManager->Audio()->OpenDeviceId(), 0u) << "DirectSound over SDL, not the mute device";

  const char* const files[] = {"mouse_over.mp3", "on_click.mp3", "options_open.mp3",
                               "extra_paper_in.mp3", "extra_paper_out.mp3"};
  ScreenSounds bank;
  bank.Reserve(5);
  for (const char* file : files) bank.Add(file);
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(bank.Entry(i), nullptr) << files[i];
    const float length = bank.Entry(i)->sound->GetLength();
    EXPECT_GT(length, 0.05f) << files[i];
    EXPECT_LT(length, 1.0f) << files[i] << ": interface sounds are short";
  }

  Sound* click = bank.Entry(1)->sound;
  bank.Play(1);
  EXPECT_TRUE(click->IsPlaying());
  // A sound decoded whole tells no position: how long it kept playing shows it played through.
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 300 && click->IsPlaying(); ++frame) platform::SleepMs(5);
  const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(click->IsPlaying()) << "it ended by itself";
  EXPECT_GT(played, click->GetLength() - 0.05) << "it played through, not stopped early";
  bank.ReleaseAll();
}

}  // namespace
