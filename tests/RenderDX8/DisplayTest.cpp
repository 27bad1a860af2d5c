// The renderer's display modes, device creation, loss and reset, on the recording back end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderDX8/RenderDx8.h"
#include "core/KorvelException.h"
#include "platform/MessageBox.h"
#include "platform/RecordingGfx.h"

namespace {

using namespace platform;

GfxDisplayMode Mode(int w, int h, int hz, GfxFormat f) { return GfxDisplayMode{w, h, hz, f}; }

// Zero bits ask for a window, despite the name. The default refresh rate of 0 asks for no
// particular rate, so tests that don't care about it can leave it out.
DisplayDesc FullScreen(int bits, int w = 800, int h = 600, int hz = 0) {
  DisplayDesc d;
  d.bitsPerPixel = bits;
  d.width = w;
  d.height = h;
  d.refreshRate = hz;
  return d;
}

// Gives each test one recording back end and at most one renderer. Tests shape gfx_.config before
// the call that reads it, then check what reached the back end through lastParams, CountOf and the
// device's states.
class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the 16-bit 800 x 600 mode stands before the 32-bit one, which decides the
    // tie in NearestModeChoice. 75 Hz exists only at 800 x 600 in 32 bits.
    gfx_.config.modes = {Mode(640, 480, 60, kGfxFmtX8R8G8B8), Mode(800, 600, 60, kGfxFmtR5G6B5),
                         Mode(800, 600, 60, kGfxFmtX8R8G8B8), Mode(800, 600, 75, kGfxFmtX8R8G8B8),
                         Mode(1024, 768, 60, kGfxFmtX8R8G8B8)};
    gfx_.Install();
  }

  void TearDown() override {
    // Released before the counts are read, so that a device or adapter the renderer failed to give
    // back shows up as a leak. The pointer is still null in the depth format test, which makes its
    // own renderers.
    ReleaseRenderer(renderer_);
    EXPECT_EQ(gfx_.liveDevices, 0);
    EXPECT_EQ(gfx_.liveAdapters, 0);
  }

  // Stops short of a device: that is made by the first successful SetDisplay. The checks are
  // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  RenderDx8* MakeRenderer() {
    EXPECT_TRUE(CreateRenderer(&renderer_, "RenderDX8"));
    EXPECT_TRUE(renderer_->Init(nullptr));
    return renderer_;
  }

  // Asks the back end's device rather than the renderer, so a test sees the state that really
  // arrived. Needs a device, hence a successful SetDisplay first.
  uint32_t DeviceState(GfxRenderState s) {
    uint32_t v = 0;
    EXPECT_EQ(gfx_.device()->GetRenderState(s, &v), kGfxOk);
    return v;
  }

  uint32_t StageState(GfxStageState s) {
    uint32_t v = 0;
    EXPECT_EQ(gfx_.device()->GetTextureStageState(0, s, &v), kGfxOk);
    return v;
  }

  RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
};

