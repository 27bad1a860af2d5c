// Screen sound banks and named interface sounds over the mute audio device, on a clock the
// test drives, with sound files that the test's opener makes up by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "SilentPcm.h"
#include "TempDir.h"
#include "audio/NullAudioDriver.h"
#include "audio/PcmSource.h"
#include "audio/SoundManager.h"
#include "core/IniFile.h"
#include "gui/ScreenSounds.h"
#include "gui/UiSound.h"
#include "platform/Clock.h"
#include "platform/SoundMixer.h"
#include "world/Game.h"

namespace {

const std::string kFolder = "System\\Screens\\Sounds\\";

// Every name it is asked for is noted; the names in `files` open, the others are missing.
class NamedSounds : public PcmSourceOpener {
 public:
  PcmSource* OpenFile(const char* name, bool) override {
    opened.push_back(name);
    return std::count(files.begin(), files.end(), name) > 0 ? new SilentPcm : nullptr;
  }
  PcmSource* OpenStream(Stream*) override { return nullptr; }

  std::vector<std::string> files;
  std::vector<std::string> opened;
};

// The game as far as the banks use it: its Fx sounds are "Fx\<name>" of the test's opener.
class FxGame : public Game {
 public:
  SoundChannel* PlayFx(const char* name) override {
    asked.push_back(name);
    return g_SoundManager->OpenSound((std::string("Fx\\") + name).c_str(), kSoundNoise, false);
  }
  std::vector<std::string> asked;
};

class Banks : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTimeSource(&clock_);
    platform::SetSoundBackend(&backend_);
    backend_.probeResult = false;  // no output device: the mute one opens
    SetPcmSourceOpener(&opener_);
    SetIniFilePath(dir_.File("VORN.ini").c_str());
    opener_.files = {kFolder + "over.mp3", kFolder + "click.mp3", kFolder + "open.mp3",
                     "Fx\\door.mp3"};
    manager_ = new SoundManager(nullptr);
    ASSERT_TRUE(manager_->IsReady());
    ASSERT_EQ(manager_->Audio()->OpenDeviceId(), 1u) << "the mute device";
    g_SoundManager = manager_;
  }
  void TearDown() override {
    g_SoundManager = nullptr;
    delete manager_;
    SetIniFilePath(nullptr);
    SetPcmSourceOpener(nullptr);
    platform::SetSoundBackend(nullptr);
    platform::SetTimeSource(nullptr);
  }

  // Noise channels nobody holds: every one is taken and given back again.
  int FreeNoiseChannels() {
    std::vector<SoundChannel*> taken;
    while (SoundChannel* channel = manager_->NewChannel(kSoundNoise, false)) taken.push_back(channel);
    for (SoundChannel* channel : taken) manager_->CloseSound(channel);
    return static_cast<int>(taken.size());
  }
  static bool Playing(SoundChannel* channel) {
    return channel != nullptr && channel->sound != nullptr && channel->sound->IsPlaying();
  }

  TempDir dir_;
  platform::ManualTimeSource clock_;
  platform::ManualSoundBackend backend_;
  NamedSounds opener_;
  SoundManager* manager_ = nullptr;
};

TEST_F(Banks, EntriesFollowTheFilesAndOnlyAValidIndexPlaysOnce) {
  ScreenSounds bank;
  bank.Reserve(3);
  bank.Add("over.mp3");
  bank.Add("missing.mp3");
  bank.Add("click.mp3");
  EXPECT_EQ(opener_.opened, (std::vector<std::string>{kFolder + "over.mp3", kFolder + "missing.mp3",
                                                       kFolder + "click.mp3"}));
  ASSERT_EQ(bank.Count(), 3);
  ASSERT_NE(bank.Entry(0), nullptr);
  EXPECT_EQ(bank.Entry(1), nullptr) << "a missing file leaves a null entry";
  ASSERT_NE(bank.Entry(2), nullptr);
  EXPECT_FALSE(Playing(bank.Entry(0))) << "opened, not played";

  // Indices come from screen files: none of these may reach past the bank.
  for (int i : {1, -1, 3, 4, 1000, INT_MIN, INT_MAX}) bank.Play(i);
  EXPECT_FALSE(Playing(bank.Entry(0)));
  EXPECT_FALSE(Playing(bank.Entry(2)));

  bank.Play(2);
  EXPECT_TRUE(Playing(bank.Entry(2)));
  EXPECT_FALSE(Playing(bank.Entry(0)));
  clock_.AdvanceMs(500);
  EXPECT_FALSE(Playing(bank.Entry(2))) << "once, not looped";
  bank.Play(2);
  EXPECT_TRUE(Playing(bank.Entry(2))) << "and again from the start";
}

TEST_F(Banks, AddsPastTheReservedRoomOpenNothing) {
  const int free = FreeNoiseChannels();
  ScreenSounds bank;
  bank.Add("over.mp3");  // nothing reserved yet
  EXPECT_EQ(bank.Count(), 0);
  bank.Reserve(2);
  bank.Add("over.mp3");
  bank.Add("click.mp3");
  bank.Add("open.mp3");
  bank.AddGameSound("door.mp3");
  EXPECT_EQ(bank.Count(), 2);
  EXPECT_EQ(opener_.opened.size(), 2u) << "the third file was never opened";
  EXPECT_EQ(FreeNoiseChannels(), free - 2);
  // A bank of five filled with three and reserved again for three keeps its array, yet has
  // room for three only.
  ScreenSounds partial;
  partial.Reserve(5);
  for (const char* file : {"over.mp3", "click.mp3", "open.mp3"}) partial.Add(file);
  partial.ReleaseAll();
  partial.Reserve(3);
  for (const char* file : {"over.mp3", "click.mp3", "open.mp3", "over.mp3"}) partial.Add(file);
  EXPECT_EQ(partial.Count(), 3);
  EXPECT_EQ(FreeNoiseChannels(), free - 5);
}

