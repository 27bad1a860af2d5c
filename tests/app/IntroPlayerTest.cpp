// The logo movies in order, each skipped by a click or Escape: a press counts once it is
// released, a press and release inside one frame counts, a movie that does not open is passed
// over, and a studio logo that does not open ends start-up with VORN.ini still written.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AppTestKit.h"
#include "KflFixture.h"
#include "app/Application.h"
#include "app/IntroPlayer.h"
#include "core/DiskFile.h"
#include "core/FileSystem.h"
#include "core/InputDevice.h"
#include "movie/MoviePlayer.h"
#include "platform/Window.h"

namespace {

// Plays `frames` updates of any movie that exists and is not listed as unopenable.
class FakePlayer : public MoviePlayer {
 public:
  FakePlayer(Log& log, const std::set<std::string>& unopenable, int frames)
      : MoviePlayer(nullptr, false), log_(log), unopenable_(unopenable), left_(frames) {}

  bool Open(const char* path) override {
    std::string name = path;
    name = name.substr(name.find_last_of('\\') + 1);
    DiskFile file;
    const bool ok = file.Open(path, kStreamRead) && unopenable_.count(name) == 0;
    log_.push_back("open " + name + (ok ? "" : " failed"));
    width_ = name == "publisher.kmv" ? 600 : name == "studio.kmv" ? 320 : 800;
    height_ = name == "publisher.kmv" ? 300 : name == "studio.kmv" ? 240 : 600;
    return ok;
  }
  void Start(bool loop, bool synchronous) override {
    log_.push_back(std::string("start") + (loop ? " loop" : "") + (synchronous ? " sync" : ""));
    playing_ = true;
  }
  void Update() override {
    if (playing_ && --left_ <= 0) playing_ = false;
  }
  bool IsPlaying() const override { return playing_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetPosition(float x, float y) override {
    log_.push_back("at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  void SetDisplaySize(float w, float h) override {
    log_.push_back("size " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
  }

 private:
  Log& log_;
  const std::set<std::string>& unopenable_;
  int left_;
  bool playing_ = false;
  int width_ = 0, height_ = 0;
};

class TestIntro : public IntroPlayer {
 public:
  TestIntro(Log& log, const std::set<std::string>& unopenable, int frames)
      : log_(log), unopenable_(unopenable), frames_(frames) {}
  ~TestIntro() override { Close(); }

 protected:
  MoviePlayer* NewPlayer(Sound*, bool) override {
    return new FakePlayer(log_, unopenable_, frames_);
  }

 private:
  Log& log_;
  const std::set<std::string>& unopenable_;
  int frames_;
};

// Buttons and keys as the test holds them; a tap is down for one query only.
class FakeInput : public InputDevice {
 public:
  bool IsButtonDown(int key) override { return Query(key); }
  bool IsKeyDown(int key) override { return Query(key); }
  bool Query(int key) {
    if (taps.erase(key) > 0) return true;
    return held.count(key) > 0;
  }
  std::set<int> held;
  std::set<int> taps;
};

class Intro : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    g_FileSystem = CreateFileSystem("Data");
    g_inputDevice = &input_;
  }
  void TearDown() override {
    g_inputDevice = nullptr;
    delete g_FileSystem;
    g_FileSystem = nullptr;
    ProgramFolderTest::TearDown();
  }
  void Movies(std::initializer_list<const char*> names) {
    for (const char* name : names) dir_.Write(std::string("Data/System/Intro/") + name, "x");
    platform::InvalidatePathCache();
  }
  // Updates until the intro has finished; the updates it took, or -1 past `limit`.
  int Run(TestIntro& intro, int limit = 100) {
    for (int i = 1; i <= limit; ++i) {
      intro.Update();
      if (intro.IsFinished()) return i;
    }
    return -1;
  }

  Log log_;
  std::set<std::string> unopenable_;
  FakeInput input_;
};

TEST_F(Intro, PlaysThePublisherStudioAndTitleMoviesInOrderEachPlacedForItsSize) {
  Movies({"publisher.kmv", "studio.kmv", "Vorn.kmv"});
  TestIntro intro(log_, unopenable_, 3);
  ASSERT_TRUE(intro.Start());
  EXPECT_EQ(intro.Stage(), 1);
  EXPECT_EQ(Run(intro), 9);
  EXPECT_EQ(log_, (Log{"open publisher.kmv", "start sync", "size 800x400", "at 0,100",
                       "open studio.kmv", "start sync", "at 240,180", "open Vorn.kmv",
                       "start sync", "at 0,0"}));
}

TEST_F(Intro, WithoutThePublisherMovieTheStudioLogoComesFirst) {
  Movies({"studio.kmv", "Vorn.kmv"});
  dir_.Write("Data/System/Intro/publisher.kmv/readme", "a folder is not a movie");
  platform::InvalidatePathCache();
  TestIntro intro(log_, unopenable_, 2);
  ASSERT_TRUE(intro.Start());
  EXPECT_EQ(intro.Stage(), 2);
  EXPECT_EQ(Run(intro), 4);
  EXPECT_EQ(log_.front(), "open studio.kmv");
}

TEST_F(Intro, AClickOrEscapeSkipsOnceReleased) {
  Movies({"publisher.kmv", "studio.kmv", "Vorn.kmv"});
  TestIntro intro(log_, unopenable_, 1000);
  // The button is held from before the first movie: nothing is skipped while it stays down.
  input_.held = {1};
  ASSERT_TRUE(intro.Start());
  for (int i = 0; i < 5; ++i) intro.Update();
  EXPECT_EQ(intro.Stage(), 1);
  input_.held.clear();
  intro.Update();
  EXPECT_EQ(intro.Stage(), 2) << "released: the publisher logo is skipped";
  // A press and release inside one frame still counts, seen on the next.
  input_.taps = {1};
  intro.Update();
  EXPECT_EQ(intro.Stage(), 2);
  intro.Update();
  EXPECT_EQ(intro.Stage(), 3);
  // Escape held, then released, ends the intro.
  input_.held = {27};
  intro.Update();
  intro.Update();
  EXPECT_FALSE(intro.IsFinished());
  input_.held.clear();
  intro.Update();
  EXPECT_TRUE(intro.IsFinished());
}

TEST_F(Intro, AMovieThatDoesNotOpenIsPassedOver) {
  Movies({"publisher.kmv", "studio.kmv", "Vorn.kmv"});
  unopenable_ = {"studio.kmv"};
  TestIntro intro(log_, unopenable_, 2);
  ASSERT_TRUE(intro.Start());
  EXPECT_EQ(Run(intro), 5);
  EXPECT_EQ(log_, (Log{"open publisher.kmv", "start sync", "size 800x400", "at 0,100",
                       "open studio.kmv failed", "open Vorn.kmv", "start sync", "at 0,0"}));
}

TEST_F(Intro, AFirstMovieThatDoesNotOpenFailsTheStart) {
  for (const bool withPublisher : {false, true}) {
    if (withPublisher) Movies({"publisher.kmv"});
    unopenable_ = {"publisher.kmv"};
    TestIntro intro(log_, unopenable_, 2);
    EXPECT_FALSE(intro.Start()) << withPublisher;
  }
}

// The real program parts on a Data folder without movies: the studio movie is missing, start-up
// ends with a failure, and the configuration is saved all the same.
TEST_F(Intro, WithoutTheStudioMovieTheProgramEndsAndStillSavesItsConfiguration) {
  if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
  delete g_FileSystem;  // the program mounts its own
  g_FileSystem = nullptr;
  g_inputDevice = nullptr;
  WriteIni("[Display]\nFullScr=false\n");
  std::string error;
  ASSERT_TRUE(WriteKfl(dir_.File("Data/System/system.kfl"), "system", {{"a.txt", "a"}}, &error))
      << error;
  platform::InvalidatePathCache();
  EngineFactory factory;
  Application application(&factory);
  EXPECT_EQ(application.Run(), 1);
  EXPECT_FALSE(factory.HasIntro());
  EXPECT_NE(dir_.Read("VORN.ini").find("[SOUND]"), std::string::npos);
}

}  // namespace
