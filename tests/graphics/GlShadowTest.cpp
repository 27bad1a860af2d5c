// Projected shadows drawn on the GL back end and read back pixel by pixel: an L-shaped caster
// under a point light darkens a grey floor by the shadow colour where each arm's shadow falls
// (on its own side: the render target and the texture bias keep the picture upright), leaves
// the floor alone elsewhere; and the sample's crate under its scene's sun shadows the sample
// floor only while the DynamicShadow setting is on. Skipped where no display can be opened.

#include <gtest/gtest.h>

#include <memory>

#include "GlResourceTest.h"
#include "SampleLevel.h"
#include "ShadowTestKit.h"
#include "TempDir.h"
#include "core/Config.h"
#include "core/IniFile.h"
#include "graphics/Light.h"
#include "graphics/LightSet.h"
#include "graphics/Material.h"
#include "graphics/ShadowCasterSet.h"
#include "graphics/ShadowProjector.h"
#include "platform/Paths.h"

namespace {

class GlShadow : public GlResourceTest {
 protected:
  void SetUp() override {
    GlResourceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer_->BeginScene();
  }

  void TearDown() override {
    projector_.reset();
    floor_.reset();
    caster_.reset();
    library_.reset();
    casterLibrary_.reset();
    GlResourceTest::TearDown();
  }

  void Look(const Vector3& eye, const Vector3& target) {
    PlaceCamera(camera_, eye, target);
    MatrixInverse(camera_.world, view_);
  }

  // Where a world point lands on screen.
  std::array<int, 2> ScreenOf(const Vector3& p) const {
    Matrix4 m;
    MatrixMultiply(view_, m, camera_.projection);
    const Vector4 c = TransformPoint(m, p);
    return {static_cast<int>((c.x / c.w + 1.0f) * 400.0f),
            static_cast<int>((1.0f - c.y / c.w) * 300.0f)};
  }
  std::array<int, 3> At(const Vector3& p) {
    const std::array<int, 2> s = ScreenOf(p);
    return Screen(s[0], s[1]);
  }

  // One frame as the scene draws it: the floor and the caster, then the caster's shadow from
  // each light that casts, the camera's transforms set again before projecting.
  void DrawFrame(LightRecord* const* lights, int count, bool shadows) {
    renderer_->ClearColor(0.0f, 0.0f, 0.0f);
    renderer_->ClearDepth(1.0f);
    renderer_->SetTransform(kTransformProjection, camera_.projection);
    renderer_->SetTransform(kTransformView, view_);
    floor_->Draw();
    caster_->Draw();
    for (int i = 0; shadows && i < count; ++i) {
      if (lights[i] == nullptr || !projector_->Render(camera_, *lights[i], *caster_)) continue;
      renderer_->SetTransform(kTransformProjection, camera_.projection);
      renderer_->SetTransform(kTransformView, view_);
      projector_->Project();
    }
    renderer_->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  }

  std::unique_ptr<MaterialLibrary> Colours(const char* xml) {
    auto library = std::make_unique<MaterialLibrary>();
    TextStream stream(xml);
    EXPECT_TRUE(library->LoadFromStream(stream, ""));
    return library;
  }

