// The GUI root: its projection and 2D states on the recording device, the active set's frame,
// and the draw order under transparent screens.

#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "RecordingRenderer.h"
#include "platform/RecordingGfx.h"

namespace {

// Checks the GUI root and the screen stack through what reaches the recording device. Probe
// controls draw one point whose x is their id, so the recorded draws give back the drawing order,
// while the call log gives the order of controller updates. The fixture starts the renderer on top
// of the GUI fixture and opens a scene; a test then loads a set of screens, makes it active or
// updates it directly, and reads the record.
class GuiRoot : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    gfx_.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    g_renderer = renderer_;
    renderer_->BeginScene();
  }
  void TearDown() override {
    // The test framework runs TearDown even when an assertion in SetUp failed, so the renderer may
    // still be null here.
    if (renderer_ != nullptr) renderer_->EndScene();
    g_renderer = nullptr;
    if (renderer_ != nullptr) renderer_->Release();
    GuiTest::TearDown();
  }
  // The ids the probes drew, in order.
  std::vector<int> DrawnIds() const {
    std::vector<int> ids;
    for (const platform::RecordedDraw& draw : gfx_.draws) {
      float x = 0.0f;
      std::memcpy(&x, draw.vertices.data(), sizeof(x));
      ids.push_back(static_cast<int>(x));
    }
    return ids;
  }

  platform::RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
};

TEST_F(GuiRoot, Begin2DTurnsOffLightingAndDepthAndSetsTheOrthographicProjection) {
  ScreenManager& set = LoadSet(
      "<screens><screen name=\"s\" file=\"s.xml\"/></screens>");
  WriteData("screens/s.xml", "<screen pos=\"0,0\"><probe id=\"c1\"/></screen>");
  set.OpenScreen("s", "screens\\s.xml");
  gui_->activeSet = &set;
  // Lighting and depth are switched on first, so the zeros found in the recorded draw must have
  // been set by Begin2D.
  g_renderer->SetRenderState(kStateLighting, 1);
  g_renderer->SetRenderState(kStateDepthTest, 1);
  g_renderer->SetRenderState(kStateDepthWrite, 1);
  gfx_.draws.clear();
  gui_->Begin2D();
  gui_->Update();
  ASSERT_EQ(gfx_.draws.size(), 1u);
  const platform::RecordedDraw& draw = gfx_.draws[0];
  EXPECT_EQ(draw.renderStates[platform::kGfxRsLighting], 0u);
  EXPECT_EQ(draw.renderStates[platform::kGfxRsZEnable], 0u);
  EXPECT_EQ(draw.renderStates[platform::kGfxRsZWriteEnable], 0u);
  Matrix4 ortho;
  MatrixOrtho(ortho, 0, 0, 800, 600, -1, 1);
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(draw.transforms[platform::kGfxTransformProjection].m[i], ortho.m[i]) << i;
    // In a 16-element matrix the indices 0, 5, 10 and 15 are the diagonal, so this expects the
    // identity for world, and the same for view below.
    EXPECT_FLOAT_EQ(draw.transforms[platform::kGfxTransformWorld].m[i], i % 5 == 0 ? 1.0f : 0.0f)
        << i;
    EXPECT_FLOAT_EQ(draw.transforms[platform::kGfxTransformView].m[i], i % 5 == 0 ? 1.0f : 0.0f)
        << i;
  }
}

TEST_F(GuiRoot, TheActiveSetAloneTakesThePointer) {
  ScreenManager& set = LoadSet("<screens><screen name=\"s\" file=\"s.xml\"/></screens>");
  WriteData("screens/s.xml",
            "<screen pos=\"0,0\"><probe id=\"c1\" pos=\"10,10\" size=\"10,10\"/></screen>");
  set.OpenScreen("s", "screens\\s.xml");
  // The probe starts at (10, 10) and is 10 wide, so x = 15 hits it and x = 21 misses.
  input_.x = 15;
  input_.y = 15;
  EXPECT_FALSE(gui_->IsMouseOverGui()) << "no active set";
  gui_->activeSet = &set;
  EXPECT_TRUE(gui_->IsMouseOverGui());
  input_.x = 21;
  EXPECT_FALSE(gui_->IsMouseOverGui());
  ScreenManager* other = nullptr;
  ASSERT_TRUE(gui_->CreateScreenManager(other));
  gui_->activeSet = other;
  EXPECT_FALSE(gui_->IsMouseOverGui()) << "a set without a current screen";
  gui_->Update();
  // The set is detached from the GUI before it is released, so the GUI is not left pointing at it.
  gui_->activeSet = nullptr;
  other->Release();
}

TEST_F(GuiRoot, UnderATransparentScreenTheScreensDownToAnOpaqueOneAreDrawnFirst) {
  // Screen n holds a probe n and an on-top probe 10 + n; screens 3, 4 and 5 are transparent.
  const bool transparent[] = {false, false, false, true, true, true};
  std::string list = "<screens>";
  for (int n = 1; n <= 5; ++n) {
    const std::string name = std::to_string(n);
    list += "<screen name=\"s" + name + "\" file=\"s" + name + ".xml\"/>";
    // The on-top probe's name puts "c1" before the screen number: screen 2 gets "c12", which the
    // controller turns into id 12.
    WriteData("screens/s" + name + ".xml",
              std::string("<screen pos=\"0,0\" transparent=\"") +
                  (transparent[n] ? "true" : "false") + "\"><probe id=\"c" + name +
                  "\"/><probe id=\"c1" + name + "\" ontop=\"true\"/></screen>");
  }
  ScreenManager& set = LoadSet(list + "</screens>");
  for (const char* name : {"s1", "s2", "s3", "s4", "s5"}) set.PushScreen(name);
  ProbeController::logUpdates = true;
  CallLog().clear();
  gfx_.draws.clear();
  set.Update();
  ProbeController::logUpdates = false;
  // s1 lies under the opaque s2 and is left alone; s3 and s4 come after s2.
  EXPECT_EQ(CallLog(), (Log{"s5:update", "s2:update", "s3:update", "s4:update"}));
  // Ordinary probes come first, from the opaque s2 up to the current s5. The on-top probes follow
  // in another order: the current screen's 15, then 12, 13 and 14 from below.
  EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3, 4, 5, 15, 12, 13, 14}));
  // An opaque current screen draws alone.
  set.PopScreen();
  set.PopScreen();
  set.PopScreen();
  gfx_.draws.clear();
  set.Update();
  EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 12}));
}

}  // namespace