// Each case limits what the adapter accepts and so reveals one step of the search order. With D16,
// D24X8 and D32 all on offer, plain depth takes D16; with D16 unmatched and D24X8 absent it gets
// as far as D32.
TEST_F(Display, DepthFormatIsTheFirstCandidateTheAdapterTakes) {
  struct Case {
    const char* name;
    int stencilBits;
    std::vector<GfxFormat> accepted;
    std::vector<GfxFormat> unmatched;
    GfxFormat expected;
  };
  const Case cases[] = {
      {"plain depth starts at D16", 0, {kGfxFmtD32, kGfxFmtD24X8, kGfxFmtD16}, {}, kGfxFmtD16},
      {"D24X8 when D16 is missing", 0, {kGfxFmtD32, kGfxFmtD24X8}, {}, kGfxFmtD24X8},
      {"a format that does not match is passed over",
       0,
       {kGfxFmtD16, kGfxFmtD32},
       {kGfxFmtD16},
       kGfxFmtD32},
      {"stencil starts at D15S1", 8, {kGfxFmtD24S8, kGfxFmtD15S1}, {}, kGfxFmtD15S1},
      {"stencil falls through to D24S8", 8, {kGfxFmtD16, kGfxFmtD24S8}, {}, kGfxFmtD24S8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh back end per case keeps settings and counts from carrying over. It hides nothing of
    // the fixture's, whose renderer_ stays null here.
    RecordingGfx gfx;
    gfx.config.modes = {Mode(800, 600, 60, kGfxFmtX8R8G8B8)};
    gfx.config.depthFormats = c.accepted;
    gfx.config.unmatchedDepthFormats = c.unmatched;
    gfx.Install();
    RenderDx8* r = nullptr;
    ASSERT_TRUE(CreateRenderer(&r, "RenderDX8"));
    ASSERT_TRUE(r->Init(nullptr));
    DisplayDesc d = FullScreen(32);
    d.depthBits = 24;  // not consulted
    d.stencilBits = c.stencilBits;
    EXPECT_TRUE(r->SetDisplay(d)) << r->GetLastErrorText();
    EXPECT_TRUE(gfx.lastParams.enableAutoDepthStencil);
    EXPECT_EQ(gfx.lastParams.autoDepthStencilFormat, c.expected);
    // Released inside the loop, while the back end it was created on still exists.
    r->Release();
  }
  // The loop's back ends have been destroyed, so the fixture's own is installed again.
  gfx_.Install();
}

TEST_F(Display, NoUsableDepthFormatFailsWithItsOwnText) {
  gfx_.config.depthFormats = {kGfxFmtD24S8};  // only with stencil, but none asked for
  MakeRenderer();
  EXPECT_FALSE(renderer_->SetDisplay(FullScreen(32)));
  EXPECT_STREQ(renderer_->GetLastErrorText(), "Unable to Locate Z-Buffer");
  // The depth format is settled before creation is tried, so the failure costs no device.
  EXPECT_EQ(gfx_.CountOf(kRecCreateDevice), 0);
}

TEST_F(Display, WithoutDepthBufferNoneIsMade) {
  MakeRenderer();
  DisplayDesc d = FullScreen(32);
  d.depthBuffer = false;
  ASSERT_TRUE(renderer_->SetDisplay(d));
  EXPECT_FALSE(gfx_.lastParams.enableAutoDepthStencil);
  EXPECT_EQ(DeviceState(kGfxRsZEnable), 0u);
}

TEST_F(Display, NearestModeChoice) {
  struct Case {
    const char* name;
    DisplayDesc asked;
    bool sameSize;
    bool found;
    // The contents expected in the description after the call. When nothing is found they equal
    // what was asked, as in the 1280 x 1024 case.
    int width, height, hz, bits;
  };
  const Case cases[] = {
      {"exact mode", FullScreen(32, 800, 600, 75), false, true, 800, 600, 75, 32},
      {"refresh nearest", FullScreen(32, 800, 600, 83), false, true, 800, 600, 75, 32},
      // 800x600x16@60 and 800x600x32@60 are both 16 away from 24 bits: the first listed wins.
      {"tie goes to the first listed", FullScreen(24, 800, 600, 60), false, true, 800, 600, 60, 16},
      {"size nearest", FullScreen(32, 1000, 700, 60), false, true, 1024, 768, 60, 32},
      {"same size only", FullScreen(32, 640, 480, 85), true, true, 640, 480, 60, 32},
      {"same size not listed", FullScreen(32, 1280, 1024, 60), true, false, 1280, 1024, 60, 32},
      // A windowed request turns into full-screen bits.
      {"windowed request gets bits", FullScreen(0, 800, 600, 60), true, true, 800, 600, 60, 16},
  };
  MakeRenderer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayDesc d = c.asked;
    // The choice is written into `d`, which is why each case works on a copy. Asked for 83 Hz, it
    // takes 75, which is 8 away, over 60, which is 23 away.
    EXPECT_EQ(renderer_->FindDisplayMode(&d, c.sameSize), c.found);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.refreshRate, c.hz);
    EXPECT_EQ(d.bitsPerPixel, c.bits);
  }
}

