// The running scene on a manual game clock, with nodes that log what the scene asks of them
// and silent sounds of known lengths: walks (turn, entry, cross-fade, step sound, ambient),
// immediate switches, node scenes, camera turns, fades, music, and what happens without a
// current node.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ManualSoundRig.h"
#include "ScriptRecording.h"
#include "SilentPcm.h"
#include "TestNode.h"
#include "TempDir.h"
#include "audio/PcmSource.h"
#include "audio/SoundCallback.h"
#include "audio/SoundManager.h"
#include "core/CopyCut.h"
#include "core/GameClock.h"
#include "graphics/Camera.h"
#include "platform/Clock.h"
#include "world/Node.h"
#include "world/Scene.h"

namespace {

// Radians in one degree; the scene and the nodes keep their angles in radians.
constexpr float kDegree = 0.017453292f;

// "<anything>_<milliseconds>.wav" opens as silence that long; nothing else opens.
class LengthOpener : public PcmSourceOpener {
 public:
  // The number after the last underscore is the length: "wind_3000.wav" gives 3000, as atoi stops
  // at the dot. The extension plays no part, so an .mp3 name works as well. A name without an
  // underscore or with no positive number there opens nothing, like a missing file.
  PcmSource* OpenFile(const char* name, bool) override {
    const char* mark = std::strrchr(name, '_');
    if (mark == nullptr) return nullptr;
    const int ms = std::atoi(mark + 1);
    return ms > 0 ? new SilentPcm(ms, false) : nullptr;
  }
  PcmSource* OpenStream(Stream*) override { return nullptr; }
};

// A node that logs its entry, leave and unload, accepts or refuses the visit, and keeps the
// angles and fov offset the scene gives it.
class WalkNode : public TestNode {
 public:
  // The log is held by reference and must outlive the node. The camera gets a usable 800 by 600
  // projection because the scene asks the node for it.
  WalkNode(CallLog& log, const char* nodeName, bool panorama) : TestNode(nodeName), log_(log) {
    isPanorama = panorama;
    camera.SetProjection(45.0f * kDegree, 0.5f, 1000.0f, 0.0f, 0.0f, 800.0f, 600.0f);
  }
  // The log line comes before the hook, so whatever a switch made inside the hook logs follows it.
  // The answer is read after the hook has run.
  bool Enter() override {
    log_.push_back(std::string("enter ") + name);
    if (onEnter) onEnter();
    return accept;
  }
  void Unload() override { log_.push_back(std::string("unload ") + name); }
  // Logged before the hook for the same reason as in Enter.
  void Leave() override {
    log_.push_back(std::string("leave ") + name);
    if (onLeave) onLeave();
  }
  void Update() override { ++updates; }
  void Render() override { ++renders; }
  Camera* GetCamera() override { return &camera; }
  int GetStepId() override { return step; }
  int GetAmbientId() override { return ambientSound; }
  Vector3 GetViewAngles() override { return angles; }
  void SetViewAngles(const Vector3& a) override { angles = a; }
  void SetFov(float offset) override { fov = offset; }
  bool IsHotspotHovered() override { return hovered; }
  void GetHoverCentre(Vector3& centre) override { centre = hoverCentre; }
  Camera* GetEffectCamera() override { return &camera; }

  bool accept = true;
  int step = 0;
  int ambientSound = -1;
  bool hovered = false;
  Vector3 hoverCentre;
  Vector3 angles;
  float fov = 0.0f;
  int updates = 0;
  int renders = 0;
  Camera camera;
  // The hooks run inside the scene's own call, which lets a test ask for a walk or a switch while
  // the scene is in the middle of one. Empty hooks are skipped.
  std::function<void()> onEnter;
  std::function<void()> onLeave;

