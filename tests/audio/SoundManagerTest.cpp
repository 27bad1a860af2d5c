/*
 * Tests SoundManager on a mixer that advances when a test calls Render, so the position and end of
 * a sound are exact frame counts. Sounds are generated patterns with a known value at each frame,
 * which lets LevelOf turn rendered output back into a gain to compare with GainOf. The fixture
 * starts a manager on an ini file in a temporary folder, remembers the channels a test opened and
 * closes them before deleting the manager. Tests that leave channels closed take them off that
 * list. Notifications are delivered during PollFinishedSounds.
 */
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AudioTestKit.h"
#include "TempDir.h"
#include "audio/SoundStream.h"
#include "core/IniFile.h"

using audiotest::PatternName;
using audiotest::PatternValue;

namespace {

constexpr int kRate = 44100;
constexpr int kShortFrames = 4410;  // a tenth of a second
constexpr int kPanLeft = 0;         // heard only on the left
constexpr int kPanRight = 254;      // heard only on the right

// What the driver makes of a volume: its attenuation curve, as the mixer applies it.
double GainOf(int volume) {
  // The inner term is an integer number of hundredths of a decibel, truncated toward zero as the
  // division is written. Volume 64 gives 0 and a gain of 1; volume 48 gives -3000 * 16 / 64 =
  // -750, a gain of about 0.42. Zero and below are cut off to true silence, which the formula
  // alone would not reach.
  if (volume <= 0) return 0.0;
  return std::pow(10.0, (-3000 * (64 - volume) / 64) / 2000.0);
}

// The loudness of one side of the output relative to the source: the ratio of rendered to
// source samples, when output frame i carries source frame firstFrame + i.
double LevelOf(const std::vector<int16_t>& out, int side, int firstFrame) {
  // Averages every 13th frame, 154 of them for a render of 2000. The source is read from channel 0
  // for both sides because the sounds measured here are mono. firstFrame has to count all the
  // frames the sound has already played, or the ratios compare unrelated samples, and the pattern
  // must not be zero at a frame used as divisor.
  double sum = 0.0;
  int n = 0;
  for (size_t i = 0; i * 2 < out.size(); i += 13) {
    sum += out[i * 2 + side] / static_cast<double>(PatternValue(firstFrame + static_cast<int>(i), 0));
    ++n;
  }
  return n > 0 ? sum / n : 0.0;
}

// Records each notification's user data; `onNotify` runs inside the notification.
class Recorder : public SoundCallback {
 public:
  void Notify(void* userData) override {
    // The call is recorded before onNotify runs, so a handler that looks at calls.size() already
    // counts its own notification.
    calls.push_back(userData);
    if (onNotify) onNotify(userData);
  }
  std::vector<void*> calls;
  std::function<void(void*)> onNotify;
};

// A sound manager on the manual mixer output, with its VORN.ini in a folder of its own and
// sound names that open decoded test patterns.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetSoundBackend(&backend_);
    SetPcmSourceOpener(&opener_);
    SetIniFilePath(dir_.File("VORN.ini").c_str());
  }
  void TearDown() override {
    // The manager goes first: deleting it writes the volumes, which must still land in the test's
    // folder and not in the default ini file. The backend and opener are members, so their global
    // pointers are cleared before the fixture is destroyed.
    Stop();
    SetIniFilePath(nullptr);
    SetPcmSourceOpener(nullptr);
    platform::SetSoundBackend(nullptr);
  }

  // Starts a manager on a VORN.ini holding `ini` (none when empty).
  SoundManager& Start(const std::string& ini = "") {
    // The old manager has to write its volumes before the new text is put in place, or it would
    // overwrite that text. With an empty `ini` an existing file is left alone, so a second Start
    // reads what the first manager saved.
    Stop();
    if (!ini.empty()) dir_.Write("VORN.ini", ini);
    manager_ = new SoundManager(nullptr);
    EXPECT_TRUE(manager_->IsReady());
    return *manager_;
  }
  // Closes what the test opened and deletes the manager, which writes the volumes.
  void Stop() {
    if (manager_ == nullptr) return;
    // Channels belong to the manager, so they are closed while it still exists and the list is
    // emptied with it.
    for (SoundChannel* channel : opened_) manager_->CloseSound(channel);
    opened_.clear();
    delete manager_;
    manager_ = nullptr;
  }

  // A mono sample of `frames` frames at 44100 Hz, loaded and not started.
  SoundChannel* Open(int category, int frames = kShortFrames, int panning = 128) {
    SoundChannel* channel = manager_->OpenSound(PatternName(kRate, 1, frames).c_str(), category, false);
    EXPECT_NE(channel, nullptr);
    if (channel == nullptr) return nullptr;
    opened_.push_back(channel);
    channel->sound->SetPanning(panning);
    return channel;
  }
  // Unlike Open, this does not fail the test when the category is full: it hands back null and
  // records nothing.
  SoundChannel* New(int category) {
    SoundChannel* channel = manager_->NewChannel(category, false);
    if (channel != nullptr) opened_.push_back(channel);
    return channel;
  }
  std::vector<int16_t> Render(int frames) { return backend_.Render(frames); }

  TempDir dir_;
  platform::ManualSoundBackend backend_;
  audiotest::PatternOpener opener_;
  SoundManager* manager_ = nullptr;
  std::vector<SoundChannel*> opened_;
};

