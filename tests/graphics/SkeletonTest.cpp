// Skeletons: .ksa files through the writer and back in every version, broken and hostile files,
// sampling tracks into bone matrices, skinning and carrying meshes, blending from an old pose,
// and the name-based bone edits.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkeletonTestKit.h"

namespace {

::testing::AssertionResult Near(const Vector3& got, float x, float y, float z,
                                float tolerance = 1e-5f) {
  if (std::fabs(got.x - x) <= tolerance && std::fabs(got.y - y) <= tolerance &&
      std::fabs(got.z - z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z
                                       << ") wanted (" << x << ", " << y << ", " << z << ")";
}

Vector3 TranslationOf(const Matrix4& m) { return Vector3{m[12], m[13], m[14]}; }

// Two bones over two meshes: "root" with three keys, and "child" (a 300-character name)
// without keys; a rigid record for mesh 0, a skinned one for mesh 1 with weights on both.
KsaFile TwoBones(const std::string& version) {
  KsaFile file;
  file.version = version;
  file.length = 2.5f;
  KsaBone root;
  root.name = "Root";
  root.meshes = {1, 0};
  root.rest = Translation(1, 2, 3);
  for (float t : {0.0f, 1.0f, 2.5f}) {
    KsaKey key;
    key.time = t;
    key.position = Vector3{t, 0, 0};
    key.scale = Vector3{1, 1 + t, 1};
    key.visible = t != 1.0f;
    root.keys.push_back(key);
  }
  KsaBone child;
  child.name = std::string(300, 'c');
  child.parent = 0;
  child.meshes = {1};
  child.rest = MatrixFromQuaternion(QuaternionFromAxisAngle(Vector3{0, 1, 0}, 0.5f));
  MatrixSetTranslation(child.rest, Vector3{0, 4, 0});
  file.bones = {root, child};
  KsaSkin rigid;
  rigid.name = "box";
  rigid.bone = 0;
  rigid.unused[1] = 77;
  KsaSkin skinned;
  skinned.name = "flag";
  skinned.skinned = true;
  skinned.entries.resize(2);
  skinned.entries[0].weights = {{0, 0.25f}, {2, 1.0f}};
  skinned.entries[1].weights = {{0, 0.75f}};
  skinned.entries[1].hasOffset = true;
  skinned.entries[1].offset = Translation(0, -9, 0);
  file.skins = {rigid, skinned};
  return file;
}

class SkeletonVersions : public ::testing::TestWithParam<const char*> {};

TEST_P(SkeletonVersions, TheWriterRoundTripsBonesKeysAndRecords) {
  const std::string version = GetParam();
  Skeleton s;
  ASSERT_TRUE(ReadSkeleton(s, TwoBones(version)));
  EXPECT_FLOAT_EQ(s.Length(), 2.5f);
  ASSERT_EQ(s.BoneCount(), 2);
  ASSERT_EQ(s.SkinCount(), 2);

  const Bone& root = *s.BoneAt(0);
  EXPECT_STREQ(root.name, "Root");
  EXPECT_FALSE(root.HasParent());
  EXPECT_EQ(TranslationOf(root.bind).z, 3.0f);
  // SA10 keeps one mesh a bone, the first of the list; later versions the whole list.
  if (version == "SA10") {
    ASSERT_EQ(root.meshCount, 1);
    EXPECT_EQ(root.meshes[0], 1);
  } else {
    ASSERT_EQ(root.meshCount, 2);
    EXPECT_EQ(root.meshes[1], 0);
  }
  ASSERT_EQ(root.keyCount, 3);
  EXPECT_EQ(root.keys[2].time, 2.5f);
  EXPECT_EQ(root.keys[2].position.x, 2.5f);
  // Only SA12 stores scale and visibility; the others read them as 1 and visible.
  if (version == "SA12") {
    EXPECT_EQ(root.keys[2].scale.y, 3.5f);
    EXPECT_FALSE(root.keys[1].visible);
  } else {
    EXPECT_EQ(root.keys[2].scale.y, 1.0f);
    EXPECT_TRUE(root.keys[1].visible);
  }

  // The long name keeps its first 255 characters and the rest of the file reads in step.
  const Bone& child = *s.BoneAt(1);
  EXPECT_EQ(std::string(child.name), std::string(255, 'c'));
  EXPECT_EQ(child.parent, 0);
  // No keys: two at 0 holding the bind transform.
  ASSERT_EQ(child.keyCount, 2);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(child.keys[k].time, 0.0f);
    EXPECT_TRUE(Near(child.keys[k].position, 0, 4, 0));
    EXPECT_NEAR(child.keys[k].rotation.y, std::sin(0.25f), 1e-6f);
    EXPECT_TRUE(Near(child.keys[k].scale, 1, 1, 1));
    EXPECT_TRUE(child.keys[k].visible);
  }
  // The rest pose: child = bind x parent's.
  EXPECT_TRUE(Near(TranslationOf(child.current), 1, 6, 3));

  const SkinRecord& rigid = *s.SkinAt(0);
  EXPECT_STREQ(rigid.name, "box");
  EXPECT_FALSE(rigid.skinned);
  EXPECT_EQ(rigid.bone, 0);
  const SkinRecord& skinned = *s.SkinAt(1);
  ASSERT_TRUE(skinned.skinned);
  ASSERT_EQ(skinned.entryCount, 2);
  ASSERT_EQ(skinned.entries[0].weightCount, 2);
  EXPECT_EQ(skinned.entries[0].weights[1].vertex, 2);
  EXPECT_EQ(skinned.entries[0].weights[0].weight, 0.25f);
  // The writer's default offset is the inverse of the bone's rest pose in model space.
  EXPECT_TRUE(Near(TranslationOf(skinned.entries[0].offset), -1, -2, -3));
  EXPECT_EQ(skinned.entries[1].offset[13], -9.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, SkeletonVersions, ::testing::Values("SA10", "SA11", "SA12"));

TEST(SkeletonRead, FilesItCannotReadLeaveTheOldSkeleton) {
  std::string wrongLetter = WriteKsa(TwoBones("SA12"));
  wrongLetter[0] = 'k';
  KsaFile later = TwoBones("SA12");
  later.version = "SA13";
  const std::string whole = WriteKsa(TwoBones("SA11"));
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {{"wrong letter", wrongLetter}, {"unknown version", WriteKsa(later)}};
  // Cut anywhere, from inside the header to the last byte of the last key.
  for (size_t n = 0; n < whole.size(); ++n) cases.push_back({"cut", whole.substr(0, n)});
  for (const Case& c : cases) {
    Skeleton s;
    KsaFile old = SkeletonFromText("ksa SA12 7\nbone only\n");
    ASSERT_TRUE(ReadSkeleton(s, old));
    TextStream stream(c.bytes);
    EXPECT_FALSE(s.LoadFromStream(stream)) << c.what << " " << c.bytes.size();
    ASSERT_EQ(s.BoneCount(), 1) << c.what << " " << c.bytes.size();
    EXPECT_STREQ(s.BoneAt(0)->name, "only");
    EXPECT_EQ(s.Length(), 7.0f);
  }
}

// Three vertices in one mesh, for the hostile files to be bound to and skinned.
KmsModel Triangle() {
  KmsModel model;
  KmsMesh mesh;
  mesh.name = "tri";
  mesh.vertices = {ModelVertex{1, 0, 0, 0, 0, -1, 0, 0}, ModelVertex{0, 1, 0, 0, 0, -1, 0, 0},
                   ModelVertex{0, 0, 1, 0, 0, -1, 0, 0}};
  mesh.indices = {0, 1, 2};
  mesh.groups = {MeshGroup{0, 3}};
  model.meshes.push_back(mesh);
  return model;
}

TEST(SkeletonRead, HostileCountsAndIndicesAreSkippedOrRefused) {
  struct Case {
    const char* what;
    bool loads;
    KsaFile file;
    float vertex1x = 2.5f;  // where b, following a, takes vertex 1
  };
  auto base = [] {
    KsaFile f = SkeletonFromText(
        "ksa SA12 1\nbone a\n  meshes 0\n  key 0 at 0 0 0\n  key 1 at 5 0 0\n"
        "bone b parent a\n  meshes 0\n"
        "skinned tri\n  vertex 0 a 1\n  vertex 1 b 1\n");
    return f;
  };
  std::vector<Case> cases;
  {
    // Entry j is bone j: entries beyond the bones are read and never used.
    KsaFile f = base();
    f.skins[0].entries.resize(5);
    f.skins[0].entries[4].weights = {{2, 1.0f}};
    cases.push_back({"more entries than bones", true, f});
  }
  {
    KsaFile f = base();
    f.skins[0].entries[0].weights.push_back({3, 1.0f});
    f.skins[0].entries[0].weights.push_back({0xFFFF, 1.0f});
    cases.push_back({"weights past the vertices", true, f});
  }
  {
    KsaFile f = base();
    f.bones[1].parent = 0x1234;
    cases.push_back({"a parent beyond the bones", true, f, 0.0f});
  }
  {
    KsaFile f = base();
    f.skins.push_back(KsaSkin());
    f.skins.back().bone = 9;
    f.skins.push_back(KsaSkin());
    f.bones[0].meshes = {0, 7, 0xFFFF};
    cases.push_back({"records beyond the meshes, rigid bones beyond the bones", true, f});
  }
  {
    KsaFile f = base();
    f.bones[0].keyCount = 0xFFFFFFFFLL;
    cases.push_back({"K = 0xFFFFFFFF", false, f});
  }
  {
    KsaFile f = base();
    f.boneCount = 0x7FFFFFFF;
    cases.push_back({"bone count", false, f});
  }
  {
    KsaFile f = base();
    f.skinCount = 0xFFFFFFFFLL;
    cases.push_back({"skin count", false, f});
  }
  {
    KsaFile f = base();
    f.skins[0].entryCount = 0xFFFF;
    cases.push_back({"entry count", false, f});
  }
  {
    KsaFile f = base();
    f.skins[0].entries[0].weightCount = 0xFFFF;
    cases.push_back({"weight count", false, f});
  }
  {
    KsaFile f = base();
    f.bones[0].meshCount = 0xFFFF;
    cases.push_back({"mesh list count", false, f});
  }
  for (Case& c : cases) {
    Model model;
    ASSERT_TRUE(ReadModel(model, Triangle()));
    Skeleton s;
    EXPECT_EQ(ReadSkeleton(s, c.file), c.loads) << c.what;
    s.BindModel(&model);
    s.Sample(0.5f, nullptr);
    s.Skin();
    s.Rewind();
    s.Skin();
    if (!c.loads) continue;
    const Mesh& mesh = *model.MeshAt(0);
    // Bone a halfway to (5, 0, 0) moves vertex 0 by 2.5; vertex 2 is not reached.
    EXPECT_TRUE(Near(PositionOf(mesh, 0), 3.5f, 0, 0)) << c.what;
    EXPECT_TRUE(Near(PositionOf(mesh, 1), c.vertex1x, 1, 0)) << c.what;
    EXPECT_TRUE(Near(PositionOf(mesh, 2), 0, 0, 0)) << c.what;
  }
  Skeleton s;
  KsaFile f = base();
  f.bones[1].parent = 0x1234;
  ASSERT_TRUE(ReadSkeleton(s, f));
  EXPECT_FALSE(s.BoneAt(1)->HasParent());
}

// A bone with keys at 0 and 1 s: position 0 to (4, 8, -4), scale 1 to (5, 1, 1), rotation
// none to a quarter turn about y.
KsaFile QuarterTurn() {
  return SkeletonFromText(
      "ksa SA12 1\nbone b\n  key 0 at 0 0 0\n  key 1 at 4 8 -4 turn 0 1 0 90 scale 5 1 1\n");
}

TEST(SkeletonSample, KeysInterpolateInPositionScaleAndRotation) {
  Skeleton s;
  ASSERT_TRUE(ReadSkeleton(s, QuarterTurn()));
  Bone& bone = *s.BoneAt(0);
  const BoneKey key = s.SampleBone(bone, 0.25f);
  EXPECT_TRUE(Near(key.position, 1, 2, -1));
  EXPECT_TRUE(Near(key.scale, 2, 1, 1));
  EXPECT_NEAR(key.rotation.x, 0.0f, 1e-5f);
  EXPECT_NEAR(key.rotation.y, 0.19509f, 1e-5f);
  EXPECT_NEAR(key.rotation.z, 0.0f, 1e-5f);
  EXPECT_NEAR(key.rotation.w, 0.98079f, 1e-5f);

  s.Rewind();
  s.Sample(0.25f, nullptr);
  // Row vectors: (1, 0, 0) is scaled by 2, turned by 22.5 degrees about y, then moved.
  const Vector3 x = Vector3FromVector4(TransformPoint(bone.current, Vector3{1, 0, 0}));
  const float a = 22.5f * 0.017453292f;
  EXPECT_TRUE(Near(x, 1 + 2 * std::cos(a), 2, -1 - 2 * std::sin(a)));
  EXPECT_FLOAT_EQ(s.CurrentTime(), 0.25f);
}

TEST(SkeletonSample, TimeZeroKeepsThePoseAndTheEndsHoldTheirKeys) {
  Skeleton s;
  ASSERT_TRUE(ReadSkeleton(s, QuarterTurn()));
  Bone& bone = *s.BoneAt(0);
  s.Sample(0.5f, nullptr);
  const Matrix4 posed = bone.current;
  s.Rewind();
  s.Sample(0.0f, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bone.current[i], posed[i]) << i;
  EXPECT_EQ(s.CurrentTime(), 0.0f);
  s.Sample(0.0001f, nullptr);
  EXPECT_TRUE(Near(TranslationOf(bone.current), 0, 0, 0, 1e-3f));
  s.Sample(7.0f, nullptr);
  EXPECT_TRUE(Near(TranslationOf(bone.current), 4, 8, -4));
  EXPECT_NEAR(bone.current[0], 0.0f, 1e-5f);
  EXPECT_NEAR(bone.current[2], -5.0f, 1e-5f);
}

TEST(SkeletonSample, AChildLandsWhereRowVectorsPutIt) {
  // The parent at (1, 0, 0) turned a quarter about y takes the child's (0, 0, 1) to (1, 0, 0).
  Skeleton s;
  ASSERT_TRUE(ReadSkeleton(s, SkeletonFromText("ksa SA11 1\nbone p\n  key 1 at 1 0 0 turn 0 1 0 "
                                               "90\nbone c parent p\n  key 1 at 0 0 1\n")));
  s.Sample(1.0f, nullptr);
  EXPECT_TRUE(Near(TranslationOf(s.BoneAt(1)->current), 2, 0, 0));
}

struct TurnOne : BoneController {
  bool ModifyBone(const char* name, Quaternion& out) override {
    if (std::string(name) != "jaw") return false;
    out = QuaternionFromAxisAngle(Vector3{1, 0, 0}, 1.5707963f);
    return true;
  }
};

TEST(SkeletonSample, AControllerTurnsOnlyItsBone) {
  const KsaFile file = SkeletonFromText(
      "ksa SA12 1\nbone head\n  key 1 at 0 1 0\nbone jaw parent head\n  key 1 at 0 0 1\n"
      "bone nose parent head\n  key 1 at 0 0 2\n");
  Skeleton plain, turned;
  ASSERT_TRUE(ReadSkeleton(plain, file));
  ASSERT_TRUE(ReadSkeleton(turned, file));
  TurnOne controller;
  plain.Sample(1.0f, nullptr);
  turned.Sample(1.0f, &controller);
  for (int b : {0, 2})
    for (int i = 0; i < 16; ++i) EXPECT_EQ(turned.BoneAt(b)->current[i], plain.BoneAt(b)->current[i]);
  // The jaw's y axis now points along z; its position stays.
  const Matrix4& jaw = turned.BoneAt(1)->current;
  EXPECT_TRUE(Near(Vector3{jaw[4], jaw[5], jaw[6]}, 0, 0, 1));
  EXPECT_TRUE(Near(TranslationOf(jaw), 0, 1, 1));
}

// Mesh 0: four vertices skinned on "x" and "y"; mesh 1: a quad carried by "lamp", which is
// hidden from 0.5 s on.
struct Skinned {
  Skinned() {
    KmsModel source;
    KmsMesh flag;
    flag.name = "flag";
    flag.vertices = {ModelVertex{1, 2, 3, 0, 1, 0, 0, 0}, ModelVertex{5, 0, 0, 1, 0, 0, 0, 0},
                     ModelVertex{0, 5, 0, 0, 0, 1, 0, 0}, ModelVertex{7, 7, 7, 1, 0, 0, 0, 0}};
    flag.indices = {0, 1, 2};
    flag.groups = {MeshGroup{0, 3}};
    source.meshes = {flag, QuadKmsMesh("Lamp", 0, 0, 1, 1, 0)};
    EXPECT_TRUE(ReadModel(model, source));
    EXPECT_TRUE(ReadSkeleton(
        skeleton,
        SkeletonFromText("ksa SA12 1\nbone x\n  meshes 0\n  key 1 at 2 0 0\nbone y\n  meshes 0\n"
                         "  key 1 at 0 2 0 turn 0 0 1 90\nbone lamp\n  key 0.5\n  key 1 hidden\n"
                         "skinned flag\n  vertex 0 x 0.5 y 0.5\n  vertex 1 x 1\n  vertex 2 y 1\n"
                         "rigid lamp bone lamp\n")));
    skeleton.BindModel(&model);
  }
  Model model;
  Skeleton skeleton;
};

TEST(SkeletonSkin, WeightsMixTheirBonesAndUnreachedVerticesStayAtTheOrigin) {
  Skinned s;
  s.skeleton.Sample(1.0f, nullptr);
  s.skeleton.Skin();
  const Mesh& flag = *s.model.MeshAt(0);
  // Bone y also turns vertex 0 a quarter about z: (1, 2, 3) -> (-2, 1, 3), + (0, 2, 0).
  EXPECT_TRUE(Near(PositionOf(flag, 0), 0.5f * 3 + 0.5f * -2, 0.5f * 2 + 0.5f * 3, 3));
  EXPECT_TRUE(Near(PositionOf(flag, 1), 7, 0, 0));
  EXPECT_TRUE(Near(PositionOf(flag, 2), -5, 2, 0));
  EXPECT_TRUE(Near(NormalOf(flag, 2), 0, 0, 1));
  // Normal of vertex 0: (0, 1, 0) and (-1, 0, 0) half each, normalised.
  EXPECT_TRUE(Near(NormalOf(flag, 0), -0.70710677f, 0.70710677f, 0));
  const Vector3 unreached = NormalOf(flag, 3);
  EXPECT_TRUE(Near(PositionOf(flag, 3), 0, 0, 0));
  EXPECT_TRUE(Near(unreached, 0, 0, 0)) << "not NaN";
  // Skinning starts from the bound vertices each time.
  const ModelVertex once = flag.Vertices()[0];
  s.skeleton.Skin();
  EXPECT_EQ(flag.Vertices()[0].x, once.x);
  EXPECT_EQ(flag.Vertices()[0].ny, once.ny);
  s.skeleton.RestoreModelVertices();
  EXPECT_TRUE(Near(PositionOf(flag, 3), 7, 7, 7));
  EXPECT_TRUE(Near(NormalOf(flag, 0), 0, 1, 0));
}

TEST(SkeletonSkin, ReadingAnotherFileOverABoundSkeletonKeepsTheBinding) {
  Skinned s;
  ASSERT_TRUE(ReadSkeleton(
      s.skeleton, SkeletonFromText("ksa SA11 1\nbone x\n  meshes 0\n  key 1 at 0 0 9\n"
                                   "skinned flag\n  vertex 1 x 1\n")));
  s.skeleton.Sample(1.0f, nullptr);
  s.skeleton.Skin();
  EXPECT_TRUE(Near(PositionOf(*s.model.MeshAt(0), 1), 5, 0, 9));
}

TEST(SkeletonText, MistakesAreReportedWithTheirLine) {
  const char* const cases[] = {
      "bone a\n",                                       // no header
      "ksa SA1 1\n",                                    // a short version
      "ksa SA12 1\nbone a parent b\n",                 // an unknown parent
      "ksa SA12 1\nkey 0\n",                           // a key outside a bone
      "ksa SA12 1\nbone a\n  key 0 turn 0 1\n",       // a turn without its angle
      "ksa SA12 1\nbone a\nrigid m bone b\n",         // an unknown rigid bone
      "ksa SA12 1\nbone a\nrigid m bone a\n  vertex 0 a 1\n",  // weights on a rigid record
      "ksa SA12 1\nbone a\nskinned m\n  vertex 0 b 1\n",       // an unknown weight bone
      "ksa SA12 1\nbone a\n  wobble\n",               // an unknown statement
  };
  for (const char* text : cases) {
    KsaFile file;
    std::string error;
    EXPECT_FALSE(KsaFromText(text, file, &error)) << text;
    EXPECT_EQ(error.rfind("line ", 0), 0u) << text << ": " << error;
  }
}

TEST(SkeletonSkin, TwoBonesMovedApartPutAnEvenlyWeightedVertexMidway) {
  Model model;
  KmsModel source;
  source.meshes = {QuadKmsMesh("m", 0, 0, 1, 1, 0)};
  ASSERT_TRUE(ReadModel(model, source));
  Skeleton s;
  ASSERT_TRUE(ReadSkeleton(
      s, SkeletonFromText("ksa SA10 1\nbone a\n  key 1 at 2 0 0\nbone b\n  key 1 at 0 2 0\n"
                          "skinned m\n  vertex 1 a 0.5 b 0.5\n")));
  s.BindModel(&model);
  s.Sample(1.0f, nullptr);
  s.Skin();
  const Vector3 source1{1, 1, 0};
  EXPECT_TRUE(Near(PositionOf(*model.MeshAt(0), 1), source1.x + 1, source1.y + 1, 0));
}

TEST(SkeletonSkin, ARigidMeshFollowsItsBoneAndHidesByItsKeys) {
  Skinned s;
  Mesh& lamp = *s.model.MeshAt(1);
  s.skeleton.Sample(0.25f, nullptr);
  s.skeleton.Skin();
  EXPECT_TRUE(lamp.Visible());
  s.skeleton.Sample(0.75f, nullptr);
  s.skeleton.Skin();
  EXPECT_FALSE(lamp.Visible());
  s.skeleton.Rewind();
  EXPECT_TRUE(lamp.Visible());
  EXPECT_TRUE(Near(PositionOf(lamp, 0), 0, 1, 0));
}

TEST(SkeletonBlend, OnlyKeysOfTheFirstSecondMoveAndTheFirstTakesTheOldPose) {
  Skeleton old, next;
  ASSERT_TRUE(ReadSkeleton(old, QuarterTurn()));
  ASSERT_TRUE(ReadSkeleton(
      next, SkeletonFromText("ksa SA12 3\nbone other\nbone B\n  key 0 at 10 0 0\n"
                             "  key 0.5 at 10 0 0\n  key 1 at 10 0 0\n  key 3 at 10 0 0\n")));
  old.Sample(0.25f, nullptr);
  next.BlendFrom(old);
  const Bone& b = *next.BoneAt(1);
  // The key at 0 s is the old pose exactly.
  const BoneKey pose = old.SampleBone(*old.BoneAt(0), 0.25f);
  EXPECT_EQ(b.keys[0].position.x, pose.position.x);
  EXPECT_EQ(b.keys[0].position.y, pose.position.y);
  EXPECT_EQ(b.keys[0].position.z, pose.position.z);
  EXPECT_EQ(b.keys[0].scale.x, pose.scale.x);
  EXPECT_TRUE(Near(b.keys[0].position, 1, 2, -1));
  EXPECT_NEAR(b.keys[0].rotation.y, 0.19509f, 1e-5f);
  EXPECT_TRUE(Near(b.keys[1].position, 5.5f, 1, -0.5f));
  EXPECT_TRUE(Near(b.keys[2].position, 10, 0, 0));
  EXPECT_TRUE(Near(b.keys[3].position, 10, 0, 0));
  // A second blend before the next rewind saves nothing new; the rewind brings back the file's.
  next.BlendFrom(old);
  next.Rewind();
  EXPECT_TRUE(Near(b.keys[0].position, 10, 0, 0));
  EXPECT_TRUE(Near(b.keys[0].scale, 1, 1, 1));
}

TEST(SkeletonBones, NamedEditsTakeTheFirstBoneAndLocatorsTheLast) {
  Skeleton s;
  ASSERT_TRUE(ReadSkeleton(
      s, SkeletonFromText("ksa SA12 1\nbone hand\n  rest at 1 0 0\n  key 0 at 1 2 3\n"
                          "bone HAND\n  rest at 2 0 0\n")));
  EXPECT_EQ(s.FindBone("Hand"), s.BoneAt(0));
  EXPECT_EQ(s.FindBoneLast("hand"), s.BoneAt(1));
  EXPECT_EQ(s.FindBone("foot"), nullptr);
  Matrix4 m;
  ASSERT_TRUE(s.GetLocator("hand", m));
  EXPECT_EQ(m[12], 2.0f);
  EXPECT_FALSE(s.GetLocator("foot", m));

  s.ScaleBoneKeys("hand", Vector3{2, 3, 4});
  EXPECT_TRUE(Near(s.BoneAt(0)->keys[0].position, 2, 6, 12));
  EXPECT_TRUE(Near(s.BoneAt(1)->keys[0].position, 2, 0, 0));
  s.ScaleBoneKeys("", Vector3{0, 0, 0});
  EXPECT_TRUE(Near(s.BoneAt(0)->keys[0].position, 2, 6, 12));

  Matrix4 placed = MatrixFromQuaternion(QuaternionFromAxisAngle(Vector3{0, 0, 1}, 1.5707963f));
  MatrixSetTranslation(placed, Vector3{0, 9, 0});
  ASSERT_TRUE(s.SetBoneRestTransform("HAND", placed));
  const Bone& hand = *s.BoneAt(0);
  EXPECT_TRUE(Near(hand.keys[0].position, 0, 9, 0));
  EXPECT_NEAR(hand.keys[0].rotation.z, 0.70710677f, 1e-5f);
  EXPECT_TRUE(Near(TranslationOf(hand.current), 0, 9, 0));
  EXPECT_NEAR(hand.current[1], 1.0f, 1e-5f);
  EXPECT_FALSE(s.SetBoneRestTransform("foot", placed));

  // A further quarter turn about z: the bind's x axis points along -x now.
  ASSERT_TRUE(s.RotateBone("hand", QuaternionFromAxisAngle(Vector3{0, 0, 1}, 1.5707963f)));
  EXPECT_NEAR(hand.bind[0], -1.0f, 1e-5f);
  EXPECT_NEAR(hand.keys[0].rotation.z, 1.0f, 1e-5f);
  EXPECT_TRUE(Near(TranslationOf(hand.current), 0, 9, 0));
  EXPECT_FALSE(s.RotateBone("foot", Quaternion()));
}

}  // namespace
