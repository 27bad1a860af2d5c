// Start-up and shut-down of the whole program with the engine singletons behind a logging
// factory, the graphics on the recording back end and the window on the virtual X server.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTestKit.h"
#include "KflFixture.h"
#include "RenderDX8/RendererGlobal.h"
#include "app/Application.h"
#include "app/GameWindow.h"
#include "core/EpisodeInfo.h"
#include "core/FileSystem.h"
#include "core/GameClock.h"
#include "core/InputDevice.h"
#include "platform/MessageBox.h"
#include "platform/RecordingGfx.h"
#include "platform/Window.h"
#include "platform/WindowClass.h"

namespace {

using namespace platform;

// The first log is taken by value, so shared constants such as kUpToRenderer stay unchanged when a
// test appends its own steps to them.
Log Concat(Log a, const Log& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each test arranges failures or frame counts in factory_ and gfx_, calls Run, then compares one
// log. Factory calls and message boxes go into that same log, so their relative order is checked
// as well.
class Startup : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // The skip returns before the back end and the sink are installed, but googletest still calls
    // TearDown afterwards.
    if (!VideoAvailable()) GTEST_SKIP() << "no display";
    // The two 800x600 rates give the nearest-mode search a real choice: 83 Hz is 2 away from 85
    // and 23 from 60, while 70 Hz is 10 from 60 and 15 from 85.
    gfx_.config.modes = {GfxDisplayMode{800, 600, 60, kGfxFmtX8R8G8B8},
                         GfxDisplayMode{800, 600, 85, kGfxFmtX8R8G8B8},
                         GfxDisplayMode{1024, 768, 60, kGfxFmtX8R8G8B8}};
    gfx_.Install();
    std::string error;
    // Start-up needs this package to get as far as creating the input device, so every test gets
    // one and the test for its absence deletes it again.
    ASSERT_TRUE(WriteKfl(dir_.File("Data/System/system.kfl"), "system", {{"a.txt", "a"}}, &error))
        << error;
    // The sink holds a pointer to this fixture, so TearDown has to clear it before the fixture is
    // destroyed. It looks up factory_.log on each call and therefore keeps working after factory_
    // is reassigned.
    SetMessageBoxSink([this](const std::string& caption, const std::string& text, MessageBoxKind,
                             const std::string&) {
      factory_.log.push_back("message box " + caption + ": " + text);
    });
  }
  void TearDown() override {
    SetMessageBoxSink(nullptr);
    gfx_.Uninstall();
    ProgramFolderTest::TearDown();
  }

  // `exitCode`: 0 when the loop ran, 1 when start-up failed.
  void Run(int exitCode = 0) {
    // The application is still in scope during the checks below, so they show that its Run method
    // does the clean-up and not its destructor.
    Application application(&factory_);
    EXPECT_EQ(application.Run(), exitCode);
    // Nothing the run published outlives it.
    EXPECT_EQ(g_config, nullptr);
    EXPECT_EQ(g_FileSystem, nullptr);
    EXPECT_EQ(g_episodeInfo, nullptr);
    EXPECT_EQ(g_gameWindow, nullptr);
    EXPECT_EQ(g_inputDevice, nullptr);
    EXPECT_EQ(g_gameClock, nullptr);
    EXPECT_EQ(g_renderer, nullptr);
    // The zero counts show that devices and adapters were really released, which null global
    // pointers alone would not prove.
    EXPECT_EQ(gfx_.liveDevices, 0);
    EXPECT_EQ(gfx_.liveAdapters, 0);
    EXPECT_TRUE(IniWritten()) << "the configuration is saved however the run ended";
  }

  RecordingGfx gfx_;
  LoggingFactory factory_;
};

const Log kUpToRenderer = {"create input", "create resource manager", "create renderer RenderDX8",
                           "renderer init"};