TEST_F(SoundManagerTest, VolumesComeFromTheSoundSectionWithDefaultsAndClamps) {
  struct Case {
    const char* ini;
    int music, noise, speech, movie;
  };
  const Case cases[] = {
      {"", 38, 48, 48, 48},  // no VORN.ini at all
      {"[GAME]\nDifficult=Easy\n", 38, 48, 48, 48},
      {"[SOUND]\nMusic=70\nNoise=-5\nSpeech=loud\nMovie=12\n", 64, 0, 0, 12},
      {"[SOUND]\nMusic=<none>\nNoise=20dB\nSpeech= 7\nMovie=<None>\n", 38, 20, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    // Stop writes a file at the end of each round, so it is removed here to keep a row without ini
    // text independent of its place in the table.
    std::remove(dir_.File("VORN.ini").c_str());
    SoundManager& m = Start(c.ini);
    EXPECT_EQ(m.CategoryVolume(kSoundMusic), c.music);
    EXPECT_EQ(m.CategoryVolume(kSoundNoise), c.noise);
    EXPECT_EQ(m.CategoryVolume(kSoundSpeech), c.speech);
    EXPECT_EQ(m.CategoryVolume(kSoundMovie), c.movie);
    SoundChannel* channel = New(kSoundNoise);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->volume, c.noise) << "a new channel starts at its category's volume";
    Stop();
  }
}

TEST_F(SoundManagerTest, VolumesAreWrittenBackAndTheOtherSectionsStay) {
  const std::string before = "[Display]\nFullScr=True\n; the player's note\n[SOUND]\nMusic=70\n";
  const std::string after = "[GAME]\nSubtitle=en\n";
  SoundManager& m = Start(before + after);
  m.SetCategoryVolume(kSoundSpeech, 9);
  Stop();

  const std::string text = dir_.Read("VORN.ini");
  // Everything up to the section header must survive byte for byte, including the comment line and
  // the unrelated section.
  EXPECT_EQ(text.find("[Display]\nFullScr=True\n; the player's note\n[SOUND]\n"), 0u) << text;
  EXPECT_NE(text.find(after), std::string::npos) << text;
  int value = -1;
  // Music was clamped from 70 on reading and is saved as 64. Noise and Movie were not in the file
  // at all, so their keys are added with the default of 48.
  const std::pair<const char*, int> expected[] = {{"Music", 64}, {"Noise", 48}, {"Speech", 9}, {"Movie", 48}};
  for (const auto& [key, volume] : expected) {
    ASSERT_TRUE(IniReadInt("SOUND", key, value)) << key;
    EXPECT_EQ(value, volume) << key;
  }

  SoundManager& again = Start();
  EXPECT_EQ(again.CategoryVolume(kSoundMusic), 64);
  EXPECT_EQ(again.CategoryVolume(kSoundSpeech), 9);
}

