// Animated models on a manual game clock: model XML, entries sharing a model, playing once and
// looping, entries without skeleton made current again and again, missing files, locators.
// Files lie loose in a temporary Data folder read through the file system.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ImageTestKit.h"
#include "SkeletonTestKit.h"
#include "TempDir.h"
#include "core/GameClock.h"
#include "graphics/AnimatedModel.h"
#include "graphics/ResourceManager.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace {

// The entries get indices 0 to 5 in file order, and the note element between them takes none, so
// Wave is 1. Each serves a case: still has no skeleton, gone names a skeleton file that is not
// written, flicker has a tiny period, and boxed puts a skeleton on the model that still uses
// without one.
const char* const kModelXml =
    "<?xml version='1.0'?>\n<model>\n"
    "  <animations jaw='0,1,0'>\n"
    "    <anim name='walk' kms='man.kms' ksa='walk.ksa'/>\n"
    "    <note/>\n"
    "    <anim name='Wave' kms='man.kms' ksa='wave.ksa'/>\n"
    "    <anim name='still' kms='box.kms'/>\n"
    "    <anim name='gone' kms='box.kms' ksa='missing.ksa'/>\n"
    "    <anim name='flicker' kms='man.kms' ksa='tiny.ksa'/>\n"
    "    <anim name='boxed' kms='box.kms' ksa='wave.ksa'/>\n"
    "  </animations>\n"
    "  <materials><material name='skin'><color rgba='1,0,0,1'/></material></materials>\n"
    "</model>\n";

// Writes the models and skeletons into a temporary folder and plays them through one
// AnimatedModel. Tests move the manual clock, call Update and read vertex 0, whose x coordinate
// shows how far the root bone has come.
class AnimatedModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTimeSource(&time_);
    // A fatal failure here keeps the test body from running, so the tests need no check of their
    // own for the resource manager.
    ASSERT_NE(CreateResourceManager(), nullptr);
    // man.kms: one quad from (0, 0) to (1, 1); box.kms: the same quad, its mesh matrix moving
    // it by (1, 0, 0).
    KmsModel man;
    man.meshes = {QuadKmsMesh("body", 0, 0, 1, 1, 0)};
    man.materials = {"skin"};
    data_.Write("Models/man.kms", WriteKms(man));
    // The copy shares geometry and material with man.kms, so only the mesh name and the matrix
    // tell which of the two models is loaded.
    KmsModel box = man;
    box.meshes[0].name = "crate";
    box.meshes[0].matrix = Translation(1, 0, 0);
    data_.Write("Models/box.kms", WriteKms(box));
    // walk: the root moves to (4, 0, 0) in 2 s; wave: it stays, over 2 s; tiny: a loop of a
    // ten-millionth of a second.
    const std::string skin = "skinned body\n  vertex 0 root 1\n  vertex 1 root 1\n"
                             "  vertex 2 root 1\n  vertex 3 root 1\n";
    // All four vertices hang on the root with full weight, so they follow it exactly: after 1 s of
    // walk the root is at x = 2 and vertex 0 at (2, 1, 0).
    Write("walk.ksa", "ksa SA12 2\nbone root\n  meshes 0\n  key 0\n  key 2 at 4 0 0\n" + skin);
    Write("wave.ksa", "ksa SA12 2\nbone root\n  meshes 0\n  key 0\n  key 2\n" + skin);
    Write("tiny.ksa", "ksa SA12 0.0000001\nbone root\n  meshes 0\n  key 0\n" + skin);
    data_.Write("Models/thing.xml", kModelXml);
    // Path lookups are cached, so the cache is dropped whenever files have been added or removed
    // behind its back.
    platform::InvalidatePathCache();
  }

  void TearDown() override {
    // The resource manager goes while the manual clock is still installed, the reverse of the
    // order in SetUp.
    ReleaseResourceManager();
    platform::SetTimeSource(nullptr);
  }

  // Turns the text form into a binary .ksa file. It does not drop the path cache, so a test that
  // adds files after SetUp has to do that before loading them.
  void Write(const std::string& name, const std::string& text) {
    data_.Write("Models/" + name, WriteKsa(SkeletonFromText(text)));
  }
  void Remove(const std::string& name) {
    std::filesystem::remove(data_.File("Models/" + name));
    platform::InvalidatePathCache();
  }
  // The clock counts whole nanoseconds and the cast cuts off the rest; the smallest step used
  // here, 0.00001 s, is about 10000 of them.
  void AdvanceSeconds(double s) { time_.Advance(static_cast<int64_t>(s * 1e9)); }
  // Vertex 0 of the first mesh: (0, 1, 0) in the file.
  Vector3 First() { return PositionOf(*model_.GetModel().MeshAt(0), 0); }

  platform::ManualTimeSource time_;
  TempDir data_;
  // Built from data_, so it must be declared after it; members are destroyed in reverse, which
  // takes the folder setting away before the directory.
  DataFolder folder_{data_.Path()};
  AnimatedModel model_;
};

