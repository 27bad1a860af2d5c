// Quad meshes: laying out an image's tiles and the in-place moves, scales, turns and colours.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/QuadMesh.h"
#include "graphics/TiledImage.h"

namespace {

// Checks a mesh of textured quads by its raw vertices and its bounds. Before each test the fixture
// lays a white mesh at z 0.25 over an 800 by 600 image, and the tests then rebuild it or change it
// in place. Vertices come in fours, one quad per tile, so tile t starts at vertex 4t. Vertex 46,
// the third corner of the last quad, is the far corner (800, 600).
class QuadMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.Create(800, 600, false);
    mesh_.BuildFromImage(image_, false, 0.25f, 1, 1, 1, 1);
  }
  const QuadVertex& V(int i) const { return mesh_.Vertices()[i]; }

  TiledImage image_;
  QuadMesh mesh_;
};

TEST_F(QuadMeshTest, An800By600ImageGivesOneQuadPerTileCoveringThePicture) {
  // The picture splits into three columns (512 + 256 + 32) and four rows: 12 tiles of 4 vertices.
  ASSERT_EQ(mesh_.VertexCount(), 48);
  EXPECT_EQ(mesh_.Width(), 800);
  EXPECT_EQ(mesh_.Height(), 600);
  // Tile 4 (second row, second column): 512..768 across, 512..576 down, in fan order.
  const float corners[4][4] = {
      {512, 512, 0, 0}, {768, 512, 1, 0}, {768, 576, 1, 1}, {512, 576, 0, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(V(16 + k).x, corners[k][0]) << k;
    EXPECT_EQ(V(16 + k).y, corners[k][1]) << k;
    EXPECT_EQ(V(16 + k).u, corners[k][2]) << k;
    EXPECT_EQ(V(16 + k).v, corners[k][3]) << k;
    EXPECT_EQ(V(16 + k).z, 0.25f);
  }
  EXPECT_EQ(V(46).x, 800.0f);
  EXPECT_EQ(V(46).y, 600.0f);
  Box box;
  mesh_.GetBounds(&box);
  EXPECT_EQ(box.min.x, 0.0f);
  EXPECT_EQ(box.min.y, 0.0f);
  EXPECT_EQ(box.min.z, 0.25f);
  EXPECT_EQ(box.max.x, 800.0f);
  EXPECT_EQ(box.max.y, 600.0f);
  EXPECT_EQ(box.max.z, 0.25f);
}

TEST_F(QuadMeshTest, FlippedTheImageHangsDownFromZero) {
  mesh_.BuildFromImage(image_, true, 0, 1, 1, 1, 1);
  Box box;
  mesh_.GetBounds(&box);
  EXPECT_EQ(box.max.y, 0.0f);
  EXPECT_EQ(box.min.y, -600.0f);
}

TEST_F(QuadMeshTest, ColourComponentsAreRoundedToBytes) {
  // Alpha 0.25 x 255 is 63.75, which rounds to 64 (0x40); truncation would give 0x3F.
  mesh_.BuildFromImage(image_, false, 0, 1, 1, 1, 0.25f);
  for (int i = 0; i < mesh_.VertexCount(); ++i) ASSERT_EQ(V(i).color, 0x40FFFFFFu) << i;
  mesh_.BuildFromImage(image_, false, 0, 0.5f, 0, 0.002f, 1);
  // Alpha is the top byte, then red, green and blue: 0.5 gives 127.5 and so 0x80, 0.002 gives 0.51
  // and so 1.
  EXPECT_EQ(V(0).color, 0xFF800001u);
  mesh_.SetColor(0x12345678u);
  EXPECT_EQ(V(47).color, 0x12345678u);
}

TEST_F(QuadMeshTest, ScaleTruncatesTheSize) {
  TiledImage wide;
  wide.Create(801, 10, false);
  mesh_.BuildFromImage(wide, false, 0, 1, 1, 1, 1);
  mesh_.Scale(0.5f, 0.5f, 1);
  // Only the stored size drops its fraction: 801 x 0.5 is kept as 400, while the far vertices stay
  // at 400.5.
  EXPECT_EQ(mesh_.Width(), 400);
  EXPECT_EQ(mesh_.Height(), 5);
  EXPECT_EQ(V(mesh_.VertexCount() - 2).x, 400.5f);
}

TEST_F(QuadMeshTest, TransformUsesRotationAndScaleButNotTranslation) {
  Matrix4 translate;
  MatrixIdentity(translate);
  translate[12] = 50;
  translate[13] = 60;
  mesh_.Transform(translate);
  EXPECT_EQ(V(46).x, 800.0f);
  EXPECT_EQ(V(46).y, 600.0f);
  Matrix4 scale;
  MatrixIdentity(scale);
  scale[0] = 2;
  scale[10] = 4;
  mesh_.Transform(scale);
  EXPECT_EQ(V(46).x, 1600.0f);
  EXPECT_EQ(V(46).z, 1.0f);
}

TEST_F(QuadMeshTest, Rotate2DTurnsAboutTheCentre) {
  mesh_.Rotate2D(static_cast<float>(M_PI / 2), 400, 300);
  // (800, 600) is (400, 300) from the centre; a quarter turn takes it to (-300, 400) from it.
  EXPECT_NEAR(V(46).x, 100.0f, 1e-3);
  EXPECT_NEAR(V(46).y, 700.0f, 1e-3);
}

TEST_F(QuadMeshTest, MoveToPutsTheFirstVertexAtThePoint) {
  // Shifts the mesh first, so that MoveTo has to work from where vertex 0 is now: x goes from 5 to
  // 100, and the same 95 takes vertex 46 from 805 to 900.
  mesh_.Translate(5, 5, 5);
  mesh_.MoveTo(100, 200, 1);
  EXPECT_EQ(V(0).x, 100.0f);
  EXPECT_EQ(V(0).y, 200.0f);
  EXPECT_EQ(V(0).z, 1.0f);
  EXPECT_EQ(V(46).x, 900.0f);
  EXPECT_EQ(V(46).y, 800.0f);
}

TEST_F(QuadMeshTest, CopyFromKeepsTheArrayWhenTheCountsMatch) {
  QuadMesh other;
  other.BuildFromImage(image_, true, 0, 1, 0, 0, 1);
  const QuadVertex* array = mesh_.Vertices();
  mesh_.CopyFrom(other);
  EXPECT_EQ(mesh_.Vertices(), array);
  EXPECT_EQ(V(46).y, -600.0f);
  TiledImage small;
  small.Create(16, 16, false);
  other.BuildFromImage(small, false, 0, 1, 1, 1, 1);
  mesh_.CopyFrom(other);
  EXPECT_EQ(mesh_.VertexCount(), 4);
  EXPECT_EQ(V(2).x, 16.0f);
  EXPECT_EQ(mesh_.Width(), 800) << "the size is not copied";
}

TEST(EmptyQuadMesh, HasNoBoundsAndDoesNotMove) {
  QuadMesh mesh;
  mesh.MoveTo(1, 2, 3);
  mesh.Rotate2D(1, 0, 0);
  mesh.Scale(2, 2, 2);
  Box box;
  mesh.GetBounds(&box);
  // With no vertices the bounds stay at the empty markers, so a caller must not read them as a
  // position or size.
  EXPECT_EQ(box.min.x, kBoxEmptyMin);
  EXPECT_EQ(box.max.x, kBoxEmptyMax);
  EXPECT_EQ(mesh.VertexCount(), 0);
  TiledImage nothing;
  mesh.BuildFromImage(nothing, false, 0, 1, 1, 1, 1);
  EXPECT_EQ(mesh.VertexCount(), 0);
}

}  // namespace
