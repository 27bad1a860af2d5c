// The player's file checks and its timing, on a clock the test moves: frames come due by the
// movie clock, a late game frame skips frames (at most half a second's worth), blocks switch
// where they end and wait for a late reader, loops start over, and movies whose file runs out
// end instead of waiting forever.

#include <gtest/gtest.h>

#include "MovieTestKit.h"
#include "core/LittleEndian.h"

namespace {

using namespace movietest;

class MoviePlayerTest : public ::testing::Test {
 protected:
  // Writes the movie and opens a player on it.
  void OpenMovie(const MovieParams& params) { OpenBytes(Bytes(MakeMovie(params))); }
  void OpenBytes(const std::string& bytes) {
    dir_.Write("movie.kmv", bytes);
    ASSERT_TRUE(player_.Open(dir_.File("movie.kmv").c_str()));
  }
  // Updates until the movie ends; the number of updates, or -1 past `limit`.
  int PlayToEnd(int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      player_.Update();
      if (!player_.IsPlaying()) return i;
    }
    return -1;
  }

  TempDir dir_;
  ManualClock clock_;
  FakeSound sound_;
  ManualClockPlayer player_{&sound_, clock_};
};

struct HeaderCase {
  const char* name;
  int offset;  // byte changed, or -1 to cut the file
  int size;    // bytes of the new value
  long long value;
};

TEST_F(MoviePlayerTest, OpenRefusesEveryBadHeaderField) {
  const std::string good = Bytes(MakeMovie({}));
  dir_.Write("good.kmv", good);
  EXPECT_TRUE(player_.Open(dir_.File("good.kmv").c_str()));
  EXPECT_EQ(player_.Width(), 32);
  EXPECT_FLOAT_EQ(player_.Duration(), 0.4f);
  const HeaderCase cases[] = {
      {"letter", 0, 1, 'J'},
      {"magic", 4, 1, '1'},
      {"short file", -1, 20, 0},
      {"width 0", 5, 2, 0},
      {"height 0", 7, 2, 0},
      {"width 16384", 5, 2, 16384},
      {"height 65535", 7, 2, 65535},
      {"frame count 0", 11, 4, 0},
      {"frame count negative", 11, 4, -5},
      {"fps 0", 15, 4, 0},
      {"fps negative", 15, 4, -25},
      {"frames per block 0", 19, 4, 0},
      {"audio offset inside the header", 23, 4, 26},
      {"audio offset negative", 23, 4, -1},
      {"audio offset past the end", 23, 4, static_cast<long long>(good.size()) + 1},
  };
  for (const HeaderCase& c : cases) {
    std::string bytes = good;
    if (c.offset < 0) {
      bytes.resize(static_cast<size_t>(c.size));
    } else if (c.size == 1) {
      bytes[static_cast<size_t>(c.offset)] = static_cast<char>(c.value);
    } else if (c.size == 2) {
      WriteU16(reinterpret_cast<unsigned char*>(bytes.data()) + c.offset,
               static_cast<uint32_t>(c.value));
    } else {
      WriteU32(reinterpret_cast<unsigned char*>(bytes.data()) + c.offset,
               static_cast<uint32_t>(c.value));
    }
    dir_.Write("bad.kmv", bytes);
    EXPECT_FALSE(player_.Open(dir_.File("bad.kmv").c_str())) << c.name;
  }
  EXPECT_FALSE(player_.Open(dir_.File("missing.kmv").c_str()));
  // A soundtrack of nothing does not load.
  KmvMovie silent = MakeMovie({});
  silent.audio.clear();
  dir_.Write("silent.kmv", Bytes(silent));
  EXPECT_FALSE(player_.Open(dir_.File("silent.kmv").c_str()));
}

TEST_F(MoviePlayerTest, ALateGameFrameAdvancesSevenFramesAndShowsTheLastNext) {
  OpenMovie({.frames = 100});
  player_.Start(false, true);
  for (int i = 0; i < 5; ++i) player_.Update();
  ASSERT_EQ(player_.FrameCounter(), 5);
  clock_.source.AdvanceMs(300);
  player_.Update();  // shows frame 5, then finds 300 ms passed
  EXPECT_EQ(player_.LastShown(), 5);
  EXPECT_EQ(player_.FrameCounter(), 12);
  player_.Update();
  EXPECT_EQ(player_.LastShown(), 12);
  EXPECT_EQ(player_.FrameCounter(), 13);
}

TEST_F(MoviePlayerTest, AStallOfASecondSkipsAtMostHalfASecondOfFrames) {
  OpenMovie({.frames = 100});
  player_.Start(false, true);
  for (int i = 0; i < 3; ++i) player_.Update();
  clock_.source.AdvanceMs(1000);
  player_.Update();
  EXPECT_EQ(player_.FrameCounter(), 3 + 12);
  player_.Update();
  EXPECT_EQ(player_.LastShown(), 15);
  // Still behind: the next update skips again, half a second at most.
  EXPECT_EQ(player_.FrameCounter(), 15 + 12);
}

TEST_F(MoviePlayerTest, FramesComeDueByTheMovieClock) {
  OpenMovie({.frames = 20});
  player_.Start(false, true);
  player_.Update();
  const double start = player_.Elapsed();
  for (int i = 1; i <= 10; ++i) player_.Update();
  // Frame 10 was held until the clock reached 10 frame times; none was skipped.
  EXPECT_NEAR(player_.Elapsed() - start, 0.4, 0.002);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(player_.shown[static_cast<size_t>(i)].index, i);
}

