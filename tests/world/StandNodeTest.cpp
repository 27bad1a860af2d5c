// The node factory and the stand node: types in any case, the node's folder, hotspots and
// their hit test, clicks on release, the camera from fov with rot or target, hints, the
// screen's commands and the hotspot operations scripts use.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <deque>

#include "DragCursors.h"
#include "PickScene.h"
#include "PointerInput.h"
#include "../graphics/ModelTestKit.h"
#include "ScriptRecording.h"
#include "TextStream.h"
#include "WorldTestKit.h"
#include "core/CopyCut.h"
#include "core/InputDevice.h"
#include "graphics/TiledImage.h"
#include "world/Inventory.h"
#include "world/MissingPiece.h"
#include "world/NodeFactory.h"
#include "world/NodeScreen.h"
#include "world/PanoNode.h"
#include "world/Scene.h"
#include "world/StandNode.h"

namespace {


// Records what reaches the derived nodes' hook.
class ProbeNode : public StandNode {
 public:
  // Only records, so a test sees the click without any further effect. The mouse clicks in these
  // tests arrive with kind 0, while screen commands bring their own value.
  void OnHotspotClicked(int id, int kind) override { clicks.emplace_back(id, kind); }
  void LoadExtra(XmlElement element) override { extras.push_back(element.Name()); }
  std::vector<std::pair<int, int>> clicks;
  std::vector<std::string> extras;
};

// Hotspots 1 and 2 overlap from 150 to 200, and 3 is a single column at x = 400. The other three
// entries are there to be dropped: a corner without comma, a missing id and a wrong element name.
const char* const kHotspots =
    "<node type=\"stand\">"
    " <hotspots>"
    "  <hotspot id=\"1\" min=\"100,100\" max=\"200,200\" cur=\"walk\"/>"
    "  <hotspot id=\"2\" min=\"150,150\" max=\"300,300\"/>"
    "  <hotspot id=\"3\" min=\"400,0\" max=\"400,50\" cur=\"BACK\"/>"
    "  <hotspot id=\"4\" min=\"10\" max=\"20,20\"/>"
    "  <hotspot min=\"0,0\" max=\"5,5\"/>"
    "  <spot id=\"5\" min=\"0,0\" max=\"5,5\"/>"
    " </hotspots>"
    " <actions><action id=\"2\"><cmd name=\"set_var\" var=\"a\" value=\"1\"/></action>"
    "  <action><cmd name=\"set_var\" var=\"b\" value=\"1\"/></action></actions>"
    " <step id=\"3\"/><ambient id=\"-1\"/><atmosphere enable=\"FALSE\"/>"
    " <puzzle size=\"4\"/>"
    "</node>";

// Node tests on a temporary game folder. The global input device points at input_ during a test,
// so Update sees the pointer the test has set.
class StandNodeTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    g_inputDevice = &input_;
  }
  void TearDown() override {
    g_inputDevice = nullptr;
    GameFolderTest::TearDown();
  }
  // Loads the node file's text into `node`, in the folder "scene\".
  void LoadInto(StandNode& node, const std::string& xml) {
    // Set before Load, because the names of hint and cover files in the node file are looked up in
    // this folder.
    CopyCut(node.folder, sizeof(node.folder), "scene\\");
    TextStream stream(xml);
    ASSERT_TRUE(LoadXmlDocument(stream, document_));
    EXPECT_TRUE(node.Load(XmlDocumentRoot(document_)));
  }
  // One frame of the fixture's own node. Press and release come from the change of `down` between
  // two calls, so a click takes at least two frames.
  void Frame(int x, int y, bool down) {
    input_.x = x;
    input_.y = y;
    input_.down = down;
    node_.Update();
  }

  PointerInput input_;
  TiXmlDocument document_;
  ProbeNode node_;
};

