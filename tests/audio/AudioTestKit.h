#pragma once
// Fixtures shared by the audio tests: a decoded source with a known pattern, an opener that
// hands it to sounds by name, and an audio system opened on the manual mixer output.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GeneratedPcm.h"
#include "audio/AudioSystem.h"
#include "audio/PcmSource.h"
#include "audio/Sound.h"
#include "platform/Clock.h"
#include "platform/SoundMixer.h"

namespace audiotest {

// Sample value of `channel` at `frame`: distinct for every frame of a few seconds, never 0, and
// the right channel is the negative of the left so that swapped or mono-mixed output shows.
inline int16_t PatternValue(int frame, int channel) {
  int v = (frame * 7) % 30000 + 1000;
  return static_cast<int16_t>(channel == 0 ? v : -v);
}

// 16-bit PCM of `frames` frames following PatternValue, read in any byte counts.
class PatternSource : public GeneratedPcm {
 public:
  PatternSource(int rate, bool stereo, int frames) : rate_(rate), stereo_(stereo), frames_(frames) {}
  int SampleRate() override { return rate_; }
  bool IsStereo() override { return stereo_; }
  int Length() override { return frames_ * FrameSize(); }

 protected:
  void Generate(uint8_t* out, int from, int count) override {
    for (int i = 0; i < count; ++i) out[i] = ByteAt(from + i);
  }

 private:
  int FrameSize() const { return stereo_ ? 4 : 2; }
  uint8_t ByteAt(int pos) const {
    int frame = pos / FrameSize();
    int channel = (pos % FrameSize()) / 2;
    uint16_t v = static_cast<uint16_t>(PatternValue(frame, channel));
    return static_cast<uint8_t>(pos % 2 == 0 ? v & 0xFF : v >> 8);
  }

  int rate_;
  bool stereo_;
  int frames_;
};

// Names of the form "pattern:<rate>:<channels>:<frames>" open a PatternSource; others fail.
class PatternOpener : public PcmSourceOpener {
 public:
  PcmSource* OpenFile(const char* name, bool) override {
    int rate = 0, channels = 0, frames = 0;
    if (std::sscanf(name, "pattern:%d:%d:%d", &rate, &channels, &frames) != 3) return nullptr;
    return new PatternSource(rate, channels == 2, frames);
  }
  PcmSource* OpenStream(Stream*) override { return nullptr; }
};

inline std::string PatternName(int rate, int channels, int frames) {
  return "pattern:" + std::to_string(rate) + ":" + std::to_string(channels) + ":" +
         std::to_string(frames);
}

// A clock the test advances while refill threads read it.
class SharedManualClock : public platform::TimeSource {
 public:
  int64_t Nanoseconds() override { return now_.load(); }
  void AdvanceMs(int64_t ms) { now_.fetch_add(ms * 1000000); }

 private:
  std::atomic<int64_t> now_{1000000000};
};

// Polls `done` every millisecond for up to `seconds`; true when it held.
inline bool WaitFor(const std::function<bool()>& done, double seconds = 10.0) {
  for (int i = 0; i < static_cast<int>(seconds * 1000); ++i) {
    if (done()) return true;
    platform::SleepMs(1);
  }
  return done();
}

// An audio system opened on the manual output (DirectSound driver) with 50 voices.
class ManualAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetSoundBackend(&backend_);
    SetPcmSourceOpener(&opener_);
    audio_ = new AudioSystem();
    ASSERT_TRUE(audio_->OpenAudio(0, kAudio16Bit | kAudioStereo, 44100));
    ASSERT_EQ(audio_->OpenDeviceId(), 0u);
    ASSERT_EQ(audio_->OpenVoices(50), 0);
  }
  void TearDown() override {
    for (Sound* s : sounds_) audio_->DestroySound(s);
    audio_->CloseAudioDevice();
    delete audio_;
    SetPcmSourceOpener(nullptr);
    platform::SetSoundBackend(nullptr);
  }

  // A loaded sound the fixture destroys.
  template <class T = Sound>
  T* Load(int kind, int rate, int channels, int frames) {
    Sound* s = audio_->CreateSound(kind);
    sounds_.push_back(s);
    EXPECT_EQ(s->Load(PatternName(rate, channels, frames).c_str(), true), 0);
    return static_cast<T*>(s);
  }

  std::vector<int16_t> Render(int frames) { return backend_.Render(frames); }

  platform::ManualSoundBackend backend_;
  PatternOpener opener_;
  AudioSystem* audio_ = nullptr;
  std::vector<Sound*> sounds_;
};

}  // namespace audiotest