TEST_F(MoviePlayerTest, BlocksOfFiftySwitchAfterFrames49And99AndWaitForALateReader) {
  OpenMovie({.width = 16, .height = 16, .frames = 150, .framesPerBlock = 50});
  // The reader is held off the third block until the player has waited 20 ms for it.
  bool holding = false;
  int waited = 0;
  player_.onSleep = [&] {
    if (holding && player_.FrameCounter() == 100 && ++waited == 20) {
      player_.AudioSource().Lock().Leave();
      holding = false;
    }
  };
  player_.Start(false, true);
  player_.Update();
  // After the switch at 50 the reader refills buffer 0 with the third block; hold it off.
  while (player_.FrameCounter() < 51) player_.Update();
  player_.AudioSource().Lock().Enter();
  holding = true;
  while (player_.IsPlaying()) player_.Update();
  ASSERT_EQ(player_.shown.size(), 150u);
  for (const auto& frame : player_.shown) {
    EXPECT_EQ(frame.index, frame.counter);
    EXPECT_EQ(frame.block, frame.counter / 50 % 2) << "frame " << frame.counter;
  }
  EXPECT_EQ(waited, 20) << "the switch at 100 waited for the reader";
  EXPECT_FALSE(holding);
}

TEST_F(MoviePlayerTest, ALoopStartsOverFromTheFirstBlockWithItsClockRestarted) {
  OpenMovie({.frames = 10, .framesPerBlock = 4});
  player_.Start(true, true);
  for (int i = 0; i < 10; ++i) player_.Update();
  EXPECT_EQ(player_.FrameCounter(), 0);
  EXPECT_LT(player_.Elapsed(), 0.002);
  for (int i = 0; i < 20; ++i) player_.Update();
  ASSERT_TRUE(player_.IsPlaying());
  ASSERT_EQ(player_.shown.size(), 30u);
  for (size_t i = 0; i < 30; ++i) EXPECT_EQ(player_.shown[i].index, int(i % 10)) << i;
  // The soundtrack loops on its own: it was started once.
  EXPECT_EQ(sound_.plays, 1);
}

TEST_F(MoviePlayerTest, MoviesWhoseVideoRunsOutEnd) {
  struct Case {
    const char* name;
    int frames, framesPerBlock;
    long long frameCount;  // header value, -1 for the true count
    int updates;           // until the end
  };
  const Case cases[] = {
      {"one block", 10, 25, -1, 10},
      {"exactly one full block", 8, 8, -1, 8},
      {"frame count beyond the file, last block full", 12, 4, 40, 12},
      {"frame count beyond the file, last block short", 10, 4, 40, 12},
  };
  for (const Case& c : cases) {
    KmvMovie movie = MakeMovie({.frames = c.frames, .framesPerBlock = c.framesPerBlock});
    movie.frameCount = c.frameCount;
    OpenBytes(Bytes(movie));
    player_.Start(false, true);
    EXPECT_EQ(PlayToEnd(), c.updates) << c.name;
  }
}

TEST_F(MoviePlayerTest, ASoundThatNeverTurnsActiveDoesNotHoldTheStart) {
  OpenMovie({.frames = 5});
  int waits = 0;
  for (const bool voice : {false, true}) {
    sound_.hasVoice = voice;
    sound_.active = false;  // a voice whose track is empty never plays
    player_.Start(false, true);
    if (voice) {
      // Playing but never active: the start waits as long as the stream says it plays. Only
      // the waits after the sound was started count: on a slow machine the first block alone
      // can take more than thirty.
      const int playsBefore = sound_.plays;
      player_.onSleep = [&, playsBefore] {
        if (sound_.plays > playsBefore && ++waits == 30) sound_.playing = false;
      };
    }
    EXPECT_EQ(PlayToEnd(), 5) << (voice ? "with a voice" : "without a voice");
    player_.onSleep = nullptr;
  }
}

TEST_F(MoviePlayerTest, AnAsynchronousStartShowsNothingUntilTheSoundPlays) {
  OpenMovie({.frames = 5});
  sound_.active = false;
  player_.Start(false, false);
  player_.Update();
  while (sound_.plays == 0 && player_.IsPlaying()) player_.Update();  // the first block came
  ASSERT_TRUE(player_.IsPlaying()) << sound_.plays << " " << player_.FrameCounter();
  const int before = player_.FrameCounter();
  for (int i = 0; i < 3; ++i) player_.Update();
  EXPECT_EQ(player_.FrameCounter(), before);
  sound_.active = true;
  player_.Update();
  EXPECT_EQ(player_.FrameCounter(), 1);
  EXPECT_EQ(PlayToEnd(), 4);
}

TEST_F(MoviePlayerTest, FrameAndBlockCountsThatOverrunTheirBlockEndTheVideoQuietly) {
  KmvMovie movie = MakeMovie({.frames = 8, .framesPerBlock = 4});
  std::string bytes = Bytes(movie);
  const size_t firstFrame = kmv::kHeaderSize + 4;
  // Frame 1's count runs past its block: frames 1 to 3 show the picture of frame 0.
  const size_t secondFrame = firstFrame + 4 + movie.frames[0].size();
  WriteU32(reinterpret_cast<unsigned char*>(bytes.data()) + secondFrame, 0x7FFFFFF0u);
  // The second block's count runs into the soundtrack: the video ends after the first block.
  size_t secondBlock = kmv::kHeaderSize + 4;
  for (int i = 0; i < 4; ++i) secondBlock += 4 + movie.frames[static_cast<size_t>(i)].size();
  WriteU32(reinterpret_cast<unsigned char*>(bytes.data()) + secondBlock, 3145728u);
  OpenBytes(bytes);
  player_.Start(false, true);
  EXPECT_EQ(PlayToEnd(), 4);
  ASSERT_EQ(player_.shown.size(), 4u);
  for (const auto& frame : player_.shown) EXPECT_EQ(frame.index, 0) << frame.counter;
}

}  // namespace