TEST_F(StandNodeTest, TheFactoryMakesTheKindTheTypeNames) {
  WriteData("sc/stand.xml", "<node type=\"Stand\" path=\"pics\"/>");
  WriteData("sc/pano.xml", "<node type=\"PANO\"/>");
  WriteData("sc/box.xml", "<node type=\"puzzle_Box\"/>");
  WriteData("sc/odd.xml", "<node type=\"standing\"/>");
  WriteData("sc/none.xml", "<node/>");
  WriteData("sc/broken.xml", "<node type=\"stand\">");
  WriteData("plain.xml", "<node type=\"stand\"/>");

  Node* stand = CreateNode("desk", "sc\\stand.xml");
  // A cast of null gives null, so this also stops the test when no node was made.
  ASSERT_NE(dynamic_cast<StandNode*>(stand), nullptr);
  EXPECT_STREQ(stand->name, "desk");
  EXPECT_STREQ(stand->folder, "sc\\pics\\") << "the node's path attribute follows its folder";
  delete stand;
  Node* plain = CreateNode("p", "plain.xml");
  ASSERT_NE(plain, nullptr);
  // A node file without a folder in its path gets the current one.
  EXPECT_STREQ(plain->folder, ".\\");
  delete plain;

  Node* pano = CreateNode("p", "sc\\pano.xml");
  EXPECT_NE(dynamic_cast<PanoNode*>(pano), nullptr);
  // EXPECT does not end the test, so the null check keeps a failed creation from being
  // dereferenced.
  EXPECT_TRUE(pano != nullptr && pano->isPanorama);
  delete pano;
  // The kinds not built yet make no node.
  EXPECT_EQ(CreateNode("b", "sc\\box.xml"), nullptr);
  EXPECT_TRUE(MissingPieceReached("puzzle nodes"));
  // These make no node for different reasons: a type that only begins with a known one, no type,
  // an element left open, and no file at all.
  for (const char* path : {"sc\\odd.xml", "sc\\none.xml", "sc\\broken.xml", "sc\\gone.xml"}) {
    EXPECT_EQ(CreateNode("x", path), nullptr) << path;
  }
}

TEST_F(StandNodeTest, LoadReadsItsElementsAndHandsOthersOn) {
  LoadInto(node_, kHotspots);
  EXPECT_EQ(node_.hotspotCount, 3) << "a hotspot without id, or a corner without comma, is dropped";
  // "walk" falls back to cursor 2, the value a hotspot without `cur` also gets.
  EXPECT_EQ(node_.hotspots[0].cursor, 2) << "a kind name the table does not know";
  // Index 2 is the hotspot with id 3. Its "BACK" is found whatever the case of its letters.
  EXPECT_EQ(node_.hotspots[2].cursor, 7) << "back";
  EXPECT_EQ(node_.actionCount, 2);
  EXPECT_EQ(node_.FindAction(0), &node_.actions[1]) << "an action without id is 0";
  EXPECT_EQ(node_.FindAction(9), nullptr);
  EXPECT_EQ(node_.GetStepId(), 3);
  EXPECT_EQ(node_.GetAmbientId(), -1);
  EXPECT_FALSE(node_.atmosphere);
  // Only an element that Load has no use for itself reaches the hook; hotspots, actions, step,
  // ambient and atmosphere do not.
  EXPECT_EQ(node_.extras, (std::vector<std::string>{"puzzle"}));
  // Without a path attribute the folder stays as it was set before Load.
  EXPECT_STREQ(node_.folder, "scene\\");
}

