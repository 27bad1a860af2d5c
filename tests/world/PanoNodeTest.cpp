// The panorama node without a display: its node file, where its hotspots lie on the cube and
// which one the pointer's ray picks, dragging and clicking with a fake pointer and clock, held
// items, the layer slots over a real panorama file, and what entering and unloading do.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../graphics/PanoramaTestKit.h"
#include "DragCursors.h"
#include "MemoryStream.h"
#include "PickScene.h"
#include "PointerInput.h"
#include "RecordingRenderer.h"
#include "ScriptRecording.h"
#include "TextStream.h"
#include "WorldTestKit.h"
#include "core/CopyCut.h"
#include "graphics/AnimatedImage.h"
#include "graphics/ResourceManager.h"
#include "platform/Clock.h"
#include "world/Inventory.h"
#include "world/NodeFactory.h"
#include "world/NodeScreen.h"
#include "world/PanoNode.h"
#include "world/Scene.h"
#include "world/ScriptExecutor.h"

namespace {

constexpr float kPi = 3.14159265f;
// Yaw 0 looks north, a quarter turn east, two quarters south and minus a quarter west.
constexpr float kQuarter = kPi / 2;

// Runs a panorama node without a window: time moves when a test advances the clock, the pointer is
// where a test puts it, and the game writes each call it gets into a log. Most tests load a node
// from text, drive it with Frame or HoveredAt, and then compare the log or the node's fields.
class PanoNodeTest : public GameFolderTest {
 protected:
  // The order matters: the recording renderer is in place as g_renderer before the resource
  // manager is made, and TearDown takes them down in reverse.
  void SetUp() override {
    GameFolderTest::SetUp();
    platform::SetTimeSource(&clock_);
    g_inputDevice = &input_;
    // The one display mode is 800 by 600, so (400, 300) is the middle of the screen and a pointer
    // there looks straight along the view.
    gfx_.config.modes = {platform::GfxDisplayMode{800, 600, 60, platform::kGfxFmtX8R8G8B8}};
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    g_renderer = renderer_;
    ASSERT_NE(CreateResourceManager(), nullptr);
  }
  void TearDown() override {
    // The node is a member and outlives this function, so its pictures have to be released here,
    // while the resource manager and the renderer still exist.
    node_.Unload();
    ReleaseResourceManager();
    g_renderer = nullptr;
    ReleaseRenderer(renderer_);
    g_inputDevice = nullptr;
    // The clock goes with the fixture, so nothing may keep pointing at it.
    platform::SetTimeSource(nullptr);
    GameFolderTest::TearDown();
  }

  // Loads the node file's text into `node`, in the folder "hall\".
  void LoadInto(PanoNode& node, const std::string& xml) {
    // Set before Load, because the files a node names are looked for in its folder: hints called
    // "tips" come from hall/tips_en.xml.
    CopyCut(node.folder, sizeof(node.folder), "hall\\");
    CopyCut(node.name, sizeof(node.name), "hall");
    TextStream stream(xml);
    // A failed assertion leaves this helper alone; the test that called it goes on.
    ASSERT_TRUE(LoadXmlDocument(stream, document_));
    EXPECT_TRUE(node.Load(XmlDocumentRoot(document_)));
  }
  // One frame of the scene: the node updated, then ticked and rendered, `ms` after the last.
  void Frame(int x, int y, bool down, int ms = 10) {
    // Clock and pointer are set before Update, so it sees the new position together with the time
    // passed. With `ms` 0 a drag gets its speed without turning yet.
    clock_.AdvanceMs(ms);
    input_.x = x;
    input_.y = y;
    input_.down = down;
    node_.Update();
    node_.Tick();
    node_.Render();
  }
  // The hotspot id hovered when looking at (pitch, yaw) with the pointer at (x, y); 0 for none.
  int HoveredAt(PanoNode& node, float pitch, float yaw, int x = 400, int y = 300) {
    // The view is set first, since the ray through the pointer depends on it. 0 can stand for none
    // because no test gives a hotspot that id and looks at it.
    node.SetViewAngles({pitch, yaw, 0});
    node.PickHotspot(x, y);
    return node.hovered != nullptr ? node.hovered->id : 0;
  }
  // The game's log since the last call.
  CallLog Calls() {
    CallLog calls;
    // Swapped, not replaced: game_ keeps writing to log_ itself, which is now empty.
    calls.swap(log_);
    return calls;
  }