TEST_F(Startup, SuccessfulRunCreatesInOrderPlaysTheIntroThenTheGameAndShutsDownInReverse) {
  WriteIni("[ENGINE]\nDesiredRefreshRate=60\n");
  // Two frames of each kind make repeated updates visible in the log; tests that leave the counts
  // alone expect one intro frame and one game frame.
  factory_.introFrames = 2;
  factory_.gameFrames = 2;
  Run();
  const Log expected =
      Concat(Concat(kUpToRenderer, {"set display 800x600 60 Hz", "create sound manager",
                                    "start intro", "intro frame", "intro frame", "delete intro",
                                    "create game game.xml", "game frame", "game frame"}),
             Concat(ShutdownLog(), {"release renderer"}));
  EXPECT_EQ(factory_.log, expected);
  // Every frame cleared to black with depth 1 and presented: two intro frames, two game frames.
  EXPECT_EQ(gfx_.CountOf(kRecPresent), 4);
  EXPECT_EQ(gfx_.CountOf(kRecBeginScene), 4);
  EXPECT_EQ(gfx_.CountOf(kRecEndScene), 4);
  // Colour and depth are counted separately by flag because a single clear call can carry both;
  // one combined call or two separate calls per frame would each give 4.
  int colourClears = 0, depthClears = 0;
  for (const RecordedCall& c : gfx_.CallsOf(kRecClear)) {
    if (c.value & kGfxClearTarget) {
      EXPECT_EQ(c.color, 0xFF000000u);
      ++colourClears;
    }
    if (c.value & kGfxClearZBuffer) {
      EXPECT_FLOAT_EQ(c.z, 1.0f);
      ++depthClears;
    }
  }
  EXPECT_EQ(colourClears, 4);
  EXPECT_EQ(depthClears, 4);
}

TEST_F(Startup, StartupStatesAreSetOnceTheDisplayIsUp) {
  WriteIni("[ENGINE]\nDesiredRefreshRate=60\n");
  Run();
  const std::vector<RecordedCall> viewports = gfx_.CallsOf(kRecSetViewport);
  // Calling back() on an empty vector is undefined, so the test must stop here if no viewport was
  // recorded. The last viewport is the one left in force.
  ASSERT_FALSE(viewports.empty());
  EXPECT_EQ(viewports.back().rect.left, 0);
  EXPECT_EQ(viewports.back().rect.top, 0);
  EXPECT_EQ(viewports.back().rect.right, 800);
  EXPECT_EQ(viewports.back().rect.bottom, 600);
  // Ambient starts at 1 because the expected value is 0. The saw flags separately catch a state
  // that was never set at all.
  uint32_t ambient = 1, zfunc = 0, minFilter = 0;
  bool sawAmbient = false, sawZFunc = false, sawFilter = false;
  // Later calls overwrite earlier ones, so the values compared are the last ones set during the
  // whole run, not the first.
  for (const RecordedCall& c : gfx_.log) {
    if (c.kind == kRecSetRenderState && c.index == kGfxRsAmbient)
      sawAmbient = true, ambient = c.value;
    if (c.kind == kRecSetRenderState && c.index == kGfxRsZFunc) sawZFunc = true, zfunc = c.value;
    // For texture stage states subIndex selects the state; the stage itself is not tested, so a
    // call for any stage counts. The value kept in minFilter is the mip filter.
    if (c.kind == kRecSetTextureStageState && c.subIndex == kGfxTssMipFilter)
      sawFilter = true, minFilter = c.value;
  }
  EXPECT_TRUE(sawAmbient && sawZFunc && sawFilter);
  EXPECT_EQ(ambient, 0u);
  EXPECT_EQ(zfunc, static_cast<uint32_t>(kGfxCmpLessEqual));
  EXPECT_EQ(minFilter, static_cast<uint32_t>(kGfxFilterLinear));  // trilinear: linear mip
}

// With no configured rate the search comes before the first attempt to set the display, and 83 Hz
// resolves to the 85 Hz mode. A configured rate is tried as it stands first, as the 70 Hz test
// shows.
TEST_F(Startup, WithoutVornIniTheRefreshRateIs83AndTheNearestModeIsChosenFirst) {
  Run();
  const Log expected =
      Concat(Concat(kUpToRenderer, {"find mode near 83 Hz, same size", "set display 800x600 85 Hz",
                                    "create sound manager", "start intro", "intro frame",
                                    "delete intro", "create game game.xml", "game frame"}),
             Concat(ShutdownLog(), {"release renderer"}));
  EXPECT_EQ(factory_.log, expected);
}