TEST_F(StandNodeTest, TheFirstEnabledHotspotHoldingThePointIsHovered) {
  LoadInto(node_, kHotspots);
  struct Case {
    int x, y;
    int hovered;  // id, 0 for none
  };
  // Both corners belong to a hotspot: 100,100 and 200,200 hit 1, and 201,201 is the first point
  // left to 2. At 175,175 both match and the earlier one wins. Hotspot 3 has no width and still
  // holds x = 400.
  const Case cases[] = {
      {100, 100, 1}, {200, 200, 1}, {175, 175, 1}, {201, 201, 2}, {300, 300, 2},
      {301, 300, 0}, {400, 25, 3},  {399, 25, 0},  {401, 25, 0},  {400, 51, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(node_.HitTest(c.x, c.y), c.hovered != 0);
    // HitTest leaves its result in `hovered` and sets it back to null on a miss, so no hotspot
    // from the case before lingers.
    EXPECT_EQ(node_.hovered != nullptr ? node_.hovered->id : 0, c.hovered);
  }
  // The numbers are ids, not indexes: this turns off id 1, which lies at index 0. Taken as an
  // index it would turn off 2, and 1 would still be hovered.
  node_.DisableHotspots(1, 1);
  EXPECT_TRUE(node_.HitTest(175, 175));
  EXPECT_EQ(node_.hovered->id, 2) << "a disabled hotspot is passed over";
  node_.DisableHotspots(0, 10);
  EXPECT_FALSE(node_.HitTest(175, 175));
  EXPECT_EQ(node_.hovered, nullptr);
  node_.EnableHotspots(1, 2);
  EXPECT_TRUE(node_.HitTest(175, 175));
  EXPECT_EQ(node_.hovered->id, 1);
  EXPECT_FALSE(node_.HitTest(400, 25)) << "3 stays disabled";
}

TEST_F(StandNodeTest, AClickHappensOnReleaseOverWhatIsHoveredThen) {
  LoadInto(node_, kHotspots);
  Frame(120, 120, true);
  // The pointer moves from hotspot 1 to a point only 2 holds while the button stays down. The
  // release then clicks 2; where the press began does not matter.
  Frame(250, 250, true);
  EXPECT_TRUE(node_.clicks.empty()) << "nothing while the button is held";
  Frame(250, 250, false);
  EXPECT_EQ(node_.clicks, (std::vector<std::pair<int, int>>{{2, 0}}));
  // A release over nothing clicks nothing; one without a press neither.
  Frame(600, 500, true);
  Frame(600, 500, false);
  // The button was already up in the frame before, so this is no release although hotspot 1 lies
  // under the pointer.
  Frame(120, 120, false);
  EXPECT_EQ(node_.clicks.size(), 1u);
  Frame(120, 120, true);
  Frame(120, 120, false);
  // The file has actions for ids 2 and 0 only. The hook is called for hotspot 1 all the same.
  EXPECT_EQ(node_.clicks.back(), std::make_pair(1, 0)) << "a hotspot without action too";
}

TEST_F(StandNodeTest, AnObjectUnderThePointerTakesTheClickFromTheHotspot) {
  LoadInto(node_, kHotspots);
  PickScene scene;
  ObjectRecord crate;
  CopyCut(crate.name, sizeof(crate.name), "crate");
  // With a scene set, Update also looks for an object under the pointer. One that is found goes to
  // objectUnderCursor, and the hotspot beneath gets no click.
  node_.scene = &scene;
  scene.picked = &crate;
  Frame(120, 120, true);
  Frame(120, 120, false);
  EXPECT_EQ(node_.objectUnderCursor, &crate);
  EXPECT_TRUE(node_.clicks.empty());
  // With nothing picked, the same press and release reach hotspot 1 again.
  scene.picked = nullptr;
  Frame(120, 120, true);
  Frame(120, 120, false);
  EXPECT_EQ(node_.objectUnderCursor, nullptr);
  EXPECT_EQ(node_.clicks.size(), 1u);
  // node_ belongs to the fixture and outlives the local scene, so the pointer is cleared first.
  node_.scene = nullptr;
}

// The expected angles fit fov * (0.72 + fov / 900). For 60 that is 60 * 0.78667 = 47.2, and for 45
// it is 45 * 0.77 = 34.65.
TEST_F(StandNodeTest, TheCameraNarrowsTheFileAngle) {
  struct Case {
    const char* fov;
    float degrees;
  };
  // A camera without fov takes 45.
  for (const Case& c :
       {Case{"45", 34.65f}, Case{"60", 47.2f}, Case{"30", 22.6f}, Case{"", 34.65f}}) {
    SCOPED_TRACE(c.fov);
    ProbeNode node;
    // An empty fov leaves the attribute out altogether instead of writing an empty one.
    const std::string fov = *c.fov != '\0' ? std::string(" fov=\"") + c.fov + "\"" : "";
    LoadInto(node, "<node><camera" + fov + "/></node>");
    // The camera keeps its angle in radians; the division turns it back into degrees.
    EXPECT_NEAR(node.camera.fieldOfView / 0.017453292f, c.degrees, 1e-3f);
    EXPECT_FLOAT_EQ(node.camera.zNear, 0.5f);
    EXPECT_FLOAT_EQ(node.camera.zFar, 20000.0f);
  }
}

TEST_F(StandNodeTest, TheCameraStandsByRotationOrLooksAtItsTarget) {
  ProbeNode turned;
  // The rotation is a quaternion, x, y, z, w, with the sine and cosine of 45 degrees, so it turns
  // by 90. The file also names a target, to show that the rotation wins.
  LoadInto(turned, "<node><camera pos=\"1,2,3\" rot=\"0,0.7071068,0,0.7071068\""
                   " target=\"9,9,9\"/></node>");
  EXPECT_NEAR(turned.camera.world[12], 1, 1e-5f);
  EXPECT_NEAR(turned.camera.world[14], 3, 1e-5f);
  // Elements 8 to 10 of the matrix are the z axis and 12 to 14 the position. Looking from 1,2,3 at
  // 9,9,9 would give about 0.66 here, so 1 proves the rotation was used.
  EXPECT_NEAR(turned.camera.world[8], 1, 1e-5f) << "a quarter turn about y: z becomes x";
  EXPECT_NEAR(turned.camera.position.y, 2, 1e-5f);
  EXPECT_NEAR(turned.effectCamera.world[8], 1, 1e-5f);
  EXPECT_NEAR(turned.effectCamera.world[12], 0, 1e-5f) << "the effect camera takes the turn only";

  ProbeNode looking;
  LoadInto(looking, "<node><camera pos=\"0,0,-5\" target=\"0,0,5\"/></node>");
  // From z = -5 towards z = 5 the view runs straight along +z, so the z axis keeps its z part of
  // 1.
  EXPECT_NEAR(looking.camera.world[10], 1, 1e-5f);
  EXPECT_NEAR(looking.camera.position.z, -5, 1e-5f);
  EXPECT_NEAR(looking.effectCamera.world[10], 1, 1e-5f);
  EXPECT_NEAR(looking.effectCamera.world[14], 0, 1e-5f);
}

TEST_F(StandNodeTest, HintsGoToHotspotsReadBeforeThem) {
  // The node file says only "desk"; the language ending and the extension are added and the node's
  // folder is put in front. Id 9 has no hotspot and is passed over.
  WriteData("scene/desk_en.xml",
            "<hints><hotspot id=\"1\" text=\"A drawer\"/><hotspot id=\"2\" text=\"Lamp\"/>"
            "<hotspot id=\"9\" text=\"Nowhere\"/></hints>");
  LoadInto(node_, "<node><hotspots><hotspot id=\"1\" min=\"0,0\" max=\"9,9\"/></hotspots>"
                  "<hints file=\"desk\"/>"
                  "<hotspots><hotspot id=\"2\" min=\"0,0\" max=\"9,9\"/></hotspots></node>");
  ASSERT_EQ(node_.hotspotCount, 2);
  EXPECT_STREQ(node_.hotspots[0].hint, "A drawer");
  // Hints are given out at the moment their element is read, when hotspot 2 does not exist yet.
  EXPECT_EQ(node_.hotspots[1].hint, nullptr) << "hints for later hotspots are lost";
  ProbeNode without;
  LoadInto(without, "<node><hotspots><hotspot id=\"1\" min=\"0,0\" max=\"9,9\"/></hotspots>"
                    "<hints file=\"gone\"/></node>");
  // A missing hints file does not fail the load, which LoadInto checks; the hotspot just has no
  // hint.
  EXPECT_EQ(without.hotspots[0].hint, nullptr);
}

TEST_F(StandNodeTest, ScreenCommandsReachTheHookWithTheirValue) {
  LoadInto(node_, kHotspots);
  Controller& controller = node_.screenController;
  EXPECT_EQ(controller.GetControlId("12"), 12);
  // Text that is not a number gives control id 0.
  EXPECT_EQ(controller.GetControlId("close"), 0);
  // The controller is a member of the node, so it lives and dies with it and must not be deleted
  // on its own.
  EXPECT_TRUE(controller.IsExternallyOwned());
  // A command needs no pointer: its id and value go to the hook as they are, without a hit test.
  controller.OnCommand(3, 0);
  controller.OnCommand(3, 1);
  controller.OnCommand(2, 0);
  EXPECT_EQ(node_.clicks, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {2, 0}}));
}

