#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "audio/SoundManager.h"
#include "core/FileSystem.h"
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
  const std::string data = std::string(VORN_TEST_BINARY_DIR) + "/Data";
  if (!std::filesystem::exists(data + "/System/system.kfl")) GTEST_SKIP() << "no sample Data";
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  TempDir dir;
  // Whatever happens below, the next test finds the globals as they were.
  struct Restore {
    FileSystem* fileSystem = g_FileSystem;
    ~Restore() {
      DestroySoundManager();
      SetIniFilePath(nullptr);
      g_FileSystem = fileSystem;
    }
  } restore;
  FileSystem fileSystem((data + "/").c_str());
  ASSERT_TRUE(fileSystem.Mount("System\\system.kfl"));
  g_FileSystem = &fileSystem;
  SetIniFilePath(dir.File("VORN.ini").c_str());

  ASSERT_TRUE(CreateSoundManager(nullptr));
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

  m.CloseSound(music);
  DestroySoundManager();
  EXPECT_EQ(g_SoundManager, nullptr);
  EXPECT_EQ(GetPcmSourceOpener(), nullptr) << "the decoder it installed is removed again";
  int volume = 0;
  EXPECT_TRUE(IniReadInt("SOUND", "Music", volume)) << "the volumes were written at shut-down";
}

}  // namespace