  platform::ManualTimeSource clock_;
  PointerInput input_;
  platform::RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
  CallLog log_;
  // Declared after log_, to which it is bound: members are built in the order of their
  // declaration.
  RecordingGame game_{log_};
  TiXmlDocument document_;
  PanoNode node_;
};

// One hotspot on the whole north face, with a click that sets a variable.
const char* const kNorthDoor =
    "<node type='pano'>"
    " <hotspots><hotspot id='1' side='N' min='0,0' max='768,768'/></hotspots>"
    " <actions><action id='1'><cmd name='set_var' var='door' val='1'/></action></actions>"
    "</node>";

// A click needs less than 5 pixels between press and release on each axis. From (400, 300), (404,
// 296) is 4 and 4 away and clicks, while (405, 300) and (400, 305) are 5 away on one axis and do
// not.
TEST_F(PanoNodeTest, ThePressAndReleaseCloseTogetherClickElseTheyTurn) {
  LoadInto(node_, kNorthDoor);
  struct Case {
    int x, y;
    bool click;
  };
  for (const Case& c : {Case{404, 296, true}, Case{405, 300, false}, Case{400, 305, false},
                        Case{396, 304, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // The case before may have turned the view; this puts the north face back under the pointer.
    node_.SetViewAngles({});
    Frame(400, 300, true);
    Frame(c.x, c.y, true);
    // Drops what the press and the held frame logged, so that the release stands alone.
    Calls();
    Frame(c.x, c.y, false);
    const CallLog expected = c.click ? CallLog{"SetVariable(door,1)", "SetHotspotHint(null)"}
                                     : CallLog{"SetHotspotHint(null)"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_FALSE(node_.dragging);
    EXPECT_EQ(node_.yawSpeed, 0.0f) << "speeds end with the drag";
    EXPECT_EQ(node_.pitchSpeed, 0.0f);
  }
}

TEST_F(PanoNodeTest, TheViewTurnsBySpeedFromThePressPointAndPitchStaysInItsLimits) {
  LoadInto(node_, "<node/>");
  Frame(400, 300, true);
  Frame(500, 300, true, 0);  // the speed is set, no time has passed
  // The speed follows the distance from the press point and not the last movement: 100 pixels give
  // 0.66 radians a second, or 0.0066 for each pixel.
  EXPECT_NEAR(node_.yawSpeed, 0.66f, 1e-5f);
  Frame(500, 300, true, 1000);
  EXPECT_NEAR(node_.GetViewAngles().y, 0.66f, 1e-4f) << "100 pixels for one second";
  EXPECT_EQ(node_.GetViewAngles().x, 0.0f);
  // The cameras follow: the view looks along (sin yaw, 0, cos yaw).
  EXPECT_NEAR(node_.cameras.cubeCamera.world[8], std::sin(0.66f), 1e-4f);
  // Elements 8 to 10 of the world matrix are the direction of view, which at yaw 0 is (0, 0, 1).
  EXPECT_NEAR(node_.cameras.sceneCamera.world[10], std::cos(0.66f), 1e-4f);

  for (int i = 0; i < 20; ++i) Frame(500, 600, true, 500);
  // A pointer below the press point raises the pitch, which means looking down, and the limit
  // holds it however long the drag lasts. The next loop runs longer, as it starts from this limit
  // and has to reach the opposite one.
  EXPECT_FLOAT_EQ(node_.GetViewAngles().x, PanoNode::kMaxPitch);
  for (int i = 0; i < 40; ++i) Frame(500, 0, true, 500);
  EXPECT_FLOAT_EQ(node_.GetViewAngles().x, PanoNode::kMinPitch);
  Frame(500, 0, false);
  const Vector3 still = node_.GetViewAngles();
  Frame(500, 0, false, 1000);
  EXPECT_EQ(node_.GetViewAngles().y, still.y) << "nothing turns after the release";
}

// A GUI whose controls are under the pointer when the test says so.
class CoveringGui : public NodeGui {
 public:
  // The node asks the interface just one thing in these tests, whether the pointer is over it; the
  // other two functions are empty because the base requires them.
  NodeScreen* MakeScreen(Controller&, XmlElement, const char*) override { return nullptr; }
  void Begin2D() override {}
  bool IsMouseOverGui() override { return over; }
  bool over = true;
};

// A press on a control belongs to that control until it is released: the view must not turn behind
// it, and the hotspot there must not be clicked.
TEST_F(PanoNodeTest, APressOverTheInterfaceStartsNoDrag) {
  LoadInto(node_, kNorthDoor);
  CoveringGui gui;
  g_nodeGui = &gui;
  Frame(400, 300, true);
  // With a drag under way, 100 pixels for one second would have turned the view by 0.66.
  Frame(500, 300, true, 1000);
  EXPECT_FALSE(node_.dragging);
  EXPECT_EQ(node_.GetViewAngles().y, 0.0f);
  Calls();
  Frame(400, 300, false);
  EXPECT_EQ(Calls(), CallLog{"SetHotspotHint(null)"}) << "and no click";
  // Off the interface, the same press drags and clicks.
  gui.over = false;
  Frame(400, 300, true);
  EXPECT_TRUE(node_.dragging);
  Calls();
  Frame(400, 300, false);
  EXPECT_EQ(Calls().front(), "SetVariable(door,1)");
  // gui is local to the test, so the global pointer is cleared before it goes.
  g_nodeGui = nullptr;
}

TEST_F(PanoNodeTest, FramesWithoutAnUpdateEndTheDragInsteadOfTurningByTheGap) {
  LoadInto(node_, kNorthDoor);
  Frame(400, 300, true);
  Frame(500, 300, true);
  const float yaw = node_.GetViewAngles().y;
  // A walk: three seconds of frames that render the node without updating it.
  for (int i = 0; i < 300; ++i) {
    // The clock runs on for three seconds with the button down. At 0.66 radians a second, a drag
    // that lived on would turn the view by about 2 radians in the next Update.
    clock_.AdvanceMs(10);
    node_.Tick();
    node_.Render();
  }
  Frame(500, 300, true);
  EXPECT_NEAR(node_.GetViewAngles().y, yaw, 1e-6f) << "the gap is not turned through";
  // The press point is now where the pointer was at the first Update after the gap, which is why
  // the speed is 0.
  EXPECT_EQ(node_.pressX, 500) << "the button still held starts a drag of its own";
  EXPECT_EQ(node_.yawSpeed, 0.0f);
  // The old press does not click: a release near it ends the new drag only.
  Calls();
  // 401 is 1 pixel from the old press point, which would click, but 99 from the new one, which
  // does not.
  Frame(401, 300, false);
  EXPECT_EQ(Calls(), CallLog{"SetHotspotHint(null)"});
  // A fresh press drags and clicks as usual.
  Frame(400, 300, true);
  Calls();
  Frame(400, 300, false);
  EXPECT_EQ(Calls().front(), "SetVariable(door,1)");
}

// Sides and rectangles: which hotspot the centre of the screen is over, for each view.
TEST_F(PanoNodeTest, HotspotsLieOnTheFacesTheirSidesName) {
  // Each rectangle covers its whole face of 768 by 768 pixels, so the centre of the view is always
  // over some face and the letter alone decides. "North" counts like "N": the first letter is
  // enough. The spot element is no hotspot.
  LoadInto(node_,
           "<node><hotspots>"
           " <hotspot id='1' side='North' min='0,0' max='768,768'/>"
           " <hotspot id='2' side='E' min='0,0' max='768,768'/>"
           " <hotspot id='3' side='S' min='0,0' max='768,768'/>"
           " <hotspot id='4' side='W' min='0,0' max='768,768'/>"
           " <hotspot id='5' side='T' min='0,0' max='768,768'/>"
           " <hotspot id='6' side='D' min='0,0' max='768,768'/>"
           " <hotspot id='7' side='n' min='0,0' max='768,768'/>"
           " <hotspot id='8' min='0,0' max='768,768'/>"
           " <hotspot id='9' side='Q' min='0,0' max='768,768'/>"
           " <hotspot id='10' side='' min='0,0' max='768,768'/>"
           " <spot id='11' side='N' min='0,0' max='768,768'/>"
           "</hotspots></node>");
  EXPECT_EQ(node_.hotspotCount, 6) << "lower-case, missing, unknown and empty sides are dropped";
  EXPECT_EQ(node_.hotspots[0].cursor, 2) << "without cur the side's text names no kind";
  struct Case {
    float pitch, yaw;
    int id;
  };
  // A face reaches 45 degrees, about 0.785 radians, to each side of its middle. A pitch of 1.2 is
  // therefore past the north face and on the bottom, -1.2 is on the top, and a yaw of 0.3 is still
  // north. A full turn comes back to the first hotspot.
  const Case cases[] = {{0, 0, 1},        {0, kQuarter, 2},        {0, kPi, 3},
                        {0, -kQuarter, 4}, {-1.2f, 0, 5}, {1.2f, 0, 6},
                        {0, 2 * kPi, 1},    {0, 0.3f, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(HoveredAt(node_, c.pitch, c.yaw), c.id) << c.pitch << ", " << c.yaw;
  }
  EXPECT_EQ(node_.hotspots[4].side, 4);
  EXPECT_EQ(node_.hotspots[5].side, 5);

  // U and B are other letters for the top and the bottom.
  PanoNode up;
  LoadInto(up, "<node><hotspots><hotspot id='5' side='U' min='0,0' max='768,768'/>"
               "<hotspot id='6' side='B' min='0,0' max='768,768'/></hotspots></node>");
  EXPECT_EQ(HoveredAt(up, -1.2f, 0), 5);
  EXPECT_EQ(HoveredAt(up, 1.2f, 0), 6);
}

TEST_F(PanoNodeTest, ARectangleOnAFaceIsHitOnlyInsideIt) {
  // The middle quarter of the north face: about 200 to 600 across at yaw 0.
  LoadInto(node_, "<node><hotspots><hotspot id='1' side='N' min='288,288' max='480,480' "
                  "cur='take'/></hotspots></node>");
  EXPECT_EQ(node_.hotspots[0].cursor, 6);
  struct Case {
    int x, y, id;
  };
  // The pointer in the middle hits; near the left, right, top and bottom edge of the screen it is
  // still over the north face's direction but outside the rectangle.
  for (const Case& c : {Case{400, 300, 1}, Case{10, 300, 0}, Case{790, 300, 0}, Case{400, 10, 0},
                        Case{400, 590, 0}}) {
    EXPECT_EQ(HoveredAt(node_, 0, 0, c.x, c.y), c.id) << c.x << ", " << c.y;
  }
  // The ray runs forward from the eye. Carried backwards through it, the line would meet the
  // rectangle.
  EXPECT_EQ(HoveredAt(node_, 0, kPi), 0) << "not from behind";
}

TEST_F(PanoNodeTest, CornerHotspotsTakeTheirPointsAsTheFileGivesThem) {
  // The north face's middle square, corners top-left, top-right, bottom-right, bottom-left.
  LoadInto(node_, "<node><hotspots>"
                  "<hotspot id='1' side='x' p1='-1,1,4.95' p2='1,1,4.95' p3='1,-1,4.95' "
                  "p4='-1,-1,4.95'/></hotspots></node>");
  ASSERT_EQ(node_.hotspotCount, 1);
  // corners[2] is p3, so the points keep the file's order.
  EXPECT_FLOAT_EQ(node_.hotspots[0].corners[2].x, 1.0f);
  EXPECT_EQ(HoveredAt(node_, 0, 0), 1);
  Vector3 centre;
  node_.GetHoverCentre(centre);
  EXPECT_NEAR(centre.x, 0, 1e-5f);
  EXPECT_NEAR(centre.z, 4.95f, 1e-5f);
  // The square reaches 1 to each side at a distance of 4.95, which is about 0.2 radians, so at 0.5
  // the view is past its edge.
  EXPECT_EQ(HoveredAt(node_, 0, 0.5f), 0);
}

// The order of elements counts: a panorama turns the hotspots that come after it in the file, as
// the last case shows with the same two elements swapped. Apart from that, HProt has to say false
// to keep them where they are.
TEST_F(PanoNodeTest, ThePanoramaTurnTurnsHotspotsReadAfterItUnlessHProtSaysFalse) {
  KpnPanorama file;
  file.nodes.push_back(CubeNode("hall", EmptyKim(768, 768)));
  WriteData("hall/hall.kpn", WriteKpn(file));
  const std::string spot = "<hotspots><hotspot id='1' side='N' min='0,0' max='768,768'/>"
                           "</hotspots>";
  struct Case {
    std::string xml;
    bool turned;
  };
  const Case cases[] = {
      {"<node><panorama file='hall.kpn' rotateY='90'/>" + spot + "</node>", true},
      {"<node><panorama file='hall.kpn' rotateY='90' HProt='TRUE'/>" + spot + "</node>", true},
      {"<node><panorama file='hall.kpn' rotateY='90' HProt='false'/>" + spot + "</node>", false},
      {"<node>" + spot + "<panorama file='hall.kpn' rotateY='90'/></node>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    PanoNode node;
    LoadInto(node, c.xml);
    // The panorama's picture is available after Enter, which reads the file; the hotspots were
    // placed by Load.
    ASSERT_TRUE(node.Enter());
    // The north picture has turned with the panorama; a turned hotspot stands over it.
    const Box& picture = node.panorama.Node(0)->Face(0)->Bounds();
    // The middle of the picture is taken from its bounds, so the test need not know which way 90
    // degrees turns it. The view at yaw looks along (sin yaw, 0, cos yaw), so atan2 of x and z
    // gives the yaw that faces it.
    const Vector3 middle{(picture.min.x + picture.max.x) / 2, 0,
                         (picture.min.z + picture.max.z) / 2};
    EXPECT_NEAR(std::fabs(middle.x), 4.95f, 1e-3f) << "the picture stands east or west";
    const float toward = std::atan2(middle.x, middle.z);
    EXPECT_EQ(HoveredAt(node, 0, toward), c.turned ? 1 : 0);
    // The view straight ahead gives the opposite answer: a hotspot left in the north is hit there,
    // and a turned one has gone.
    EXPECT_EQ(HoveredAt(node, 0, 0), c.turned ? 0 : 1);
    // This node is local to the loop, so TearDown does not unload it.
    node.Unload();
  }
}

// All three hotspots cover the centre of the north face, so file order decides. The ranges are ids
// with both ends included: 3 to 3 disables one hotspot, and 4 to 9 enables two.
TEST_F(PanoNodeTest, TheFirstOfOverlappingHotspotsWinsAndDisabledOnesAreSkipped) {
  LoadInto(node_, "<node><hotspots>"
                  "<hotspot id='3' side='N' min='200,200' max='568,568'/>"
                  "<hotspot id='4' side='N' min='0,0' max='768,768'/>"
                  "<hotspot id='9' side='N' min='0,0' max='768,768'/>"
                  "</hotspots></node>");
  EXPECT_EQ(HoveredAt(node_, 0, 0), 3);
  node_.DisableHotspots(3, 3);
  EXPECT_EQ(HoveredAt(node_, 0, 0), 4);
  node_.DisableHotspots(0, 100);
  EXPECT_EQ(HoveredAt(node_, 0, 0), 0);
  node_.EnableHotspots(4, 9);
  EXPECT_EQ(HoveredAt(node_, 0, 0), 4) << "re-enabled by range without a reload";
  // Id 3 lies outside 4 to 9 and stays off.
  EXPECT_FALSE(node_.hotspots[0].enabled);
}

TEST_F(PanoNodeTest, LoadReadsTheNodeFile) {
  // The name "tips" from the node file gets the language and the extension added. The hint for id
  // 7 has no hotspot and is dropped.
  WriteData("hall/tips_en.xml",
            "<hints><hotspot id='2' text='A door'/><hotspot id='7' text='Nowhere'/></hints>");
  LoadInto(node_,
           "<node>"
           " <camera pos='1,2,3'/>"
           " <hotspots><hotspot id='2' side='N' min='0,0' max='10,10'/>"
           "  <hotspot id='2' side='S' min='0,0' max='10,10'/></hotspots>"
           " <hints file='tips'/>"
           " <front_layers><front_layer name='bars'/><other name='x'/>"
           "  <front_layer name='rail'/></front_layers>"
           " <actions><action id='2'/><action/></actions>"
           " <step id='4'/><ambient id='-1'/><unknown/>"
           "</node>");
  EXPECT_TRUE(node_.isPanorama);
  EXPECT_TRUE(node_.atmosphere);
  EXPECT_STREQ(node_.hotspots[0].hint, "A door");
  EXPECT_EQ(node_.hotspots[1].hint, nullptr) << "only the first hotspot of the id";
  // The other element between the two front layers takes no place.
  ASSERT_EQ(node_.frontLayerCount, 2);
  EXPECT_STREQ(node_.frontLayers[1], "rail");
  EXPECT_EQ(node_.actionCount, 2);
  // An action without an id has id 0, and the look-up finds it under that.
  EXPECT_EQ(node_.FindAction(0), &node_.actions[1]);
  EXPECT_EQ(node_.GetStepId(), 4);
  node_.SetStep(6);
  // SetStep takes the place of the step read from the file.
  EXPECT_EQ(node_.GetStepId(), 6);
  EXPECT_EQ(node_.GetAmbientId(), -1);
  EXPECT_EQ(node_.GetCamera(), &node_.cameras.sceneCamera);
  EXPECT_EQ(node_.GetEffectCamera(), &node_.cameras.cubeCamera);
  EXPECT_EQ(node_.GetPanorama(), &node_.panorama);
  // Elements 12 to 14 of the world matrix are the position, so 13 holds the y of pos='1,2,3'.
  // Objects are seen from that place, while the cube is drawn around the viewer.
  EXPECT_NEAR(node_.cameras.sceneCamera.world[13], 2, 1e-6f);
  EXPECT_NEAR(node_.cameras.cubeCamera.world[13], 0, 1e-6f)
      << "the cube camera stays at the centre";
  EXPECT_FLOAT_EQ(node_.cameras.sceneCamera.fieldOfView, PanoNode::kFieldOfView);
  node_.SetFov(0.1f);
  // SetFov takes the amount by which the view narrows, not the new angle.
  EXPECT_FLOAT_EQ(node_.cameras.sceneCamera.fieldOfView, PanoNode::kFieldOfView - 0.1f);

  // Without a camera element both cameras still have the 62-degree projection.
  PanoNode bare;
  LoadInto(bare, "<node/>");
  EXPECT_FLOAT_EQ(bare.cameras.sceneCamera.fieldOfView, PanoNode::kFieldOfView);
  EXPECT_GT(bare.cameras.cubeCamera.projection[0], 0.0f);
}

// The door hotspot lies behind the object and has an action, so a click that went past the object
// would set the variable.
TEST_F(PanoNodeTest, AnObjectUnderThePointerTakesTheClickBeforeTheHotspot) {
  LoadInto(node_, std::string(kNorthDoor));
  PickScene scene;
  ObjectRecord crate;
  CopyCut(crate.name, sizeof(crate.name), "crate");
  node_.scene = &scene;
  scene.picked = &crate;
  Frame(400, 300, true);
  Calls();
  Frame(400, 300, false);
  EXPECT_EQ(Calls(), CallLog{"SetHotspotHint(null)"}) << "no script function, no controller";
  // hotspotPath tells whether the last pick went on to the hotspots; an object that takes the
  // pointer ends it before them.
  EXPECT_FALSE(node_.hotspotPath);
  EXPECT_FALSE(node_.IsHotspotHovered());
  scene.picked = nullptr;
  Frame(400, 300, true);
  Calls();
  Frame(400, 300, false);
  EXPECT_EQ(Calls().front(), "SetVariable(door,1)");
  EXPECT_TRUE(node_.IsHotspotHovered());
}

TEST_F(PanoNodeTest, AClickedHotspotRunsItsActionAndEveryHotspotOfAnIdClicks) {
  LoadInto(node_, "<node><hotspots>"
                  "<hotspot id='1' side='N' min='0,0' max='768,768'/>"
                  "<hotspot id='2' side='S' min='0,0' max='768,768'/>"
                  "<hotspot id='1' side='E' min='0,0' max='768,768'/>"
                  "<hotspot id='3' side='W' min='0,0' max='768,768'/></hotspots>"
                  "<actions><action id='1'><cmd name='inc_var' var='n'/></action></actions>"
                  "</node>");
  // Hotspots 0 and 2 share the id, so the action runs twice. Both calls log 1, because the
  // recording game does not keep the value that inc_var adds to.
  node_.ClickHotspot(1);
  EXPECT_EQ(Calls(), (CallLog{"SetVariable(n,1)", "SetVariable(n,1)"}));
  // Clicking by id also moves the hover, which is left on the last hotspot clicked.
  EXPECT_EQ(node_.hovered, &node_.hotspots[2]);
  // Neither call has anything to run, and both leave the log empty.
  node_.ClickHotspot(3);  // no action of its id
  node_.ClickHotspot(5);  // no hotspot
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(node_.FindHotspot(2), &node_.hotspots[1]);
  // The cursor changes on each hotspot of the id, and hotspot 1, which has another id, keeps its
  // own.
  node_.SetHotspotCursor(1, 7);
  EXPECT_EQ(node_.hotspots[0].cursor, 7);
  EXPECT_EQ(node_.hotspots[2].cursor, 7);
  EXPECT_EQ(node_.hotspots[1].cursor, 2);
}

TEST_F(PanoNodeTest, TheHoverCentreIsTheHotspotsMiddleOrAPointAhead) {
  LoadInto(node_, "<node><hotspots><hotspot id='1' side='E' min='0,0' max='768,384'/>"
                  "</hotspots></node>");
  // The hotspot is in the east, so this view has nothing under the pointer, and the centre comes
  // from the view: 10 * sin(-90 degrees) = -10 for x.
  node_.SetViewAngles({0, -kQuarter, 0});
  node_.PickHotspot(400, 300);
  Vector3 centre;
  node_.GetHoverCentre(centre);
  EXPECT_NEAR(centre.x, -10, 1e-4f) << "ten units ahead, looking west";
  EXPECT_NEAR(centre.z, 0, 1e-4f);
  node_.SetViewAngles({0, kQuarter, 0});
  // Rows 0 to 384 are the upper half of the face, whose lower edge runs through the middle of the
  // screen; the pointer goes to 200 to be inside it. The hotspot spans y from 0 to 4.95, so its
  // middle is 2.475.
  node_.PickHotspot(400, 200);
  ASSERT_NE(node_.hovered, nullptr);
  node_.GetHoverCentre(centre);
  EXPECT_NEAR(centre.x, 4.95f, 1e-4f);
  EXPECT_NEAR(centre.y, 4.95f / 2, 1e-4f) << "the upper half of the east face";
  EXPECT_NEAR(centre.z, 0, 1e-4f);
}

// The held item: its pictures on the pointer, and clicks handed to the item rules.
class PanoHeldItem : public PanoNodeTest {
 protected:
  // The key gets two empty images of the fixture in place of its files. The tests compare their
  // addresses: curh_ on the pointer means the item fits, cur_ that it does not.
  void SetUp() override {
    PanoNodeTest::SetUp();
    MemoryStream xml("<items><item name='key' id='1' cur='key.kim' curh='keyh.kim'/></items>");
    inventory_.Load("level_03", xml);
    inventory_.SetCursors(&cursors_);
    Item* key = inventory_.FindItem("key");
    key->cur.image = &cur_;
    key->curh.image = &curh_;
    g_inventory = &inventory_;
    inventory_.SetHeld(key);
  }
  void TearDown() override {
    Item* key = inventory_.FindItem("key");
    // The fixture's images are destroyed before the inventory, being declared after it, so the
    // item has to let go of them here.
    key->cur.image = nullptr;
    key->curh.image = nullptr;
    g_inventory = nullptr;
    PanoNodeTest::TearDown();
  }
  // Declared before the inventory, which holds a pointer to it, and so destroyed after it.
  DragCursors cursors_;
  Inventory inventory_;
  TiledImage cur_, curh_;
};

TEST_F(PanoHeldItem, ThePointerShowsWhetherTheItemFitsAndTheClickGoesToTheItemRules) {
  // The first action has a use_test for the key and a plain command beside it. With an item held,
  // the commands inside the matching use_test run and the plain one does not.
  LoadInto(node_,
           "<node><hotspots>"
           " <hotspot id='1' side='N' min='0,0' max='768,768'/>"
           " <hotspot id='2' side='S' min='0,0' max='768,768'/>"
           " <hotspot id='3' side='E' min='0,0' max='768,768'/></hotspots>"
           " <actions>"
           "  <action id='1'><use_test item='KEY'><cmd name='set_var' var='door' val='2'/>"
           "   </use_test><cmd name='set_var' var='plain' val='1'/></action>"
           "  <action id='2'><cmd name='set_var' var='plain' val='1'/></action>"
           " </actions></node>");
  struct Case {
    float yaw;
    TiledImage* drag;
    CallLog click;
  };
  const Case cases[] = {
      {0, &curh_, {"SetVariable(door,2)"}},  // the list's use_test for the key
      {kPi, &cur_, {}},                      // a list without one: the key does nothing
      {kQuarter, &cur_, {}},                 // no action: the hotspot's own cursor kind
      {-kQuarter, &cur_, {}},                // no hotspot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    node_.SetViewAngles({0, c.yaw, 0});
    // Cleared so that each case sees what its own frame puts on the pointer.
    cursors_.drag = nullptr;
    Frame(400, 300, true);
    // East has a hotspot but no action for it, and the drag picture is then left unset, so null is
    // expected there whatever the table holds.
    EXPECT_EQ(cursors_.drag, c.yaw == kQuarter ? nullptr : c.drag);
    Calls();
    Frame(400, 300, false);
    // The hint call closes the frame in each case, after whatever the click has run.
    CallLog expected = c.click;
    expected.push_back("SetHotspotHint(null)");
    EXPECT_EQ(Calls(), expected);
  }
}

// The script function for the held key names the lamp alone. An object without such a function
// lets pointer and click through to the hotspot behind it, unlike with empty hands, when the
// object takes the click.
TEST_F(PanoHeldItem, AnObjectThatTakesNoItemLeavesThePointerAndClickToTheHotspot) {
  LoadInto(node_,
           "<node><hotspots><hotspot id='1' side='N' min='0,0' max='768,768'/></hotspots>"
           " <actions><action id='1'><use_test item='key'><cmd name='set_var' var='door' "
           "val='2'/></use_test></action></actions>"
           " <functions>"
           "  <function name='CombineWithObject(lamp, key)'>"
           "   <cmd name='set_var' var='lamp' val='1'/></function>"
           " </functions></node>");
  PickScene scene;
  ObjectRecord crate, lamp;
  CopyCut(crate.name, sizeof(crate.name), "crate");
  CopyCut(lamp.name, sizeof(lamp.name), "lamp");
  node_.scene = &scene;

  scene.picked = &crate;  // no combine function for the key on the crate
  Frame(400, 300, true);
  EXPECT_EQ(cursors_.drag, &curh_) << "the hotspot behind the crate decides";
  EXPECT_TRUE(node_.hotspotPath);
  Calls();
  Frame(400, 300, false);
  EXPECT_EQ(Calls().front(), "SetVariable(door,2)");

  // For the lamp there is a function, so the same press stays with the object: the pointer picture
  // is the same, but the hotspot path is not taken and its use_test does not run.
  scene.picked = &lamp;
  Frame(400, 300, true);
  EXPECT_EQ(cursors_.drag, &curh_);
  EXPECT_FALSE(node_.hotspotPath);
  Calls();
  Frame(400, 300, false);
  EXPECT_EQ(Calls().front(), "SetVariable(lamp,1)") << "the combine hook on the object";
}

// A panorama file with a door overlay on the north face and an animated lamp on the south.
KpnPanorama HallFile() {
  KpnPanorama file;
  file.nodes.push_back(CubeNode("hall", EmptyKim(768, 768)));
  // 284 + 200 / 2 and 234 + 300 / 2 are both 384, the middle of a 768-pixel face. The tests use
  // the indexes that follow from this order: 1 for the door and 2 for the lamp.
  file.nodes.push_back(OverlayNode("door", 0, FaceOf(EmptyKim(200, 300), 284, 234)));
  file.nodes.push_back(OverlayNode("lamp", 2, FaceOf(TwoFrameKan(), 320, 120, true)));
  return file;
}

TEST_F(PanoNodeTest, EnterLoadsThePanoramaOnceAndRunsTheEntryEachTime) {
  WriteData("hall/hall.kpn", WriteKpn(HallFile()));
  LoadInto(node_, "<node><panorama file='hall.kpn'/>"
                  "<hotspots><hotspot id='1' side='N' min='0,0' max='768,768'/></hotspots>"
                  "<entry><cmd name='inc_var' var='visits'/></entry>"
                  "<leave><cmd name='inc_var' var='left'/></leave>"
                  "<idle><cmd name='inc_var' var='idle'/></idle></node>");
  // Disabled before the first entry, so that finding it enabled afterwards is the entry's doing.
  node_.DisableHotspots(1, 1);
  ASSERT_TRUE(node_.Enter());
  EXPECT_EQ(Calls(), (CallLog{"ShowNodeName(hall)", "SetVariable(visits,1)"}));
  EXPECT_TRUE(node_.loaded);
  EXPECT_EQ(node_.panorama.NodeCount(), 3);
  EXPECT_TRUE(node_.hotspots[0].enabled) << "a first entry enables every hotspot";

  Frame(0, 0, false);
  EXPECT_EQ(Calls(), (CallLog{"SetVariable(idle,1)", "SetVariable(idle,1)",
                              "SetHotspotHint(null)"}))
      << "the idle list runs in Tick and again in Render";
  node_.Leave();
  node_.DisableHotspots(1, 1);
  ASSERT_TRUE(node_.Enter());
  // The name is not shown again, because the panorama is already loaded; the leave and entry lists
  // run each time.
  EXPECT_EQ(Calls(), (CallLog{"SetVariable(left,1)", "SetVariable(visits,1)"}));
  EXPECT_FALSE(node_.hotspots[0].enabled) << "a later entry leaves them as they are";

  // Unload gives up the panorama but not the node file's contents, so the node can be entered
  // again without another Load.
  node_.Unload();
  EXPECT_FALSE(node_.loaded);
  EXPECT_EQ(node_.panorama.NodeCount(), 0);
  ASSERT_TRUE(node_.Enter());
  EXPECT_TRUE(node_.hotspots[0].enabled) << "entering after an unload loads and enables anew";
  EXPECT_EQ(node_.panorama.NodeCount(), 3);
}

TEST_F(PanoNodeTest, AMissingPanoramaRefusesTheEntryAndABadOneEntersEmpty) {
  LoadInto(node_, "<node><panorama file='gone.kpn'/><entry><cmd name='inc_var' var='v'/>"
                  "</entry></node>");
  // The name is shown before the file is tried, but the entry list does not run when the panorama
  // is missing.
  EXPECT_FALSE(node_.Enter());
  EXPECT_FALSE(node_.loaded);
  EXPECT_EQ(Calls(), CallLog{"ShowNodeName(hall)"});

  WriteData("hall/bad.kpn", "KPX13 and then some bytes");
  PanoNode bad;
  LoadInto(bad, "<node><panorama file='bad.kpn'/></node>");
  // A file that exists but cannot be read as a panorama does not refuse the entry. The node is
  // then loaded with no layers, and drawing it and asking for a layer have to cope with that.
  EXPECT_TRUE(bad.Enter());
  EXPECT_TRUE(bad.loaded);
  EXPECT_EQ(bad.panorama.NodeCount(), 0);
  Frame(0, 0, false);
  // Frame drives node_, so this node is drawn by hand.
  bad.Render();
  bad.RenderOverlay();
  EXPECT_EQ(bad.PlayLayerAnim("lamp", true, false), -1);
  bad.Unload();
}

TEST_F(PanoNodeTest, LayersShowTurnAndAnimateByName) {
  WriteData("hall/hall.kpn", WriteKpn(HallFile()));
  LoadInto(node_, "<node><panorama file='hall.kpn' rotateY='90'/></node>");
  ASSERT_TRUE(node_.Enter());
  PanoramaNode& door = *node_.panorama.Node(1);
  // The x of the door's middle. The faces are loaded first, since the bounds are read from them.
  const auto doorX = [&] {
    door.LoadFaces();
    const Box& b = door.Face(0)->Bounds();
    return (b.min.x + b.max.x) / 2;
  };
  // Taken before the first show: the panorama's 90 degrees are applied to an overlay when it is
  // shown, not when the file is read.
  const float unturned = doorX();
  node_.SetLayerVisible("DOOR", true);
  EXPECT_TRUE(door.IsShown());
  const float once = doorX();
  node_.SetLayerVisible("door", true);
  const float twice = doorX();
  EXPECT_NEAR(std::fabs(once), 4.95f, 1e-3f) << "one show turns it a quarter";
  // Two quarter turns make a half turn, which changes the sign of x. A caller that shows a layer
  // twice therefore finds it elsewhere than after one show.
  EXPECT_NEAR(twice, -unturned, 1e-3f) << "a second show turns it again";
  node_.SetLayerVisible("door", false);
  EXPECT_FALSE(door.IsShown());
  EXPECT_NEAR(doorX(), once, 1e-3f) << "a hide turns it back once";
  // A name that no layer has is ignored.
  node_.SetLayerVisible("nothing", true);

  // The result is the layer's index, by which a caller can ask later whether it still runs; a name
  // not found gives -1.
  const int lamp = node_.PlayLayerAnim("Lamp", true, false);
  EXPECT_EQ(lamp, 2);
  EXPECT_TRUE(node_.panorama.Node(2)->IsShown());
  EXPECT_TRUE(node_.IsLayerAnimating(lamp));
  EXPECT_FALSE(node_.IsLayerAnimating(1)) << "a layer without animated faces";
  EXPECT_FALSE(node_.IsLayerAnimating(-1));
  // Setting a frame ends the animation but keeps the layer visible, whereas StopLayerAnim below
  // also hides it.
  node_.SetLayerFrame("lamp", 1);
  EXPECT_FALSE(node_.IsLayerAnimating(lamp));
  EXPECT_TRUE(node_.panorama.Node(2)->IsShown()) << "setting a frame leaves it shown";
  node_.PlayLayerAnim("lamp", false, true);
  node_.StopLayerAnim("lamp");
  EXPECT_FALSE(node_.IsLayerAnimating(lamp));
  EXPECT_FALSE(node_.panorama.Node(2)->IsShown());

  // The play command of a script shows the overlay and starts it.
  TextStream script("<a><cmd name='play' anim='lamp' loop='true'/></a>");
  TiXmlDocument document;
  ASSERT_TRUE(LoadXmlDocument(script, document));
  ActionList list;
  ParseActionList(list, XmlDocumentRoot(document));
  // The command finds the layer through the node the list is run on. The stop above had hidden the
  // lamp, so both checks below depend on the script.
  ExecuteActions(&node_, list);
  EXPECT_TRUE(node_.IsLayerAnimating(lamp));
  EXPECT_TRUE(node_.panorama.Node(2)->IsShown());

  node_.Unload();
  // Index 2 has no layer any more, and the answer is false and not an access past the end.
  EXPECT_FALSE(node_.IsLayerAnimating(lamp)) << "an index kept from before the unload";
}

}  // namespace