TEST_F(Banks, ReleasingKeepsTheCountAndRefillingLeaksNoChannels) {
  const int free = FreeNoiseChannels();
  ScreenSounds bank;
  bank.Reserve(3);
  for (const char* file : {"over.mp3", "click.mp3", "open.mp3"}) bank.Add(file);
  EXPECT_EQ(FreeNoiseChannels(), free - 3);

  bank.ReleaseAll();
  EXPECT_EQ(bank.Count(), 3) << "the count stays, so the same Reserve keeps the array";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bank.Entry(i), nullptr) << i;
  EXPECT_EQ(FreeNoiseChannels(), free);
  bank.Play(0);  // released entries play nothing
  bank.ReleaseAll();  // twice is harmless

  // A screen opened again fills the bank again, the same way.
  bank.Reserve(3);
  EXPECT_EQ(bank.Count(), 0);
  for (const char* file : {"over.mp3", "click.mp3", "open.mp3"}) bank.Add(file);
  EXPECT_EQ(bank.Count(), 3);
  EXPECT_NE(bank.Entry(2), nullptr);
  // Filled once more without a release: the open entries are closed, not forgotten.
  for (int round = 0; round < 30; ++round) {
    bank.Reserve(3);
    for (const char* file : {"over.mp3", "click.mp3", "open.mp3"}) bank.Add(file);
  }
  EXPECT_EQ(FreeNoiseChannels(), free - 3);
  {
    ScreenSounds dropped;
    dropped.Reserve(2);
    dropped.Add("over.mp3");
    dropped.Add("click.mp3");
  }
  EXPECT_EQ(FreeNoiseChannels(), free - 3) << "destruction closes what was open";
}

TEST_F(Banks, GameSoundsComeFromTheGamesFxSounds) {
  ScreenSounds bank;
  bank.Reserve(3);
  bank.AddGameSound("door.mp3");  // no game yet: a null entry
  {
    FxGame game;
    g_game = &game;
    bank.AddGameSound("door.mp3");
    bank.AddGameSound("creak.mp3");
    EXPECT_EQ(game.asked, (std::vector<std::string>{"door.mp3", "creak.mp3"}));
    g_game = nullptr;
  }
  ASSERT_EQ(bank.Count(), 3);
  EXPECT_EQ(bank.Entry(0), nullptr);
  ASSERT_NE(bank.Entry(1), nullptr);
  EXPECT_EQ(bank.Entry(2), nullptr) << "the level has no such sound";
  bank.Play(1);
  EXPECT_TRUE(Playing(bank.Entry(1)));
}

TEST_F(Banks, AUiSoundOpensItsFileOnceAndAgainOnlyAfterARelease) {
  UiSound sound;
  sound.SetName("click.mp3");
  EXPECT_TRUE(opener_.opened.empty()) << "naming opens nothing";
  sound.Play(false);
  sound.Play(false);
  EXPECT_EQ(opener_.opened, std::vector<std::string>{kFolder + "click.mp3"});
  EXPECT_TRUE(Playing(sound.Channel()));
  EXPECT_TRUE(sound.Load("CLICK.MP3")) << "the same file in another case answers at once";
  EXPECT_EQ(opener_.opened.size(), 1u);
  clock_.AdvanceMs(500);
  EXPECT_FALSE(Playing(sound.Channel()));

  // Another file replaces it, closing the old channel.
  const int free = FreeNoiseChannels();
  EXPECT_TRUE(sound.Load("over.mp3"));
  EXPECT_EQ(FreeNoiseChannels(), free);
  sound.Play(true);
  clock_.AdvanceMs(500);
  EXPECT_TRUE(Playing(sound.Channel())) << "looped";

  // Released, the next Play opens it again (a screen opened a second time).
  sound.Release();
  EXPECT_EQ(sound.Channel(), nullptr);
  EXPECT_EQ(FreeNoiseChannels(), free + 1);
  sound.Play(false);
  EXPECT_EQ(opener_.opened.back(), kFolder + "over.mp3");
  EXPECT_TRUE(Playing(sound.Channel()));
  sound.Release();
}

TEST_F(Banks, AMissingUiSoundPlaysNothingAndIsNotReportedAsLoaded) {
  UiSound sound;
  EXPECT_FALSE(sound.Load("missing.mp3"));
  EXPECT_FALSE(sound.Load("Missing.mp3")) << "answered at once, and still not there";
  EXPECT_EQ(opener_.opened.size(), 1u);
  sound.Play(false);
  EXPECT_EQ(sound.Channel(), nullptr);
  // A name longer than the 99 characters kept is cut, not overrun.
  const std::string longName(150, 'x');
  sound.SetName(longName.c_str());
  EXPECT_EQ(std::string(sound.Name()), longName.substr(0, 99));
  {
    UiSound held;
    held.SetName("open.mp3");
    held.Play(false);
    ASSERT_NE(held.Channel(), nullptr);
  }
  const int free = FreeNoiseChannels();
  EXPECT_EQ(free, SoundManager::kChannelsPerCategory) << "destruction closed its channel";
}

}  // namespace
