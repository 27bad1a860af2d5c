// The in-game interface's sounds over the mute audio device: its bank, the clock's sounds, and
// the exit fade that takes the game's sounds down with the picture.

#include <algorithm>
#include <string>
#include <vector>

#include "AdventureKit.h"
#include "QuietSound.h"
#include "SilentPcm.h"
#include "TempDir.h"
#include "audio/PcmSource.h"
#include "audio/SoundManager.h"
#include "core/IniFile.h"
#include "gui/ScreenSounds.h"
#include "platform/SoundMixer.h"

namespace {

const std::string kFolder = ScreenSounds::kFolder;

// Every interface sound opens; the names asked for are noted.
class AnySound : public PcmSourceOpener {
 public:
  PcmSource* OpenFile(const char* name, bool) override {
    opened.push_back(name);
    return new SilentPcm;
  }
  PcmSource* OpenStream(Stream*) override { return nullptr; }
  std::vector<std::string> opened;
};

// Notes each volume it is given.
class VolumeProbe : public QuietSound {
 public:
  void SetVolume(int volume) override {
    volumes.push_back(volume);
    Sound::SetVolume(volume);
  }
  std::vector<int> volumes;
};

// The backend, the opener and the ini path are in place before the manager is built. The
// controller is made earlier, by the base fixture, and fills its bank only when a test calls Open.
class AdventureSounds : public AdventureTest {
 protected:
  void SetUp() override {
    AdventureTest::SetUp();
    platform::SetSoundBackend(&backend_);
    backend_.probeResult = false;  // the mute device
    SetPcmSourceOpener(&opener_);
    SetIniFilePath(dir_.File("VORN.ini").c_str());
    manager_ = new SoundManager(nullptr);
    ASSERT_TRUE(manager_->IsReady());
    g_SoundManager = manager_;
  }
  void TearDown() override {
    // The controller closes while the manager is still alive, because closing releases the bank's
    // channels.
    controller_->OnClose();
    if (probeChannel_ != nullptr) {
      // The channel gets its own sound back before it is closed. The probe is a member of the
      // fixture, so the manager must not be left to dispose of it.
      probeChannel_->sound = realSound_;
      manager_->CloseSound(probeChannel_);
    }
    AdventureTest::TearDown();
    g_SoundManager = nullptr;
    delete manager_;
    SetIniFilePath(nullptr);
    SetPcmSourceOpener(nullptr);
    platform::SetSoundBackend(nullptr);
  }

  // A game sound whose volumes the test reads.
  VolumeProbe& GameSound() {
    probeChannel_ = manager_->NewChannel(kSoundNoise, false);
    realSound_ = probeChannel_->sound;
    probeChannel_->sound = &probe_;
    probe_.volumes.clear();
    return probe_;
  }
  bool Opened(const std::string& file) const {
    return std::count(opener_.opened.begin(), opener_.opened.end(), kFolder + file) > 0;
  }
  bool Playing(int entry) const {
    // An entry is null once the bank is released, and that counts as not playing.
    SoundChannel* channel = controller_->Bank().Entry(entry);
    return channel != nullptr && channel->sound->IsPlaying();
  }