TEST_F(StandNodeTest, HotspotCursorsAndThePointerMoveByIdForEveryHotspotOfIt) {
  LoadInto(node_, "<node><hotspots><hotspot id=\"1\" min=\"10,20\" max=\"21,31\"/>"
                  "<hotspot id=\"1\" min=\"500,500\" max=\"600,600\"/>"
                  "<hotspot id=\"2\" min=\"0,0\" max=\"1,1\"/></hotspots></node>");
  node_.SetHotspotCursor(1, 7);
  EXPECT_EQ(node_.hotspots[0].cursor, 7);
  EXPECT_EQ(node_.hotspots[1].cursor, 7);
  // Hotspot 2 keeps the default cursor, as its id differs.
  EXPECT_EQ(node_.hotspots[2].cursor, 2);
  node_.CursorToHotspot(1);
  // The pointer goes to the middle of the first hotspot with the id, halves cut off: (10 + 21) / 2
  // = 15 and (20 + 31) / 2 = 25. The second one's middle would be 550,550.
  EXPECT_EQ(input_.x, 15);
  EXPECT_EQ(input_.y, 25);
  // A position no hotspot has, so a move for the unknown id 5 would show.
  input_.x = -1;
  node_.CursorToHotspot(5);
  EXPECT_EQ(input_.x, -1);
}