 private:
  CallLog& log_;
};

// Copies the text with its terminator into memory from MemoryManager, for the scene's
// ambientNames. The tests hand the copy over and do not free it.
char* Dup(const char* text) {
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(MemoryManager::Alloc(n, "test"));
  std::memcpy(copy, text, n);
  return copy;
}

// Tells the two ways a fade can let go of its data apart: Notify when it has run to its end,
// Release when the scene is destroyed first. The last data pointer is kept to show that it arrives
// unchanged.
class CountingCallback : public SoundCallback {
 public:
  void Notify(void* data) override {
    ++notified;
    last = data;
  }
  void Release(void*) override { ++released; }
  int notified = 0;
  int released = 0;
  void* last = nullptr;
};

class SceneRuntime : public ::testing::Test {
 protected:
  // The manual time source is set before the game clock is created, so that the clock starts on
  // it. The scene is filled by hand instead of loaded, which is why its path and its node array
  // are set here.
  SceneRuntime() {
    platform::SetTimeSource(&time_);
    CreateGameClock();
    sound_ = std::make_unique<ManualSoundRig>(&opener_, dir_.File("VORN.ini"));
    scene_ = new Scene;
    CopyCut(scene_->path, sizeof(scene_->path), "level_03\\scene_01");
    // Room for eight nodes; AddNode does not check, so a test may add no more than that.
    scene_->nodes = new Node*[8];
  }
  // Undone in reverse: the scene holds sound channels, so it goes before the sound rig, and the
  // clock goes after both. Deleting a null scene is harmless, which lets a test destroy it early.
  ~SceneRuntime() override {
    delete scene_;
    sound_.reset();
    DestroyGameClock();
    platform::SetTimeSource(nullptr);
  }

  // Appends to the scene's array and returns the node as a WalkNode, so that a test can set its
  // answers before and during a walk. The node is not entered and does not become current.
  WalkNode& AddNode(const char* nodeName, bool panorama = false) {
    WalkNode* node = new WalkNode(log_, nodeName, panorama);
    node->scene = scene_;
    scene_->nodes[scene_->nodeCount++] = node;
    return *node;
  }
  // The clock counts nanoseconds, so 0.01 becomes 10,000,000. Only the time moves; the scene
  // notices it at the next Frame.
  void Seconds(double s) { time_.Advance(static_cast<int64_t>(s * 1e9)); }
  void Frame() { scene_->Update(); }
  // Frames every 10 ms until the walk has ended; the seconds it took.
  double WalkSeconds() {
    // The first frame takes no time: it enters the next node and starts the walk. Time is counted
    // in whole steps, so a result can be one step late, which the tolerance of 0.015 allows.
    // Without a walk the result is 0, and the limit of 10 seconds stops a walk that never ends.
    double elapsed = 0.0;
    Frame();
    while (scene_->nextNode != nullptr && elapsed < 10.0) {
      Seconds(0.01);
      elapsed += 0.01;
      Frame();
    }
    return elapsed;
  }
  // Gives a step id a silent sound of a known length and, separately, the time the walk is to
  // last. The two may differ, and that decides when the step starts. The id is used as an index
  // without a check.
  SoundChannel* Step(int id, int ms, float time) {
    SoundChannel* channel = scene_->LoadSound(("step_" + std::to_string(ms) + ".wav").c_str(),
                                              kSoundNoise, false);
    scene_->stepSounds[id] = channel;
    scene_->stepTimes[id] = time;
    return channel;
  }
  // A missing channel, or one without a sound, counts as not playing.
  static bool Playing(SoundChannel* channel) {
    return channel != nullptr && channel->sound != nullptr && channel->sound->IsPlaying();
  }