TEST_F(Display, NoModesNoChoice) {
  gfx_.config.modes.clear();
  MakeRenderer();
  DisplayDesc d = FullScreen(32);
  EXPECT_FALSE(renderer_->FindDisplayMode(&d, false));
}

// The desktop is given a size and a depth unlike the request, to tell the sources apart: the
// format comes from the desktop, the width from the request. displayBits then reports the 16 bits
// in use, not the 0 asked for.
TEST_F(Display, WindowedTakesTheDesktopFormat) {
  gfx_.config.desktopMode = Mode(1280, 1024, 60, kGfxFmtR5G6B5);
  MakeRenderer();
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(0)));
  EXPECT_TRUE(gfx_.lastParams.windowed);
  EXPECT_EQ(gfx_.lastParams.backBufferFormat, kGfxFmtR5G6B5);
  EXPECT_EQ(gfx_.lastParams.backBufferWidth, 800);
  EXPECT_EQ(renderer_->displayBits(), 16);
}

TEST_F(Display, PresentsArePacedUnlessTurnedOff) {
  MakeRenderer();
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(0)));
  EXPECT_EQ(gfx_.lastParams.pacing, kGfxPaceRefresh);
  // The display is set again after the switch, because the check reads the parameters of the
  // latest SetDisplay.
  renderer_->SetFramePacing(false);
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(0)));
  EXPECT_EQ(gfx_.lastParams.pacing, kGfxPaceNone);
}

TEST_F(Display, FullScreenFormatFollowsTheBits) {
  MakeRenderer();
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(16, 800, 600, 60)));
  EXPECT_FALSE(gfx_.lastParams.windowed);
  EXPECT_EQ(gfx_.lastParams.backBufferFormat, kGfxFmtR5G6B5);
  EXPECT_EQ(gfx_.lastParams.fullScreenRefreshRate, 60);
  // With the default capabilities vertices are processed in hardware;
  // CapabilitiesAndFixedStatesAreKept turns the last capability off and expects software.
  EXPECT_EQ(gfx_.lastProcessing, kGfxHardwareVertexProcessing);
}

TEST_F(Display, UnavailableModeThenNearestSameSizeModeSucceeds) {
  // What the shell does at start-up: a configured 83 Hz the adapter does not have fails; the
  // nearest mode of the same size then works.
  MakeRenderer();
  DisplayDesc d = FullScreen(32, 800, 600, 83);
  EXPECT_FALSE(renderer_->SetDisplay(d));
  EXPECT_STREQ(renderer_->GetLastErrorText(), "D3DERR_INVALIDCALL");
  // Corrects `d` in place, so the same description can be passed to SetDisplay again. With the
  // size held fixed, only the refresh rate changes, from 83 to 75.
  ASSERT_TRUE(renderer_->FindDisplayMode(&d, true));
  EXPECT_EQ(d.refreshRate, 75);
  EXPECT_TRUE(renderer_->SetDisplay(d)) << renderer_->GetLastErrorText();
  EXPECT_EQ(gfx_.lastParams.fullScreenRefreshRate, 75);
  // One live device means that the refused attempt left none behind.
  EXPECT_EQ(gfx_.liveDevices, 1);
}

TEST_F(Display, MultisampleMaskHasABitPerSupportedCount) {
  gfx_.config.multisampleTypes = {2, 4, 16};
  MakeRenderer();
  DisplayDesc d = FullScreen(32);
  d.multisampleType = 4;
  ASSERT_TRUE(renderer_->SetDisplay(d));
  // A count of n samples sets bit n - 1, so 2, 4 and 16 give 0x2, 0x8 and 0x8000, together 0x800A.
  EXPECT_EQ(renderer_->GetMultisampleMask(), (1u << 1) | (1u << 3) | (1u << 15));
  EXPECT_EQ(gfx_.lastParams.multiSampleType, 4);

  d.multisampleType = 8;  // not offered: none instead
  ASSERT_TRUE(renderer_->SetDisplay(d));
  EXPECT_EQ(gfx_.lastParams.multiSampleType, 0);
}

