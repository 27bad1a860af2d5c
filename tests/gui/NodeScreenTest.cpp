// A stand node's own screen as the GUI makes it: built from the node file's layers element,
// opened with the node, its controls numbered by their names and reporting to the node, and
// shown or hidden by the layer names that begin with a digit.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GuiTestKit.h"
#include "RecordingRenderer.h"
#include "TextStream.h"
#include "core/CopyCut.h"
#include "gui/GameScreens.h"
#include "gui/NodeScreens.h"
#include "platform/RecordingGfx.h"
#include "world/StandNode.h"

namespace {

// Keeps every hotspot report as an (id, kind) pair in order of arrival. Screen controls and the
// node's own hotspots both end in OnHotspotClicked, so one list shows which of them received the
// pointer. The kinds seen in these tests are 1 for entered, 0 for clicked and 2 for left.
class ProbeNode : public StandNode {
 public:
  void OnHotspotClicked(int id, int kind) override { clicks.emplace_back(id, kind); }
  std::vector<std::pair<int, int>> clicks;
};

// Button 4 at (100, 100) to (150, 130), a probe numbered 3 that takes the focus, a probe whose
// name is no number (id 0), and a hotspot away from them all.
const char* const kNode =
    "<node type=\"stand\">"
    " <hotspots><hotspot id=\"9\" min=\"600,400\" max=\"700,500\"/></hotspots>"
    " <layers><screen pos=\"0,0\">"
    "  <button id=\"4\" pos=\"100,100\" size=\"50,30\"/>"
    "  <probe id=\"3\" pos=\"300,100\" size=\"20,20\" focus=\"true\"/>"
    "  <probe id=\"lamp\" pos=\"400,100\" size=\"20,20\"/>"
    " </screen></layers>"
    "</node>";

class NodeScreen : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Has to run before a node is loaded: a node read while g_nodeGui is null gets no screen.
    InstallGameScreens();
    g_inputDevice = &input_;
  }
  void TearDown() override {
    // input_ dies with the fixture, so the global must not keep pointing to it.
    g_inputDevice = nullptr;
    g_nodeGui = nullptr;
    g_gameGuiMaker = nullptr;
    GuiTest::TearDown();
  }
  void Load(StandNode& node, const std::string& xml) {
    // The folder is set before the node is read, because the probes take it over while they are
    // being built.
    CopyCut(node.folder, sizeof(node.folder), "scene\\");
    TextStream stream(xml);
    ASSERT_TRUE(LoadXmlDocument(stream, document_));
    ASSERT_TRUE(node.Load(XmlDocumentRoot(document_)));
  }
  Screen& ScreenOf(StandNode& node) {
    auto* screen = dynamic_cast<GuiNodeScreen*>(node.screen);
    EXPECT_NE(screen, nullptr);
    return screen->Get();
  }
  // Runs one frame of the node. The input is written first because Update reads it, and a click
  // takes at least two calls, one with the button down and a later one with it up.
  void Frame(StandNode& node, int x, int y, bool down) {
    input_.x = x;
    input_.y = y;
    input_.left = down;
    node.Update();
  }

  // Held by the fixture so that the parsed elements outlive the node, which is a local of the
  // test.
  TiXmlDocument document_;
};

TEST_F(NodeScreen, TheLayersScreenIsBuiltAndOpensAndClosesWithTheNode) {
  ProbeNode node;
  Load(node, kNode);
  Screen& screen = ScreenOf(node);
  // The hotspot is not among the controls; these are the children of the screen element, in file
  // order.
  ASSERT_EQ(screen.ControlCount(), 3);
  EXPECT_EQ(screen.ControlAtIndex(0)->id, 4);
  EXPECT_EQ(screen.ControlAtIndex(1)->id, 3);
  EXPECT_EQ(screen.ControlAtIndex(2)->id, 0) << "controls are numbered by their names";
  EXPECT_EQ(screen.GetController(), &node.screenController);
  EXPECT_EQ(static_cast<ProbeControl*>(screen.ControlAtIndex(1))->folder_, "scene\\");

  CallLog().clear();
  node.Enter();
  node.Enter();
  // The button writes nothing to this log, so only the two probes appear.
  EXPECT_EQ(CallLog(), (Log{"3:activate", "0:activate"}))
      << "entered again without an unload, the screen is not opened twice";
  node.Render();
  node.Unload();
  // The log was not cleared in between, so this also shows that Render adds no call.
  EXPECT_EQ(CallLog(), (Log{"3:activate", "0:activate", "3:deactivate", "0:deactivate"}));
}