  TempDir dir_;
  platform::ManualSoundBackend backend_;
  AnySound opener_;
  SoundManager* manager_ = nullptr;
  VolumeProbe probe_;
  SoundChannel* probeChannel_ = nullptr;
  Sound* realSound_ = nullptr;
};

TEST_F(AdventureSounds, TheBankIsFilledAtOpenPlaysTheDialSoundsAndIsReleasedAtClose) {
  Open();
  EXPECT_EQ(opener_.opened,
            (std::vector<std::string>{kFolder + "click_on_button.mp3", kFolder + "dial_1.mp3",
                                      kFolder + "dial_2.mp3"}));
  Message(8);
  EXPECT_FALSE(Playing(2)) << "the full panel is already there: silent";
  // Message 9 brings the reduced panel and 8 the full one, so 8 has something to sound only after
  // a 9.
  Message(9);
  EXPECT_TRUE(Playing(1));
  Message(8);
  EXPECT_TRUE(Playing(2));
  EXPECT_FALSE(Playing(0));
  controller_->PlaySound(0);
  EXPECT_TRUE(Playing(0));
  // Nothing is expected of this call except that it returns without harm.
  controller_->PlaySound(7);  // an index from a screen file beyond the bank
  controller_->OnClose();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(controller_->Bank().Entry(i), nullptr) << i;
}

TEST_F(AdventureSounds, TheClockTicksOnEvenSecondsTocksOnOddOnesAndSoundsItsComingAndGoing) {
  Open();
  // Forgets the three names noted when the bank was filled, so that the lists below hold the
  // clock's sounds alone.
  opener_.opened.clear();
  controller_->OnCommand(38, 4);
  EXPECT_EQ(opener_.opened, std::vector<std::string>{kFolder + "fel_mp-es_tik.mp3"});
  controller_->OnCommand(38, 5);
  // Second 6 is even and ticks again, yet the list keeps two names: 4 opened the tick, 5 the tock,
  // and 6 reuses the first.
  controller_->OnCommand(38, 6);
  EXPECT_EQ(opener_.opened, (std::vector<std::string>{kFolder + "fel_mp-es_tik.mp3",
                                                      kFolder + "fel_mp-es_tak.mp3"}))
      << "each sound is opened once, when it first plays";
  Message(23);
  Message(24);
  EXPECT_TRUE(Opened("clock_comes.mp3"));
  EXPECT_TRUE(Opened("clock_goes.mp3"));
}

TEST_F(AdventureSounds, TheExitFadeTakesTheSoundDownForASecondThenActsTheFrameAfter) {
  const struct {
    bool unsaved;
    int control;
    const char* action;
  } cases[] = {
      {false, 20, "OpenGameMenu()"},
      {true, 20, "QuitToMainMenu()"},
      {true, 40, "QuitToMainMenu()"},
  };
  VolumeProbe& sound = GameSound();
  const int volume = probeChannel_->volume;
  // At volume 0 the whole expected series would be zeros and the test would prove nothing.
  ASSERT_GT(volume, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    game_.unsaved = c.unsaved;
    Open();
    TakeGame();
    sound.volumes.clear();
    controller_->OnCommand(c.control, 0);
    EXPECT_FALSE(cursors_.IsMouseActive());
    // These frames fall at 0, 0.25, 0.5 and 0.75 s, where the volume is scaled by 1, 3/4, 1/2 and
    // 1/4. The frame at 1 s brings 0, and the one 16 ms later acts and restores the volume, which
    // makes six values in all.
    for (int ms : {0, 250, 250, 250}) Frame(ms);
    Frame(250);  // t = 1: black, silent, nothing done yet
    EXPECT_TRUE(TakeGame().empty());
    EXPECT_FALSE(cursors_.IsMouseActive());
    Frame(16);
    EXPECT_EQ(TakeGame(), CallLog{c.action});
    EXPECT_TRUE(cursors_.IsMouseActive());
    EXPECT_EQ(sound.volumes,
              (std::vector<int>{volume, volume * 3 / 4, volume / 2, volume / 4, 0, volume}))
        << "the last volume is the channel's own again";
    Frame(16);
    EXPECT_TRUE(TakeGame().empty()) << "once";
    controller_->OnClose();
  }
}

TEST_F(AdventureSounds, ALateFrameAfterTheSecondNeverGivesANegativeVolume) {
  VolumeProbe& sound = GameSound();
  Open();
  controller_->OnCommand(20, 0);
  sound.volumes.clear();
  // The first frame comes 1.3 s after the command, where an unclamped 1 - 1.3 would scale the
  // volume by -0.3. It also shows that the fade is timed from the command and not from its first
  // frame.
  Frame(1300);
  EXPECT_EQ(sound.volumes, std::vector<int>{0});
}

}  // namespace