TEST_F(Display, CapabilitiesAndFixedStatesAreKept) {
  // Width and height differ so that a swap of the two would be noticed.
  gfx_.config.caps = GfxCaps{1024, 512, true, 2, false};
  MakeRenderer();
  EXPECT_TRUE(renderer_->squareOnlyTextures());  // before any device
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(32)));
  EXPECT_EQ(renderer_->maxTextureWidth(), 1024);
  EXPECT_EQ(renderer_->maxTextureHeight(), 512);
  EXPECT_TRUE(renderer_->squareOnlyTextures());
  EXPECT_EQ(renderer_->maxSimultaneousTextures(), 2);
  EXPECT_EQ(gfx_.lastProcessing, kGfxSoftwareVertexProcessing);

  // These states are expected after SetDisplay alone; SetStartupRenderStates has not been called.
  EXPECT_EQ(DeviceState(kGfxRsColorVertex), 1u);
  EXPECT_EQ(DeviceState(kGfxRsSpecularEnable), 1u);
  EXPECT_EQ(DeviceState(kGfxRsSpecularMaterialSource), kGfxMcsMaterial);
  EXPECT_EQ(DeviceState(kGfxRsStencilWriteMask), 0xFFFFFFFFu);
  EXPECT_EQ(DeviceState(kGfxRsNormalizeNormals), 1u);
  EXPECT_EQ(StageState(kGfxTssColorOp), kGfxTopModulate);
  EXPECT_EQ(StageState(kGfxTssAlphaOp), kGfxTopModulate);
  EXPECT_EQ(StageState(kGfxTssAlphaArg1), kGfxTaTexture);
  EXPECT_EQ(StageState(kGfxTssAlphaArg2), kGfxTaCurrent);
}

TEST_F(Display, FailuresStoreTheResultText) {
  // The failure strikes one call. The next SetDisplay gets past it and meets the second failure
  // set below, and the last one succeeds with both used up.
  gfx_.config.failures[kRecEntryCreateDevice] = {kGfxErrOutOfVideoMemory, 0, 1};
  MakeRenderer();
  // The text a renderer gives before anything has failed.
  EXPECT_STREQ(renderer_->GetLastErrorText(), "Unknown Error");
  EXPECT_FALSE(renderer_->SetDisplay(FullScreen(32)));
  EXPECT_STREQ(renderer_->GetLastErrorText(), "Not enough video memory.");
  EXPECT_EQ(renderer_->device(), nullptr);

  gfx_.config.failures[kRecEntryGetAdapterDisplayMode] = {kGfxErrDriverInternalError, 0, 1};
  EXPECT_FALSE(renderer_->SetDisplay(FullScreen(32)));
  EXPECT_STREQ(renderer_->GetLastErrorText(), "D3DERR_DRIVERINTERNALERROR");
  EXPECT_TRUE(renderer_->SetDisplay(FullScreen(32)));
}

TEST(ResultTexts, AreThePublishedNames) {
  EXPECT_STREQ(GfxResultText(kGfxErrOutOfMemory), "Not enough memory.");
  EXPECT_STREQ(GfxResultText(kGfxErrDeviceNotReset), "D3DERR_DEVICENOTRESET");
  EXPECT_STREQ(GfxResultText(kGfxErrUnsupportedColorArg), "D3DERR_UNSUPPORTEDCOLORARG");
  EXPECT_STREQ(GfxResultText(kGfxErrDriverInvalidCall), "D3DERR_DRIVERINVALIDCALL");
  EXPECT_STREQ(GfxResultText(kGfxErrGeneric), "Generic application error.");
  // A value outside the known results falls back to the text of kGfxErrGeneric.
  EXPECT_STREQ(GfxResultText(static_cast<GfxResult>(12345)), "Generic application error.");
}

