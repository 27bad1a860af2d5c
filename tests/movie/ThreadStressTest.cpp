// The reader thread against the main thread: starts, stops and closes in quick succession, at
// every point of the reader's work, with the real soundtrack's refill thread reading the same
// file. Meant for the ThreadSanitizer build, where any unguarded hand-over fails the run.

#include <gtest/gtest.h>

#include "MovieTestKit.h"
#include "SoundtrackRig.h"

namespace {

using namespace movietest;

TEST(MovieThreads, StartStopAndCloseInQuickSuccessionLeaveNoRace) {
  SoundtrackRig rig;
  ASSERT_TRUE(rig.Open());
  Sound* sound = rig.sound();

  TempDir dir;
  dir.Write("movie.kmv", Bytes(MakeMovie({.width = 16, .height = 16, .frames = 40,
                                           .framesPerBlock = 3})));
  const std::string path = dir.File("movie.kmv");
  {
    MoviePlayer player(sound, false);
    for (int round = 0; round < 60; ++round) {
      ASSERT_TRUE(player.Open(path.c_str()));
      player.Start(round % 3 == 0, round % 2 == 0);
      for (int i = 0; i < round % 5; ++i) {
        player.IsNextBlockReady();
        platform::SleepMs(static_cast<uint32_t>(round % 3));
        if (round % 2 == 1) player.Update();
      }
      if (round % 4 == 0) player.Stop();
      if (round % 4 == 1) player.Start(true, false);
      if (round % 7 == 0) player.Close();
    }
  }
}

}  // namespace