// The arrange member is a plain function pointer, so its lambdas cannot capture anything and
// receive the factory and the back end as arguments. A renderer that was made but failed to
// initialise still has to be released, hence rendererMade.
struct FailureCase {
  const char* name;
  void (*arrange)(LoggingFactory& factory, RecordingGfx& gfx);
  Log startLog;  // what start-up logs before shut-down begins
  bool rendererMade;
};

// This is built from kUpToRenderer during static initialisation, which follows definition order
// within a file, so it must stay below that constant and above kFailures.
const Log kDisplaySet = Concat(kUpToRenderer, {"set display 800x600 60 Hz"});

const FailureCase kFailures[] = {
    {"no input device",
     [](LoggingFactory& f, RecordingGfx&) { f.failInput = true; },
     {"create input"},
     false},
    {"no resource manager",
     [](LoggingFactory& f, RecordingGfx&) { f.failResourceManager = true; },
     {"create input", "create resource manager"},
     false},
    {"no renderer",
     [](LoggingFactory& f, RecordingGfx&) { f.failRenderer = true; },
     {"create input", "create resource manager", "create renderer RenderDX8"},
     false},
    {"renderer does not start", [](LoggingFactory& f, RecordingGfx&) { f.failRendererInit = true; },
     Concat(kUpToRenderer, {"message box ERROR: The graphics device could not be started (it "
                            "needs OpenGL 2.1 with framebuffer objects)."}),
     true},
    {"display mode fails twice",
     [](LoggingFactory&, RecordingGfx& g) {
       // With -1 as the last field the failure persists, so the retry after the mode search fails
       // too. The test that recovers uses 1 there, and only the first attempt fails.
       g.config.failures[kRecEntryCreateDevice] = RecordingFailure{kGfxErrNotAvailable, 0, -1};
     },
     Concat(kUpToRenderer,
            {"set display 800x600 60 Hz failed", "find mode near 60 Hz, same size",
             "set display 800x600 60 Hz failed",
             "message box ERROR: " + std::string(GfxResultText(kGfxErrNotAvailable))}),
     true},
    {"device capabilities unreadable",
     [](LoggingFactory&, RecordingGfx& g) {
       g.config.failures[kRecEntryGetDeviceCaps] = RecordingFailure{kGfxErrNotAvailable, 0, -1};
     },
     Concat(kUpToRenderer, {"message box Exception: Software Exception"}),
     true},
    {"no sound manager", [](LoggingFactory& f, RecordingGfx&) { f.failSoundManager = true; },
     Concat(kDisplaySet, {"create sound manager"}), true},
    {"first logo movie missing", [](LoggingFactory& f, RecordingGfx&) { f.failIntro = true; },
     Concat(kDisplaySet, {"create sound manager", "start intro"}), true},
};

TEST_F(Startup, EachFailurePointEndsStartupShutsDownInOrderAndSavesTheConfiguration) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so the log, the failure switches and the counters of the
    // previous case are dropped here. The back end's two failure entries are reset next, and
    // arrange must come after both.
    factory_ = LoggingFactory();
    gfx_.config.failures[kRecEntryCreateDevice] = RecordingFailure{};
    gfx_.config.failures[kRecEntryGetDeviceCaps] = RecordingFailure{};
    WriteIni("[ENGINE]\nDesiredRefreshRate=60\n");
    c.arrange(factory_, gfx_);
    Run(1);
    // The same shut-down steps are expected however early start-up stopped, even when the input
    // device was never created. Only the renderer's release depends on the case.
    Log expected = Concat(c.startLog, ShutdownLog());
    if (c.rendererMade) expected.push_back("release renderer");
    Log got = factory_.log;
    // The exception's report holds more lines than its method; the first one tells enough.
    for (std::string& line : got) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (line.rfind("message box Exception", 0) == 0)
        line = line.substr(0, line.find('\n'));
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(factory_.introUpdates, 0) << "no frame runs after a failed start";
  }
}

