// In-game movies through the game: what the adventure screen is told when a movie starts with
// and without a fade, the game clock paused for it and running again after it, its callback
// told once when it ends, and a movie that does not open.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../movie/MovieTestKit.h"
#include "RecordingRenderer.h"
#include "RenderDX8/RendererGlobal.h"
#include "WorldTestKit.h"
#include "audio/SoundManager.h"
#include "core/GameClock.h"
#include "graphics/ResourceManager.h"
#include "platform/Window.h"
#include "world/Game.h"

namespace {

// Runs a real Game against a temporary level folder, with a recording renderer and a recording GUI
// in place of the screen. The fixture builds renderer, resources, clock and sound before the Game,
// makes the level current and activates the game set, then empties the GUI log. Each test calls
// PlayMovie and compares its effects: the logged adventure messages, the clock state and the
// pointers handed to the callback. One test drives frames until the movie is over; the others
// check the state right after the call.
RecordingGameGui* g_lastGui = nullptr;

// Keeps a second, non-owning pointer to the GUI made for the game, so the fixture can switch its
// set. It is valid only while the game lives, and TearDown clears it.
GameGui* MakeRememberedGui(InputDevice*) { return g_lastGui = new RecordingGameGui; }

struct Told : SoundCallback {
  void Notify(void* data) override { told.push_back(data); }
  std::vector<void*> told;
};

class GameMovies : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // The skip leaves SetUp early, but TearDown still runs, so game_ and renderer_ must cope with
    // being null there.
    if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
    g_gameGuiMaker = MakeRememberedGui;
    gfx_.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    g_renderer = renderer_;
    CreateResourceManager();
    CreateGameClock();
    ASSERT_TRUE(CreateSoundManager(nullptr));
    WriteData("level_03/Movie/short.kmv",
              movietest::Bytes(movietest::MakeMovie({.width = 32, .height = 32, .frames = 8})));
    std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "%s", "en");
    game_ = new Game;
    ASSERT_TRUE(game_->Init("game.xml"));
    ASSERT_TRUE(game_->MakeLevelCurrent("level_03"));
    ASSERT_NE(g_lastGui, nullptr);
    // Start-up leaves the menu set active, and PlayMovie refuses outside the game screens.
    g_lastGui->MakeActive(kGameSet);
    RecordingGameGui::Log().clear();
  }
  void TearDown() override {
    // The game goes first, in reverse order of creation, while the managers and the renderer still
    // exist.
    delete game_;
    game_ = nullptr;
    g_lastGui = nullptr;
    if (g_SoundManager != nullptr) DestroySoundManager();
    DestroyGameClock();
    ReleaseResourceManager();
    g_renderer = nullptr;
    if (renderer_ != nullptr) ReleaseRenderer(renderer_);
    GameFolderTest::TearDown();
  }

  // The adventure messages since the last call, as "code arg" pairs.
  std::vector<std::string> AdventureMessages() {
    std::vector<std::string> out;
    for (const std::string& line : RecordingGameGui::Log()) {
      const std::string prefix = "message 1 adventure ";
      // Only lines that begin with the prefix count: "message 1 adventure 13 0" gives "13 0".
      // Other log lines are dropped by the clear below.
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    }
    RecordingGameGui::Log().clear();
    return out;
  }
  // Frames until the movie is over; -1 when it never is.
  int RunToTheEnd() {
    // The cap turns a movie that never ends into -1 instead of a hang. The check comes before the
    // update, so a movie already over gives 0.
    for (int frame = 0; frame < 3000; ++frame) {
      if (!game_->IsMoviePlaying()) return frame;
      renderer_->BeginScene();
      game_->Update();
      renderer_->EndScene();
    }
    return -1;
  }

  platform::RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
  Game* game_ = nullptr;
  Told callback_;
  int data_ = 0;
};

TEST_F(GameMovies, WithoutAFadeTheMovieStartsAtOnceAndTheFrameRestoresTheGameAfterIt) {
  ASSERT_TRUE(game_->PlayMovie("short.kmv", false, &callback_, &data_));
  EXPECT_TRUE(game_->IsMoviePlaying());
  EXPECT_TRUE(game_->Cutscene().IsStarted());
  EXPECT_EQ(AdventureMessages(), (std::vector<std::string>{"13 0", "4 0"}));
  EXPECT_TRUE(g_gameClock->IsPaused());
  EXPECT_GT(RunToTheEnd(), 2);
  EXPECT_EQ(callback_.told, std::vector<void*>{&data_});
  EXPECT_FALSE(g_gameClock->IsPaused());
  const std::vector<std::string> after = AdventureMessages();
  // Searched for rather than compared whole, as other messages may be logged during the run.
  EXPECT_NE(std::find(after.begin(), after.end(), "2 0"), after.end());
}

TEST_F(GameMovies, WithAFadeTheMovieOnlyOpensAndTheSubtitleBoxFollowsItsTrack) {
  struct Case {
    bool track;
    const char* box;
  };
  // The case without a track must come first, because the subtitle file written for the second
  // case stays in the folder.
  for (const Case c : {Case{false, "2 0"}, Case{true, "1 0"}}) {
    SCOPED_TRACE(c.track);
    if (c.track) {
      WriteData("level_03/Movie/short_en.srt", "1\r\n00:00:00,000 --> 00:00:01,000\r\nHi\r\n");
    }
    callback_.told.clear();
    ASSERT_TRUE(game_->PlayMovie("short.kmv", true, &callback_, &data_));
    // An opened movie already counts as playing, although the cutscene has not started and the
    // clock still runs.
    EXPECT_TRUE(game_->IsMoviePlaying());
    EXPECT_FALSE(game_->Cutscene().IsStarted());
    EXPECT_EQ(AdventureMessages(), (std::vector<std::string>{"11 0", c.box}));
    EXPECT_FALSE(g_gameClock->IsPaused());
    // No frames run here, so the movie is ended by hand; that alone must tell the callback, once.
    game_->Cutscene().End();
    EXPECT_EQ(callback_.told.size(), 1u);
  }
}

TEST_F(GameMovies, AMovieThatDoesNotOpenTellsItsCallbackAndChangesNothing) {
  for (const bool fade : {false, true}) {
    callback_.told.clear();
    EXPECT_FALSE(game_->PlayMovie("missing.kmv", fade, &callback_, &data_));
    // Told inside the failed call itself, since no frame has run by then.
    EXPECT_EQ(callback_.told, std::vector<void*>{&data_});
    EXPECT_FALSE(game_->IsMoviePlaying());
    EXPECT_TRUE(AdventureMessages().empty());
    EXPECT_FALSE(g_gameClock->IsPaused());
  }
}

}  // namespace
