// The cutscene player on a fake movie player and input: what opens, where the movie is
// placed, how it ends (a full click, Escape, its last frame), each ending told once, the
// subtitles on the movie clock, the note key; and on the GL device, a wide movie letterboxed.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../movie/MovieScreen.h"
#include "../movie/MovieTestKit.h"
#include "SubtitleRecorder.h"
#include "WorldTestKit.h"
#include "core/InputDevice.h"
#include "platform/Window.h"
#include "world/CutscenePlayer.h"
#include "world/Notebook.h"

namespace {

using movietest::ManualClock;

// A movie that opens when its path is in `files`, plays until told to stop and records what
// was asked of it.
struct FakeMovieLog {
  std::vector<std::string> opened;
  int width = 600;
  int height = 300;
  bool playing = false;
  int starts = 0;
  int updates = 0;
  // The -1 marks a movie that was not placed, since a real position may be 0. A display size left
  // at 0 means SetDisplaySize was not called, which is what the placement cases expect of a movie
  // shown in its own size.
  float x = -1, y = -1, displayWidth = 0, displayHeight = 0;
  int deleted = 0;
};

// The log is held by reference and lives outside the movie, so a test can still read it after the
// cutscene player has deleted the movie. The count of deletions depends on this.
class FakeMovie : public MoviePlayer {
 public:
  FakeMovie(FakeMovieLog& log, bool opens) : MoviePlayer(nullptr, false), log_(log), opens_(opens) {}
  ~FakeMovie() override { ++log_.deleted; }
  bool Open(const char* path) override {
    log_.opened.push_back(path);
    return opens_;
  }
  void Start(bool, bool) override {
    ++log_.starts;
    log_.playing = true;
  }
  void Update() override { ++log_.updates; }
  void SetPosition(float x, float y) override {
    log_.x = x;
    log_.y = y;
  }
  void SetDisplaySize(float w, float h) override {
    log_.displayWidth = w;
    log_.displayHeight = h;
  }
  // The answer comes from the log, so a test ends the movie by clearing log.playing from outside.
  bool IsPlaying() const override { return log_.playing; }
  int Width() const override { return log_.width; }
  int Height() const override { return log_.height; }

 private:
  FakeMovieLog& log_;
  bool opens_;
};

class FakeCutscenes : public CutscenePlayer {
 public:
  FakeMovieLog log;
  bool opens = true;
  std::vector<std::string> unlocked;

 protected:
  // The cutscene player owns the returned movie and deletes it; the tests check this through
  // log.deleted, which must be 1 after an ending or a failed opening.
  MoviePlayer* NewPlayer(Sound*, bool) override { return new FakeMovie(log, opens); }
  void UnlockNote(const char* key) override { unlocked.push_back(key); }
};

class HeldInput : public InputDevice {
 public:
  bool IsButtonDown(int key) override { return key == 1 && left; }
  // A character is handed out once, from the front, and an empty queue returns false without
  // touching code.
  bool PopChar(int& code) override {
    if (chars.empty()) return false;
    code = chars.front();
    chars.erase(chars.begin());
    return true;
  }
  bool left = false;
  std::vector<int> chars;
};

struct CountingCallback : SoundCallback {
  void Notify(void* data) override { told.push_back(data); }
  std::vector<void*> told;
};

// Sets up the globals the cutscene player reaches for: scripted sounds, a recorder for subtitle
// calls, held input and the subtitle language. The language "en" is what makes clock.kmv look for
// clock_en.srt.
class Cutscenes : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    sounds_ = new ScriptedSounds(dir_.File("VORN.ini"));
    game_ = new SubtitleRecorder;
    g_inputDevice = &input_;
    std::snprintf(g_config->subtitle, sizeof(g_config->subtitle), "%s", "en");
    player_.SetFolder("level_03");
  }
  void TearDown() override {
    // Close comes first, while the sounds and the log still exist. The log is a member of
    // FakeCutscenes and is destroyed before its base class, so a movie left open until then would
    // have no log to count its deletion in.
    player_.Close();
    g_inputDevice = nullptr;
    delete game_;
    delete sounds_;
    GameFolderTest::TearDown();
  }
  std::string Root() { return fileSystem_->Root(); }

  ManualClock clock_;
  ScriptedSounds* sounds_ = nullptr;
  SubtitleRecorder* game_ = nullptr;
  HeldInput input_;
  FakeCutscenes player_;
  CountingCallback callback_;
  int data_ = 0;
};

