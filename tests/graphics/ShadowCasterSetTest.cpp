// Scene occluders on the recording back end: which faces go into the depth buffer for an
// object's box, each face once a frame, the states the three draws leave, the volume an eye
// sees through a box (flat ones too), and building from a model.

#include "graphics/ShadowCasterSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RecordingRenderer.h"
#include "RenderDX8/RendererGlobal.h"
#include "ShadowTestKit.h"
#include "graphics/ConvexVolume.h"
#include "platform/RecordingGfx.h"

namespace {

using namespace platform;

// Checks which faces a set of scene occluders sends to the depth buffer. A test builds a small
// mesh into the set, places a camera, calls GetMeshes and then a draw, and matches the recorded
// indices back to face numbers. GetMeshes starts a frame: until its next call, Draw and DrawFacing
// skip faces that either has already drawn, while DrawAll repeats them. Draw picks faces by the
// camera and an object's box, DrawFacing by the camera alone.
Box MakeBox(const Vector3& lo, const Vector3& hi) {
  Box b;
  b.min = lo;
  b.max = hi;
  return b;
}

class Occluders : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_.config.modes = {GfxDisplayMode{800, 600, 60, kGfxFmtX8R8G8B8}};
    ASSERT_TRUE(StartRecordingRenderer(gfx_, &renderer_, RecordingDisplay()));
    g_renderer = renderer_;
    renderer_->BeginScene();
  }

  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no renderer to end a scene on.
    if (renderer_ != nullptr) renderer_->EndScene();
    g_renderer = nullptr;
    ReleaseRenderer(renderer_);
  }

  void Build(const KmsMesh& mesh) {
    Model model;
    ASSERT_TRUE(ReadModel(model, OneMesh(mesh)));
    ASSERT_TRUE(set_.Build(model));
  }

  // The faces (their numbers as built) that the draws since the last call put into the depth
  // buffer, and how many draws there were.
  std::set<int> DrawnFaces(int* draws = nullptr) {
    std::set<int> faces;
    const CasterMesh& mesh = set_.MeshAt(0);
    for (const RecordedDraw& d : gfx_.draws) {
      // Faces are found by their three indices in the same order, so a reordered triangle would
      // count as no face. The result holds each face once; a repeat shows only in the number of
      // draws.
      for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        for (size_t f = 0; f < mesh.faces.size(); ++f) {
          if (mesh.indices[3 * f] == d.indices[i] && mesh.indices[3 * f + 1] == d.indices[i + 1] &&
              mesh.indices[3 * f + 2] == d.indices[i + 2])
            faces.insert(static_cast<int>(f));
        }
      }
    }
    if (draws != nullptr) *draws = static_cast<int>(gfx_.draws.size());
    gfx_.draws.clear();
    return faces;
  }

  RecordingGfx gfx_;
  RenderDx8* renderer_ = nullptr;
  ShadowCasterSet set_;
};

TEST_F(Occluders, BuildMakesOneFacePerTriangleWithItsPlaneAndBox) {
  KmsMesh mesh;
  AddFloor(mesh, -2, -3, 4, 5, 1);
  AddFace(mesh, {0, 0, 2}, {0, 3, 2}, {1, 3, 2}, {1, 0, 2});
  KmsModel source = OneMesh(mesh);
  // Moves the mesh by 10 in x, so its left edge at -2 must come out at 8 in positions and boxes
  // alike.
  MatrixSetTranslation(source.meshes[0].matrix, Vector3{10, 0, 0});
  Model model;
  ASSERT_TRUE(ReadModel(model, source));
  ASSERT_TRUE(set_.Build(model));
  ASSERT_EQ(set_.MeshCount(), 1);
  const CasterMesh& built = set_.MeshAt(0);
  ASSERT_EQ(built.faces.size(), 4u);
  EXPECT_EQ(set_.FaceCount(), 4);
  EXPECT_EQ(built.vertexCount, 8);
  // The mesh matrix is baked in.
  EXPECT_EQ(built.box.min.x, 8.0f);
  EXPECT_EQ(built.positions[0], 8.0f);
  const CasterFace& floor = built.faces[0];
  EXPECT_NEAR(floor.polygon.plane.b, 1.0f, 1e-6f);
  // For points on the plane, normal times point plus d is 0, so a floor at y = 1 facing up has d =
  // -1.
  EXPECT_NEAR(floor.polygon.plane.d, -1.0f, 1e-6f);
  EXPECT_EQ(floor.box.min.x, 8.0f);
  EXPECT_EQ(floor.box.max.z, 5.0f);
  EXPECT_EQ(floor.box.min.y, 1.0f);
  EXPECT_EQ(floor.box.max.y, 1.0f);
  // Each quad gives two triangles, so faces 2 and 3 are the wall. Its corner order turns it to -z.
  const CasterFace& wall = built.faces[3];
  EXPECT_NEAR(wall.polygon.plane.c, -1.0f, 1e-6f);
  EXPECT_EQ(wall.polygon.count, 3);
  EXPECT_FALSE(set_.LoadModel("Models\\missing.kms"));
}