  platform::ManualTimeSource time_;
  LengthOpener opener_;
  TempDir dir_;
  // Held by pointer so that the destructor can end it after the scene but before the clock; the
  // opener it was given is a member declared earlier and outlives it.
  std::unique_ptr<ManualSoundRig> sound_;
  CallLog log_;
  Scene* scene_ = nullptr;
};

// Step id 0 has both a sound and a time of 1.5 s, yet neither is used between two stand nodes: the
// walk takes 1 s and stays silent. The log shows the order of a walk: the new node is entered at
// its start, the old one is left and unloaded later.
TEST_F(SceneRuntime, AWalkBetweenStandNodesCrossFadesInOneSecondWithoutAStep) {
  WalkNode& desk = AddNode("desk");
  WalkNode& shelf = AddNode("shelf");
  SoundChannel* step = Step(0, 400, 1.5f);
  ASSERT_TRUE(scene_->Start("desk"));
  desk.angles = {0.1f, 0.2f, 0.0f};
  // Start has already logged the first node's entry, which is not part of the walk.
  log_.clear();
  scene_->GoToNode("SHELF", nullptr);
  // The way back is noted when the walk is asked for, not when it ends.
  EXPECT_STREQ(scene_->previousNode, "desk");
  EXPECT_NEAR(WalkSeconds(), 1.0, 0.015);
  EXPECT_EQ(scene_->currentNode, &shelf);
  EXPECT_EQ(log_, (CallLog{"enter shelf", "leave desk", "unload desk"}));
  EXPECT_FALSE(Playing(step));
  EXPECT_FLOAT_EQ(shelf.angles.y, 0.2f) << "the next node takes the view it was walked to with";
  EXPECT_EQ(shelf.updates, 1) << "the new node's first update comes with the walk's end";
}

// The step is placed so that it ends with the walk: 1.5 s less a 1 s sound starts it at 0.5 s. A 2
// s sound would have to start at -0.5, so it starts at 0. The different ids of the two nodes show
// which of them is asked.
TEST_F(SceneRuntime, AWalkWithAPanoramaLastsTheStepTimeAndItsStepEndsWithIt) {
  struct Case {
    int stepMs;
    double startsAt;  // seconds into the cross-fade
  };
  for (const Case c : {Case{1000, 0.5}, Case{2000, 0.0}}) {
    SCOPED_TRACE(c.stepMs);
    WalkNode& hall = AddNode(("hall" + std::to_string(c.stepMs)).c_str(), true);
    WalkNode& door = AddNode(("door" + std::to_string(c.stepMs)).c_str());
    hall.step = 5;
    door.step = 2;  // walking into a panorama, the node walked from gives the step
    SoundChannel* step = Step(2, c.stepMs, 1.5f);
    // The current node is set directly, without Start, since only the walk away from it matters
    // here.
    scene_->currentNode = &door;
    scene_->GoToNode(hall.name, nullptr);
    Frame();
    double elapsed = 0.0;
    while (!Playing(step) && elapsed < 2.0) {
      Seconds(0.01);
      elapsed += 0.01;
      Frame();
    }
    EXPECT_NEAR(elapsed, c.startsAt, 0.015);
    while (scene_->nextNode != nullptr && elapsed < 3.0) {
      Seconds(0.01);
      elapsed += 0.01;
      Frame();
    }
    EXPECT_NEAR(elapsed, 1.5, 0.015);
    EXPECT_FLOAT_EQ(hall.fov, 0.0f);
    // The channel is closed and its slot emptied before the next case puts its own sound under the
    // same id.
    g_SoundManager->CloseSound(step);
    scene_->stepSounds[2] = nullptr;
  }
}

// The first walk leaves the panorama, so the node walked to gives step 3, which has a time but no
// sound. In the second walk id 9 has no entry, and the walk falls back to 1 s. Both nodes get 9,
// so it does not matter which one is asked.
TEST_F(SceneRuntime, AStepWithoutItsSoundOrOutsideTheIdsWalksSilentlyOrForOneSecond) {
  WalkNode& hall = AddNode("hall", true);
  WalkNode& door = AddNode("door");
  scene_->stepTimes[3] = 0.5f;
  door.step = 3;
  scene_->currentNode = &hall;
  scene_->GoToNode("door", nullptr);
  EXPECT_NEAR(WalkSeconds(), 0.5, 0.015) << "the step time is kept without the sound";
  door.step = 9;
  hall.step = 9;
  scene_->GoToNode("hall", nullptr);
  EXPECT_NEAR(WalkSeconds(), 1.0, 0.015);
}

// State 1 is the turn, and from state 3 on the turn is over. The angle between view and hotspot
// divided by 45 degrees a second gives its length, and the yaw moves evenly: 45 degrees after the
// first of two seconds.
TEST_F(SceneRuntime, TheWalkTurnsToTheHoveredHotspotTheShorterWayOncePerEnabledWalk) {
  WalkNode& hall = AddNode("hall", true);
  AddNode("door");
  hall.hovered = true;
  hall.hoverCentre = {1.0f, 0.0f, 0.0f};  // a quarter turn to the right
  scene_->currentNode = &hall;
  scene_->GoToNode("door", nullptr);
  Frame();
  EXPECT_EQ(scene_->walkState, 1);
  EXPECT_NEAR(scene_->turnDuration, 2.0f, 1e-4f) << "90 degrees at 45 a second";
  Seconds(1.0);
  Frame();
  EXPECT_NEAR(hall.angles.y, 45.0f * kDegree, 1e-3f);
  // Slightly more than the remaining second, so that rounding cannot leave the turn unfinished.
  Seconds(1.01);
  Frame();
  EXPECT_GE(scene_->walkState, 3);
  EXPECT_NEAR(hall.angles.y, 90.0f * kDegree, 1e-4f);
  while (scene_->nextNode != nullptr) {
    Seconds(0.1);
    Frame();
  }

  // 350 degrees to 10 passes through 0.
  scene_->currentNode = &hall;
  hall.angles = {0.0f, 350.0f * kDegree, 0.0f};
  hall.hoverCentre = {std::sin(10.0f * kDegree), 0.0f, std::cos(10.0f * kDegree)};
  scene_->GoToNode("door", nullptr);
  Frame();
  // The difference is taken as 20 degrees, not 340. The factor 1.2732395 is 4 / pi, seconds per
  // radian at 45 degrees a second, so the turn lasts about 0.44 s.
  EXPECT_NEAR(scene_->turnDuration, 20.0f * 1.2732395f * kDegree, 1e-4f);
  Seconds(scene_->turnDuration / 2.0f);
  Frame();
  EXPECT_NEAR(hall.angles.y, 0.0f, 1e-3f);
  // Drops the walk by hand, so that the next one can be asked for from the same node.
  scene_->nextNode = nullptr;

  // Rotation off: the next walk goes without a turn, the one after turns again.
  scene_->SetRotationEnabled(false);
  scene_->GoToNode("door", nullptr);
  Frame();
  EXPECT_GE(scene_->walkState, 3);
  scene_->nextNode = nullptr;
  scene_->currentNode = &hall;
  scene_->GoToNode("door", nullptr);
  Frame();
  EXPECT_EQ(scene_->walkState, 1);
}

// A turn of 60 degrees is cut to 45 before its length is worked out, hence 1 s and not 1.33. The
// yaw uses the same speed and the same shorter way as the turn of a walk: 20 degrees take about
// 0.44 s.
TEST_F(SceneRuntime, CameraTurnsClampThePitchAndTakeTheShorterWay) {
  WalkNode& hall = AddNode("hall", true);
  scene_->currentNode = &hall;
  EXPECT_NEAR(scene_->TurnCameraTo(60.0f * kDegree, 0.0f), 1.0f, 1e-4f) << "pitch held at 45";
  Seconds(1.01);
  Frame();
  EXPECT_NEAR(hall.angles.x, 45.0f * kDegree, 1e-5f);
  EXPECT_FALSE(scene_->cameraTurnActive);

  hall.angles = {0.0f, 350.0f * kDegree, 0.0f};
  const float seconds = scene_->TurnCameraTo(0.0f, 10.0f * kDegree);
  EXPECT_NEAR(seconds, 20.0f * kDegree * 1.2732395f, 1e-4f);
  Seconds(seconds / 2.0f);
  Frame();
  EXPECT_NEAR(hall.angles.y, 0.0f, 1e-3f);
}

// For the entry the objects go back to how they were loaded, so the entry script finds them in
// that state. A refusal brings the visibility back but not the cursor, which goes from 4 to 1. The
// game clock must be running again afterwards.
TEST_F(SceneRuntime, ARefusedNodeLeavesTheSceneWhereItWasWithItsVisibility) {
  WalkNode& desk = AddNode("desk");
  WalkNode& shelf = AddNode("shelf");
  scene_->objects = new ObjectRecord[1];
  scene_->objectCount = 1;
  ObjectRecord& box = scene_->objects[0];
  box.visible = true;  // shown by a script, hidden at load
  box.cursor = 4;
  ASSERT_TRUE(scene_->Start("desk"));
  shelf.accept = false;
  bool hiddenDuringEntry = true;
  shelf.onEnter = [&] { hiddenDuringEntry = !box.visible; };
  scene_->GoToNode("shelf", nullptr);
  Frame();
  EXPECT_EQ(desk.renders, 1) << "the frame shows the node the player stays at";
  EXPECT_TRUE(hiddenDuringEntry);
  EXPECT_EQ(scene_->nextNode, nullptr);
  EXPECT_EQ(scene_->currentNode, &desk);
  EXPECT_TRUE(box.visible);
  EXPECT_EQ(box.cursor, 1);
  EXPECT_FALSE(g_gameClock->IsPaused());
}

// The second walk is asked for inside the first one's entry and starts only once the desk has been
// left and unloaded. WalkSeconds runs on through both, so nextNode is never seen empty between
// them. The 0.03 on top of two cross-fades are three frames of 10 ms.
TEST_F(SceneRuntime, AWalkAskedForDuringAWalkWaitsForItsEnd) {
  AddNode("desk");
  WalkNode& shelf = AddNode("shelf");
  AddNode("hall");
  ASSERT_TRUE(scene_->Start("desk"));
  shelf.onEnter = [&] { scene_->GoToNode("hall", nullptr); };
  log_.clear();
  scene_->GoToNode("shelf", nullptr);
  EXPECT_NEAR(WalkSeconds(), 2.03, 0.015) << "one walk after the other";
  EXPECT_STREQ(scene_->currentNode->name, "hall");
  EXPECT_EQ(log_, (CallLog{"enter shelf", "leave desk", "unload desk", "enter hall",
                           "leave shelf", "unload shelf"}));
}

// A switch has to win over the walk it interrupts, whichever stage that has reached; afterwards
// nextNode is null and the node switched to stays current, not the one being walked to.
TEST_F(SceneRuntime, ASwitchFromAnEntryOrLeaveScriptOrATimerEndsTheWalk) {
  WalkNode& desk = AddNode("desk");
  WalkNode& shelf = AddNode("shelf");
  WalkNode& hall = AddNode("hall");
  ASSERT_TRUE(scene_->Start("desk"));
  // This runs inside the walk's first frame. The shelf accepts the visit, but the switch made
  // during its entry counts.
  shelf.onEnter = [&] { scene_->SetNode("hall", false); };
  scene_->GoToNode("shelf", nullptr);
  Frame();
  EXPECT_EQ(scene_->nextNode, nullptr);
  EXPECT_EQ(scene_->currentNode, &hall);
  // Without its hook the shelf can be walked to normally in the next cases.
  shelf.onEnter = nullptr;

  hall.onLeave = [&] {
    hall.onLeave = nullptr;
    scene_->SetNode("desk", false);
  };
  scene_->GoToNode("shelf", nullptr);
  WalkSeconds();
  EXPECT_EQ(scene_->nextNode, nullptr);
  EXPECT_EQ(scene_->currentNode, &desk);

  scene_->GoToNode("shelf", nullptr);
  Frame();
  Seconds(0.5);
  Frame();
  scene_->SetNode("hall", false);  // a timer's load_node half way through the cross-fade
  EXPECT_EQ(scene_->nextNode, nullptr);
  EXPECT_EQ(scene_->currentNode, &hall);
  // No walk is left, so the loop in WalkSeconds is not entered and the old cross-fade cannot
  // finish later and change the node.
  EXPECT_EQ(WalkSeconds(), 0.0);
}

// The panel is touched only when hideInterface differs between the old node and the new one, so
// desk to shelf shows and hides nothing. Walks also stop the dialogues; direct switches do not.
TEST_F(SceneRuntime, ThePanelFollowsTheNodesThatHideIt) {
  CallLog calls;
  RecordingGame game(calls);
  AddNode("desk");
  AddNode("shelf");
  WalkNode& map = AddNode("map");
  map.hideInterface = true;
  ASSERT_TRUE(scene_->Start("desk"));
  struct Step {
    const char* to;
    bool walk;
    CallLog calls;
  };
  // The steps build on each other: each starts at the node where the one before it ended, the
  // first at the desk.
  const Step steps[] = {
      {"map", true, {"StopDialogues()", "HidePanel()"}},
      {"desk", true, {"StopDialogues()", "ShowPanel()"}},
      {"shelf", true, {"StopDialogues()"}},
      {"map", false, {"HidePanel()"}},
      {"desk", false, {"ShowPanel()"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.to);
    calls.clear();
    if (step.walk) {
      scene_->GoToNode(step.to, nullptr);
      WalkSeconds();
    } else {
      scene_->SetNode(step.to, false);
    }
    EXPECT_STREQ(scene_->GetCurrentNodeName(), step.to);
    EXPECT_EQ(calls, step.calls);
  }
}

// The ambient sounds share the walk's second. At 0.25 s the new one is at 0.25 / 0.5 = half volume
// and the old one still full; at 0.75 s the new one is past its rise and the old one at (1 - 0.75)
// / 0.5 = half.
TEST_F(SceneRuntime, OneAmbientIdKeepsItsSoundAndTwoCrossFade) {
  WalkNode& desk = AddNode("desk");
  WalkNode& shelf = AddNode("shelf");
  WalkNode& hall = AddNode("hall");
  scene_->ambientNames[1] = Dup("wind_3000.wav");
  scene_->ambientNames[2] = Dup("rain_3000.wav");
  desk.ambientSound = shelf.ambientSound = 1;
  hall.ambientSound = 2;
  ASSERT_TRUE(scene_->Start("desk"));
  SoundChannel* wind = scene_->ambient;
  ASSERT_TRUE(Playing(wind));
  scene_->GoToNode("shelf", nullptr);
  WalkSeconds();
  EXPECT_EQ(scene_->ambient, wind) << "the same id keeps its sound";
  EXPECT_EQ(scene_->previousAmbient, nullptr);

  const int full = g_SoundManager->CategoryVolume(kSoundNoise);
  scene_->GoToNode("hall", nullptr);
  Frame();
  SoundChannel* rain = scene_->ambient;
  // ambient already points to the new sound while the old one, kept in previousAmbient, is still
  // heard.
  ASSERT_NE(rain, wind);
  EXPECT_EQ(scene_->previousAmbient, wind);
  Seconds(0.25);
  Frame();
  EXPECT_NEAR(rain->volume, full * 0.5f, 1.0f) << "rising over the first half";
  EXPECT_EQ(wind->volume, full);
  Seconds(0.5);
  Frame();
  EXPECT_NEAR(wind->volume, full * 0.5f, 1.0f) << "falling over the second half";
  WalkSeconds();
  EXPECT_EQ(scene_->previousAmbient, nullptr);
  EXPECT_EQ(rain->volume, full);
  EXPECT_EQ(scene_->ambientId, 2);
  // An invalid id is not ignored: it ends the running ambient and leaves -1.
  scene_->SelectAmbient(12);
  EXPECT_EQ(scene_->ambientId, -1) << "an id outside 0..7 is none";
  EXPECT_EQ(scene_->ambient, nullptr);
}

TEST_F(SceneRuntime, AnAmbientStartedUnderAMovieWaitsPausedForItsEnd) {
  CallLog calls;
  RecordingGame game(calls);
  AddNode("desk");
  scene_->ambientNames[3] = Dup("wind_3000.wav");
  scene_->ambientNames[4] = Dup("rain_3000.wav");
  ASSERT_TRUE(scene_->Start("desk"));
  // The refill thread starts a streamed sound once its first half is in.
  auto activeWithin = [&](int ms) {
    // Waits in real time, because the refill thread does not follow the manual clock. The last
    // check after the loop catches a start during the final sleep.
    for (int waited = 0; waited < ms; ++waited) {
      if (scene_->ambient->sound->IsActive()) return true;
      platform::SleepMs(1);
    }
    return scene_->ambient->sound->IsActive();
  };
  // First without a movie, to show that an ambient does start here; otherwise the silence under
  // the movie would prove nothing.
  scene_->SelectAmbient(4);
  ASSERT_NE(scene_->ambient, nullptr);
  EXPECT_TRUE(activeWithin(2000));
  game.moviePlaying = true;
  scene_->SelectAmbient(3);
  ASSERT_NE(scene_->ambient, nullptr);
  EXPECT_EQ(scene_->ambientId, 3);
  EXPECT_FALSE(activeWithin(100)) << "paused until the movie's sounds resume";
}

// The name is looked up before anything is changed, so an unknown one causes no entry, no leave
// and no change to the objects.
TEST_F(SceneRuntime, SwitchesToNoNodeChangeNothingAndKeepAMoviesPause) {
  WalkNode& desk = AddNode("desk");
  WalkNode& shelf = AddNode("shelf");
  scene_->objects = new ObjectRecord[1];
  scene_->objectCount = 1;
  scene_->objects[0].visible = true;
  ASSERT_TRUE(scene_->Start("desk"));
  log_.clear();
  scene_->SetNode("nowhere", false);
  scene_->StepBack();  // no previous node yet
  EXPECT_TRUE(scene_->objects[0].visible);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(scene_->currentNode, &desk);

  // The switch pauses the clock during the entry and resumes it afterwards. A pause already there
  // must survive that, or the game's time would run on under the movie.
  g_gameClock->Pause();  // a movie's
  desk.angles = {0.3f, 0.4f, 0.0f};
  // With true the new node takes over the view angles of the old one.
  scene_->SetNode("shelf", true);
  EXPECT_TRUE(g_gameClock->IsPaused()) << "the switch lifts only its own pause";
  EXPECT_EQ(scene_->currentNode, &shelf);
  EXPECT_FLOAT_EQ(shelf.angles.y, 0.4f);
  EXPECT_EQ(log_, (CallLog{"enter shelf", "leave desk", "unload desk"}));
  g_gameClock->Resume();

  // The way back can be set by name, and StepBack then uses it like one left by a walk.
  scene_->SetBackNode("desk");
  scene_->StepBack();
  EXPECT_EQ(scene_->currentNode, &desk);
}

// Each call must cope with currentNode being null. TurnCameraTo answers with a negative number,
// since 0 or more would be a duration, and the node name is an empty string, not null.
TEST_F(SceneRuntime, WithoutACurrentNodeTheSceneAnswersNothing) {
  WalkNode& desk = AddNode("desk");
  desk.accept = false;
  EXPECT_FALSE(scene_->Start("desk")) << "a start node refusing the visit is not current";
  EXPECT_FALSE(scene_->Start("gone"));
  EXPECT_EQ(scene_->currentNode, nullptr);
  Frame();
  EXPECT_EQ(desk.updates, 0);
  // The desk exists, but without a node to walk from no walk begins.
  scene_->GoToNode("desk", nullptr);
  EXPECT_EQ(scene_->nextNode, nullptr);
  EXPECT_LT(scene_->TurnCameraTo(0.1f, 0.1f), 0.0f);
  EXPECT_FALSE(scene_->cameraTurnActive);
  scene_->LookAtObject("box");
  ObjectRecord* picked = nullptr;
  EXPECT_FALSE(scene_->PickObjectAtCursor(picked));
  EXPECT_FALSE(scene_->CallFunction("anything"));
  EXPECT_STREQ(scene_->GetCurrentNodeName(), "");
  EXPECT_FALSE(scene_->WalkBack());
}

// A failed load must leave no trace: the objects stay visible, and the way back keeps the name set
// before instead of being overwritten with the desk.
TEST_F(SceneRuntime, ANodeSceneIsMadeFirstAndNamesTheNodeItWasOpenedFrom) {
  WalkNode& desk = AddNode("desk");
  scene_->objects = new ObjectRecord[1];
  scene_->objectCount = 1;
  scene_->objects[0].visible = true;
  ASSERT_TRUE(scene_->Start("desk"));
  scene_->SetBackNode("shelf");
  log_.clear();
  EXPECT_FALSE(scene_->LoadNodeScene("missing")) << "no file, no node";
  EXPECT_TRUE(scene_->objects[0].visible);
  EXPECT_STREQ(scene_->previousNode, "shelf");
  EXPECT_EQ(scene_->currentNode, &desk);
  EXPECT_STREQ(scene_->GetCurrentNodeName(), "desk");
}

// The two flags part at the end: fadeActive falls when the second is over, while fadedOut rises
// and remains for the game to see. Half way neither the end nor an update of the node has come.
TEST_F(SceneRuntime, TheGamesFadeEndsFadedOutAfterOneSecond) {
  WalkNode& desk = AddNode("desk");
  ASSERT_TRUE(scene_->Start("desk"));
  scene_->StartSceneFade(0);
  Seconds(0.5);
  Frame();
  EXPECT_FALSE(scene_->fadedOut);
  EXPECT_EQ(desk.updates, 0) << "no input during the game's fade";
  Seconds(0.5);
  Frame();
  EXPECT_TRUE(scene_->fadedOut);
  EXPECT_FALSE(scene_->fadeActive);
}

// The frame in which the fade ends still gives the node no update; only the one after it does,
// which is why updates is 1 after four frames.
TEST_F(SceneRuntime, AScriptFadeTellsItsCallbackOnceAndLocksInputUntilItEnds) {
  WalkNode& desk = AddNode("desk");
  ASSERT_TRUE(scene_->Start("desk"));
  CountingCallback callback;
  int data = 0;
  scene_->StartFade(false, &callback, &data, true, 2.0f);
  Frame();
  Seconds(1.0);
  Frame();
  EXPECT_EQ(desk.updates, 0);
  EXPECT_EQ(callback.notified, 0);
  Seconds(1.0);
  Frame();
  EXPECT_EQ(callback.notified, 1);
  EXPECT_EQ(callback.last, &data);
  EXPECT_FALSE(scene_->scriptFade);
  Frame();
  EXPECT_EQ(callback.notified, 1);
  EXPECT_EQ(desk.updates, 1) << "input again once the fade has ended";

  // A fade still running when the scene goes gives its data back.
  scene_->StartFade(true, &callback, &data, false, 5.0f);
  delete scene_;
  // Cleared so that the fixture's destructor does not delete the scene a second time.
  scene_ = nullptr;
  EXPECT_EQ(callback.released, 1);
  EXPECT_EQ(callback.notified, 1);
}

// The start time is counted in whole seconds from the last start, not from the beginning of the
// game: begun at 2.01 s, the music is due again 5 s later, 3.5 s for its length and 2 for the
// delay, with the fraction cut off.
TEST_F(SceneRuntime, MusicStartsAfterItsDelayAndAgainAfterItsLengthAndTheDelay) {
  AddNode("desk");
  scene_->music = scene_->LoadSound("tune_3500.mp3", kSoundMusic, false);
  scene_->musicDelay = 2;
  scene_->nextMusicStart = 2;
  ASSERT_TRUE(scene_->Start("desk"));
  Seconds(1.9);
  Frame();
  EXPECT_FALSE(Playing(scene_->music));
  Seconds(0.11);
  Frame();
  EXPECT_TRUE(Playing(scene_->music));
  EXPECT_EQ(scene_->nextMusicStart, 5) << "int(3.5 + 2)";

  scene_->StopMusic();
  EXPECT_FALSE(Playing(scene_->music));
  // After a stop only the delay is left to wait, as there is no length to sit out.
  EXPECT_EQ(scene_->nextMusicStart, 2);
  scene_->PauseMusic();
  // Longer than the delay of 2 s, so the music would have started again if it were not paused, and
  // longer than the fade of 1.5 s, so the volume has reached 0.
  Seconds(3.0);
  Frame();
  EXPECT_FALSE(Playing(scene_->music)) << "paused music does not come back";
  EXPECT_EQ(scene_->musicFade, 0);
  EXPECT_EQ(scene_->music->volume, 0);
  scene_->ResumeMusic();
  Seconds(0.75);
  Frame();
  EXPECT_NEAR(scene_->music->volume, g_SoundManager->CategoryVolume(kSoundMusic) * 0.5f, 1.0f);
  // 0.75 and 0.76 make 1.51 s, just past the end of the fade.
  Seconds(0.76);
  Frame();
  EXPECT_EQ(scene_->music->volume, g_SoundManager->CategoryVolume(kSoundMusic));
  EXPECT_EQ(scene_->musicFade, 0);
}

// Music and ambient share one fade but not one goal: the music falls to 0 and the ambient to half.
// After 0.75 of 1.5 s the music is at 0.5 and the ambient at 1 - 0.5 * 0.5 = 0.75 of its
// category's volume.
TEST_F(SceneRuntime, TheSoundtrackFadesOutMusicAndHalfTheAmbientOverOneAndAHalfSeconds) {
  WalkNode& desk = AddNode("desk");
  scene_->ambientNames[0] = Dup("wind_3000.wav");
  desk.ambientSound = 0;
  scene_->music = scene_->LoadSound("tune_3500.mp3", kSoundMusic, false);
  ASSERT_TRUE(scene_->Start("desk"));
  ASSERT_NE(scene_->ambient, nullptr);
  const float music = static_cast<float>(g_SoundManager->CategoryVolume(kSoundMusic));
  const float noise = static_cast<float>(g_SoundManager->CategoryVolume(kSoundNoise));
  scene_->FadeOutSoundtrack();
  EXPECT_TRUE(scene_->musicPaused);
  Seconds(0.75);
  Frame();
  EXPECT_NEAR(scene_->music->volume, music * 0.5f, 1.0f);
  EXPECT_NEAR(scene_->ambient->volume, noise * 0.75f, 1.0f);
  Seconds(0.76);
  Frame();
  EXPECT_EQ(scene_->soundtrackFade, 0);
  EXPECT_EQ(scene_->music->volume, 0);
  EXPECT_NEAR(scene_->ambient->volume, noise * 0.5f, 1.0f);
  scene_->FadeInSoundtrack();
  EXPECT_FALSE(scene_->musicPaused);
  Seconds(1.6);
  Frame();
  // The tolerance of 0 asks for the exact category volume, so no rounding from the fade may
  // remain.
  EXPECT_NEAR(scene_->music->volume, music, 0.0f);
  EXPECT_NEAR(scene_->ambient->volume, noise, 0.0f);
}

}  // namespace