TEST_F(Cutscenes, AMovieOpensFromDiskUnderTheRootAndIsPlacedByItsSize) {
  struct Case {
    int width, height;
    float x, y, displayWidth, displayHeight;
  };
  // The expected numbers are for a screen of 800 by 600. The 600 by 300 movie is scaled by 800/600
  // to 800 by 400, leaving (600 - 400) / 2 = 100 above it. The 640 by 480 one keeps its size and
  // is centred at 80, 60. For 321 by 201 the halves 239.5 and 199.5 are cut to 239 and 199.
  const Case cases[] = {{600, 300, 0, 100, 800, 400},
                        {640, 480, 80, 60, 0, 0},
                        {321, 201, 239, 199, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    player_.log = FakeMovieLog();
    player_.log.width = c.width;
    player_.log.height = c.height;
    ASSERT_TRUE(player_.Play("clock.kmv", &callback_, &data_));
    ASSERT_EQ(player_.log.opened.size(), 1u);
    EXPECT_EQ(player_.log.opened[0], Root() + "level_03\\Movie\\clock.kmv");
    EXPECT_EQ(player_.log.starts, 1);
    EXPECT_TRUE(player_.IsOpen());
    EXPECT_TRUE(player_.IsStarted());
    EXPECT_FLOAT_EQ(player_.log.x, c.x);
    EXPECT_FLOAT_EQ(player_.log.y, c.y);
    EXPECT_FLOAT_EQ(player_.log.displayWidth, c.displayWidth);
    EXPECT_FLOAT_EQ(player_.log.displayHeight, c.displayHeight);
    player_.Close();
  }
  // Close is silent: three movies were closed with this callback and it heard of none.
  EXPECT_TRUE(callback_.told.empty());
}

TEST_F(Cutscenes, EachEndingClosesUnlocksAndTellsOnce) {
  struct Case {
    const char* what;
    std::vector<bool> held;  // the left button in each update before the last
    std::vector<int> chars;  // the character queue
    bool endsByItself;       // the movie's last frame passes before the last update
    int updatesToEnd;
  };
  // Three held updates and one released end the first case at update 4, because the click counts
  // on release. In the third case one character is taken per update, so 'a' and 13 use up two
  // updates and Escape, 27, ends the movie at the third.
  const Case cases[] = {
      {"a press held is no skip until released", {true, true, true, false}, {}, false, 4},
      {"Escape at once", {false}, {27}, false, 1},
      {"other characters do nothing", {false, false, false}, {'a', 13, 27}, false, 3},
      {"the last frame", {false}, {}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player_.log = FakeMovieLog();
    player_.unlocked.clear();
    callback_.told.clear();
    input_.chars = c.chars;
    ASSERT_TRUE(player_.Play("end_movie.kmv", &callback_, &data_));
    int updates = 0;
    bool ended = false;
    // The limit of 10 lets a movie that fails to end show up as a wrong count instead of hanging
    // the test.
    while (!ended && updates < 10) {
      input_.left = updates < static_cast<int>(c.held.size()) && c.held[updates];
      // This has to come after Play, whose Start sets playing to true again.
      if (c.endsByItself) player_.log.playing = false;
      ended = player_.Update();
      ++updates;
      if (!ended) {
        EXPECT_TRUE(callback_.told.empty());
      }
    }
    EXPECT_EQ(updates, c.updatesToEnd);
    EXPECT_FALSE(player_.IsOpen());
    EXPECT_EQ(player_.log.deleted, 1);
    // The key has neither the level folder nor the extension of the movie.
    EXPECT_EQ(player_.unlocked, std::vector<std::string>{"Movie\\end_movie"});
    EXPECT_EQ(callback_.told, std::vector<void*>{&data_});
    // Later updates and ends do nothing more.
    EXPECT_FALSE(player_.Update());
    player_.End();
    EXPECT_EQ(callback_.told.size(), 1u);
    EXPECT_EQ(player_.unlocked.size(), 1u);
  }
}

// The movie's note key reaches the game's notebook, which unlocks every note of that key once.
TEST_F(Cutscenes, TheEndOfAMovieUnlocksTheNotesOfItsKeyInTheNotebook) {
  // Unlike FakeCutscenes this leaves UnlockNote as the base class has it, so the key travels
  // through g_notebook.
  class RealNotebookCutscenes : public CutscenePlayer {
   public:
    FakeMovieLog log;

   protected:
    MoviePlayer* NewPlayer(Sound*, bool) override { return new FakeMovie(log, true); }
  } player;
  player.SetFolder("level_03");
  Notebook notebook;
  // The note spells its key MOVIE while the player builds Movie, so the match must ignore letter
  // case. The first note has an empty subtitle and must stay locked.
  TextStream notes(
      "<notebook><note id=\"arrival\" subtitle=\"\"/><note id=\"clock\" "
      "subtitle=\"MOVIE\\clock\"/></notebook>");
  notebook.Load(notes, "level_03");
  g_notebook = &notebook;
  ASSERT_TRUE(player.Play("clock.kmv", &callback_, &data_));
  input_.chars = {27};  // skipped
  EXPECT_TRUE(player.Update());
  ASSERT_EQ(notebook.UnlockedCount(), 1);
  EXPECT_STREQ(notebook.UnlockedNote(0).id, "clock");
  EXPECT_EQ(notebook.UnlockedValue(0), 1);
  ASSERT_TRUE(player.Play("clock.kmv", &callback_, &data_));
  player.End();  // ended from outside, seen once more: nothing new
  EXPECT_EQ(notebook.UnlockedCount(), 1);
  // The loaded notes survive a reset, so the same movie can unlock the note again without another
  // Load.
  notebook.Reset();
  ASSERT_TRUE(player.Play("clock.kmv", &callback_, &data_));
  player.End();
  EXPECT_EQ(notebook.UnlockedCount(), 1);
  // The notebook is a local, so the global must let go of it before the test returns.
  g_notebook = nullptr;
}

// A failed opening still owes its caller the callback, or whoever waits for the movie would wait
// for good. It unlocks no note, and a later End finds nothing left to tell.
TEST_F(Cutscenes, AMovieThatDoesNotOpenTellsAtOnceAndStartsNothing) {
  player_.opens = false;
  EXPECT_FALSE(player_.Play("gone.kmv", &callback_, &data_));
  EXPECT_EQ(callback_.told, std::vector<void*>{&data_});
  EXPECT_EQ(player_.log.starts, 0);
  EXPECT_EQ(player_.log.deleted, 1);
  EXPECT_TRUE(player_.unlocked.empty());
  EXPECT_FALSE(player_.IsOpen());
  player_.End();
  EXPECT_EQ(callback_.told.size(), 1u);
}

TEST_F(Cutscenes, WithoutAFreeMovieChannelTheMovieFailsAsAMissingOne) {
  std::vector<SoundChannel*> taken;
  // Takes movie channels until the manager has none to give. Play must then fail before it opens a
  // movie, which the empty list of opened paths shows, yet still tell its callback.
  while (SoundChannel* channel = g_SoundManager->NewChannel(kSoundMovie, true)) {
    taken.push_back(channel);
  }
  EXPECT_FALSE(player_.Play("clock.kmv", &callback_, &data_));
  EXPECT_EQ(callback_.told.size(), 1u);
  EXPECT_TRUE(player_.log.opened.empty());
  for (SoundChannel* channel : taken) g_SoundManager->CloseSound(channel);
}

TEST_F(Cutscenes, OpeningASecondMovieEndsTheFirstAndAClosedOneTellsNobody) {
  CountingCallback second;
  ASSERT_TRUE(player_.Open("a.kmv", &callback_, &data_));
  EXPECT_FALSE(player_.IsStarted());
  // The first movie counts as ended here, so its callback is told. The second is closed below,
  // which tells nobody.
  ASSERT_TRUE(player_.Open("b.kmv", &second, nullptr));
  EXPECT_EQ(callback_.told.size(), 1u);
  player_.Close();
  EXPECT_TRUE(second.told.empty());
}

TEST_F(Cutscenes, SubtitlesFollowTheMovieClockAndGoWithASkip) {
  WriteData("level_03/Movie/clock_en.srt",
            "1\r\n00:00:00,500 --> 00:00:01,000\r\nTick\r\n\r\n"
            "2\r\n00:00:01,500 --> 00:00:02,000\r\nTock\r\n");
  ASSERT_TRUE(player_.Play("clock.kmv", &callback_, nullptr));
  EXPECT_TRUE(player_.HasSubtitles());
  std::string seen;
  // The clock is moved before the update, so the 17 rounds see 100 to 1700 ms. Tick comes at 500,
  // the empty text at 1000 and Tock at 1500; its end at 2000 is not reached, so Tock is still up
  // when Escape comes.
  for (int ms = 0; ms <= 1600; ms += 100) {
    clock_.source.AdvanceMs(100);
    player_.Update();
    seen += game_->Take();
    if (!seen.empty() && seen.back() != ';') seen += ";";
  }
  EXPECT_EQ(seen, "show:Tick;show:;show:Tock;");
  input_.chars = {27};
  player_.Update();
  EXPECT_FALSE(player_.HasSubtitles());
  // The next movie has no track: the old one's entries are gone, nothing is shown.
  ASSERT_TRUE(player_.Play("other.kmv", nullptr, nullptr));
  EXPECT_FALSE(player_.HasSubtitles());
  clock_.source.AdvanceMs(1000);
  player_.Update();
  EXPECT_EQ(game_->Take(), "");
}

TEST_F(Cutscenes, SubtitleFilesAndNoteKeysComeFromTheMovieName) {
  struct Case {
    const char* name;
    const char* language;
    const char* path;
    const char* key;
  };
  // A name longer than three characters loses its last four, whatever they are: "abc" stays whole
  // and "abcd" becomes empty. The note key drops the level folder and the last underscore with
  // what follows, so end_movie keeps its own underscore. A doubled backslash stays in the path but
  // is single in the key.
  const Case cases[] = {
      {"end_movie.kmv", "en", "level_01\\Movie\\end_movie_en.srt", "Movie\\end_movie"},
      {"clock.kmv", "none", "level_01\\Movie\\clock_none.srt", "Movie\\clock"},
      {"abc", "de", "level_01\\Movie\\abc_de.srt", "Movie\\abc"},
      {"abcd", "de", "level_01\\Movie\\_de.srt", "Movie\\"},
      {"sub\\\\deep.kmv", "en", "level_01\\Movie\\sub\\\\deep_en.srt", "Movie\\sub\\deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = CutscenePlayer::SubtitlePathOf("level_01", c.name, c.language);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(CutscenePlayer::NoteKeyOf(path), c.key);
  }
  EXPECT_EQ(CutscenePlayer::NoteKeyOf("nobackslash"), "nobackslash");
}

// The real player on the GL device, fed by a movie from the writer.
class WideCutscene : public CutscenePlayer {
 public:
  explicit WideCutscene(ManualClock& clock) : clock_(clock) {}
  // The movie goes before the sound it plays on.
  ~WideCutscene() override { Close(); }
  movietest::FakeSound sound;

 protected:
  // The sound passed in is ignored; the real player runs on the fake sound and the manual clock,
  // so no audio device sets its pace.
  MoviePlayer* NewPlayer(Sound*, bool) override {
    return new movietest::ManualClockPlayer(&sound, clock_);
  }
  void UnlockNote(const char*) override {}

 private:
  ManualClock& clock_;
};

// The three values come back from the screen in the opposite order, as 90, 180, 40.
void PaintGreen(Bitmap& b, int) { movietest::Fill(b, 0, 0, b.Width(), b.Height(), 40, 180, 90); }

TEST_F(Cutscenes, AWideMovieFillsTheMiddleOfTheScreenBetweenBlackBands) {
  if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
  movietest::MovieScreen screen;
  ASSERT_TRUE(screen.Open()) << screen.window.error;
  WriteData("level_03/Movie/wide.kmv",
            movietest::Bytes(movietest::MakeMovie(
                {.width = 600, .height = 300, .frames = 4, .paint = PaintGreen})));
  {
    // The inner block destroys the cutscene and its movie while the screen is still open.
    WideCutscene cutscene(clock_);
    cutscene.SetFolder("level_03");
    ASSERT_TRUE(cutscene.Play("wide.kmv", nullptr, nullptr));
    screen.Play(2, [&] { cutscene.Update(); });
    // Shown at 800 by 400 from row 100, the movie covers rows 100 to 499. The samples sit on its
    // first and last rows and on the outer columns, so a placement one pixel off would show. The
    // colour may differ by 14.
    for (auto [x, y] : {std::pair{0, 100}, {799, 100}, {400, 300}, {0, 499}, {799, 499}}) {
      const auto c = screen.Pixel(x, y);
      EXPECT_NEAR(c[0], 90, 14) << x << ", " << y;
      EXPECT_NEAR(c[1], 180, 14) << x << ", " << y;
      EXPECT_NEAR(c[2], 40, 14) << x << ", " << y;
    }
    // Rows 99 and 500 are the first ones outside the movie, and here the black must be exact.
    for (auto [x, y] : {std::pair{0, 99}, {400, 0}, {799, 99}, {0, 500}, {400, 599}}) {
      EXPECT_EQ(screen.Pixel(x, y), (std::array<int, 3>{0, 0, 0})) << x << ", " << y;
    }
  }
}

}  // namespace