TEST_F(SoundManagerTest, ACategoryVolumeScalesItsLiveChannelsByTheRatio) {
  SoundManager& m = Start();  // Music 38, Noise 48
  SoundChannel* music = Open(kSoundMusic, kRate);
  SoundChannel* noise = Open(kSoundNoise);
  // The factor applies to the category's volume: 0.5 * 38 = 19.
  m.SetChannelVolume(0.5f, music, kSoundMusic);
  EXPECT_EQ(music->volume, 19);

  m.SetCategoryVolume(kSoundMusic, 64);
  EXPECT_EQ(music->volume, 32) << "19 * 64 / 38";
  EXPECT_EQ(noise->volume, 48) << "other categories keep theirs";
  music->sound->Play(false);
  EXPECT_NEAR(LevelOf(Render(2000), 0, 0), GainOf(32), 0.01) << "the sound plays at the new volume";

  // At 0 the ratio between old and new volume is lost, since 19 / 38 can no longer be recovered
  // from 0 / 0. That is why the next change sets the channel to the full 40 and not to half of it.
  m.SetCategoryVolume(kSoundMusic, 0);
  EXPECT_EQ(music->volume, 0);
  EXPECT_EQ(LevelOf(Render(500), 0, 2000), 0.0);
  m.SetCategoryVolume(kSoundMusic, 40);
  EXPECT_EQ(music->volume, 40) << "from a silent category every channel takes the new volume";
  // The silent sound kept advancing: 2000 audible frames and 500 silent ones put the source at
  // frame 2500.
  EXPECT_NEAR(LevelOf(Render(2000), 0, 2500), GainOf(40), 0.01);
  EXPECT_EQ(New(kSoundMusic)->volume, 40);
}

TEST_F(SoundManagerTest, FadesScaleTheGameSoundsAndLeaveMoviesAlone) {
  SoundManager& m = Start();
  m.SetCategoryVolume(kSoundNoise, 33);
  // Panning the two sounds to opposite sides lets a single render measure each of them separately.
  SoundChannel* noise = Open(kSoundNoise, kRate, kPanLeft);
  SoundChannel* movie = Open(kSoundMovie, kRate, kPanRight);
  noise->sound->Play(false);
  movie->sound->Play(false);

  m.SetFadeFactor(0.5f);
  std::vector<int16_t> out = Render(2000);
  EXPECT_NEAR(LevelOf(out, 0, 0), GainOf(16), 0.01) << "33 * 0.5 truncated";
  EXPECT_NEAR(LevelOf(out, 1, 0), GainOf(48), 0.01) << "the movie keeps its volume";
  EXPECT_EQ(noise->volume, 33) << "a fade leaves the channel volume as it was";

  m.SetFadeFactor(0.0f);
  EXPECT_EQ(LevelOf(Render(500), 0, 2000), 0.0);

  // Drops the fade and returns to the stored channel volumes. This works because SetFadeFactor
  // changes what the driver plays but not channel->volume, which is still 33 after a fade to 0.
  m.ReapplyVolumes();
  out = Render(2000);
  EXPECT_NEAR(LevelOf(out, 0, 2500), GainOf(33), 0.01);
  EXPECT_NEAR(LevelOf(out, 1, 2500), GainOf(48), 0.01);
}