::testing::AssertionResult Near(const Vector3& got, float x, float y, float z) {
  // The comparisons are written so that a NaN coordinate fails them and is reported, not accepted.
  if (std::fabs(got.x - x) <= 1e-4f && std::fabs(got.y - y) <= 1e-4f &&
      std::fabs(got.z - z) <= 1e-4f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z
                                       << ") wanted (" << x << ", " << y << ", " << z << ")";
}

TEST_F(AnimatedModelTest, TheModelFileListsItsEntriesAndMaterials) {
  ASSERT_TRUE(model_.Load("Models\\thing.xml"));
  ASSERT_EQ(model_.EntryCount(), 6);
  EXPECT_STREQ(model_.EntryAt(1)->name, "Wave");
  EXPECT_STREQ(model_.EntryAt(2)->ksa, "");
  EXPECT_STREQ(model_.Folder(), "Models\\");
  EXPECT_TRUE(Near(model_.Jaw(), 0, 1, 0));
  EXPECT_EQ(model_.Materials().Count(), 1);
  EXPECT_FALSE(model_.IsLoaded()) << "no locatorto: nothing is current yet";
  EXPECT_EQ(model_.GetAnimationIndex(), -1);
  // Names are matched without regard to case: WAVE finds the entry spelled Wave. Making an entry
  // current does not start it.
  ASSERT_TRUE(model_.SetAnimationByName("WAVE"));
  EXPECT_EQ(model_.GetAnimationIndex(), 1);
  EXPECT_FALSE(model_.IsPlaying());
  EXPECT_NE(model_.GetModel().SlotAt(0)->material, nullptr);
  EXPECT_FALSE(model_.SetAnimationByName("run"));
  // Valid indices are 0 to 5, so 6 is just past the end and -1 just before the start.
  EXPECT_FALSE(model_.SetAnimationByIndex(6));
  EXPECT_FALSE(model_.PlayByIndex(-1, false, false));

  // Missing and unparsable files leave what was loaded.
  EXPECT_FALSE(model_.Load("Models\\none.xml"));
  data_.Write("Models/bad.xml", "<model><animations>");
  platform::InvalidatePathCache();
  EXPECT_FALSE(model_.Load("Models\\bad.xml"));
  EXPECT_EQ(model_.EntryCount(), 6);
  EXPECT_EQ(model_.GetAnimationIndex(), 1);
}

TEST_F(AnimatedModelTest, AnotherSkeletonOnTheSameModelReloadsNothingAndStartsFromItsVertices) {
  ASSERT_TRUE(model_.Load("Models\\thing.xml"));
  ASSERT_TRUE(model_.PlayByName("walk", false, false));
  AdvanceSeconds(1);
  model_.Update();
  EXPECT_TRUE(Near(First(), 2, 1, 0));
  // With the model file gone, a reload would fail.
  Remove("man.kms");
  // Both entries name man.kms, so only the skeleton is exchanged and the deleted file is not
  // needed again.
  ASSERT_TRUE(model_.PlayByName("wave", false, false));
  EXPECT_EQ(model_.GetAnimationIndex(), 1);
  // Read before any Update: changing the skeleton has already put the vertices back from walk's
  // (2, 1, 0) to those of the file.
  EXPECT_TRUE(Near(First(), 0, 1, 0));
  AdvanceSeconds(1);
  model_.Update();
  EXPECT_TRUE(Near(First(), 0, 1, 0));
}

TEST_F(AnimatedModelTest, PlayingTheCurrentAnimationAgainRestartsNothing) {
  ASSERT_TRUE(model_.Load("Models\\thing.xml"));
  ASSERT_TRUE(model_.PlayByName("walk", false, false));
  const int64_t start = model_.StartTime();
  AdvanceSeconds(1);
  // False here means that nothing was started. The request to loop is ignored along with the rest,
  // so the running one-shot keeps its start time and mode.
  EXPECT_FALSE(model_.PlayByName("walk", true, false));
  EXPECT_EQ(model_.StartTime(), start);
  EXPECT_FALSE(model_.IsLooping());
  model_.Update();
  EXPECT_TRUE(Near(First(), 2, 1, 0));
}

TEST_F(AnimatedModelTest, AOneShotStopsInItsLastPose) {
  ASSERT_TRUE(model_.Load("Models\\thing.xml"));
  ASSERT_TRUE(model_.PlayByName("walk", false, false));
  AdvanceSeconds(1.5);
  model_.Update();
  EXPECT_TRUE(Near(First(), 3, 1, 0));
  // 2.5 s is past the 2 s length. This Update only stops the animation and does not move on to the
  // end key at x = 4, so the pose of 1.5 s, x = 3, remains.
  AdvanceSeconds(1);
  model_.Update();
  EXPECT_FALSE(model_.IsPlaying());
  EXPECT_TRUE(Near(First(), 3, 1, 0));
  // Pausing the game clock holds a playing animation.
  model_.Restart(false);
  g_gameClock->Pause();
  AdvanceSeconds(5);
  g_gameClock->Resume();
  // The five paused seconds do not count, so the restarted walk is 0.5 s old and the root at x =
  // 1.
  AdvanceSeconds(0.5);
  model_.Update();
  EXPECT_TRUE(model_.IsPlaying());
  EXPECT_TRUE(Near(First(), 1, 1, 0));
}

TEST_F(AnimatedModelTest, ALoopWrapsOncePerPeriodAndItsStartMovesOn) {
  ASSERT_TRUE(model_.Load("Models\\thing.xml"));
  ASSERT_TRUE(model_.PlayByName("walk", true, false));
  const int64_t start = model_.StartTime();
  // StartTime is in ticks of the game clock, and Frequency is the number of ticks in a second.
  const int64_t second = g_gameClock->Frequency();
  // 5.5 s hold two full periods of 2 s. The start moves on by those 4 s and 1.5 s remain, which
  // puts the root at x = 3.
  AdvanceSeconds(5.5);
  model_.Update();
  EXPECT_TRUE(Near(First(), 3, 1, 0));
  EXPECT_EQ(model_.StartTime(), start + 4 * second);
  // Now 10001.5 s have passed since the moved start: 5000 periods and again 1.5 s. The start moves
  // by whole periods only, so no part of a period is lost.
  AdvanceSeconds(10000);
  model_.Update();
  EXPECT_TRUE(Near(First(), 3, 1, 0));
  EXPECT_EQ(model_.StartTime(), start + 10004 * second);
  // Inside the period: no wrap, the start stays.
  AdvanceSeconds(0.25);
  model_.Update();
  EXPECT_TRUE(Near(First(), 3.5f, 1, 0));
  EXPECT_EQ(model_.StartTime(), start + 10004 * second);
  EXPECT_TRUE(model_.IsPlaying());

  // A loop far shorter than a frame still takes one step per frame.
  ASSERT_TRUE(model_.PlayByName("flicker", true, false));
  // This spans about a hundred thousand million periods of 0.0000001 s. Wrapping them one at a
  // time would hold up the Update practically for ever.
  AdvanceSeconds(10000);
  model_.Update();
  EXPECT_TRUE(model_.IsPlaying());
}

TEST_F(AnimatedModelTest, AModelWithoutSkeletonIsScaledAndBakedOnceHoweverOftenItReturns) {
  // The empty bone name makes the scale apply to models without a skeleton. It is set before
  // loading, so it is there when the entry is first made current.
  model_.SetScaleBone("", Vector3{2, 2, 2});
  ASSERT_TRUE(model_.Load("Models\\thing.xml"));
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(model_.PlayByName("still", false, false));
    EXPECT_FALSE(model_.IsPlaying());
  }
  // An entry without a skeleton succeeds in playing but does not count as a current animation.
  EXPECT_EQ(model_.GetAnimationIndex(), -1);
  // The scale comes first and the mesh matrix second: (0, 1, 0) becomes (0, 2, 0) and then (1, 2,
  // 0). Applying either again on one of the 100 calls would move the vertex further.
  EXPECT_TRUE(Near(First(), 1, 2, 0));
  // A skeleton on the same file gets the file's vertices back.
  ASSERT_TRUE(model_.PlayByName("boxed", false, false));
  // Neither the scale nor the mesh matrix is left in the vertices, because with a skeleton the
  // bones place them.
  EXPECT_TRUE(Near(First(), 0, 1, 0));
  ASSERT_TRUE(model_.PlayByName("still", false, false));
  EXPECT_TRUE(Near(First(), 1, 2, 0));
}