TEST_F(Occluders, StandingOverTheBoxEverythingAboveAndBelowItHides) {
  // Faces (two each): a floor under the box, a ceiling 900 above it, one 1500 above, and a
  // floor beside the box.
  KmsMesh mesh;
  AddFloor(mesh, -1, -1, 1, 1, -1);
  AddFace(mesh, {-1, 900, -1}, {1, 900, -1}, {1, 900, 1}, {-1, 900, 1});
  AddFace(mesh, {-1, 1500, -1}, {1, 1500, -1}, {1, 1500, 1}, {-1, 1500, 1});
  AddFloor(mesh, 5, 5, 6, 6, -1);
  Build(mesh);
  Camera camera;
  // The eye is above the box and inside its x and z range. The ceiling at 900 is then still drawn
  // and the one at 1500 is not, so the reach upwards ends between them.
  PlaceCamera(camera, {0.2f, 3, 0.1f}, {0.2f, 3, 5});
  set_.GetMeshes();
  gfx_.draws.clear();
  set_.Draw(camera, MakeBox({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}));
  int draws = 0;
  EXPECT_EQ(DrawnFaces(&draws), (std::set<int>{0, 1, 2, 3})) << "not out of reach, not beside";
  EXPECT_EQ(draws, 1) << "one draw per mesh";
}

TEST_F(Occluders, AFaceGoesIntoTheDepthOnceAFrame) {
  // A wall between the camera and the box, facing the camera, and one behind the box.
  KmsMesh mesh;
  AddFace(mesh, {-2, 0, 2}, {-2, 2, 2}, {2, 2, 2}, {2, 0, 2});
  AddFace(mesh, {-2, 0, 9}, {-2, 2, 9}, {2, 2, 9}, {2, 0, 9});
  Build(mesh);
  Camera camera;
  PlaceCamera(camera, {0, 1, -5}, {0, 1, 5});
  const Box box = MakeBox({-0.5f, 0.5f, 4}, {0.5f, 1.5f, 5});
  set_.GetMeshes();
  gfx_.draws.clear();
  set_.Draw(camera, box);
  const std::set<int> first = DrawnFaces();
  EXPECT_EQ(first, (std::set<int>{0, 1, 2, 3})) << "the volume goes on past the box";
  int draws = -1;
  set_.Draw(camera, box);
  set_.DrawFacing(camera);
  EXPECT_TRUE(DrawnFaces(&draws).empty());
  EXPECT_EQ(draws, 0);
  set_.GetMeshes();
  set_.DrawFacing(camera);
  EXPECT_EQ(DrawnFaces(), first);
  // Turned away from the camera, nothing hides.
  PlaceCamera(camera, {0, 1, 20}, {0, 1, 5});
  // The walls face -z: the first one's plane value is 2 - z, which is 7 for the eye at z = -5 but
  // -18 at z = 20, behind the wall.
  set_.GetMeshes();
  set_.Draw(camera, box);
  set_.DrawFacing(camera);
  EXPECT_TRUE(DrawnFaces().empty());
}