// Unlike the failures above, which return false, this one leaves SetDisplay as an exception. The
// result text is stored all the same, so both reports can be checked.
TEST_F(Display, UnreadableCapabilitiesThrowTheEngineException) {
  gfx_.config.failures[kRecEntryGetDeviceCaps] = {kGfxErrInvalidDevice, 0, 1};
  MakeRenderer();
  // Exceptions travel as pointers, so whoever catches one must also dispose of it;
  // ReportAndRelease does that below, and `caught` must not be used afterwards.
  IException* caught = nullptr;
  try {
    renderer_->SetDisplay(FullScreen(32));
  } catch (IException* e) {
    caught = e;
  }
  ASSERT_NE(caught, nullptr);
  EXPECT_STREQ(renderer_->GetLastErrorText(), "D3DERR_INVALIDDEVICE");
  auto* k = dynamic_cast<KorvelException*>(caught);
  ASSERT_NE(k, nullptr);
  EXPECT_STREQ(k->method(), "RenderDx8::SetDisplay");
  EXPECT_STREQ(k->message(), "Unable to Get Device Capabilities");
  // Only the end of the path is compared, since what precedes it depends on where the build runs.
  EXPECT_NE(std::string(k->location()).find("RenderDX8/RenderDx8.cpp"), std::string::npos);

  std::string caption, text, button;
  // The sink holds references to these three locals, so it is taken out again before they go out
  // of scope.
  SetMessageBoxSink(
      [&](const std::string& c, const std::string& t, MessageBoxKind, const std::string& b) {
        caption = c;
        text = t;
        button = b;
      });
  ReportAndRelease(caught);
  SetMessageBoxSink(nullptr);
  EXPECT_EQ(caption, "Exception");
  EXPECT_EQ(button, "Finish");
  EXPECT_NE(text.find("Method:"), std::string::npos);
  EXPECT_NE(text.find("Unable to Get Device Capabilities"), std::string::npos);
}

// A resource that notes, in one shared log, when it hears of a loss and a reset.
class NotedResource : public DeviceResource {
 public:
  NotedResource(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}
  void OnDeviceLost() override { log_->push_back(name_ + " lost"); }
  void OnDeviceReset() override { log_->push_back(name_ + " reset"); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// Fills the device with lights, a material and states, takes it through a loss and a reset, then
// reads everything back. Some of it must return as it was just before the loss, the rest as
// start-up had set it.
TEST_F(Display, LostDeviceIsResetWithItsResourcesAndStateRestored) {
  MakeRenderer();
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(32)));
  SetStartupRenderStates(renderer_);

  std::vector<std::string> events;
  NotedResource first("first", &events), second("second", &events), gone("gone", &events);
  renderer_->AddResource(&first);
  renderer_->AddResource(&gone);
  renderer_->AddResource(&second);
  // Taken from between the other two, so the expected events also show that its neighbours are
  // still reached.
  renderer_->RemoveResource(&gone);
  EXPECT_EQ(gone.resourceOwner(), nullptr);

  GfxDevice* device = renderer_->device();
  GfxLight light = GfxDefaultLight();
  light.type = kGfxLightPoint;
  light.position = {1.0f, 2.0f, 3.0f};
  light.range = 50.0f;
  device->SetLight(2, light);
  device->LightEnable(2, true);
  device->SetLight(3, light);  // set but off: stays off
  GfxMaterial material;
  material.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
  material.power = 8.0f;
  device->SetMaterial(material);
  renderer_->SetRenderState(14, 0xFF204060u);
  // The start-up filtering is linear, so the checks after the reset can tell a renewed start-up
  // setting from a copy of the state at the loss.
  renderer_->SetSamplerState(0, 0);  // a 2D pass left point filtering on