  Camera camera_;
  Matrix4 view_;
  ShadowCasterSet receivers_;
  std::unique_ptr<ShadowProjector> projector_;
  std::unique_ptr<Model> floor_, caster_;
  std::unique_ptr<MaterialLibrary> library_, casterLibrary_;
};

TEST_F(GlShadow, AnLShapedCasterDarkensTheFloorUnderEachArmOnItsOwnSide) {
  // Floor grey 0.8 over [-6, 6]^2; the long arm along x at height 1 .. 1.5, the short arm
  // towards -z at its +x end; the light straight above the caster's centre (0, 1.25, -0.75).
  KmsMesh ground;
  AddFloor(ground, -6, -6, 6, 6);
  KmsMesh l;
  AddBox(l, {-2, 1, -0.5f}, {2, 1.5f, 0.5f});
  AddBox(l, {1, 1, -2}, {2, 1.5f, -0.5f});
  floor_ = std::make_unique<Model>();
  caster_ = std::make_unique<Model>();
  ASSERT_TRUE(ReadModel(*floor_, OneMesh(ground)));
  ASSERT_TRUE(ReadModel(*caster_, OneMesh(l)));
  caster_->UpdateBounds();
  library_ = Colours("<m><material name='paint'><color rgba='0.8,0.8,0.8,1'/></material></m>");
  floor_->BindMaterials(*library_);
  casterLibrary_ = Colours("<m><material name='paint'><color rgba='0.2,0.3,0.9,1'/></material></m>");
  caster_->BindMaterials(*casterLibrary_);
  Model receiverModel;
  ASSERT_TRUE(ReadModel(receiverModel, OneMesh(ground)));
  ASSERT_TRUE(receivers_.Build(receiverModel));
  projector_ = std::make_unique<ShadowProjector>();
  projector_->Create(&receivers_, 256, true, 0.4f, 0.4f, 0.4f, false);
  ASSERT_NE(projector_->renderTarget(), nullptr);

  Look({0, 10, -12}, {0, 0, 0});
  LightRecord light;
  light.type = 1;
  light.position = Vector3{0, 8, -0.75f};
  LightRecord* lights[] = {&light};
  DrawFrame(lights, 1, true);

  const int floorGrey = 204;           // 0.8 x 255
  const int shadowed = 204 * 102 / 255;  // times the 0.4 of the shadow texture
  EXPECT_TRUE(Near(At({-1, 0, -0.2f}), shadowed, shadowed, shadowed, 6)) << "under the long arm";
  EXPECT_TRUE(Near(At({1.5f, 0, -2.1f}), shadowed, shadowed, shadowed, 6)) << "the short arm's";
  EXPECT_TRUE(Near(At({-1.5f, 0, -2.1f}), floorGrey, floorGrey, floorGrey, 2))
      << "where a mirrored short arm would fall";
  EXPECT_TRUE(Near(At({-5, 0, -0.75f}), floorGrey, floorGrey, floorGrey, 2))
      << "outside the light's frustum";
}

TEST_F(GlShadow, TheSampleCrateShadowsTheSampleFloorOnlyWithDynamicShadows) {
  if (!SampleLevelBuilt()) GTEST_SKIP() << "the sample Data was not built";
  DataFolder folder(SampleDataFolder());
  ASSERT_TRUE(g_FileSystem->Mount("level_03\\level_03.kfl"));
  ASSERT_TRUE(receivers_.LoadModel("level_03\\Models\\floor.kms"));
  ASSERT_GE(receivers_.FaceCount(), 72);
  floor_ = std::make_unique<Model>();
  ASSERT_TRUE(floor_->Load("level_03\\Models\\floor.kms"));
  library_ = std::make_unique<MaterialLibrary>();
  ASSERT_TRUE(library_->LoadFromFile("level_03\\Models\\floor.mat"));
  floor_->BindMaterials(*library_);
  caster_ = std::make_unique<Model>();
  ASSERT_TRUE(caster_->Load("level_03\\Models\\crate.kms"));
  caster_->UpdateBounds();
  casterLibrary_ = std::make_unique<MaterialLibrary>();
  ASSERT_TRUE(casterLibrary_->LoadFromFile("level_03\\Models\\crate.mat"));
  caster_->BindMaterials(*casterLibrary_);
  TiXmlDocument document;
  LightSet set;
  set.Load(LoadXmlRoot("level_03\\Models\\lights.xml", document));
  LightRecord* casting[LightSet::kMaxLights] = {};
  int count = 0;
  for (Light* light : set.lights)
    if (light != nullptr && light->shadow) casting[count++] = light;
  ASSERT_EQ(count, 1) << "the sun";

  // The settings as the player left them.
  TempDir program;
  const std::string savedFolder = platform::ProgramFolder();
  platform::SetProgramFolder(program.Path() + "/");
  for (bool dynamic : {true, false}) {
    SCOPED_TRACE(dynamic);
    program.Write("VORN.ini", std::string("[ENGINE]\nShadowDetail=128\nDynamicShadow=") +
                                  (dynamic ? "true" : "false") + "\n");
    platform::InvalidatePathCache();
    Config config;
    ASSERT_TRUE(config.Load());
    ASSERT_EQ(config.shadowDetail, 128);
    projector_ = std::make_unique<ShadowProjector>();
    projector_->Create(&receivers_, config.shadowDetail, true, 0.4f, 0.4f, 0.4f, false);

    // From in front and to the right, the sun's shadow falls beyond the crate towards +x, +z.
    Look({4, 4, -6}, {0, 0.3f, 0});
    const Vector3 inShadow{0.8f, 0, 0.7f};
    const Vector3 inSun{-3, 0, -3};
    DrawFrame(casting, count, false);
    const std::array<int, 3> plainShadowed = At(inShadow);
    const std::array<int, 3> plainSunny = At(inSun);
    DrawFrame(casting, count, config.dynamicShadow);
    const std::array<int, 3> shadowed = At(inShadow);
    for (int c = 0; c < 3; ++c) {
      if (dynamic) {
        EXPECT_NEAR(shadowed[c], plainShadowed[c] * 0.4, 8) << "channel " << c;
      } else {
        EXPECT_EQ(shadowed[c], plainShadowed[c]) << "channel " << c;
      }
    }
    EXPECT_TRUE(Near(At(inSun), plainSunny[0], plainSunny[1], plainSunny[2], 1));
    SetIniFilePath(nullptr);
  }
  platform::SetProgramFolder(savedFolder);
  platform::InvalidatePathCache();
}

}  // namespace