TEST_F(StandNodeTest, EachVisitLoadsTheCoverInPlaceOfTheLastOne) {
  KmsModel cover;
  // One square, which makes two triangles. If each entry added to the model instead of replacing
  // it, three visits would leave six faces.
  cover.meshes = {QuadKmsMesh("cover", 0, 0, 1, 1, 0)};
  WriteData("scene/cover.kms", WriteKms(cover));
  LoadInto(node_, "<node><cover object=\"cover.kms\"/><entry/><leave/></node>");
  EXPECT_TRUE(node_.hasCover);
  for (int visit = 0; visit < 3; ++visit) {
    EXPECT_TRUE(node_.Enter());
    node_.Render();
    node_.RenderOverlay();
    node_.Leave();
  }
  EXPECT_TRUE(node_.hasCover);
  EXPECT_EQ(node_.coverModel.FaceCount(), 2) << "one cover's faces after three entries";

  ProbeNode bare;
  LoadInto(bare, "<node><cover object=\"gone.kms\"/></node>");
  // A cover file that cannot be loaded does not keep the player out: Enter still succeeds and only
  // switches the cover off.
  EXPECT_TRUE(bare.Enter());
  EXPECT_FALSE(bare.hasCover) << "a cover that does not load is off";
  bare.Unload();
}

// The pointer with a character queue.
class QueueInput : public PointerInput {
 public:
  // Hands out the codes in the order they were queued. False means the queue is empty and leaves
  // `code` untouched.
  bool PopChar(int& code) override {
    if (queue.empty()) return false;
    code = queue.front();
    queue.pop_front();
    return true;
  }
  std::deque<int> queue;
};

// A node screen that writes what reaches it to the log, "screen <call>".
class LoggedScreen : public NodeScreen {
 public:
  // Keeps a reference to the test's log, which the game and the GUI write to as well, so one list
  // shows the order of calls across all three.
  explicit LoggedScreen(CallLog& log) : log_(log) {}
  void Open() override { Say("open"); }
  void Close() override { Say("close"); }
  void Draw() override { Say("draw"); }
  void ShowControl(int id, bool visible) override {
    Say("show " + std::to_string(id) + " " + LogArg(visible));
  }
  void OnMouseDown(int button, int x, int y) override {
    Say(At("down", x, y) + " " + LogArg(button));
  }
  void OnMouseUp(int x, int y) override { Say(At("up", x, y)); }
  void OnMouseMove(int x, int y) override { Say(At("move", x, y)); }
  void OnMouseDrag(int x, int y) override { Say(At("drag", x, y)); }
  void OnChar(int code) override { Say("char " + std::to_string(code)); }
  void OnKey(int key) override { Say("key " + std::to_string(key)); }
  void Update() override { Say("update"); }