TEST_F(Occluders, FromOutsideOnlyFacesBetweenTheEyeAndTheBoxLineHide) {
  // Walls at z = 2, one across the line of sight, one far to the left of it.
  KmsMesh mesh;
  AddFace(mesh, {-1, 0, 2}, {-1, 2, 2}, {1, 2, 2}, {1, 0, 2});
  AddFace(mesh, {-30, 0, 2}, {-30, 2, 2}, {-28, 2, 2}, {-28, 0, 2});
  Build(mesh);
  Camera camera;
  PlaceCamera(camera, {0, 1, -5}, {0, 1, 5}, 2.5f);
  set_.GetMeshes();
  gfx_.draws.clear();
  // The box's near side is 9 from the eye and reaches 0.5 to each side, which narrows to 0.5 x 7 /
  // 9 = 0.39 at the walls. The first wall crosses that; the one at x = -30 to -28 is far outside.
  set_.Draw(camera, MakeBox({-0.5f, 0.5f, 4}, {0.5f, 1.5f, 5}));
  EXPECT_EQ(DrawnFaces(), (std::set<int>{0, 1}));
  set_.DrawFacing(camera);
  EXPECT_EQ(DrawnFaces(), (std::set<int>{2, 3})) << "the camera sees it";
}

TEST_F(Occluders, DepthDrawsLeaveBlendingAsFoundAndDrawAllTouchesNoColour) {
  KmsMesh mesh;
  AddFace(mesh, {-2, 0, 2}, {-2, 2, 2}, {2, 2, 2}, {2, 0, 2});
  Build(mesh);
  Camera camera;
  PlaceCamera(camera, {0, 1, -5}, {0, 1, 5});
  const GfxStateBlock& state = gfx_.device()->state();
  for (uint32_t blending : {0u, 1u}) {
    SCOPED_TRACE(blending);
    renderer_->SetRenderState(kStateAlphaBlend, blending);
    renderer_->SetBlendMode(kBlendOne, kBlendOne);
    gfx_.draws.clear();
    set_.GetMeshes();
    set_.DrawFacing(camera);
    ASSERT_EQ(gfx_.draws.size(), 1u);
    const RecordedDraw& d = gfx_.draws[0];
    EXPECT_EQ(d.renderStates[kGfxRsAlphaBlendEnable], blending);
    EXPECT_EQ(d.renderStates[kGfxRsSrcBlend], static_cast<uint32_t>(kGfxBlendOne));
    EXPECT_EQ(d.renderStates[kGfxRsCullMode], static_cast<uint32_t>(kGfxCullNone));
    EXPECT_EQ(d.renderStates[kGfxRsZWriteEnable], 1u);
    EXPECT_EQ(d.renderStates[kGfxRsZEnable], 1u);
    EXPECT_EQ(d.renderStates[kGfxRsLighting], 0u);
    EXPECT_EQ(d.textureId, 0);
    EXPECT_EQ(d.stride, 12);
    // Afterwards the factors are source alpha and inverse source alpha, not the One and One set
    // before, so a caller that needs others must set them again.
    uint32_t value = 0;
    state.GetRenderState(kGfxRsSrcBlend, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(kGfxBlendSrcAlpha));
    state.GetRenderState(kGfxRsDestBlend, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(kGfxBlendInvSrcAlpha));
  }

  renderer_->SetRenderState(kStateAlphaBlend, 0);
  gfx_.draws.clear();
  set_.DrawAll();
  set_.DrawAll();  // every face, every time
  ASSERT_EQ(gfx_.draws.size(), 2u);
  const RecordedDraw& d = gfx_.draws[1];
  EXPECT_EQ(d.indexCount, 6);
  EXPECT_EQ(d.renderStates[kGfxRsAlphaBlendEnable], 1u);
  // Zero times the source plus one times the target leaves the colour as it is, while depth can
  // still be written.
  EXPECT_EQ(d.renderStates[kGfxRsSrcBlend], static_cast<uint32_t>(kGfxBlendZero));
  EXPECT_EQ(d.renderStates[kGfxRsDestBlend], static_cast<uint32_t>(kGfxBlendOne));
  // Here the device culls by winding; DrawFacing picks its faces from the camera and draws them
  // with culling off.
  EXPECT_EQ(d.renderStates[kGfxRsCullMode], static_cast<uint32_t>(kGfxCullCcw));
  uint32_t value = 0;
  state.GetRenderState(kGfxRsSrcBlend, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(kGfxBlendSrcAlpha));
  state.GetRenderState(kGfxRsDestBlend, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(kGfxBlendInvSrcAlpha));
}