TEST_F(SoundManagerTest, PauseAndResumeLeaveMoviesPlaying) {
  // Volume 64 is a gain of exactly 1, so the levels below can be compared with 1.0 directly.
  SoundManager& m = Start("[SOUND]\nSpeech=64\nMovie=64\n");
  SoundChannel* speech = Open(kSoundSpeech, kRate, kPanLeft);
  SoundChannel* movie = Open(kSoundMovie, kRate, kPanRight);
  speech->sound->Play(false);
  movie->sound->Play(false);
  Render(1000);

  m.PauseAllSounds();
  std::vector<int16_t> out = Render(1000);
  EXPECT_EQ(LevelOf(out, 0, 1000), 0.0) << "speech is silent while paused";
  EXPECT_NEAR(LevelOf(out, 1, 1000), 1.0, 0.01) << "the movie plays on";
  EXPECT_TRUE(movie->sound->IsPlaying());

  m.ResumeAllSounds();
  out = Render(1000);
  // Speech stood still at source frame 1000 during the paused render while the movie moved on to
  // 2000, hence the different first frames for the two sides.
  EXPECT_NEAR(LevelOf(out, 0, 1000), 1.0, 0.01) << "speech continues where it was paused";
  EXPECT_NEAR(LevelOf(out, 1, 2000), 1.0, 0.01);
}

TEST_F(SoundManagerTest, ANotificationComesOnceOnTheFirstPollAfterTheEnd) {
  SoundManager& m = Start();
  SoundChannel* channel = Open(kSoundNoise);
  Recorder recorder;
  int marker = 0;
  ASSERT_TRUE(m.PlayWithCallback(channel, &recorder, &marker));
  m.PollFinishedSounds();
  // This stops 400 frames short of the end at 4410, and the next render of 1000 goes past it, so
  // the two polls fall on either side of the end.
  Render(kShortFrames - 400);
  m.PollFinishedSounds();
  EXPECT_TRUE(recorder.calls.empty()) << "still playing";

  Render(1000);
  m.PollFinishedSounds();
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0], &marker);
  m.PollFinishedSounds();
  EXPECT_EQ(recorder.calls.size(), 1u) << "delivered once";
  EXPECT_NE(channel->sound, nullptr) << "the channel stays the caller's";

  // Fire and forget: the channel is freed by the first poll after the end, and is the first
  // free one again.
  SoundChannel* shot = Open(kSoundNoise);
  ASSERT_TRUE(m.PlayAndClose(shot));
  Render(kShortFrames + 500);
  EXPECT_NE(shot->sound, nullptr) << "nothing happens before the poll";
  m.PollFinishedSounds();
  EXPECT_EQ(shot->sound, nullptr);
  // The poll has already closed this channel. It leaves the list here and New puts it back, so
  // Stop closes it once.
  opened_.pop_back();
  EXPECT_EQ(New(kSoundNoise), shot);
}

TEST_F(SoundManagerTest, ACallbackMayReplayItsSoundFromInsideTheNotification) {
  SoundManager& m = Start();
  // 49 entries watch a long sound, so only one entry is left for the short one.
  SoundChannel* longSound = Open(kSoundMusic, kRate * 10);
  Recorder others;
  for (int i = 0; i < SoundManager::kNotifyEntries - 1; ++i) {
    ASSERT_TRUE(m.PlayWithCallback(longSound, &others, nullptr));
  }
  SoundChannel* channel = Open(kSoundNoise);
  Recorder recorder;
  ASSERT_TRUE(m.PlayWithCallback(channel, &recorder, nullptr));
  EXPECT_FALSE(m.PlayWithCallback(Open(kSoundNoise), &recorder, nullptr)) << "the 51st entry";

  bool replayed = false;
  recorder.onNotify = [&](void*) {
    // The size check limits the handler to one replay; without it each end would start the sound
    // again. The replay needs the entry that is just being served, as the other 49 are still
    // watching the long sound.
    if (recorder.calls.size() == 1) replayed = m.PlayWithCallback(channel, &recorder, nullptr);
  };
  Render(kShortFrames + 500);
  m.PollFinishedSounds();
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_TRUE(replayed) << "the entry is free before Notify runs";
  EXPECT_TRUE(channel->sound->IsPlaying());

  Render(kShortFrames + 500);
  m.PollFinishedSounds();
  EXPECT_EQ(recorder.calls.size(), 2u) << "the replay is told too";
  // The long sound has 441000 frames and the two renders together cover 9820, so none of its 49
  // entries may fire.
  EXPECT_TRUE(others.calls.empty());
}

