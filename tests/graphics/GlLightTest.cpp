// Light sets and cameras on the GL back end, read back pixel by pixel: a directional light's
// exact shade and its independence of the view, a point light brightening what is near it,
// and the sample crate under the first scene's lights, culled by the view volume and picked
// through the camera. Skipped where no display can be opened.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "GlResourceTest.h"
#include "ModelTestKit.h"
#include "SampleLevel.h"
#include "graphics/Camera.h"
#include "graphics/LightSet.h"
#include "graphics/Material.h"

namespace {

// A white floor of two triangles from (x0, z0) to (x1, z1) at height 0, facing up, clockwise
// seen from above (the engine's front).
KmsModel Floor(float x0, float z0, float x1, float z1) {
  KmsMesh mesh;
  mesh.name = "floor";
  mesh.vertices = {ModelVertex{x0, 0, z0, 0, 1, 0, 0, 0}, ModelVertex{x0, 0, z1, 0, 1, 0, 0, 1},
                   ModelVertex{x1, 0, z1, 0, 1, 0, 1, 1}, ModelVertex{x1, 0, z0, 0, 1, 0, 1, 0}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  mesh.groups.push_back(MeshGroup{0, 6});
  KmsModel model;
  model.meshes.push_back(mesh);
  return model;
}

class GlLight : public GlResourceTest {
 protected:
  void SetUp() override {
    GlResourceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer_->BeginScene();
    Clear();
    // Lit surfaces take their colour from the material alone: white, nothing emitted.
    MaterialRecord white;
    white.specular = ColorRgba{0, 0, 0, 0};
    white.emissive = ColorRgba{0, 0, 0, 0};
    renderer_->SetMaterial(white);
  }

  void TearDown() override {
    lights_.reset();
    model_.reset();
    library_.reset();
    GlResourceTest::TearDown();
  }

  void Clear() {
    renderer_->ClearColor(0.0f, 0.0f, 0.0f);
    renderer_->ClearDepth(1.0f);
  }

  void UseLights(const std::string& xml) {
    document_.Parse(xml.c_str());
    lights_ = std::make_unique<LightSet>();
    lights_->Load(XmlDocumentRoot(document_));
    lights_->Apply(true);
  }

  // The camera at eye looking at target over the whole 800 x 600 window, its volume rebuilt
  // and its transforms given to the renderer.
  void Look(Vector3 eye, Vector3 target) {
    camera_.SetProjection(0.9f, 0.5f, 100.0f, 0, 0, 800, 600);
    camera_.world = MatrixLookAt(eye, target);
    camera_.position = eye;
    Matrix4 view;
    MatrixInverse(camera_.world, view);
    camera_.volume.FromMatrix(view, camera_.projection);
    renderer_->SetTransform(kTransformProjection, camera_.projection);
    renderer_->SetTransform(kTransformView, view);
  }

  // Where a world point lands in the window.
  void ScreenOf(Vector3 p, int& x, int& y) {
    Matrix4 view, viewProjection;
    MatrixInverse(camera_.world, view);
    MatrixMultiply(view, viewProjection, camera_.projection);
    const Vector4 clip = TransformPoint(viewProjection, p);
    x = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * camera_.viewport.width);
    y = static_cast<int>((1.0f - clip.y / clip.w) * 0.5f * camera_.viewport.height);
  }

  std::array<int, 3> ScreenAt(Vector3 p) {
    int x = 0, y = 0;
    ScreenOf(p, x, y);
    return Screen(x, y);
  }

  void ShowFloor(const KmsModel& source) {
    model_ = std::make_unique<Model>();
    ASSERT_TRUE(ReadModel(*model_, source));
    model_->lighting = true;
  }

  // The crate from the sample level with its materials, lit.
  void ShowCrate() {
    model_ = std::make_unique<Model>();
    ASSERT_TRUE(model_->Load("level_03\\Models\\crate.kms"));
    library_ = std::make_unique<MaterialLibrary>();
    ASSERT_TRUE(library_->LoadFromFile("level_03\\Models\\crate.mat"));
    model_->BindMaterials(*library_);
    model_->lighting = true;
    model_->UpdateBounds();
  }

  TiXmlDocument document_;
  std::unique_ptr<LightSet> lights_;
  std::unique_ptr<Model> model_;
  std::unique_ptr<MaterialLibrary> library_;
  Camera camera_;
};

TEST_F(GlLight, ADirectionalLightShadesByItsDiffuseWhateverTheView) {
  ShowFloor(Floor(-2, -2, 2, 2));
  UseLights("<lights ambient='0,0,0'><dir lnorm='0,-1,0' intensity='0.5'/></lights>");
  // Lights stay where the world has them: only the view moves between the pictures.
  const Vector3 eyes[] = {{0, 3, -3}, {2.5f, 2, 1}, {-1, 4, 0.5f}};
  for (const Vector3& eye : eyes) {
    Clear();
    Look(eye, Vector3{0, 0, 0});
    model_->Draw();
    EXPECT_TRUE(Near(Screen(400, 300), 128, 128, 128, 2)) << eye.x << ", " << eye.y;
    EXPECT_TRUE(Near(ScreenAt({0.8f, 0, -0.6f}), 128, 128, 128, 2)) << "the same everywhere";
  }
  // Off, only the ambient is left, and it is black.
  Clear();
  lights_->Apply(false);
  model_->Draw();
  EXPECT_TRUE(Near(Screen(400, 300), 0, 0, 0, 1));
}

TEST_F(GlLight, APointLightBrightensTheNearEnd) {
  ShowFloor(Floor(-4, -1, 4, 1));
  UseLights("<lights ambient='0,0,0'><point pos='-4,0.5,0' color='1,1,1'/></lights>");
  Look(Vector3{0, 4, -6}, Vector3{0, 0, 0});
  model_->Draw();
  const std::array<int, 3> nearEnd = ScreenAt({-3.5f, 0, 0});
  const std::array<int, 3> farEnd = ScreenAt({3.5f, 0, 0});
  EXPECT_GT(nearEnd[0], farEnd[0] + 60) << nearEnd[0] << " against " << farEnd[0];
  EXPECT_GT(farEnd[0], 0) << "the far end is lit too: the light has no range";
}

TEST_F(GlLight, TheSampleCrateTurnsUnderTheFirstScenesLights) {
  if (!SampleLevelBuilt()) GTEST_SKIP() << "the sample Data was not built";
  DataFolder folder(SampleDataFolder());
  ASSERT_TRUE(g_FileSystem->Mount("level_03\\level_03.kfl"));
  ASSERT_NO_FATAL_FAILURE(ShowCrate());
  lights_ = std::make_unique<LightSet>();
  XmlElement root = LoadXmlRoot("level_03\\Models\\lights.xml", document_);
  ASSERT_TRUE(root);
  lights_->Load(root);
  lights_->Apply(true);
  Look(Vector3{0, 0.5f, -2.6f}, Vector3{0, 0.3f, 0});

  // The face towards the camera, turned a little either way about y: turned towards the sun
  // (its normal gaining -x, the way the sun comes from) it is redder than turned away.
  std::array<int, 3> seen[2];
  float towardsSun[2];
  const float turns[2] = {0.5f, -0.5f};
  for (int i = 0; i < 2; ++i) {
    Clear();
    model_->world = MatrixRotationEuler(0, turns[i], 0);
    towardsSun[i] = -TransformDirection(model_->world, Vector3{0, 0, -1}).x;
    model_->Draw();
    seen[i] = Screen(400, 300);
  }
  const int toSun = towardsSun[0] > towardsSun[1] ? 0 : 1;
  EXPECT_GT(seen[toSun][0], seen[1 - toSun][0] + 30)
      << seen[toSun][0] << " against " << seen[1 - toSun][0];
  // The ambient alone keeps the side turned away from black.
  EXPECT_GT(seen[1 - toSun][0], 20);
}

TEST_F(GlLight, OnlyCratesInTheViewVolumeAreDrawnAndTheCameraPicksTheirMeshes) {
  if (!SampleLevelBuilt()) GTEST_SKIP() << "the sample Data was not built";
  DataFolder folder(SampleDataFolder());
  ASSERT_TRUE(g_FileSystem->Mount("level_03\\level_03.kfl"));
  ASSERT_NO_FATAL_FAILURE(ShowCrate());
  UseLights("<lights ambient='0.5,0.5,0.5'><dir lnorm='0,-0.6,0.8'/></lights>");
  Look(Vector3{0, 0.5f, -2.6f}, Vector3{0, 0.3f, 0});

  struct Placement {
    const char* name;
    Vector3 at;
  };
  const Placement placements[] = {
      {"ahead", {0, 0, 0}},
      {"behind the camera", {0, 0, -6}},
      {"far to the left", {-12, 0, 0}},
      {"far to the right", {12, 0, 0}},
      {"beyond any far distance", {0, 0, 5000}},
  };
  std::vector<std::string> drawn;
  for (const Placement& p : placements) {
    MatrixIdentity(model_->world);
    MatrixSetTranslation(model_->world, p.at);
    if (!camera_.volume.TestBox(model_->GetWorldBox())) continue;
    drawn.push_back(p.name);
    model_->Draw();
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"ahead", "beyond any far distance"}));

  // The crate ahead, drawn last but for the far one it hides.
  Clear();
  MatrixIdentity(model_->world);
  model_->Draw();
  const Mesh* box = model_->FindMesh("box");
  const Mesh* lid = model_->FindMesh("lid");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(lid, nullptr);
  struct Pick {
    const char* what;
    int x, y;
    const Mesh* mesh;
  };
  int lidX = 0, lidY = 0;
  ScreenOf(Vector3{0.2f, 0.86f, -0.55f}, lidX, lidY);
  const Pick picks[] = {
      {"the crate's middle", 400, 300, box},
      {"the lid's front edge", lidX, lidY, lid},
      {"the window's corner", 0, 0, nullptr},
      {"beside the crate", 60, 300, nullptr},
  };
  for (const Pick& p : picks) {
    Vector3 origin, direction;
    camera_.Unproject(static_cast<float>(p.x), static_cast<float>(p.y), origin, direction);
    EXPECT_EQ(model_->Pick(origin, direction), p.mesh) << p.what;
  }
  // What was picked is what shows there: red paint on the lid, wood in the middle, nothing in
  // the corner.
  const std::array<int, 3> paint = Screen(lidX, lidY);
  EXPECT_GT(paint[0], 2 * paint[1]) << paint[0] << ", " << paint[1] << ", " << paint[2];
  const std::array<int, 3> wood = Screen(400, 300);
  EXPECT_GT(wood[0], wood[2]) << wood[0] << ", " << wood[1] << ", " << wood[2];
  EXPECT_TRUE(Near(Screen(0, 0), 0, 0, 0, 0));
}

}  // namespace
