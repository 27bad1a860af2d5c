// The panorama node drawn on the GL back end and read back at a few pixels: the face where its
// view angles point, the floor when it looks down, an overlay shown by a script's layer
// command, a front layer drawn over a scene object, and the sample's hall with its door and
// lamp. Skipped where no display can be opened (and the hall where the sample Data was not
// built).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../graphics/GlResourceTest.h"
#include "../graphics/ModelTestKit.h"
#include "../graphics/PanoramaTestKit.h"
#include "graphics/Material.h"
#include "ScriptRecording.h"
#include "world/NodeFactory.h"
#include "world/PanoNode.h"

namespace {

constexpr float kPi = 3.14159265f;

const auto& kColours = kCubeColours;
const auto& kDoor = kDoorColour;

class GlPanoNode : public GlResourceTest {
 protected:
  void SetUp() override {
    GlResourceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer_->BeginScene();
    TextStream stream(WriteKpn(ColouredCube()));
    ASSERT_TRUE(node_.panorama.LoadFromStream(stream));
  }
  void TearDown() override {
    model_.reset();
    library_.reset();
    node_.Unload();
    GlResourceTest::TearDown();
  }
  void Draw(float pitch, float yaw) {
    node_.SetViewAngles({pitch, yaw, 0});
    renderer_->ClearColor(0.0f, 0.0f, 0.0f);
    renderer_->ClearDepth(1.0f);
    node_.Render();
  }
  bool Face(int x, int y, int face) {
    return Near(Screen(x, y), kColours[face][0], kColours[face][1], kColours[face][2], 12);
  }

  PanoNode node_;
  std::unique_ptr<Model> model_;
  std::unique_ptr<MaterialLibrary> library_;
};

TEST_F(GlPanoNode, TheCentreShowsTheFaceTheViewAnglesPointAt) {
  const struct {
    float yaw;
    int face;
  } views[] = {{0, 0}, {kPi / 2, 3}, {kPi, 2}, {-kPi / 2, 1}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.yaw);
    Draw(0, view.yaw);
    EXPECT_TRUE(Face(400, 300, view.face));
  }
  // Looking down as far as the pitch goes: the floor fills the lower screen, the north face
  // still the upper.
  Draw(PanoNode::kMaxPitch, 0);
  EXPECT_TRUE(Face(400, 480, 5));
  EXPECT_TRUE(Face(400, 120, 0));
}

TEST_F(GlPanoNode, AnOverlayShowsInItsRectangleOnceTheLayerIsShown) {
  Draw(0, 0);
  EXPECT_TRUE(Face(400, 300, 0)) << "the door is hidden at first";
  node_.SetLayerVisible("door", true);
  Draw(0, 0);
  EXPECT_TRUE(Near(Screen(400, 300), kDoor[0], kDoor[1], kDoor[2], 12));
  EXPECT_TRUE(Near(Screen(290, 200), kDoor[0], kDoor[1], kDoor[2], 12));
  EXPECT_TRUE(Face(250, 300, 0)) << "beside the door";
  EXPECT_TRUE(Face(400, 85, 0)) << "above it";
}

TEST_F(GlPanoNode, AFrontLayerIsDrawnOverTheSceneObjects) {
  // A green quad standing in front of the scene camera, across the middle of the screen.
  KmsModel source;
  source.meshes.push_back(QuadKmsMesh("box", -2, -2, 2, 2, 3, 0));
  source.materials = {"green"};
  model_ = std::make_unique<Model>();
  ASSERT_TRUE(ReadModel(*model_, source));
  library_ = std::make_unique<MaterialLibrary>();
  TextStream materials("<m><material name='green'><color rgba='0,1,0,1'/></material></m>");
  ASSERT_TRUE(library_->LoadFromStream(materials, ""));
  model_->BindMaterials(*library_);
  const auto drawObject = [&] {
    const Camera& camera = node_.cameras.sceneCamera;
    Matrix4 view;
    MatrixInverse(camera.world, view);
    renderer_->SetTransform(kTransformProjection, camera.projection);
    renderer_->SetTransform(kTransformView, view);
    renderer_->SetTransform(kTransformWorld, Matrix4());
    renderer_->SetRenderState(kStateDepthTest, 1);
    renderer_->SetRenderState(kStateDepthWrite, 1);
    model_->Draw();
  };

  TextStream file("<node><front_layers><front_layer name='Door'/></front_layers></node>");
  TiXmlDocument document;
  ASSERT_TRUE(LoadXmlDocument(file, document));
  ASSERT_TRUE(node_.Load(XmlDocumentRoot(document)));
  Draw(0, 0);
  drawObject();
  EXPECT_TRUE(Near(Screen(400, 300), 0, 255, 0, 12)) << "the object over the cube";
  node_.RenderOverlay();
  EXPECT_TRUE(Near(Screen(400, 300), kDoor[0], kDoor[1], kDoor[2], 12))
      << "the front layer over the object";
  EXPECT_TRUE(Near(Screen(200, 300), 0, 255, 0, 12)) << "the object beside the layer";

  node_.SetFrontLayersEnabled(false);
  Draw(0, 0);
  drawObject();
  node_.RenderOverlay();
  EXPECT_TRUE(Near(Screen(400, 300), 0, 255, 0, 12));
}

// The sample's hall node as the build makes it, clicked by id as the scene's hotspot click
// would: the door shown on entry, the lamp lit by its hotspot.
class GlSampleHallNode : public GlResourceTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(data_ + "/level_03/level_03.kfl"))
      GTEST_SKIP() << "the sample Data was not built";
    GlResourceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer_->BeginScene();
  }
  const std::string data_ = std::string(VORN_TEST_BINARY_DIR) + "/Data";
};

TEST_F(GlSampleHallNode, TheEntryShowsTheDoorAndTheLampHotspotLightsTheLamp) {
  DataFolder folder(data_);
  ASSERT_TRUE(g_FileSystem->Mount("level_03\\level_03.kfl"));
  CallLog log;
  RecordingGame game(log);
  Node* node = CreateNode("hall", "level_03\\scene_01\\hall.xml");
  auto* hall = dynamic_cast<PanoNode*>(node);
  ASSERT_NE(hall, nullptr);
  ASSERT_TRUE(hall->Enter());
  const auto look = [&](float pitch, float yaw) {
    hall->SetViewAngles({pitch, yaw, 0});
    renderer_->ClearColor(0.0f, 0.0f, 0.0f);
    hall->Render();
  };
  look(0, 0);
  EXPECT_TRUE(Near(Screen(400, 300), 0x6a, 0x40, 0x20, 12)) << "the door";
  // The lamp's bright core lies 27.5 degrees above the horizon on the south face.
  look(-0.48f, kPi);
  EXPECT_TRUE(Near(Screen(400, 300), 0x30, 0x50, 0xb0, 12)) << "the south wall, no lamp yet";
  hall->PickHotspot(400, 300);
  ASSERT_NE(hall->hovered, nullptr);
  EXPECT_EQ(hall->hovered->id, 2) << "the lamp's hotspot";
  log.clear();
  hall->ClickHotspot(2);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "SetVariable(hall.lamp,1)");
  const int lamp = hall->panorama.FindNode("lamp");
  EXPECT_TRUE(hall->IsLayerAnimating(lamp));
  look(-0.48f, kPi);
  EXPECT_TRUE(Near(Screen(400, 300), 0xff, 0xfb, 0xe8, 16)) << "the lamp is lit";
  hall->Unload();
  delete node;
}

}  // namespace
