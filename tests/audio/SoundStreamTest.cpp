/*
 * Tests SoundStream, which plays through a circular buffer of two one-second halves that a refill
 * thread keeps writing ahead of the cursor. The mixer moves when a test calls Render, much faster
 * than real time, so tests wait on HalvesWritten or IsActive before rendering on. IsPlaying is
 * true from Play until the end or Stop, even while paused; IsActive tells whether the voice is
 * really running. Pattern values identify the source frame behind each output frame, which exposes
 * gaps, repeats and late refills.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "AudioTestKit.h"
#include "audio/SoundStream.h"
#include "core/ScopedLock.h"
#include "platform/Random.h"

using audiotest::ManualAudioTest;
using audiotest::PatternValue;
using audiotest::WaitFor;

namespace {

constexpr int kRate = 44100;
constexpr int kHalfFrames = kRate;      // one second per half
constexpr int kChunk = kRate / 10;      // renders never straddle a half

class SoundStreamTest : public ManualAudioTest {
 protected:
  // Stereo 16-bit sound takes 4 bytes a frame, so one half of the buffer is 176400 bytes.
  SoundStream* LoadStream(int frames) { return Load<SoundStream>(kSoundStream, kRate, 2, frames); }

  // Starts and waits for the first half to be in and the voice to run.
  void Start(SoundStream* s, bool loop) {
    s->Play(loop);
    ASSERT_TRUE(s->IsPlaying()) << "playing from Play on";
    // Play returns before any data is in. The voice starts later, from the refill thread, so
    // IsActive has to be waited for while IsPlaying holds at once.
    ASSERT_TRUE(WaitFor([&] { return s->IsActive(); }));
  }

  // Renders `chunks` chunks from output frame `played` and checks every frame against
  // `expected` (source frame, or -1 for silence). Rendering is far faster than real time, so
  // before each chunk it waits until the refill thread has seen the cursor's last move into a
  // half and written the other one: two halves at the start, one more per half played, up to
  // `maxWrites` (the fills and the silence after the end of a sound that does not loop).
  void RenderChecked(SoundStream* s, int& played, int chunks, const std::function<int(int)>& expected,
                     int maxWrites = 1 << 30) {
    for (int c = 0; c < chunks; ++c) {
      // At frame 0 both halves must be in, giving 2; from frame 44100 on it is 3, and from 88200
      // on it is 4. The cap is for sounds that end, where writing stops and a higher count would
      // never come.
      int needed = std::min(played / kHalfFrames + 2, maxWrites);
      ASSERT_TRUE(WaitFor([&] { return s->HalvesWritten() >= needed; })) << "refill at " << played << " fills " << s->HalvesWritten() << " needed " << needed << " playing " << s->IsPlaying() << " active " << s->IsActive();
      std::vector<int16_t> out = Render(kChunk);
      for (int i = 0; i < kChunk; i += 7) {
        int frame = expected(played + i);
        int16_t left = frame < 0 ? 0 : PatternValue(frame, 0);
        int16_t right = frame < 0 ? 0 : PatternValue(frame, 1);
        ASSERT_EQ(out[static_cast<size_t>(i) * 2], left) << "output frame " << played + i;
        ASSERT_EQ(out[static_cast<size_t>(i) * 2 + 1], right) << "output frame " << played + i;
      }
      played += kChunk;
    }
  }
};

TEST_F(SoundStreamTest, AStreamEndsOnlyAfterItsEndMarkHasPlayed) {
  const int total = kRate * 5 / 2;  // 2.5 s
  SoundStream* s = LoadStream(total);
  EXPECT_FLOAT_EQ(s->GetLength(), 2.5f);
  Start(s, false);
  int played = 0;
  // The cap of 4 is two full halves, one with the last half second and silence behind it, and one
  // of silence alone.
  RenderChecked(s, played, 24, [&](int f) { return f < total ? f : -1; }, 4);
  // The third fill goes back into the first half, so the mark is counted from the start of the
  // buffer: 0.5 s * 176400 = 88200 bytes.
  EXPECT_EQ(s->EndMark(), kRate * 4 / 2) << "the end lies half a second into the first half";
  // Gives the refill thread time to look at the cursor, so an end declared too early would show in
  // the next check.
  platform::SleepMs(30);
  EXPECT_TRUE(s->IsPlaying()) << "0.1 s of the sound is still to play";

  RenderChecked(s, played, 1, [&](int f) { return f < total ? f : -1; }, 4);
  EXPECT_TRUE(WaitFor([&] { return !s->IsPlaying(); }));
  EXPECT_FALSE(s->IsActive());
  std::vector<int16_t> out = Render(kChunk);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[kChunk * 2 - 1], 0);
}

TEST_F(SoundStreamTest, AnEndInTheSecondHalfIsFoundEvenWhenTheCursorWrapsPastIt) {
  const int total = kRate * 3 / 2;  // ends half-way through the second half
  SoundStream* s = LoadStream(total);
  Start(s, false);
  int played = 0;
  // The fills are one full half, one half sound and half silence, and one of silence, hence the
  // cap of 3. Fourteen chunks stop at 1.4 s, just before the mark at 1.5 s.
  RenderChecked(s, played, 14, [&](int f) { return f < total ? f : -1; }, 3);
  platform::SleepMs(30);
  EXPECT_TRUE(s->IsPlaying());
  {
    // The refill thread cannot look while the test holds the audio lock: the cursor runs past
    // the end mark and wraps to 0.1 s before the thread sees it again.
    ScopedLock lock(audio_->Lock());
    Render(kChunk * 7);
  }
  // The cursor is now at 0.1 s, below the mark at 1.5 s, so comparing the two positions alone
  // would miss the end. The thread has to take the wrap into account.
  EXPECT_TRUE(WaitFor([&] { return !s->IsPlaying(); }));
}

TEST_F(SoundStreamTest, ALoopingStreamShorterThanAHalfRepeatsWithoutGaps) {
  // One half holds three and a third passes of this sound, so a single fill has to return to the
  // start several times.
  const int total = kRate * 3 / 10;  // 0.3 s
  SoundStream* s = LoadStream(total);
  Start(s, true);
  int played = 0;
  RenderChecked(s, played, 45, [&](int f) { return f % total; });
  EXPECT_TRUE(s->IsPlaying()) << "a looping stream never ends by itself";
  EXPECT_EQ(s->EndMark(), 0);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(s->IsActive());
}

TEST_F(SoundStreamTest, ALoopingStreamLongerThanABufferWrapsToItsStart) {
  const int total = kRate * 5 / 2;
  SoundStream* s = LoadStream(total);
  Start(s, true);
  int played = 0;
  // The third fill joins the last half second of the sound to its first half second, and 4 s of
  // output run across that joint at 2.5 s.
  RenderChecked(s, played, 40, [&](int f) { return f % total; });
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(SoundStreamTest, PlayFromStartsAtTheTimesBytePosition) {
  struct Listener : PcmListener {
    void OnFormat(int, int, bool, int) override {}
    void OnData(const void*, int, int position) override {
      // OnData is called from the refill thread while the test reads the list, so both sides take
      // the mutex.
      std::lock_guard<std::mutex> lock(mutex);
      positions.push_back(position);
    }
    std::mutex mutex;
    std::vector<int> positions;
  } listener;
  SoundStream* s = LoadStream(kRate * 3);
  s->SetPcmListener(&listener);
  s->PlayFrom(1.0f);
  // An active voice means the first half is filled, so the listener has at least one position by
  // now.
  ASSERT_TRUE(WaitFor([&] { return s->IsActive(); }));
  {
    std::lock_guard<std::mutex> lock(listener.mutex);
    ASSERT_FALSE(listener.positions.empty());
    // 1.0 s * 44100 frames * 4 bytes.
    EXPECT_EQ(listener.positions.front(), 176400);
  }
  EXPECT_NEAR(s->GetTime(), 1.0f, 0.01f);
  int played = 0;
  RenderChecked(s, played, 3, [&](int f) { return f + kRate; });
  EXPECT_NEAR(s->GetTime(), 1.3f, 0.01f);
}

TEST_F(SoundStreamTest, PauseHoldsTheCursorAndResumeContinuesThere) {
  SoundStream* s = LoadStream(kRate * 4);
  Start(s, false);
  int played = 0;
  RenderChecked(s, played, 3, [&](int f) { return f; });
  s->Pause();
  EXPECT_TRUE(s->IsPlaying()) << "a paused stream still counts as playing";
  EXPECT_FALSE(s->IsActive());
  // This chunk is not added to `played`, because a paused voice uses up no source frames. After
  // Resume the check goes on at 0.3 s and ends at 0.6 s.
  std::vector<int16_t> out = Render(kChunk);
  EXPECT_EQ(out[0], 0);
  s->Resume();
  RenderChecked(s, played, 3, [&](int f) { return f; });
  EXPECT_NEAR(s->GetTime(), 0.6f, 0.01f);
}

TEST_F(SoundStreamTest, StopUnloadOrAnotherPlayRightAfterPlayJoinTheThread) {
  SoundStream* s = LoadStream(kRate * 2);
  for (int round = 0; round < 20; ++round) {
    s->Play(round % 2 == 0);
    EXPECT_TRUE(s->IsPlaying());
    // Comes while the thread of the first Play may still be filling, so Play has to end that
    // thread before starting its own. The rounds then vary what follows: Stop, Unload with a
    // reload, or simply the next Play.
    s->Play(false);
    switch (round % 3) {
      case 0:
        s->Stop();
        EXPECT_FALSE(s->IsPlaying());
        break;
      case 1:
        s->Unload();
        EXPECT_FALSE(s->IsPlaying());
        ASSERT_EQ(s->Load(audiotest::PatternName(kRate, 2, kRate * 2).c_str(), true), 0);
        break;
      default:
        break;  // the next Play stops this one
    }
  }
  Sound* doomed = audio_->CreateSound(kSoundStream);
  ASSERT_EQ(doomed->Load(audiotest::PatternName(kRate, 2, kRate).c_str(), true), 0);
  doomed->Play(true);
  audio_->DestroySound(doomed);  // joins before the stream's memory goes
}

TEST_F(SoundStreamTest, StopWhileTheFirstHalfIsFillingReturnsWithoutPlaying) {
  SoundStream* s = LoadStream(kRate * 2);
  s->Play(false);
  // There is no wait after Play, so the thread can be stopped in the middle of its first fill and
  // must not start the voice afterwards.
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(s->IsActive()) << "the voice was never started";
  std::vector<int16_t> out = Render(kChunk);
  EXPECT_EQ(out[0], 0);
}

TEST_F(SoundStreamTest, PauseBeforeTheFirstHalfIsInKeepsTheVoiceStoppedUntilResume) {
  SoundStream* s = LoadStream(kRate * 2);
  s->Play(false);
  s->Pause();
  // Filling goes on while paused. The thread must notice the pause when it would start the voice,
  // and leave the start to Resume.
  ASSERT_TRUE(WaitFor([&] { return s->HalvesWritten() >= 2; }));
  EXPECT_FALSE(s->IsActive());
  s->Resume();
  // No wait is needed here: with the data in, Resume starts the voice itself before it returns.
  EXPECT_TRUE(s->IsActive());
  int played = 0;
  RenderChecked(s, played, 2, [&](int f) { return f; });
}

TEST_F(SoundStreamTest, AListenerGetsTheFormatAtOnceAndEveryHalfFilled) {
  struct Listener : PcmListener {
    void OnFormat(int r, int b, bool st, int f) override {
      rate = r;
      bits = b;
      stereo = st;
      frames = f;
    }
    void OnData(const void* pcm, int bytes, int position) override {
      std::lock_guard<std::mutex> lock(mutex);
      total += bytes;
      if (position == 0 && bytes >= 4) first = static_cast<const int16_t*>(pcm)[0];
      starts.push_back(position);
    }
    int rate = 0, bits = 0, frames = 0;
    bool stereo = false;
    std::mutex mutex;
    int total = 0;
    int16_t first = 0;
    std::vector<int> starts;
  } listener;
  SoundStream* s = LoadStream(kRate * 3 / 2);
  s->SetPcmListener(&listener);
  // The format is delivered inside SetPcmListener, before Play has started a thread, so these
  // fields are read without the mutex.
  EXPECT_EQ(listener.rate, kRate);
  EXPECT_EQ(listener.bits, 16);
  EXPECT_TRUE(listener.stereo);
  EXPECT_EQ(listener.frames, kRate * 3 / 2);
  Start(s, false);
  ASSERT_TRUE(WaitFor([&] { return s->HalvesWritten() >= 2; }));
  std::lock_guard<std::mutex> lock(listener.mutex);
  EXPECT_EQ(listener.first, PatternValue(0, 0));
  // 1.5 s * 176400 = 264600 bytes. The silence that pads the second half is not passed to the
  // listener.
  EXPECT_EQ(listener.total, kRate * 6) << "every decoded byte is heard once";
  EXPECT_EQ(listener.starts.front(), 0);
}

// Play, stop, pause, unload and reload at random small delays while the output mixes on its
// own thread: the ThreadSanitizer build runs this to find unguarded sharing.
TEST_F(SoundStreamTest, RandomPlayStopAndUnloadStayConsistent) {
  std::atomic<bool> done{false};
  std::thread mixer([&] {
    // Ten milliseconds of audio are mixed for roughly every millisecond slept, so ends and half
    // changes come often during the short run.
    while (!done) {
      Render(441);
      platform::SleepMs(1);
    }
  });
  std::vector<SoundStream*> streams = {LoadStream(kRate / 2), LoadStream(kRate * 3), LoadStream(kRate / 5)};
  Sound* sample = Load(kSoundSample, kRate, 2, kRate / 4);
  // A fixed seed repeats the same actions and delays in each run; how the threads interleave still
  // varies.
  platform::SeedRand(12345);
  for (int i = 0; i < 150; ++i) {
    SoundStream* s = streams[static_cast<size_t>(platform::Rand() % 3)];
    switch (platform::Rand() % 9) {
      case 0: s->Play(false); break;
      case 1: s->Play(true); break;
      case 2: s->PlayFrom(0.1f); break;
      case 3: s->Stop(); break;
      case 4: s->Pause(); break;
      case 5: s->Resume(); break;
      case 6:
        s->Unload();
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_EQ(s->Load(audiotest::PatternName(kRate, 2, kRate / 3).c_str(), true), 0);
        break;
      case 7:
        s->SetVolume(platform::Rand() % 65);
        (void)s->GetTime();
        (void)s->IsActive();
        break;
      default:
        sample->Play(platform::Rand() % 2 == 0);
        break;
    }
    platform::SleepMs(static_cast<uint32_t>(platform::Rand() % 4));
  }
  for (SoundStream* s : streams) {
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
  }
  // The mixer must finish before the fixture takes the backend away, and a thread object destroyed
  // without a join would terminate the program.
  done = true;
  mixer.join();
}

}  // namespace