TEST_F(Startup, WithoutTheSystemPackageNothingStartsAndTheRunFails) {
  std::filesystem::remove(dir_.File("Data/System/system.kfl"));
  // The file was removed behind the program's back, so cached path lookups are discarded before
  // the run.
  platform::InvalidatePathCache();
  Run(1);
  // One entry means that no factory call was logged, neither creation nor shut-down, unlike the
  // other failures. It also guards the access to the first element below.
  ASSERT_EQ(factory_.log.size(), 1u);
  EXPECT_EQ(factory_.log[0].rfind("message box ERROR: The System package could not be opened: ", 0),
            0u)
      << factory_.log[0];
}

TEST_F(Startup, DisplayModeThatFailsOnceIsRetriedWithTheNearestModeAndTheGameRuns) {
  WriteIni("[Display]\nFullScr=true\n[ENGINE]\nDesiredRefreshRate=70\n");
  // One failure rejects the configured 70 Hz; the search then settles on 60 Hz and the second
  // attempt succeeds.
  gfx_.config.failures[kRecEntryCreateDevice] = RecordingFailure{kGfxErrNotAvailable, 0, 1};
  Run();
  const Log expected = Concat(
      Concat(kUpToRenderer, {"set display 800x600 70 Hz failed", "find mode near 70 Hz, same size",
                             "set display 800x600 60 Hz", "create sound manager", "start intro",
                             "intro frame", "delete intro", "create game game.xml", "game frame"}),
      Concat(ShutdownLog(), {"release renderer"}));
  EXPECT_EQ(factory_.log, expected);
}

TEST_F(Startup, ClosingTheWindowDuringTheIntroEndsTheProgramAfterTheCurrentFrame) {
  WriteIni("[ENGINE]\nDesiredRefreshRate=60\n");
  // The close request arrives while the second intro frame runs; so does a second one, which
  // changes nothing.
  struct ClosingFactory : LoggingFactory {
    bool UpdateIntro() override {
      bool more = LoggingFactory::UpdateIntro();
      // The base call has already counted this frame, so the test for equality posts the two
      // requests once, during the second update.
      if (introUpdates == 2) {
        PostWindowMessage(WindowMessage{g_gameWindow->handle, kMsgClose});
        PostWindowMessage(WindowMessage{g_gameWindow->handle, kMsgClose});
      }
      return more;
    }
  } closing;
  closing.introFrames = 1000;
  // The Run helper always uses factory_, so this test drives an Application with its own factory.
  // Of 1000 available intro frames only three are updated: the one that posts the requests and one
  // more after it.
  Application application(&closing);
  application.Run();
  EXPECT_EQ(closing.introUpdates, 3);
  EXPECT_TRUE(IniWritten());
}

TEST_F(Startup, ADeviceThatCannotBeRestoredEndsTheLoop) {
  WriteIni("[ENGINE]\nDesiredRefreshRate=60\n");
  factory_.introFrames = 1000;
  // The first two entries let two frames through and the third ends the loop, giving two updates
  // and two presents. Start-up had succeeded, so the exit code is still 0.
  gfx_.config.cooperativeScript = {kGfxOk, kGfxOk, kGfxErrDriverInternalError};
  Run();
  EXPECT_EQ(factory_.introUpdates, 2);
  EXPECT_EQ(gfx_.CountOf(kRecPresent), 2);
}

TEST_F(Startup, ALostDeviceKeepsTheLoopGoingUntilItIsReset) {
  WriteIni("[ENGINE]\nDesiredRefreshRate=60\n");
  factory_.introFrames = 4;
  // In Direct3D a lost device cannot be reset yet, whereas "not reset" means that it can be. One
  // reset is therefore expected for the two bad entries, and all four intro frames still run.
  gfx_.config.cooperativeScript = {kGfxOk, kGfxErrDeviceLost, kGfxErrDeviceNotReset};
  Run();
  EXPECT_EQ(factory_.introUpdates, 4);
  EXPECT_EQ(gfx_.CountOf(kRecReset), 1);
}

}  // namespace
