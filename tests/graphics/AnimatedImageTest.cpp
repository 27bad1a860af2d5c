// .kan animations on a manual game clock: frames at their rate forward, reversed and looping,
// still pictures, damaged files, and one decode per frame change.

#include <gtest/gtest.h>

#include "ImageTestKit.h"
#include "RenderDX8/TextureDx8.h"
#include "TempDir.h"
#include "core/GameClock.h"
#include "graphics/AnimatedImage.h"
#include "graphics/QuadMesh.h"
#include "platform/Clock.h"

namespace {

// Frame i of the test animations is one colour: blue 20 i, green 200 - 20 i, red 100.
std::string FrameKim(int i) { return SolidKim(8, 8, 20 * i, 200 - 20 * i, 100); }

// At 10 frames per second the run lasts one second and frame i is due from 100 i ms up to 100 (i +
// 1) ms; the times in the tests below are chosen from that.
std::string TenFrames(int fps, bool loop = false) {
  KanAnimation a;
  a.width = a.height = 8;
  a.fps = fps;
  a.loop = loop;
  for (int i = 0; i < 10; ++i) a.frames.push_back(FrameKim(i));
  return WriteKan(a);
}

class AnimationTest : public RecordingRendererTest {
 protected:
  void SetUp() override {
    // The manual clock goes in before the base fixture sets up and comes out after it has torn
    // down, so what the base does in between runs on the same clock as the test.
    platform::SetTimeSource(&time_);
    RecordingRendererTest::SetUp();
  }
  void TearDown() override {
    RecordingRendererTest::TearDown();
    // time_ is a member of this fixture, so its address must not stay registered once the fixture
    // is destroyed.
    platform::SetTimeSource(nullptr);
  }

  bool Load(AnimatedImage& a, const std::string& bytes) {
    TextStream stream(bytes);
    return a.LoadFromStream(stream);
  }
  // Draws at `ms` after the start and tells which frame's picture is on show (-1: none).
  int ShownAt(AnimatedImage& a, int64_t ms) {
    // The time is set from start_ and not added to the last one, so successive calls in a test
    // pass times since the start, not steps.
    time_.Set(start_ + ms * 1000000);
    a.Draw(mesh_);
    const Bitmap* b = a.Image().TileBitmap(0);
    if (b == nullptr || b->IsEmpty()) return -1;
    // Blue is 20 i, and adding 10 before the division rounds to the nearest frame: 120 gives 6,
    // and so would a slightly changed 118.
    return (PixelAt(*b, 4, 4)[0] + 10) / 20;
  }
  void Start(AnimatedImage& a, bool loop, bool reverse) {
    // The clock stands still between this reading and Play, so the milliseconds given to ShownAt
    // count from the moment the animation starts.
    start_ = time_.Nanoseconds();
    a.Play(loop, reverse);
  }