 private:
  void Say(const std::string& what) { log_.push_back("screen " + what); }
  static std::string At(const char* what, int x, int y) {
    return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
  }
  CallLog& log_;
};

// The GUI as nodes see it, its screens logged and the pointer over it when the test says so.
class LoggedNodeGui : public NodeGui {
 public:
  explicit LoggedNodeGui(CallLog& log) : log_(log) {}
  // Ignores its arguments, so the content of the screen element does not matter to these tests.
  NodeScreen* MakeScreen(Controller&, XmlElement, const char*) override {
    return new LoggedScreen(log_);
  }
  void Begin2D() override { log_.push_back("2d"); }
  bool IsMouseOverGui() override { return overGui; }
  bool overGui = false;

 private:
  CallLog& log_;
};

// A stand node in a game that logs, with the GUI's side logged too and a key to hold whose
// pictures are the drag images.
class StandNodeInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    g_nodeGui = &gui_;
    g_inputDevice = &input_;
    TextStream items(
        "<items><item name='key' id='1' def='true' cur='k.kim' curh='kh.kim'/></items>");
    inventory_.Load("level_03", items);
    inventory_.SetCursors(&cursors_);
    key_ = inventory_.FindItem("key");
    // The pictures are set by hand, so the drag test can tell by pointer which of the two is
    // shown.
    key_->cur.image = new TiledImage;
    key_->curh.image = new TiledImage;
    // With the inventory reset, the default item lies in slot 0, where the drag test picks it up.
    inventory_.Reset();
    g_inventory = &inventory_;
  }
  void TearDown() override {
    g_inventory = nullptr;
    g_inputDevice = nullptr;
    g_nodeGui = nullptr;
  }
  void Load(StandNode& node, const std::string& xml) {
    TextStream stream(xml);
    ASSERT_TRUE(LoadXmlDocument(stream, document_));
    ASSERT_TRUE(node.Load(XmlDocumentRoot(document_)));
  }
  void Frame(StandNode& node, int x, int y, bool down) {
    input_.x = x;
    input_.y = y;
    input_.down = down;
    node.Update();
  }

  // Must come first: game_ and gui_ take a reference to it.
  CallLog log_;
  RecordingGame game_{log_};
  LoggedNodeGui gui_{log_};
  QueueInput input_;
  DragCursors cursors_;
  Inventory inventory_;
  Item* key_ = nullptr;
  TiXmlDocument document_;
};

const char* const kScreenNode =
    "<node><layers><screen/></layers>"
    " <hotspots><hotspot id=\"1\" min=\"0,0\" max=\"99,99\"/></hotspots>"
    " <entry><cmd name=\"set_var\" var=\"seen\" val=\"1\"/></entry></node>";

TEST_F(StandNodeInGame, EnterNamesTheNodeOpensTheScreenOnceAndRunsTheEntryLast) {
  ProbeNode node;
  CopyCut(node.name, sizeof(node.name), "desk");
  Load(node, kScreenNode);
  ASSERT_NE(node.screen, nullptr);
  // Drops whatever loading has logged, so the list below starts with the first Enter.
  log_.clear();
  EXPECT_TRUE(node.Enter());
  EXPECT_TRUE(node.Enter());
  node.Unload();
  EXPECT_TRUE(node.Enter());
  // The second Enter finds the screen open and does not open it again, but names the node and runs
  // the entry once more. Unload closes the screen, so the third Enter opens it anew.
  EXPECT_EQ(log_, (CallLog{"ShowNodeName(desk)", "screen open", "SetVariable(seen,1)",
                           "ShowNodeName(desk)", "SetVariable(seen,1)", "screen close",
                           "ShowNodeName(desk)", "screen open", "SetVariable(seen,1)"}));
  log_.clear();
  node.Render();
  node.RenderOverlay();
  EXPECT_EQ(log_, (CallLog{"2d", "screen draw", "SetHotspotHint(null)", "2d"}));
}