TEST(VolumeThroughBox, HoldsTheBoxAndWhatLiesBehindItFromEverySide) {
  struct Case {
    Box box;
    Vector3 eye;
    Vector3 beyond;  // a point on the far side of the box from the eye
    Vector3 beside;  // a point well off the line of sight
  };
  const Box cube = MakeBox({-1, -1, -1}, {1, 1, 1});
  const Box floor = MakeBox({-1, 0, -1}, {1, 0, 1});   // flat in y
  const Box wall = MakeBox({-1, -1, 0}, {1, 1, 0});    // flat in z
  const Box panel = MakeBox({0, -1, -1}, {0, 1, 1});   // flat in x
  // Each box is centred on the origin, so the point beyond is the eye with its signs turned. In
  // the first case the near side is 9 from the eye and reaches 1 to each side; at z = 10, which is
  // 20 away, the volume reaches 20 / 9 = 2.2, so x = 8 is outside.
  const Case cases[] = {
      {cube, {0, 0, -10}, {0, 0, 10}, {8, 0, 10}},    {cube, {0, 0, 10}, {0, 0, -10}, {0, 8, -10}},
      {cube, {10, 3, 0}, {-10, -3, 0}, {-10, -3, 9}}, {cube, {-6, 7, -5}, {6, -7, 5}, {6, 7, 5}},
      {cube, {0, -9, 0.5f}, {0, 9, -0.5f}, {7, 9, 0}}, {floor, {0, 5, 0.2f}, {0, -5, -0.2f}, {6, -5, 0}},
      {floor, {0.5f, -4, 0}, {-0.5f, 4, 0}, {0, 4, 6}}, {wall, {0, 0, -5}, {0, 0, 5}, {0, 7, 5}},
      {wall, {1, 0, 5}, {-1, 0, -5}, {-8, 0, -5}},   {panel, {-5, 0, 0}, {5, 0, 0}, {5, 6, 0}},
      {panel, {5, 0.3f, 0}, {-5, -0.3f, 0}, {-5, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "eye " << c.eye.x << ", " << c.eye.y << ", " << c.eye.z);
    ConvexVolume volume;
    VolumeThroughBox(c.eye, c.box, volume);
    EXPECT_GE(volume.PlaneCount(), 3);
    Box centre = MakeBox({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f});
    EXPECT_TRUE(volume.TestBox(centre));
    // A box with equal corners tests a single point. The far one passes because the volume goes on
    // behind the box.
    EXPECT_TRUE(volume.TestBox(MakeBox(c.beyond, c.beyond)));
    EXPECT_FALSE(volume.TestBox(MakeBox(c.beside, c.beside)));
  }
}

TEST_F(Occluders, ABoxFlatInXIsItsOwnOutline) {
  KmsMesh mesh;
  AddFace(mesh, {-3, -3, 3}, {-3, 3, 3}, {3, 3, 3}, {3, -3, 3});
  Build(mesh);
  Camera camera;
  PlaceCamera(camera, {-6, 0, -6}, {0, 0, 0});
  const Box panel = MakeBox({0, -1, -1}, {0, 1, 1});
  ConvexVolume volume;
  VolumeThroughBox(camera.position, panel, volume);
  EXPECT_EQ(volume.PlaneCount(), 4) << "one plane per edge of its four corners";
  set_.GetMeshes();
  gfx_.draws.clear();
  // At the wall's z = 3 the volume spans x from 1.7 to 4.8 and, up to the wall's edge at x = 3, y
  // no further than 1.5 either way, which only one of the two triangles meets. Both are drawn, so
  // the choice of faces is generous and not exact.
  set_.Draw(camera, panel);
  EXPECT_EQ(DrawnFaces(), (std::set<int>{0, 1}));
}

}  // namespace