TEST_F(SoundManagerTest, ACallbackMayCloseSoundsFromInsideTheNotification) {
  SoundManager& m = Start();
  SoundChannel* first = Open(kSoundNoise);
  SoundChannel* second = Open(kSoundSpeech);
  Recorder recorder;
  int a = 1, b = 2;
  // Both sounds have the same length and end in the same render, so both are due in one poll. The
  // handler closes the second before the poll gets to it, which means the poll has to look at each
  // entry afresh and not work from a list made beforehand.
  ASSERT_TRUE(m.PlayWithCallback(first, &recorder, &a));
  ASSERT_TRUE(m.PlayWithCallback(second, &recorder, &b));
  recorder.onNotify = [&](void* data) {
    if (data == &a) {
      m.CloseSound(first);
      m.CloseSound(second);
    }
  };
  Render(kShortFrames + 500);
  m.PollFinishedSounds();
  ASSERT_EQ(recorder.calls.size(), 1u) << "the closed second sound is not told";
  EXPECT_EQ(recorder.calls[0], &a);
  EXPECT_EQ(first->sound, nullptr);
  EXPECT_EQ(second->sound, nullptr);
  opened_.clear();
}

TEST_F(SoundManagerTest, ClosingASoundCancelsEveryNotificationWatchingIt) {
  SoundManager& m = Start();
  SoundChannel* channel = Open(kSoundNoise);
  Recorder recorder;
  int first = 1, replay = 2, fresh = 3;
  ASSERT_TRUE(m.PlayWithCallback(channel, &recorder, &first));
  Render(kShortFrames / 2);
  // A second play adds an entry and does not replace the first, so two entries now watch this
  // channel and CloseSound has to clear both. One left behind would be told about the next sound
  // and raise the count above 1.
  ASSERT_TRUE(m.PlayWithCallback(channel, &recorder, &replay)) << "replayed before it ended";
  m.CloseSound(channel);
  opened_.clear();

  // A new sound may take the closed one's memory; only its own notification may come.
  SoundChannel* next = Open(kSoundNoise);
  ASSERT_TRUE(m.PlayWithCallback(next, &recorder, &fresh));
  Render(kShortFrames + 500);
  m.PollFinishedSounds();
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0], &fresh);
}

TEST_F(SoundManagerTest, EachCategoryHasFiftyChannels) {
  SoundManager& m = Start();
  std::vector<SoundChannel*> noise;
  for (int i = 0; i < SoundManager::kChannelsPerCategory; ++i) {
    SoundChannel* channel = New(kSoundNoise);
    ASSERT_NE(channel, nullptr) << i;
    EXPECT_EQ(channel->sound->GetLength(), 0.0f) << "nothing is loaded";
    noise.push_back(channel);
  }
  EXPECT_EQ(m.NewChannel(kSoundNoise, false), nullptr) << "the 51st";
  // The name itself would open; it is the full category that makes this fail.
  EXPECT_EQ(m.OpenSound(PatternName(kRate, 1, 100).c_str(), kSoundNoise, false), nullptr);
  SoundChannel* stream = New(kSoundMusic);
  ASSERT_NE(stream, nullptr) << "other categories have their own";

  m.CloseSound(noise[10]);
  EXPECT_EQ(noise[10]->sound, nullptr);
  EXPECT_EQ(m.OpenSound("no such sound", kSoundNoise, false), nullptr);
  EXPECT_EQ(noise[10]->sound, nullptr) << "a sound that does not load leaves the channel free";
  // This channel is not added to opened_ because noise[10] is already there and is the same
  // pointer, so Stop still closes it.
  SoundChannel* streamed = m.NewChannel(kSoundNoise, true);
  EXPECT_EQ(streamed, noise[10]) << "the lowest free channel";
  EXPECT_NE(dynamic_cast<SoundStream*>(streamed->sound), nullptr);
}

}  // namespace
