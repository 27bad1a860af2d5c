// play_snd on the real game: the level's Fx sound plays, closes itself at its end, and the
// cback function runs once the sound's length has passed on the game clock.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ManualSoundRig.h"
#include "ScriptRecording.h"
#include "SilentPcm.h"
#include "WorldTestKit.h"
#include "audio/PcmSource.h"
#include "audio/SoundManager.h"
#include "core/GameClock.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/ScriptExecutor.h"
#include "world/ScriptTimerList.h"

namespace {

// The level's Fx file "bell.wav" opens; nothing else does.
class FxOpener : public PcmSourceOpener {
 public:
  PcmSource* OpenFile(const char* name, bool) override {
    opened.push_back(name);
    return std::strcmp(name, "level_03\\Fx\\bell.wav") == 0 ? new SilentPcm(750, false) : nullptr;
  }
  PcmSource* OpenStream(Stream*) override { return nullptr; }
  std::vector<std::string> opened;
};

class ScriptSound : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    platform::SetTimeSource(&time_);
    CreateGameClock();
    sound_ = std::make_unique<ManualSoundRig>(&opener_, dir_.File("VORN.ini"));
    WriteData("level_03/level.xml", "<level/>");
  }
  void TearDown() override {
    sound_.reset();
    DestroyGameClock();
    platform::SetTimeSource(nullptr);
    GameFolderTest::TearDown();
  }

  platform::ManualTimeSource time_;
  FxOpener opener_;
  std::unique_ptr<ManualSoundRig> sound_;
};

TEST_F(ScriptSound, TheCallbackRunsAfterTheSoundsLengthAndAMissingSoundStartsNone) {
  Game game;
  ASSERT_TRUE(game.Init("game.xml"));
  ASSERT_TRUE(game.MakeLevelCurrent("level_03"));
  CallLog log;
  RecordingNode node(log);
  node.ReadFunctionsXml(
      "<functions><function name='g_rang'><cmd name='send_msg' msg='rang'/></function>"
      "<function name='ring'>"
      "<cmd name='play_snd' sound='bell.wav' cback='g_rang'/>"
      "<cmd name='play_snd' sound='missing.wav' cback='g_rang'/>"
      "</function></functions>");
  opener_.opened.clear();  // the interface music
  ASSERT_TRUE(CallFunction(&node, "ring"));
  EXPECT_EQ(opener_.opened,
            (std::vector<std::string>{"level_03\\Fx\\bell.wav", "level_03\\Fx\\missing.wav"}));
  EXPECT_EQ(g_scriptTimers->PendingCount(), 1);
  time_.AdvanceMs(700);
  g_scriptTimers->Poll();
  EXPECT_EQ(log, CallLog{});
  time_.AdvanceMs(60);
  g_scriptTimers->Poll();
  EXPECT_EQ(log, CallLog{"SendMessage(rang)"});
  // Once the mixer has played it through, the sound manager closes the bell's channel.
  sound_->backend.Render(SilentPcm::kRate);
  g_SoundManager->PollFinishedSounds();
}

}  // namespace