TEST_F(AnimatedModelTest, TheScaleBonesKeysAreScaledAsItsSkeletonLoads) {
  // ROOT matches the bone root without regard to case. The key at 2 s moves from x = 4 to x = 8,
  // so half way the root is at 4 and not at 2.
  model_.SetScaleBone("ROOT", Vector3{2, 1, 1});
  ASSERT_TRUE(model_.Load("Models\\thing.xml"));
  ASSERT_TRUE(model_.PlayByName("walk", false, false));
  AdvanceSeconds(1);
  model_.Update();
  EXPECT_TRUE(Near(First(), 4, 1, 0));
}

TEST_F(AnimatedModelTest, AMissingSkeletonAfterAModelSwitchLeavesThePlayingOneWhole) {
  ASSERT_TRUE(model_.Load("Models\\thing.xml"));
  ASSERT_TRUE(model_.PlayByName("walk", true, false));
  // The entry's box.kms exists and only its skeleton is missing. The new model may therefore
  // replace the old one only after the skeleton has loaded, or walk would be left on the wrong
  // mesh.
  EXPECT_FALSE(model_.PlayByName("gone", false, false));
  EXPECT_STREQ(model_.GetModel().MeshAt(0)->Name(), "body") << "the model was not replaced";
  EXPECT_TRUE(model_.IsPlaying());
  EXPECT_EQ(model_.GetAnimationIndex(), 0);
  AdvanceSeconds(0.5);
  model_.Update();
  EXPECT_TRUE(Near(First(), 1, 1, 0));
  // And a missing model file changes nothing either.
  Remove("box.kms");
  EXPECT_FALSE(model_.PlayByName("still", false, false));
  EXPECT_STREQ(model_.GetModel().MeshAt(0)->Name(), "body");
  EXPECT_TRUE(model_.IsPlaying());
  // The two failed calls left the start time alone: one second after walk began, the root is at x
  // = 2.
  AdvanceSeconds(0.5);
  model_.Update();
  EXPECT_TRUE(Near(First(), 2, 1, 0));
}

