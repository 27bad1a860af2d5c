// Models drawn on the GL back end and read back pixel by pixel: file and colour materials where
// their triangles lie, a converted cube showing its outer faces, and the sample's crate. The
// projection is the identity, so model space is clip space once the world matrix has moved the
// model into depth 0..1. Skipped where no display can be opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GlResourceTest.h"
#include "ImageTestKit.h"
#include "ModelTestKit.h"
#include "TempDir.h"
#include "graphics/Material.h"
#include "platform/Paths.h"

namespace {

using namespace platform;

class GlModel : public GlResourceTest {
 protected:
  void SetUp() override {
    GlResourceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer_->BeginScene();
    renderer_->ClearColor(0.0f, 0.0f, 0.0f);
    renderer_->ClearDepth(1.0f);
  }

  void TearDown() override {
    model_.reset();
    library_.reset();
    GlResourceTest::TearDown();
  }

  void Show(const KmsModel& source, const std::string& xml, const char* folder) {
    model_ = std::make_unique<Model>();
    ASSERT_TRUE(ReadModel(*model_, source));
    library_ = std::make_unique<MaterialLibrary>();
    TextStream stream(xml);
    ASSERT_TRUE(library_->LoadFromStream(stream, folder));
    model_->BindMaterials(*library_);
  }

  std::unique_ptr<Model> model_;
  std::unique_ptr<MaterialLibrary> library_;
};

TEST_F(GlModel, FileAndColourMaterialsColourTheirTriangles) {
  TempDir data;
  DataFolder folder(data.Path());
  Bitmap green;
  ASSERT_TRUE(green.Create(16, 16, 24));
  FillSolid(green, 20, 220, 40);
  JpegCodec jpeg;
  ByteBuffer bytes;
  ASSERT_TRUE(jpeg.Encode(bytes, green));
  data.Write("Models/green.jpg", kimwriter::ToString(bytes));
  InvalidatePathCache();

  KmsModel source;
  KmsMesh mesh = QuadKmsMesh("left", -0.9f, -0.5f, -0.1f, 0.5f, 0.5f, 0);
  AddQuad(mesh, 0.1f, -0.5f, 0.9f, 0.5f, 0.5f);
  mesh.groups = {MeshGroup{0, 6}, MeshGroup{1, 6}};
  source.meshes.push_back(mesh);
  source.materials = {"grass", "sky"};
  Show(source,
       "<m><material name='Grass'><texture file='green.jpg'/></material>"
       "<material name='sky'><color rgba='0.2,0.4,1,0.5'/></material></m>",
       "Models\\");
  model_->Draw();
  EXPECT_TRUE(Near(Screen(200, 300), 40, 220, 20, 10));
  EXPECT_TRUE(Near(Screen(600, 300), 51, 102, 255, 3));
  EXPECT_TRUE(Near(Screen(400, 300), 0, 0, 0, 0)) << "between the quads";
  EXPECT_TRUE(Near(Screen(200, 100), 0, 0, 0, 0)) << "above them";
}

TEST_F(GlModel, AConvertedCubeShowsItsOuterFaces) {
  // Right-handed with counter-clockwise fronts, each face its own colour; OBJ's +z face is the
  // one turned towards the viewer once z is negated.
  const std::string obj =
      "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
      "usemtl front\nf 5 6 7 8\nusemtl back\nf 2 1 4 3\nusemtl side\nf 6 2 3 7\nf 1 5 8 4\n"
      "f 8 7 3 4\nf 1 2 6 5\n";
  KmsModel source;
  std::string error;
  ASSERT_TRUE(ObjToKms(obj, source, &error)) << error;
  Show(source,
       "<m><material name='front'><color rgba='1,0,0,1'/></material>"
       "<material name='back'><color rgba='0,1,0,1'/></material>"
       "<material name='side'><color rgba='0,0,1,1'/></material></m>",
       "");
  // Half-size 0.4, moved to depth 0.1 .. 0.9.
  for (int i : {0, 5, 10}) model_->world[i] = 0.4f;
  model_->world[14] = 0.5f;
  model_->Draw();
  EXPECT_TRUE(Near(Screen(400, 300), 255, 0, 0, 2));
  EXPECT_TRUE(Near(Screen(300, 200), 255, 0, 0, 2));
  EXPECT_TRUE(Near(Screen(100, 300), 0, 0, 0, 0)) << "beside the cube";
}

TEST_F(GlModel, TheSampleCrateIsWoodWithARedLid) {
  const std::string data = std::string(VORN_TEST_BINARY_DIR) + "/Data";
  if (!std::filesystem::exists(data + "/level_03/level_03.kfl"))
    GTEST_SKIP() << "the sample Data was not built";
  DataFolder folder(data);
  ASSERT_TRUE(g_FileSystem->Mount("level_03\\level_03.kfl"));
  model_ = std::make_unique<Model>();
  ASSERT_TRUE(model_->Load("level_03\\Models\\crate.kms"));
  ASSERT_EQ(model_->MeshCount(), 2);
  library_ = std::make_unique<MaterialLibrary>();
  ASSERT_TRUE(library_->LoadFromFile("level_03\\Models\\crate.mat"));
  ASSERT_EQ(library_->Count(), 2);
  model_->BindMaterials(*library_);
  ASSERT_NE(model_->SlotAt(0)->material, nullptr);
  ASSERT_NE(model_->SlotAt(1)->material, nullptr);
  // Scaled by 0.8, the bottom moved to y = -0.4 and the front to depth 0.1.
  for (int i : {0, 5, 10}) model_->world[i] = 0.8f;
  model_->world[13] = -0.4f;
  model_->world[14] = 0.5f;
  model_->Draw();
  // The lid's front edge, between y 0.24 and 0.336 of clip space.
  EXPECT_TRUE(Near(Screen(400, 213), 204, 25, 25, 3));
  // A plank of the box's front: the darker boards' brown.
  EXPECT_TRUE(Near(Screen(330, 380), 140, 94, 48, 25));
  EXPECT_TRUE(Near(Screen(100, 300), 0, 0, 0, 0)) << "beside the crate";
}

}  // namespace