TEST_F(StandNodeInGame, QueuedCodesGoToTheScreenAndASpaceAlsoTogglesTheInventory) {
  ProbeNode node;
  Load(node, kScreenNode);
  input_.x = 5;
  // Codes up to 255 are characters and higher ones are keys with 255 added, so 282 reaches the
  // screen as key 27.
  input_.queue = {' ', 'x', 255 + 27};
  node.UpdateScreenInput();
  // The move comes first because the pointer has changed since the start, and the screen's update
  // comes last, after the whole queue has been read.
  EXPECT_EQ(log_, (CallLog{"screen move 5,0", "ToggleInventory()", "screen char 32",
                           "screen char 120", "screen key 27", "screen update"}));

  // A node without a screen takes no keys: the space stays in the queue.
  ProbeNode bare;
  Load(bare, "<node/>");
  log_.clear();
  input_.queue = {' '};
  bare.UpdateScreenInput();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(input_.queue.size(), 1u);
}

TEST_F(StandNodeInGame, APressOverTheGuiClicksNothingButStillReachesTheScreen) {
  ProbeNode node;
  Load(node, kScreenNode);
  gui_.overGui = true;
  Frame(node, 50, 50, true);
  Frame(node, 50, 50, false);
  EXPECT_TRUE(node.clicks.empty());
  // The pointer jumps from 0,0 to 50,50 with the button down, which the screen gets as a press and
  // then a drag. The release happens on the same spot, so no move goes with it.
  EXPECT_EQ(log_, (CallLog{"screen down 50,50 1", "screen drag 50,50", "screen update",
                           "screen up 50,50", "screen update"}));
  // The same press and release away from the GUI do click, so it was the GUI that held the click
  // back before.
  gui_.overGui = false;
  Frame(node, 50, 50, true);
  Frame(node, 50, 50, false);
  EXPECT_EQ(node.clicks, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST_F(StandNodeInGame, AHeldItemShowsItsHighlightedPictureWhereItCanBeUsed) {
  ProbeNode node;
  // Three hotspots side by side: 1 has a use test that fits the key in spite of its capitals, 2
  // has one for another item, and 3 has no action.
  Load(node,
       "<node><hotspots>"
       " <hotspot id=\"1\" min=\"0,0\" max=\"99,99\"/>"
       " <hotspot id=\"2\" min=\"100,0\" max=\"199,99\"/>"
       " <hotspot id=\"3\" min=\"200,0\" max=\"299,99\"/></hotspots>"
       " <actions><action id=\"1\"><use_test item=\"KEY\"/></action>"
       "  <action id=\"2\"><use_test item=\"coin\"/></action></actions></node>");
  PickScene scene;
  ObjectRecord crate;
  CopyCut(crate.name, sizeof(crate.name), "crate");
  RecordingController controller(log_);
  node.scene = &scene;
  node.controller = &controller;
  inventory_.ClickSlot(0);
  ASSERT_EQ(inventory_.Held(), key_);

  struct Case {
    int x;
    bool overCrate;
    bool canUse;  // the controller's answer for the crate
    const TiledImage* drag;
  };
  // At x = 250 the crate covers hotspot 3, so there the controller's answer alone picks the
  // picture.
  const Case cases[] = {
      {50, false, false, key_->curh.image},   // the action's use test names the key
      {150, false, false, key_->cur.image},   // it names another item
      {250, true, true, key_->curh.image},    // the object's controller takes the key
      {250, true, false, key_->cur.image},
      {500, false, false, key_->cur.image},   // over nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    scene.picked = c.overCrate ? &crate : nullptr;
    controller.canUse = c.canUse;
    // Cleared so that each case must set the picture itself and cannot pass on the one before.
    cursors_.drag = nullptr;
    Frame(node, c.x, 50, false);
    EXPECT_EQ(cursors_.drag, c.drag);
  }
  // Over a hotspot without an action the item stays held with its picture as it was.
  scene.picked = nullptr;
  // Starts from the highlighted picture, because the normal one could not tell "left alone" from
  // "set back". Over empty ground, as in the last case above, the normal one is set.
  cursors_.drag = key_->curh.image;
  Frame(node, 250, 50, false);
  EXPECT_EQ(cursors_.drag, key_->curh.image);
  EXPECT_EQ(inventory_.Held(), key_);
  // node is declared before scene and controller and so is destroyed after them; it must not keep
  // pointers to either.
  node.controller = nullptr;
  node.scene = nullptr;
}

}  // namespace
