// Models: .kms files through the writer and back, broken files refused whole, baking and
// scaling, mesh lookups, picking, point-in-polygon tests and smooth normals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "LiteralNormals.h"
#include "ModelTestKit.h"
#include "graphics/Polygon.h"
#include "platform/Random.h"

namespace {

// Two meshes beyond x = 10 and three slots; the first mesh's name is 300 characters long.
KmsModel TwoMeshes() {
  // Reading, bounds, baking, lookups and the broken files all start from this model, so changing a
  // number here moves the expected values in several tests.
  KmsModel model;
  // Far longer than the 99 characters a mesh keeps, so a reader that stopped at its own limit
  // would take the rest of the name for the next field.
  KmsMesh first = QuadKmsMesh(std::string(300, 'n'), 11, 0, 12, 1, 2);
  first.groups = {MeshGroup{0, 3}, MeshGroup{1, 3}};
  // The box corners as the file gives them, the maximum first.
  first.hasCorners = true;
  first.cornerA = Vector3{12, 1, 2};
  first.cornerB = Vector3{11, 0, 2};
  // Reading only stores this matrix; the vertices stay where the file has them until
  // BakeTransform.
  first.matrix = Translation(1, 2, 3);
  model.meshes.push_back(first);
  model.meshes.push_back(QuadKmsMesh("Lid", 13, 0, 14, 1, 2, 2));
  model.materials = {"wood", std::string(120, 'm'), "paint"};
  return model;
}

TEST(ModelRead, TheWriterRoundTripsMeshesSlotsAndTheirNames) {
  Model model;
  ASSERT_TRUE(ReadModel(model, TwoMeshes()));
  ASSERT_EQ(model.MeshCount(), 2);
  const Mesh* first = model.MeshAt(0);
  // Names are cut to 99 characters, and material slots below follow the same limit.
  EXPECT_EQ(std::string(first->Name()), std::string(99, 'n'));
  EXPECT_EQ(first->VertexCount(), 4);
  EXPECT_EQ(first->IndexCount(), 6);
  ASSERT_EQ(first->GroupCount(), 2);
  EXPECT_EQ(first->Groups()[1].slot, 1u);
  EXPECT_EQ(first->Groups()[1].indexCount, 3u);
  // Vertex 2 is the quad's corner at x1, y0, whose texture coordinates are (1, 1).
  EXPECT_EQ(first->Vertices()[2].u, 1.0f);
  EXPECT_EQ(first->Vertices()[2].v, 1.0f);
  EXPECT_EQ(first->Indices()[5], 3);
  // Element 13 is the y translation, 2 in Translation(1, 2, 3).
  EXPECT_EQ(first->MeshMatrix()[13], 2.0f);
  EXPECT_TRUE(first->Visible());
  // Either corner order gives the same box.
  EXPECT_EQ(first->Bounds().min.x, 11.0f);
  EXPECT_EQ(first->Bounds().max.x, 12.0f);
  EXPECT_EQ(first->Bounds().max.y, 1.0f);
  // The long name was consumed whole: the second mesh and the slots read in step.
  EXPECT_STREQ(model.MeshAt(1)->Name(), "Lid");
  ASSERT_EQ(model.SlotCount(), 3);
  EXPECT_STREQ(model.SlotAt(0)->name, "wood");
  EXPECT_EQ(std::string(model.SlotAt(1)->name), std::string(99, 'm'));
  EXPECT_STREQ(model.SlotAt(2)->name, "paint");
  EXPECT_EQ(model.SlotAt(2)->material, nullptr);
}

TEST(ModelRead, TheModelBoxKeepsTheOriginUntilUpdateBounds) {
  Model model;
  ASSERT_TRUE(ReadModel(model, TwoMeshes()));
  // The box starts as a point at the origin and grows over the meshes, so its minimum is 0
  // although no mesh begins before x = 11.
  EXPECT_EQ(model.Bounds().min.x, 0.0f);
  EXPECT_EQ(model.Bounds().max.x, 14.0f);
  EXPECT_EQ(model.Bounds().min.z, 0.0f);
  // Recomputes the box from the meshes alone, which drops the origin: x now runs from 11 and z is
  // flat at 2.
  model.UpdateBounds();
  EXPECT_EQ(model.Bounds().min.x, 11.0f);
  EXPECT_EQ(model.Bounds().min.z, 2.0f);
  EXPECT_EQ(model.Bounds().max.z, 2.0f);
  // GetWorldBox applies the world matrix to the box: z moves from 2 to 2 + 10 = 12 and x stays at
  // 14.
  model.world = Translation(0, 0, 10);
  const Box world = model.GetWorldBox();
  EXPECT_EQ(world.min.z, 12.0f);
  EXPECT_EQ(world.max.x, 14.0f);
}

TEST(ModelRead, BakeAppliesTheMeshMatricesAndScaleTheFactors) {
  KmsModel source = TwoMeshes();
  // Turned a quarter about y, then moved: a normal along -z turns to +x (left-handed).
  Matrix4 turn = MatrixRotationAxis(Vector3{0, 1, 0}, 1.5707964f);
  MatrixSetTranslation(turn, Vector3{0, 5, 0});
  source.meshes[0].matrix = turn;
  Model model;
  ASSERT_TRUE(ReadModel(model, source));
  model.BakeTransform();
  const Mesh* mesh = model.MeshAt(0);
  const ModelVertex& v = mesh->Vertices()[0];  // (11, 1, 2)
  // The expected position goes through the turn and the move, while the normal below goes through
  // the turn only; a normal that picked up the translation would be wrong.
  const Vector3 want = Vector3FromVector4(TransformPoint(turn, Vector3{11, 1, 2}));
  EXPECT_FLOAT_EQ(v.x, want.x);
  EXPECT_FLOAT_EQ(v.y, 6.0f);
  EXPECT_FLOAT_EQ(v.z, want.z);
  const Vector3 n = TransformDirection(turn, Vector3{0, 0, -1});
  EXPECT_FLOAT_EQ(v.nx, n.x);
  EXPECT_FLOAT_EQ(v.nz, n.z);
  // Baking does not reset the matrix to identity, so the vertices and the matrix both carry the
  // transform afterwards. Code that applies the mesh matrix to a baked model would move it twice.
  EXPECT_EQ(mesh->MeshMatrix()[13], 5.0f) << "the mesh matrix stays";
  EXPECT_FLOAT_EQ(mesh->Bounds().min.y, 5.0f);
  // The baked first mesh reaches 1 + 5 = 6, above the lid's 1, so the model's box must have been
  // rebuilt as well.
  EXPECT_FLOAT_EQ(model.Bounds().max.y, 6.0f);

  // Scaling works on the baked positions. The lid's corner (14, 1, 2) becomes (28, 3, 8), and the
  // model's top goes from 6 to 18.
  model.Scale(2, 3, 4);
  EXPECT_FLOAT_EQ(model.MeshAt(1)->Bounds().max.x, 28.0f);
  EXPECT_FLOAT_EQ(model.MeshAt(1)->Bounds().max.y, 3.0f);
  EXPECT_FLOAT_EQ(model.MeshAt(1)->Bounds().max.z, 8.0f);
  EXPECT_FLOAT_EQ(model.Bounds().max.x, 28.0f);
  EXPECT_FLOAT_EQ(model.Bounds().max.y, 18.0f);
  EXPECT_FLOAT_EQ(model.MeshAt(1)->Vertices()[0].nz, -1.0f) << "normals are not scaled";
}

TEST(ModelRead, LookupsIgnoreCaseAndUnknownNamesChangeNothing) {
  Model model;
  ASSERT_TRUE(ReadModel(model, TwoMeshes()));
  EXPECT_EQ(model.FindMesh("lid"), model.MeshAt(1));
  EXPECT_EQ(model.FindMesh("box"), nullptr);
  model.SetMeshVisible("LID", false);
  EXPECT_FALSE(model.MeshAt(1)->Visible());
  model.SetMeshMatrix("lid", Translation(7, 0, 0));
  EXPECT_EQ(model.GetMeshMatrix("Lid")[12], 7.0f);
  // Setting something on a name that no mesh has is quietly ignored, and asking for its matrix
  // gives the identity.
  model.SetMeshMatrix("box", Translation(9, 0, 0));
  model.SetMeshVisible("box", false);
  const Matrix4 none = model.GetMeshMatrix("box");
  // In a 4 by 4 matrix stored flat, the diagonal lies at 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(none[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

// A file that cannot be backed by its bytes is refused whole, and the model keeps what it had.
TEST(ModelRead, BrokenFilesAreRefusedAndTheModelKeepsItsMeshes) {
  struct Case {
    const char* what;
    // Each lambda captures nothing, so it converts to a plain function pointer. It damages one
    // thing in a model that otherwise reads.
    void (*spoil)(KmsModel&);
  };
  // Valid indices of a four-vertex mesh are 0 to 3, so 4 is the first bad one. The groups of a
  // mesh must fit its 6 indices in sum: 3 + 3 + 1 = 7 is refused though each group alone would
  // fit. The count fields claim far more than the file holds; 2^31 turns negative in a signed
  // 32-bit integer and 0xFFFFFFFF becomes -1, so a check made only after such a conversion could
  // let them pass.
  const Case cases[] = {
      {"an index equal to the vertex count", [](KmsModel& m) { m.meshes[1].indices[4] = 4; }},
      {"groups past the indices", [](KmsModel& m) { m.meshes[1].groups[0].indexCount = 7; }},
      {"a second group past the indices",
       [](KmsModel& m) { m.meshes[0].groups.push_back(MeshGroup{0, 1}); }},
      {"2^31 meshes", [](KmsModel& m) { m.meshCount = 1ll << 31; }},
      {"2^31 slots", [](KmsModel& m) { m.materialCount = 1ll << 31; }},
      {"2^31 vertices", [](KmsModel& m) { m.meshes[0].vertexCount = 1ll << 31; }},
      {"2^31 indices", [](KmsModel& m) { m.meshes[1].indexCount = 1ll << 31; }},
      {"2^31 groups", [](KmsModel& m) { m.meshes[1].groupCount = 1ll << 31; }},
      {"0xFFFFFFFF groups", [](KmsModel& m) { m.meshes[0].groupCount = 0xFFFFFFFFll; }},
  };
  for (const Case& c : cases) {
    Model model;
    // One mesh and no slots, against two meshes and three slots in the broken file, so anything
    // taken over from a failed read shows in the counts.
    KmsModel kept;
    kept.meshes.push_back(QuadKmsMesh("kept", 0, 0, 1, 1, 0));
    ASSERT_TRUE(ReadModel(model, kept));
    KmsModel broken = TwoMeshes();
    c.spoil(broken);
    EXPECT_FALSE(ReadModel(model, broken)) << c.what;
    ASSERT_EQ(model.MeshCount(), 1) << c.what;
    EXPECT_STREQ(model.MeshAt(0)->Name(), "kept") << c.what;
    EXPECT_EQ(model.SlotCount(), 0) << c.what;
  }
}

TEST(ModelRead, AFileCutAnywhereIsRefused) {
  const std::string whole = WriteKms(TwoMeshes());
  // Covers every length from empty to one byte short. A file is complete only with its last byte,
  // so no cut may pass as a shorter valid model.
  for (size_t length = 0; length < whole.size(); ++length) {
    Model model;
    TextStream stream(whole.substr(0, length));
    // ASSERT_ stops at the first bad length, which keeps one mistake from printing a failure for
    // each byte of the file.
    ASSERT_FALSE(model.Read(stream)) << "cut at " << length;
    EXPECT_EQ(model.MeshCount(), 0);
  }
  std::string wrong = whole;
  // Only this byte differs from a file that reads, so Read must check it before accepting the
  // rest.
  wrong[4] = '1';
  Model model;
  TextStream stream(wrong);
  EXPECT_FALSE(model.Read(stream));
}

// Two quads facing -z on the axis, the near one at z = 5 and the far one at z = 10 (placed by
// its mesh matrix), and a model one unit along x.
class ModelPick : public ::testing::Test {
 protected:
  void SetUp() override {
    KmsModel source;
    // With the world matrix the near quad covers x from 0 to 2 at z = 5 and the far one x from -1
    // to 3 at z = 10. The rays below are aimed by these numbers.
    source.meshes.push_back(QuadKmsMesh("near", -1, -1, 1, 1, 5));
    KmsMesh far = QuadKmsMesh("far", -2, -2, 2, 2, 0);
    far.matrix = Translation(0, 0, 10);
    source.meshes.push_back(far);
    ASSERT_TRUE(ReadModel(model_, source));
    model_.world = Translation(1, 0, 0);
  }

  // Turns a miss into the text none, so that hits and misses are compared in the same way and a
  // failure prints a name.
  const char* Hit(Vector3 origin, Vector3 direction) {
    const Mesh* mesh = model_.Pick(origin, direction);
    return mesh != nullptr ? mesh->Name() : "none";
  }

  Model model_;
};

TEST_F(ModelPick, TheNearestVisibleFrontWins) {
  EXPECT_STREQ(Hit({1, 0, 0}, {0, 0, 1}), "near");
  // At x = 2.5 the ray is past the near quad's edge at 2 but inside the far one's at 3; at x = 4
  // it misses both.
  EXPECT_STREQ(Hit({2.5f, 0, 0}, {0, 0, 1}), "far") << "beside the near quad";
  EXPECT_STREQ(Hit({4, 0, 0}, {0, 0, 1}), "none") << "beside both";
  EXPECT_STREQ(Hit({1, 0, 7}, {0, 0, 1}), "far") << "starting past the near quad";
  EXPECT_STREQ(Hit({1, 0, 0}, {0, 0, -1}), "none") << "looking away";
  // From behind, both quads show their backs.
  EXPECT_STREQ(Hit({1, 0, 20}, {0, 0, -1}), "none");
  // A hidden mesh neither counts as a hit nor blocks the ray, so the pick goes through to the far
  // quad.
  model_.SetMeshVisible("near", false);
  EXPECT_STREQ(Hit({1, 0, 0}, {0, 0, 1}), "far");
  model_.SetMeshVisible("far", false);
  EXPECT_STREQ(Hit({1, 0, 0}, {0, 0, 1}), "none");
}

TEST(RayHitsBox, SlabsAndParallelAxes) {
  const Box box{Vector3{-1, -1, -1}, Vector3{1, 1, 1}};
  struct Case {
    Vector3 origin, direction;
    bool hit;
    const char* what;
  };
  // The y part 0.000001 stands for an axis the ray hardly moves along: over the 6 units to the
  // box's far side y changes by about 0.000006, so the origin's y alone decides. The ray that
  // passes beyond z enters the x slab at t = 4, where z is already 3.4. With no direction at all
  // the answer must still be a plain miss for a point outside.
  const Case cases[] = {
      {{0, 0, -5}, {0, 0, 1}, true, "straight at it"},
      {{0, 0, 5}, {0, 0, 1}, false, "behind the origin"},
      {{0, 0.5f, -5}, {0, 0.000001f, 1}, true, "parallel in y, inside the slab"},
      {{0, 1.5f, -5}, {0, 0.000001f, 1}, false, "parallel in y, outside the slab"},
      {{0, 0, 0}, {0, 1, 0}, true, "starting inside"},
      {{-5, -5, -5}, {1, 1, 1}, true, "along the diagonal"},
      {{-5, 0, 3}, {1, 0, 0.1f}, false, "passing beyond z"},
      {{2, 0, 0}, {0, 0, 0}, false, "no direction, outside"},
  };
  for (const Case& c : cases) EXPECT_EQ(RayHitsBox(box, c.origin, c.direction), c.hit) << c.what;
}

TEST(PolygonContains, TheLargestNormalAxisIsDropped) {
  struct Case {
    Vector3 p0, p1, p2, inside, outside;
  };
  // Triangles in planes facing x, y and z, each with a point inside and one outside.
  const Case cases[] = {
      {{0, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0.5f, 0.5f}, {0, 1.5f, 1.5f}},
      {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}},
      {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
      // Tilted: z dominates, the point is tested in x and y.
      {{0, 0, 0}, {2, 0, 0.5f}, {0, 2, 0.5f}, {0.5f, 0.5f, 0.25f}, {2, 2, 1}},
  };
  for (const Case& c : cases) {
    Polygon polygon;
    polygon.points[0] = c.p0;
    polygon.points[1] = c.p1;
    polygon.points[2] = c.p2;
    polygon.count = 3;
    // Contains needs count and plane set by the caller, because it picks the axis to drop from the
    // plane's normal. For the tilted triangle the normal points along (-1, -1, 4), so z is dropped
    // and x and y remain. Dropping the wrong axis of a flat triangle would squash it to a line.
    polygon.plane = PlaneFromPoints(c.p0, c.p1, c.p2);
    EXPECT_TRUE(polygon.Contains(c.inside)) << c.inside.x << " " << c.inside.y << " " << c.inside.z;
    EXPECT_FALSE(polygon.Contains(c.outside));
  }
  // A square of four points, in either winding.
  Polygon square;
  square.count = 4;
  const Vector3 corners[4] = {{0, 0, 3}, {0, 1, 3}, {1, 1, 3}, {1, 0, 3}};
  for (int i = 0; i < 4; ++i) square.points[i] = corners[i];
  // Written by hand: -z + 3 is 0 for all four corners. Dropping z leaves the unit square in x and
  // y.
  square.plane = Plane{0, 0, -1, 3};
  EXPECT_TRUE(square.Contains({0.9f, 0.9f, 3}));
  EXPECT_FALSE(square.Contains({1.1f, 0.5f, 3}));
}

TEST(MeshNormals, ACubeGetsOutwardNormalsFromItsFaces) {
  const std::string cube =
      "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
      "f 5 6 7 8\nf 2 1 4 3\nf 6 2 3 7\nf 1 5 8 4\nf 8 7 3 4\nf 1 2 6 5\n";
  KmsModel source;
  ASSERT_TRUE(ObjToKms(cube, source, nullptr));
  ASSERT_EQ(source.meshes.size(), 1u);
  // Clears whatever normals the converter produced, so those checked below can only come from the
  // read.
  for (ModelVertex& v : source.meshes[0].vertices) v.nx = v.ny = v.nz = 0;
  Model model;
  // Has to come before the read, since the normals are computed while the meshes are loaded.
  model.SetComputeNormals();
  ASSERT_TRUE(ReadModel(model, source));
  const Mesh* mesh = model.MeshAt(0);
  // The faces share their corners, so each vertex collects normals from three sides of the cube.
  ASSERT_EQ(mesh->VertexCount(), 8);
  for (int i = 0; i < 8; ++i) {
    const ModelVertex& v = mesh->Vertices()[i];
    const Vector3 n{v.nx, v.ny, v.nz};
    // Quads are split into two triangles, and a corner may lie in one or both of them, so the
    // three parts of its normal need not be equal. Only the length and the signs are fixed.
    EXPECT_NEAR(Vector3Dot(n, n), 1.0f, 1e-4f) << i;
    // Each corner's normal leans out along all three of its axes.
    EXPECT_GT(n.x * v.x, 0.0f) << i;
    EXPECT_GT(n.y * v.y, 0.0f) << i;
    EXPECT_GT(n.z * v.z, 0.0f) << i;
  }
}

TEST(MeshNormals, TrianglesWithoutAreaAddNothingAndAnUnusedVertexGetsZero) {
  KmsMesh mesh = QuadKmsMesh("q", 0, 0, 1, 1, 0);
  // Both extra vertices start with a normal along +y, so a 0 afterwards proves that the old value
  // was cleared and not just left alone.
  mesh.vertices.push_back(ModelVertex{5, 5, 5, 0, 1, 0, 0, 0});  // in no triangle
  mesh.vertices.push_back(ModelVertex{0, 1, 0, 0, 1, 0, 0, 0});  // on vertex 0's spot
  // Two triangles without area: one corner used twice, and two corners on one spot.
  for (uint16_t i : {0, 2, 0, 0, 5, 1}) mesh.indices.push_back(i);
  mesh.groups[0].indexCount = 12;
  ComputeVertexNormals(mesh.vertices.data(), 6, mesh.indices.data(), 12);
  // The quad's own normals must come out as if the two extra triangles were not there.
  for (int i : {0, 1, 2, 3}) EXPECT_FLOAT_EQ(mesh.vertices[i].nz, -1.0f) << i;
  EXPECT_EQ(mesh.vertices[4].ny, 0.0f) << "unused";
  EXPECT_EQ(mesh.vertices[5].ny, 0.0f) << "only in a triangle without area";
  // Dividing a zero sum by its zero length would give NaN; such a vertex must keep a zero normal.
  EXPECT_FALSE(std::isnan(mesh.vertices[5].nx));
}

// The one-pass normals repeat the literal per-vertex scan's additions in its order, to the bit.
TEST(MeshNormals, OnePassEqualsTheLiteralScanToTheBit) {
  // A fixed seed gives the same mesh on each run, so a difference can be reproduced.
  platform::SeedRand(5);
  const int kVertices = 300;
  std::vector<ModelVertex> a(kVertices);
  for (ModelVertex& v : a) {
    v.x = (platform::Rand() % 2000) / 100.0f - 10;
    v.y = (platform::Rand() % 2000) / 100.0f - 10;
    v.z = (platform::Rand() % 2000) / 100.0f - 10;
  }
  std::vector<uint16_t> indices;
  // A thousand triangles over 300 vertices use a vertex about ten times on average, enough for the
  // order of the additions to show in the rounding. A triangle may also name one vertex twice.
  for (int i = 0; i < 3 * 1000; ++i)
    indices.push_back(static_cast<uint16_t>(platform::Rand() % kVertices));
  // Copied before either function runs, so both start from identical bytes.
  std::vector<ModelVertex> b = a;
  ComputeVertexNormals(a.data(), kVertices, indices.data(), static_cast<int>(indices.size()));
  LiteralVertexNormals(b.data(), kVertices, indices.data(), static_cast<int>(indices.size()));
  // Compares bytes, not values: adding the same normals in another order can change the last bit,
  // and even 0 against -0 fails here.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(ModelVertex)), 0);
}

TEST(ObjToKms, ObjectsBecomeMeshesAndMaterialsSlotsInFirstUseOrder) {
  const std::string obj =
      "# two objects\n"
      "v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 2\n"
      "vt 0 0\nvt 1 0\nvt 1 0.25\n"
      "vn 0 0 1\n"
      "o box\nusemtl wood\nf 1/1/1 2/2/1 3/3/1\nusemtl paint\nf 1/1/1 3/3/1 4/1/1\n"
      "usemtl wood\nf 1/1/1 2/2/1 4/1/1\n"
      "o lid\nf 1 2 3 4\n"
      "o empty\n";
  KmsModel model;
  std::string error;
  ASSERT_TRUE(ObjToKms(obj, model, &error)) << error;
  ASSERT_EQ(model.meshes.size(), 2u);
  // Slots are numbered by first use and not repeated: wood is used twice but listed once.
  EXPECT_EQ(model.materials, (std::vector<std::string>{"wood", "paint"}));
  const KmsMesh& box = model.meshes[0];
  EXPECT_EQ(box.name, "box");
  // Going back to wood opens a third group and does not extend the first, because a group is one
  // unbroken run of indices.
  ASSERT_EQ(box.groups.size(), 3u);
  EXPECT_EQ(box.groups[0].slot, 0u);
  EXPECT_EQ(box.groups[1].slot, 1u);
  EXPECT_EQ(box.groups[2].slot, 0u);
  EXPECT_EQ(box.groups[2].indexCount, 3u);
  // Corners reversed: the face 1 2 3 is written 3 2 1; z negated, v turned over.
  ASSERT_GE(box.indices.size(), 3u);
  // The first index names the face's last corner: position (1, 1, 1) becomes (1, 1, -1), and the
  // texture's v of 0.25 becomes 1 - 0.25 = 0.75.
  const ModelVertex& first = box.vertices[box.indices[0]];
  EXPECT_EQ(first.x, 1.0f);
  EXPECT_EQ(first.y, 1.0f);
  EXPECT_EQ(first.z, -1.0f);
  EXPECT_EQ(first.v, 0.75f);
  EXPECT_EQ(first.nz, -1.0f);
  EXPECT_EQ(box.vertices[box.indices[2]].x, 0.0f);
  // The lid keeps the last material; without vn its normals are computed (facing -z).
  const KmsMesh& lid = model.meshes[1];
  EXPECT_EQ(lid.name, "lid");
  ASSERT_EQ(lid.groups.size(), 1u);
  EXPECT_EQ(lid.groups[0].slot, 0u);
  // The four-cornered face becomes two triangles. The object named empty has no faces and yields
  // no mesh, hence two meshes above.
  EXPECT_EQ(lid.indices.size(), 6u);
  // The fourth corner lies one unit deeper than the others, so the face is not flat and the normal
  // only leans towards -z.
  EXPECT_LT(lid.vertices[0].nz, -0.5f);

  // The face names vertices 2 and 3 when only one exists; the error must give the line of the
  // face, counted from 1.
  EXPECT_FALSE(ObjToKms("v 0 0 0\nf 1 2 3\n", model, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

}  // namespace