  platform::ManualTimeSource time_;
  int64_t start_ = 0;
  QuadMesh mesh_;
};

TEST_F(AnimationTest, TheHeaderAndFramesAreKept) {
  AnimatedImage a;
  ASSERT_TRUE(Load(a, TenFrames(10, true)));
  EXPECT_EQ(a.Width(), 8);
  EXPECT_EQ(a.FrameCount(), 10);
  EXPECT_EQ(a.FramesPerSecond(), 10);
  EXPECT_TRUE(a.LoopFlag());
  EXPECT_FLOAT_EQ(a.Duration(), 1.0f);
  EXPECT_EQ(a.CurrentFrame(), -1);
  EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AnimationTest, PlayedForwardItShowsEachFrameInTurnAndStopsOnTheLast) {
  AnimatedImage a;
  ASSERT_TRUE(Load(a, TenFrames(10)));
  mesh_.BuildFromAnimatedImage(a, false, 0, 1, 1, 1, 1);
  EXPECT_EQ(a.CurrentFrame(), 0);
  Start(a, false, false);
  // Each draw falls in the middle of a frame's interval. The last one, at 950 ms, is still inside
  // the one-second run, which is why the animation counts as playing afterwards.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ShownAt(a, i * 100 + 50), i) << i;
  EXPECT_TRUE(a.IsPlaying());
  // A run ends in a draw: the first one after the full second finds the time used up and stops the
  // animation, with frame 9 already on show.
  EXPECT_EQ(ShownAt(a, 1500), 9);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(ShownAt(a, 2350), 9) << "a stopped animation keeps its last frame";
}

TEST_F(AnimationTest, AStoppedRunKeepsTheFrameDecodedLastWhenFramesWereSkipped) {
  AnimatedImage a;
  ASSERT_TRUE(Load(a, TenFrames(10)));
  Start(a, false, false);
  EXPECT_EQ(ShownAt(a, 650), 6);
  // This draw finds the run over and only stops it. It does not decode frame 9 to catch up, so
  // frame 6 from the draw at 650 ms stays.
  EXPECT_EQ(ShownAt(a, 1200), 6);
  EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AnimationTest, LoopingItWrapsAround) {
  AnimatedImage a;
  ASSERT_TRUE(Load(a, TenFrames(10)));
  Start(a, true, false);
  // 2350 ms is two full runs and 350 ms, so frame 3; 10990 ms is ten runs and 990 ms, so frame 9.
  EXPECT_EQ(ShownAt(a, 2350), 3);
  EXPECT_EQ(ShownAt(a, 10990), 9);
  EXPECT_TRUE(a.IsPlaying());
}

TEST_F(AnimationTest, ReversedItRunsFromTheLastFrameToTheFirstOnceWhateverTheLoopFlag) {
  for (bool loop : {false, true}) {
    AnimatedImage a;
    ASSERT_TRUE(Load(a, TenFrames(10)));
    Start(a, loop, true);
    EXPECT_EQ(ShownAt(a, 0), 9) << loop;
    // The reversed index is 9 minus the forward one: 450 ms would be frame 4 forward and is frame
    // 5 here. At 1000 ms the run is over, even when looping was asked for.
    EXPECT_EQ(ShownAt(a, 450), 5) << loop;
    EXPECT_EQ(ShownAt(a, 950), 0) << loop;
    EXPECT_TRUE(a.IsPlaying()) << loop;
    EXPECT_EQ(ShownAt(a, 1000), 0) << loop;
    EXPECT_FALSE(a.IsPlaying()) << loop;
  }
}

TEST_F(AnimationTest, DrawingBeforePlayShowsTheFirstFrameAndSetFrameStops) {
  AnimatedImage a;
  ASSERT_TRUE(Load(a, TenFrames(10)));
  start_ = time_.Nanoseconds();
  // Without Play the elapsed time does not count: 700 ms would be frame 7 in a running animation.
  EXPECT_EQ(ShownAt(a, 700), 0);
  Start(a, true, false);
  EXPECT_EQ(ShownAt(a, 300), 3);
  a.SetFrame(7);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(ShownAt(a, 900), 7);
  // 10 is one past the last index and -1 one before the first; both calls leave frame 7 in place.
  a.SetFrame(10);
  a.SetFrame(-1);
  EXPECT_EQ(a.CurrentFrame(), 7) << "a frame that does not exist changes nothing";
}

TEST_F(AnimationTest, PausingTheGameClockFreezesTheAnimation) {
  AnimatedImage a;
  ASSERT_TRUE(Load(a, TenFrames(10, true)));
  Start(a, true, false);
  EXPECT_EQ(ShownAt(a, 250), 2);
  g_gameClock->Pause();
  // The platform clock runs on to 5000 ms while game time stays at 250 ms. After the resume, 150
  // ms more make 400 ms, where frame 4 begins.
  EXPECT_EQ(ShownAt(a, 5000), 2);
  g_gameClock->Resume();
  EXPECT_EQ(ShownAt(a, 5150), 4) << "game time went on from 250 ms";
}

TEST_F(AnimationTest, ZeroFramesPerSecondIsAStillPicture) {
  AnimatedImage a;
  // A rate of zero must not end up as a divisor: the duration is zero, and Play shows the first
  // frame without starting a run, for a reversed request too.
  ASSERT_TRUE(Load(a, TenFrames(0)));
  EXPECT_EQ(a.Duration(), 0.0f);
  Start(a, true, false);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(ShownAt(a, 500), 0);
  a.SetFrame(4);
  Start(a, false, true);
  EXPECT_EQ(ShownAt(a, 800), 0) << "playing again starts from the first frame";
}

TEST_F(AnimationTest, NoFramesLoadsAndDrawsNothing) {
  KanAnimation empty;
  empty.width = empty.height = 8;
  empty.fps = 10;
  AnimatedImage a;
  ASSERT_TRUE(Load(a, WriteKan(empty)));
  EXPECT_EQ(a.FrameCount(), 0);
  Start(a, true, false);
  // Draws recorded earlier are dropped, so the check sees only what ShownAt causes.
  gfx_.draws.clear();
  ShownAt(a, 100);
  EXPECT_TRUE(gfx_.draws.empty());
}

TEST_F(AnimationTest, TwoDrawsInOneFrameIntervalDecodeAndUploadOnce) {
  AnimatedImage a;
  ASSERT_TRUE(Load(a, TenFrames(10)));
  mesh_.BuildFromAnimatedImage(a, false, 0, 1, 1, 1, 1);
  Start(a, false, false);
  ShownAt(a, 110);
  ASSERT_NE(a.Image().TileTexture(0), nullptr);
  // The cast relies on the recording renderer being the device in use; its textures count how
  // often they are locked, which stands for the number of uploads.
  auto* texture =
      static_cast<platform::RecordingTexture*>(a.Image().TileTexture(0)->deviceTexture());
  const int locks = texture->lockCount();
  // 110, 150 and 199 ms all lie in frame 1, so three draws share one upload. 200 ms is the first
  // moment of frame 2.
  ShownAt(a, 150);
  ShownAt(a, 199);
  EXPECT_EQ(texture->lockCount(), locks);
  EXPECT_EQ(gfx_.draws.size(), 3u);
  ShownAt(a, 200);
  EXPECT_GT(texture->lockCount(), locks) << "the next frame refills the same texture";
  EXPECT_EQ(a.Image().TileTexture(0)->deviceTexture(), texture);
}

TEST_F(AnimationTest, DamagedFilesAreRefusedOrReadAsFarAsTheyGo) {
  AnimatedImage a;
  ASSERT_TRUE(Load(a, TenFrames(10)));
  std::string bad = TenFrames(10);
  bad[1] = 'I';
  EXPECT_FALSE(Load(a, bad)) << "another magic";
  // A refused file must not disturb the animation loaded before it, so the ten frames are still
  // there.
  EXPECT_EQ(a.FrameCount(), 10);
  bad = TenFrames(10);
  // The frame count is stored low byte first at offset 9, so these bytes claim 0x0FFFFFFF frames,
  // over 268 million.
  bad.replace(9, 4, std::string("\xff\xff\xff\x0f", 4));
  EXPECT_FALSE(Load(a, bad)) << "more frames than the file can hold";
  EXPECT_EQ(a.FrameCount(), 10);
  EXPECT_FALSE(Load(a, bad.substr(0, 14))) << "a header cut short";

  // Frame 3's size reaches past the end: frames 0 to 2 play, the rest never decode.
  KanAnimation cut;
  cut.width = cut.height = 8;
  cut.fps = 10;
  for (int i = 0; i < 3; ++i) cut.frames.push_back(FrameKim(i));
  // The header claims ten frames although three are written. FrameCount keeps reporting the
  // claimed number, and the gap shows only when a later frame is due.
  cut.frameCount = 10;
  // The length is passed explicitly because the size 0x40000000 begins with zero bytes, at which a
  // plain C string would end. It promises a gigabyte where 40 bytes follow.
  std::string bytes = WriteKan(cut) + std::string("\x00\x00\x00\x40", 4) + std::string(40, 'x');
  ASSERT_TRUE(Load(a, bytes));
  EXPECT_EQ(a.FrameCount(), 10);
  Start(a, false, false);
  EXPECT_EQ(ShownAt(a, 250), 2);
  EXPECT_EQ(ShownAt(a, 450), 2) << "a frame without its bytes leaves the picture";

  // A frame that is no .kim file leaves the previous picture.
  KanAnimation junk;
  junk.width = junk.height = 8;
  junk.fps = 10;
  junk.frames = {FrameKim(0), "not a kim", FrameKim(2)};
  ASSERT_TRUE(Load(a, WriteKan(junk)));
  Start(a, false, false);
  EXPECT_EQ(ShownAt(a, 50), 0);
  // The broken frame 1 neither blanks the picture nor stops the run, so frame 2 is decoded when
  // its time comes.
  EXPECT_EQ(ShownAt(a, 150), 0);
  EXPECT_EQ(ShownAt(a, 250), 2);
}

TEST_F(AnimationTest, LoadIsTrueOnceTheFileIsFound) {
  TempDir data;
  data.Write("Anim/ten.kan", TenFrames(10));
  data.Write("Anim/junk.kan", "junk");
  DataFolder folder(data.Path());
  AnimatedImage a;
  EXPECT_TRUE(a.Load("anim\\TEN.kan"));
  EXPECT_EQ(a.FrameCount(), 10);
  // The result tells only whether a file was found: the junk content is not a valid animation, and
  // Load still returns true.
  EXPECT_TRUE(a.Load("anim\\junk.kan"));
  EXPECT_FALSE(a.Load("anim\\none.kan"));
  EXPECT_TRUE(a.LoadFromDisk(data.File("Anim/ten.kan").c_str()));
  int width = 0, height = 0;
  EXPECT_TRUE(AnimatedImage::ReadSize("Anim\\ten.kan", &width, &height));
  EXPECT_EQ(height, 8);
  // With packages off, the name relative to the data folder is no longer found, while the full
  // path on disk is.
  g_resourceManager->SetUsesPackages(false);
  EXPECT_FALSE(AnimatedImage::ReadSize("Anim\\ten.kan", &width, &height));
  EXPECT_TRUE(AnimatedImage::ReadSize(data.File("Anim/ten.kan").c_str(), &width, &height));
}

}  // namespace