TEST_F(AnimatedModelTest, BlendingStartsTheNewAnimationFromTheOldPose) {
  ASSERT_TRUE(model_.Load("Models\\thing.xml"));
  ASSERT_TRUE(model_.PlayByName("walk", false, false));
  AdvanceSeconds(1);
  model_.Update();
  ASSERT_TRUE(model_.PlayByName("wave", false, true));
  // wave's key at 0 now holds walk's pose at 1 s, (2, 0, 0); its key at 2 s is its own.
  AdvanceSeconds(0.00001);
  model_.Update();
  EXPECT_TRUE(Near(First(), 2, 1, 0));
  // In total 1.5 s of the 2 s have passed, three quarters of the way from x = 2 back to 0, which
  // leaves 0.5.
  AdvanceSeconds(1.49999);
  model_.Update();
  EXPECT_TRUE(Near(First(), 0.5f, 1, 0));
}

TEST_F(AnimatedModelTest, LocatorsCarryABonesPlacementAndRotYTurnsIt) {
  // Only idle puts the hand at x = 3; turn has no rest position of its own, so a 3 found there
  // later must have come from the locator.
  Write("idle.ksa", "ksa SA12 1\nbone hand\n  rest at 3 0 0\n  key 0\n");
  Write("turn.ksa", "ksa SA12 1\nbone hand\n  key 0\n");
  data_.Write("Models/loc.xml",
              "<model><animations locatorto='idle' locatorfrom='hand'>"
              "<anim name='idle' kms='man.kms' ksa='idle.ksa'/>"
              "<anim name='turn' kms='man.kms' ksa='turn.ksa' rotY='90'/>"
              "</animations></model>");
  platform::InvalidatePathCache();
  ASSERT_TRUE(model_.Load("Models\\loc.xml"));
  EXPECT_EQ(model_.GetAnimationIndex(), 0) << "locatorto is made current at once";
  Matrix4 m;
  ASSERT_TRUE(model_.GetLocator("HAND", m));
  // Elements 12 to 14 of a matrix hold its translation, so this is the x of the hand's rest
  // position.
  EXPECT_EQ(m[12], 3.0f);
  EXPECT_FALSE(model_.GetLocator("foot", m));

  // Preload leaves the skeleton in the entry, where its bones can be examined without playing it.
  model_.Preload("turn");
  EXPECT_EQ(model_.GetAnimationIndex(), 0) << "preloading makes nothing current";
  Skeleton* turn = model_.EntryAt(1)->skeleton;
  ASSERT_NE(turn, nullptr);
  const Bone& hand = *turn->FindBone("hand");
  // The 3 is still on the x axis, so the quarter turn did not swing the carried position around
  // the origin.
  EXPECT_NEAR(hand.bind[12], 3.0f, 1e-5f);
  // A quarter turn about y takes the bone's z axis to x.
  EXPECT_NEAR(hand.bind[8], 1.0f, 1e-5f);
  // A rotation quaternion holds the sine of half the angle: for 90 degrees about y that is sin 45,
  // about 0.7071.
  EXPECT_NEAR(hand.keys[0].rotation.y, 0.70710677f, 1e-5f);
}

}  // namespace