  // Each CheckDevice uses up one answer. Lost means that a reset is not yet possible; not reset
  // means that it is.
  gfx_.config.cooperativeScript = {kGfxErrDeviceLost, kGfxErrDeviceNotReset};
  EXPECT_TRUE(renderer_->CheckDevice());  // lost: drawing goes on, ignored
  EXPECT_EQ(gfx_.CountOf(kRecReset), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(renderer_->CheckDevice());  // not reset: reset now
  ASSERT_EQ(gfx_.CountOf(kRecReset), 1);
  EXPECT_EQ(gfx_.device(), device);  // the same device, reset

  // The last resource added hears first, and both hear of the loss before either hears of the
  // reset: Direct3D refuses to reset a device while resources in video memory are still held.
  const std::vector<std::string> expected = {"second lost", "first lost", "second reset",
                                             "first reset"};
  EXPECT_EQ(events, expected);

  bool enabled = false;
  GfxLight back;
  device->GetLightEnable(2, &enabled);
  EXPECT_TRUE(enabled);
  ASSERT_EQ(device->GetLight(2, &back), kGfxOk);
  EXPECT_EQ(back.type, kGfxLightPoint);
  EXPECT_EQ(back.position.y, 2.0f);
  EXPECT_EQ(back.range, 50.0f);
  device->GetLightEnable(3, &enabled);
  EXPECT_FALSE(enabled);
  GfxMaterial m;
  device->GetMaterial(&m);
  EXPECT_EQ(m.diffuse.g, 0.25f);
  EXPECT_EQ(m.power, 8.0f);
  EXPECT_EQ(DeviceState(kGfxRsAmbient), 0xFF204060u);

  // The reset does not lose what the shell set at start-up: trilinear filtering, the frame's
  // viewport and the depth compare.
  EXPECT_EQ(StageState(kGfxTssMagFilter), kGfxFilterLinear);
  EXPECT_EQ(StageState(kGfxTssMipFilter), kGfxFilterLinear);
  EXPECT_EQ(DeviceState(kGfxRsZFunc), kGfxCmpLessEqual);
  ViewportRect v;
  renderer_->GetViewport(&v);
  EXPECT_EQ(v.width, 800.0f);
  EXPECT_EQ(v.height, 600.0f);
  // Fixed states are set again too.
  EXPECT_EQ(DeviceState(kGfxRsNormalizeNormals), 1u);

  // The script is used up and the device is well again, so a further check must not reset it a
  // second time.
  EXPECT_TRUE(renderer_->CheckDevice());
  EXPECT_EQ(gfx_.CountOf(kRecReset), 1);
  // The resources are locals and die before TearDown releases the renderer, which must not be left
  // with pointers to them.
  renderer_->RemoveResource(&first);
  renderer_->RemoveResource(&second);
}

TEST_F(Display, FailedResetReportsFalseAndTheDeviceStillAwaitsReset) {
  MakeRenderer();
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(32)));
  // Just one reset fails. The second CheckDevice has no scripted answer left, so it resets only
  // because the device itself still reports that it needs it.
  gfx_.config.failures[kRecEntryReset] = {kGfxErrOutOfVideoMemory, 0, 1};
  gfx_.config.cooperativeScript = {kGfxErrDeviceNotReset};
  EXPECT_FALSE(renderer_->CheckDevice());
  EXPECT_STREQ(renderer_->GetLastErrorText(), "Not enough video memory.");
  EXPECT_TRUE(renderer_->CheckDevice());  // asked again, the reset works
  EXPECT_EQ(gfx_.CountOf(kRecReset), 2);
}

TEST_F(Display, AnyOtherCooperativeLevelEndsTheProgram) {
  MakeRenderer();
  // Having no device gives the same false as a driver error, so the caller has one answer to act
  // on.
  EXPECT_FALSE(renderer_->CheckDevice());  // no device at all
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(32)));
  gfx_.config.cooperativeScript = {kGfxErrDriverInternalError};
  EXPECT_FALSE(renderer_->CheckDevice());
}

TEST_F(Display, OptionsChangeResetsTheExistingDevice) {
  MakeRenderer();
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(32)));
  ASSERT_TRUE(renderer_->SetDisplay(FullScreen(32, 1024, 768, 60)));
  // One creation and one reset: the second SetDisplay keeps the device, and with it the pointers
  // others hold to it, and changes its size in place.
  EXPECT_EQ(gfx_.CountOf(kRecCreateDevice), 1);
  EXPECT_EQ(gfx_.CountOf(kRecReset), 1);
  EXPECT_EQ(gfx_.device()->width(), 1024);
  EXPECT_EQ(renderer_->displayWidth(), 1024);
}

}  // namespace