TEST_F(NodeScreen, ItsControlsReportToTheNodeAndTakeTheQueuedKeys) {
  ProbeNode node;
  Load(node, kNode);
  node.Enter();
  // Starts away from every control, so that the next frame counts as entering button 4.
  Frame(node, 10, 10, false);
  Frame(node, 120, 110, false);
  Frame(node, 120, 110, true);
  // One pixel of movement with the button held stays inside 100 to 150, and so reports nothing and
  // does not spoil the click.
  Frame(node, 121, 110, true);
  Frame(node, 121, 110, false);
  Frame(node, 10, 10, false);
  EXPECT_EQ(node.clicks, (std::vector<std::pair<int, int>>{{4, 1}, {4, 0}, {4, 2}}))
      << "entered, clicked, left";

  // Characters reach the focused control, keys from the queue arrive as keys.
  CallLog().clear();
  // Queue values above 255 are keys: 268 - 255 gives key 13, while 'a' arrives as character 97.
  input_.queue = {'a', 255 + 13};
  Frame(node, 10, 10, false);
  EXPECT_EQ(CallLog(), (Log{"3:char 97", "3:key 13"}));
  node.Unload();
}

TEST_F(NodeScreen, RenderDrawsTheVisibleControlsOfTheScreen) {
  platform::RecordingGfx gfx;
  gfx.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
  RenderDx8* renderer = nullptr;
  ASSERT_TRUE(StartRecordingRenderer(gfx, &renderer, RecordingDisplay()));
  g_renderer = renderer;
  renderer->BeginScene();
  // The probes draw one point at x = their id; the button has no image to draw.
  auto drawn = [&gfx] {
    // Returns the ids drawn since the last call and empties the list, so each check sees its own
    // frame only.
    std::vector<int> ids;
    for (const platform::RecordedDraw& draw : gfx.draws) {
      float x = 0.0f;
      std::memcpy(&x, draw.vertices.data(), sizeof(x));
      ids.push_back(static_cast<int>(x));
    }
    gfx.draws.clear();
    return ids;
  };
  {
    // The inner block ends the node's life while the renderer still exists.
    ProbeNode node;
    Load(node, kNode);
    node.Enter();
    gfx.draws.clear();
    node.Render();
    EXPECT_EQ(drawn(), (std::vector<int>{3, 0}));
    node.SetLayerVisible("3", false);
    node.Render();
    EXPECT_EQ(drawn(), (std::vector<int>{0}));
    node.Unload();
  }
  renderer->EndScene();
  g_renderer = nullptr;
  renderer->Release();
}

TEST_F(NodeScreen, LayerNamesBeginningWithADigitShowAndHideTheControlOfThatNumber) {
  ProbeNode node;
  Load(node, kNode);
  Screen& screen = ScreenOf(node);
  node.SetLayerVisible("4", false);
  EXPECT_FALSE(screen.FindControl(4)->visible);
  node.SetLayerVisible("3rd", false);
  EXPECT_FALSE(screen.FindControl(3)->visible) << "the number the name begins with";
  // Neither this name nor the next begins with a digit: lamp stays visible, and control 4 stays
  // hidden from the first call.
  node.SetLayerVisible("lamp", false);
  node.SetLayerVisible("x4", true);
  EXPECT_TRUE(screen.FindControl(0)->visible) << "names without a leading digit show nothing";
  EXPECT_FALSE(screen.FindControl(4)->visible);
  // A zero is a digit too, so this one does reach the lamp, whose id is 0.
  node.SetLayerVisible("0", false);
  EXPECT_FALSE(screen.FindControl(0)->visible);
  node.SetLayerVisible("04", true);
  EXPECT_TRUE(screen.FindControl(4)->visible);
  // No control has this number; the call has to pass without effect.
  node.SetLayerVisible("7", false);
}

TEST_F(NodeScreen, APressOverTheCurrentScreensControlsIsNoClickOnTheNode) {
  ProbeNode node;
  Load(node, "<node><hotspots><hotspot id=\"9\" min=\"0,0\" max=\"100,100\"/></hotspots></node>");
  EXPECT_EQ(node.screen, nullptr) << "a node file without a screen";
  WriteData("screens/s.xml",
            "<screen pos=\"0,0\"><probe id=\"c1\" pos=\"0,0\" size=\"50,50\"/></screen>");
  ScreenManager& set = LoadSet("<screens><screen name=\"s\" file=\"s.xml\"/></screens>");
  set.PushScreen("s");
  // The point (20, 20) lies in both the probe and hotspot 9, (80, 80) in the hotspot alone. With
  // this set active, only the second press may reach the node.
  gui_->activeSet = &set;
  Frame(node, 20, 20, true);
  Frame(node, 20, 20, false);
  EXPECT_TRUE(node.clicks.empty()) << "the press belongs to the GUI";
  Frame(node, 80, 80, true);
  Frame(node, 80, 80, false);
  EXPECT_EQ(node.clicks, (std::vector<std::pair<int, int>>{{9, 0}}));
  gui_->activeSet = nullptr;
}

TEST_F(NodeScreen, WithoutTheGuiInstalledANodeHasNoScreen) {
  // Undoes what SetUp installed, so the same node file now loads without its screen and the calls
  // below must manage without one.
  g_nodeGui = nullptr;
  ProbeNode node;
  Load(node, kNode);
  EXPECT_EQ(node.screen, nullptr);
  node.SetLayerVisible("4", false);
  EXPECT_TRUE(node.Enter());
  node.Render();
  node.Unload();
}

}  // namespace
