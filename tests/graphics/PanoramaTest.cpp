// .kpn panoramas read from files made by the writer: names, face slots, node 0 read at once and
// overlays on their first show, damaged files that still leave what they can, and the cube
// geometry the faces are laid out on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "PanoramaTestKit.h"
#include "TempDir.h"
#include "core/LittleEndian.h"
#include "graphics/AnimatedImage.h"
#include "graphics/JpegCodec.h"

namespace {

constexpr float kEdge = 4.95f;

// Gives each test its own empty set on top of the recording renderer, whose counters show which
// textures were made and which are still alive.
class PanoramaFile : public RecordingRendererTest {
 protected:
  // The set is emptied while the base fixture is still up. Left to its destructor, it would be
  // released only after the base TearDown had run.
  void TearDown() override {
    set_.Free();
    RecordingRendererTest::TearDown();
  }
  PanoramaNodeSet set_;
};

// Node 0 "Hall" with six small pictures, then "Door" on faces 0 and 2, a node whose name runs
// to 120 characters on face 4, and "lamp" on face 1.
KpnPanorama Hall() {
  KpnPanorama file;
  file.nodes.push_back(CubeNode("Hall", SolidKim(16, 16, 10, 20, 200)));
  // The two pictures differ in size, 8 x 12 and 4 x 4, so a test can tell from a width or height
  // which one ended up on which face.
  KpnNode door = OverlayNode("Door", 0, FaceOf(SolidKim(8, 12, 20, 60, 100), 100, 200));
  door.faces[2] = FaceOf(SolidKim(4, 4, 200, 200, 200), 7, 9);
  file.nodes.push_back(door);
  file.nodes.push_back(OverlayNode(std::string(120, 'x'), 4, FaceOf(SolidKim(4, 4, 0, 0, 0))));
  file.nodes.push_back(OverlayNode("lamp", 1, FaceOf(SolidKim(8, 8, 90, 90, 90))));
  return file;
}

TEST_F(PanoramaFile, NamesAndFlagsFillTheNodesAndOnlyNodeZeroIsReadAtOnce) {
  ASSERT_TRUE(LoadPanorama(set_, Hall()));
  ASSERT_EQ(set_.NodeCount(), 4);
  EXPECT_TRUE(set_.IsLoaded());
  EXPECT_STREQ(set_.Node(0)->Name(), "Hall");
  EXPECT_STREQ(set_.Node(1)->Name(), "Door");
  // The long name keeps 99 characters and the rest is stepped over: "lamp" reads whole.
  EXPECT_EQ(std::string(set_.Node(2)->Name()), std::string(99, 'x'));
  EXPECT_STREQ(set_.Node(3)->Name(), "lamp");
  // One row for each node, one column for each face. A face object exists as soon as the flags are
  // read, even when its picture has not been, so a null Face() means an empty slot and a null
  // Image() means not read yet.
  const bool slots[4][6] = {{1, 1, 1, 1, 1, 1}, {1, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 0},
                            {0, 1, 0, 0, 0, 0}};
  for (int n = 0; n < 4; ++n)
    for (int f = 0; f < 6; ++f)
      EXPECT_EQ(set_.Node(n)->Face(f) != nullptr, slots[n][f]) << "node " << n << " face " << f;

  const PanoramaNode& hall = *set_.Node(0);
  EXPECT_TRUE(hall.IsLoaded());
  EXPECT_TRUE(hall.IsShown());
  ASSERT_NE(hall.Face(3)->Image(), nullptr);
  EXPECT_EQ(hall.Face(3)->Image()->Width(), 16);
  EXPECT_EQ(hall.Face(3)->Mesh().VertexCount(), 4);
  for (int n = 1; n < 4; ++n) {
    EXPECT_FALSE(set_.Node(n)->IsLoaded());
    EXPECT_FALSE(set_.Node(n)->IsShown());
  }
  EXPECT_EQ(set_.Node(1)->Face(0)->Image(), nullptr);
  // Each 16 x 16 picture is a single tile with one texture, and the six faces of node 0 make six.
  // The overlays add none before they are shown.
  EXPECT_EQ(gfx_.liveTextures, 6);
}

// Showing a node for the first time reads its pictures; hiding it only changes the flag, and the
// pictures stay for the next show.
TEST_F(PanoramaFile, AnOverlayIsReadOnItsFirstShowAndNotAgain) {
  ASSERT_TRUE(LoadPanorama(set_, Hall()));
  set_.ShowNode(1, true);
  const PanoramaNode& door = *set_.Node(1);
  EXPECT_TRUE(door.IsShown());
  EXPECT_TRUE(door.IsLoaded());
  ASSERT_NE(door.Face(0)->Image(), nullptr);
  EXPECT_EQ(door.Face(0)->Image()->Height(), 12);
  ASSERT_NE(door.Face(2)->Image(), nullptr);
  EXPECT_EQ(door.Face(2)->Image()->Width(), 4);
  // 8 x 12 cuts into two tiles, 4 x 4 into one.
  EXPECT_EQ(gfx_.liveTextures, 9);
  // Kept to compare after hiding and showing again: the same pointer means the picture was not
  // replaced.
  const TiledImage* picture = door.Face(0)->Image();

  set_.ShowNode(1, false);
  EXPECT_FALSE(door.IsShown());
  set_.ShowNode(1, true);
  EXPECT_EQ(door.Face(0)->Image(), picture);
  EXPECT_EQ(gfx_.liveTextures, 9);
  // The live count alone would also be 9 if textures had been freed and made again. The number of
  // creations, 6 + 2 + 1, rules that out.
  EXPECT_EQ(gfx_.CountOf(platform::kRecCreateTexture), 9);
  // The others stay as they were.
  EXPECT_FALSE(set_.Node(3)->IsLoaded());
}

// The whole name has to match apart from case: "lam" is too short for "lamp" and "lamps" too long.
// An empty or null name finds nothing and gives -1.
TEST_F(PanoramaFile, FindNodeMatchesAnyCaseNodeZeroIncluded) {
  ASSERT_TRUE(LoadPanorama(set_, Hall()));
  const struct {
    const char* name;
    int index;
  } cases[] = {{"Door", 1}, {"DOOR", 1}, {"door", 1}, {"hall", 0}, {"LAMP", 3},
               {"lam", -1}, {"lamps", -1}, {"", -1}, {nullptr, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(set_.FindNode(c.name), c.index) << (c.name != nullptr ? c.name : "null");
}

TEST_F(PanoramaFile, IndicesOutOfRangeChangeNothing) {
  ASSERT_TRUE(LoadPanorama(set_, Hall()));
  // A copy, not a reference, since a reference would follow the mesh and always compare equal.
  // Vertex 0 lies off the vertical axis, so a turn by 1 radian would change its x and z; y would
  // stay the same and is not compared.
  const QuadVertex before = set_.Node(0)->Face(0)->Mesh().Vertices()[0];
  // 4 is the first index past the four nodes, the likeliest place for an off-by-one.
  for (int index : {-1, 4, 1000}) {
    set_.ShowNode(index, true);
    set_.RotateNode(1.0f, index);
  }
  const QuadVertex after = set_.Node(0)->Face(0)->Mesh().Vertices()[0];
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.z, before.z);
  for (int n = 1; n < 4; ++n) EXPECT_FALSE(set_.Node(n)->IsShown());
  EXPECT_EQ(gfx_.liveTextures, 6);
  EXPECT_EQ(set_.Node(4), nullptr);
}

TEST_F(PanoramaFile, AWrongMagicReadsNothingAndALoadedSetIsKept) {
  // Only the last of the five magic characters is changed, so a check of a shorter prefix would
  // let this file through.
  std::string bytes = WriteKpn(Hall());
  bytes[4] = '4';  // "PN14"
  TextStream wrong(bytes);
  EXPECT_FALSE(set_.LoadFromStream(wrong));
  EXPECT_EQ(set_.NodeCount(), 0);
  EXPECT_FALSE(set_.IsLoaded());

  ASSERT_TRUE(LoadPanorama(set_, Hall()));
  TextStream other(WriteKpn(KpnPanorama{{CubeNode("other", EmptyKim(4, 4))}}));
  // True here means that the set holds a panorama, not that this stream was taken in: node 0 is
  // still "Hall". Free() empties the set.
  EXPECT_TRUE(set_.LoadFromStream(other));
  EXPECT_STREQ(set_.Node(0)->Name(), "Hall");
  set_.Free();
  EXPECT_EQ(set_.NodeCount(), 0);
  EXPECT_FALSE(set_.IsLoaded());
  EXPECT_EQ(gfx_.liveTextures, 0);
}

// A file that exists but has a wrong magic still gives true, unlike LoadFromStream, so a caller
// has to look at NodeCount() to know whether there is anything in the set. The paths also show
// that backslashes and letter case do not matter when the file is looked up.
TEST_F(PanoramaFile, LoadIsFalseOnlyForAMissingFile) {
  TempDir data;
  std::string wrong = WriteKpn(Hall());
  wrong[0] = 'X';
  data.Write("level/wrong.kpn", wrong);
  data.Write("level/hall.kpn", WriteKpn(Hall()));
  DataFolder folder(data.Path());
  EXPECT_FALSE(set_.Load("level\\missing.kpn"));
  EXPECT_TRUE(set_.Load("LEVEL\\wrong.kpn"));
  EXPECT_EQ(set_.NodeCount(), 0);
  // The same set can be loaded now because the wrong file left it unloaded; a loaded set would
  // have kept its old nodes.
  EXPECT_TRUE(set_.Load("level\\HALL.kpn"));
  EXPECT_EQ(set_.NodeCount(), 4);
}

// The next node is found through the face data size in the node record, not from where the last
// picture stopped reading. That is why damage in one node does not reach the names and pictures
// after it.
TEST_F(PanoramaFile, ACorruptPictureInNodeZeroLeavesTheNextNodeIntact) {
  // A picture without its magic, or one whose tile size runs past its bytes, leaves the
  // stream inside node 0's face data; the faces after it read from there and draw nothing.
  const std::string whole = SolidKim(16, 16, 1, 2, 3);
  std::string badMagic = whole;
  badMagic[1] = 'X';
  std::string shortTile = whole;
  shortTile[14] = static_cast<char>(0xF0);
  const struct {
    int face;
    const std::string& picture;
  } cases[] = {{5, badMagic}, {5, shortTile}, {2, badMagic}, {0, shortTile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    KpnPanorama file = Hall();
    file.nodes[0].faces[c.face] = FaceOf(c.picture);
    // A new set for each case, since a loaded one would ignore the next file and keep the nodes of
    // the first.
    PanoramaNodeSet set;
    ASSERT_TRUE(LoadPanorama(set, file));
    ASSERT_EQ(set.NodeCount(), 4);
    EXPECT_STREQ(set.Node(1)->Name(), "Door");
    EXPECT_STREQ(set.Node(3)->Name(), "lamp");
    // Faces are read in order from 0, so those before the damaged one are whole. With the damage
    // on face 0 there are none to check.
    for (int f = 0; f < c.face; ++f) EXPECT_EQ(set.Node(0)->Face(f)->Image()->Width(), 16);
    set.ShowNode(1, true);
    EXPECT_EQ(set.Node(1)->Face(0)->Image()->Height(), 12);
    set.ShowNode(3, true);
    EXPECT_EQ(set.Node(3)->Face(1)->Image()->Width(), 8);
  }
}

TEST_F(PanoramaFile, AFaceDataSizeBeyondTheFileEndsTheReadingAtThatNode) {
  KpnPanorama file = Hall();
  // The writer puts this value in the record in place of the true size. As a signed 32-bit number
  // it would be -1, while the size used for node 0 below stays positive; neither may carry the
  // reader out of the file.
  file.nodes[2].faceDataSize = 0xFFFFFFFFll;
  ASSERT_TRUE(LoadPanorama(set_, file));
  // Node 2 itself is dropped along with "lamp" after it, leaving nodes 0 and 1.
  EXPECT_EQ(set_.NodeCount(), 2);
  EXPECT_EQ(set_.FindNode("lamp"), -1);
  set_.ShowNode(1, true);
  EXPECT_EQ(set_.Node(1)->Face(2)->Image()->Width(), 4);

  // The same for node 0: its pictures stay, nothing after it is read.
  PanoramaNodeSet first;
  file = Hall();
  file.nodes[0].faceDataSize = 0x7FFFFFF0ll;
  ASSERT_TRUE(LoadPanorama(first, file));
  // Node 0 is kept, unlike the overlay above, because its pictures are read at once, before its
  // size is needed to reach the next node.
  EXPECT_EQ(first.NodeCount(), 1);
  EXPECT_EQ(first.Node(0)->Face(5)->Image()->Width(), 16);
}

TEST_F(PanoramaFile, ANodeCountBeyondTheFileReadsTheNodesThereAre) {
  KpnPanorama file = Hall();
  // The largest count the 16-bit field can hold. The reader has to stop at the end of the data
  // rather than trust the count.
  file.nodeCount = 0xFFFF;
  ASSERT_TRUE(LoadPanorama(set_, file));
  EXPECT_EQ(set_.NodeCount(), 4);
  EXPECT_STREQ(set_.Node(3)->Name(), "lamp");

  PanoramaNodeSet empty;
  // The length is given because the last byte is zero and would otherwise end the string at six.
  // Five bytes are the magic and two the count, low byte first: 16 nodes promised and none there.
  TextStream header(std::string("KPN13\x10\x00", 7));
  EXPECT_TRUE(empty.LoadFromStream(header));
  EXPECT_EQ(empty.NodeCount(), 0);
  // A good header is enough for IsLoaded(), so a loaded set may still have no node 0.
  EXPECT_TRUE(empty.IsLoaded());
}

TEST_F(PanoramaFile, AnAnimatedFaceIsReadAsAnAnimation) {
  KpnPanorama file = Hall();
  file.nodes[3].faces[1] = FaceOf(TwoFrameKan(), 50, 60, true);
  ASSERT_TRUE(LoadPanorama(set_, file));
  set_.ShowNode(3, true);
  const PanoramaFace& face = *set_.Node(3)->Face(1);
  EXPECT_TRUE(face.IsAnimated());
  ASSERT_NE(face.Animation(), nullptr);
  EXPECT_EQ(face.Animation()->FrameCount(), 2);
  // One quad for a 16 x 8 picture of one tile: the mesh covers the picture's area once, whatever
  // the number of frames.
  EXPECT_EQ(face.Mesh().VertexCount(), 4);
}

// Geometry: pictures of empty tiles, laid out and never drawn.

void ExpectBox(const Box& box, Vector3 min, Vector3 max) {
  EXPECT_NEAR(box.min.x, min.x, 1e-4f);
  EXPECT_NEAR(box.min.y, min.y, 1e-4f);
  EXPECT_NEAR(box.min.z, min.z, 1e-4f);
  EXPECT_NEAR(box.max.x, max.x, 1e-4f);
  EXPECT_NEAR(box.max.y, max.y, 1e-4f);
  EXPECT_NEAR(box.max.z, max.z, 1e-4f);
}

TEST(PanoramaGeometry, WholeFacesLieInTheirSixPlaces) {
  PanoramaNodeSet set;
  ASSERT_TRUE(LoadPanorama(set, KpnPanorama{{CubeNode("cube", EmptyKim(768, 768))}}));
  // Lowest and highest corner of each face. Every face is flat, so the two agree on one axis: 0 is
  // at +z, 1 at -x, 2 at -z, 3 at +x, 4 at +y and 5 at -y.
  const Vector3 planes[6][2] = {{{-kEdge, -kEdge, kEdge}, {kEdge, kEdge, kEdge}},
                                {{-kEdge, -kEdge, -kEdge}, {-kEdge, kEdge, kEdge}},
                                {{-kEdge, -kEdge, -kEdge}, {kEdge, kEdge, -kEdge}},
                                {{kEdge, -kEdge, -kEdge}, {kEdge, kEdge, kEdge}},
                                {{-kEdge, kEdge, -kEdge}, {kEdge, kEdge, kEdge}},
                                {{-kEdge, -kEdge, -kEdge}, {kEdge, -kEdge, kEdge}}};
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(f);
    const PanoramaFace& face = *set.Node(0)->Face(f);
    // Four tiles with four vertices each; tiles do not share vertices.
    ASSERT_EQ(face.Mesh().VertexCount(), 16);
    ExpectBox(face.Bounds(), planes[f][0], planes[f][1]);
  }
  // Face 0's top-left pixel is the picture's first vertex, seen unmirrored from inside.
  const QuadVertex& topLeft = set.Node(0)->Face(0)->Mesh().Vertices()[0];
  EXPECT_FLOAT_EQ(topLeft.x, -kEdge);
  EXPECT_FLOAT_EQ(topLeft.y, kEdge);
  EXPECT_FLOAT_EQ(topLeft.z, kEdge);
  // The west face's left edge lies south of its right edge.
  const QuadVertex* west = set.Node(0)->Face(1)->Mesh().Vertices();
  EXPECT_NEAR(west[0].z, -kEdge, 1e-4f);
}

TEST(PanoramaGeometry, AnOverlayCoversExactlyTheRectangleItWasPlacedOn) {
  PanoramaNodeSet set;
  KpnPanorama file{{CubeNode("cube", EmptyKim(768, 768)),
                    OverlayNode("patch", 2, FaceOf(EmptyKim(100, 50), 334, 359))}};
  ASSERT_TRUE(LoadPanorama(set, file));
  set.ShowNode(1, true);
  const QuadMesh& mesh = set.Node(1)->Face(2)->Mesh();
  // 64 + 32 + 4 across, 32 + 16 + 2 down: nine quads.
  ASSERT_EQ(mesh.VertexCount(), 36);
  const QuadVertex* v = mesh.Vertices();
  // Quads run row by row, three to a row, and each goes top left, top right, bottom right, bottom
  // left. The outer corners are therefore vertex 0 of quad 0, 1 of quad 2, 2 of quad 8 and 3 of
  // quad 6.
  const QuadVertex corners[4] = {v[0], v[4 * 2 + 1], v[4 * 8 + 2], v[4 * 6 + 3]};
  Vector3 want[4];
  // The right and bottom edges are the position plus the size: 334 + 100 = 434 and 359 + 50 = 409.
  PanoramaRectToQuad(2, 334, 359, 434, 409, want);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Compared exactly, not nearly: the outer tiles have to end on the rectangle itself, with no
    // rounding left over from adding up tile widths.
    EXPECT_EQ(corners[i].x, want[i].x);
    EXPECT_EQ(corners[i].y, want[i].y);
    EXPECT_EQ(corners[i].z, want[i].z);
  }
  // On the south face, seen from inside: the left edge lies east.
  EXPECT_NEAR(want[0].z, -kEdge, 1e-4f);
  // The patch is centred, 50 pixels to each side of column 384, so x runs from about 0.64 down to
  // -0.64.
  EXPECT_GT(want[0].x, want[1].x);
}

TEST(PanoramaGeometry, RectToQuadGivesCornersInOrderOnFaceZero) {
  Vector3 q[4];
  PanoramaRectToQuad(0, 0, 0, 768, 384, q);
  EXPECT_FLOAT_EQ(q[0].x, -kEdge);
  EXPECT_FLOAT_EQ(q[0].y, kEdge);
  EXPECT_FLOAT_EQ(q[1].x, kEdge);
  // Row 384 is the middle of the face, so y should be 0. An absolute tolerance is used because
  // EXPECT_FLOAT_EQ allows next to no error around zero.
  EXPECT_NEAR(q[2].y, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(q[3].x, -kEdge);
  for (const Vector3& p : q) EXPECT_FLOAT_EQ(p.z, kEdge);
}

// Turns add up: the angle is relative to the present position, so two turns of 0.5 end where one
// of 1.0 does, apart from the rounding that the tolerance takes in.
TEST(PanoramaGeometry, RotateNodeTurnsFromWhereTheLastTurnLeftIt) {
  PanoramaNodeSet twice, once;
  const KpnPanorama file{{CubeNode("cube", EmptyKim(768, 768))}};
  ASSERT_TRUE(LoadPanorama(twice, file));
  ASSERT_TRUE(LoadPanorama(once, file));
  twice.RotateNode(0.5f, 0);
  twice.RotateNode(0.5f, 0);
  once.RotateNode(1.0f, 0);
  for (int f = 0; f < 6; ++f) {
    const QuadMesh& a = twice.Node(0)->Face(f)->Mesh();
    const QuadMesh& b = once.Node(0)->Face(f)->Mesh();
    for (int i = 0; i < a.VertexCount(); ++i) {
      EXPECT_NEAR(a.Vertices()[i].x, b.Vertices()[i].x, 1e-4f);
      EXPECT_NEAR(a.Vertices()[i].z, b.Vertices()[i].z, 1e-4f);
    }
  }
  // The bounds follow the turn: the north face's centre goes where the turn takes it.
  const Box& north = once.Node(0)->Face(0)->Bounds();
  const Vector3 centre = TransformDirection(MatrixRotationAxis({0, 1, 0}, 1.0f), {0, 0, kEdge});
  // The box around a turned flat face is centred on the middle of that face, so turning the middle
  // alone gives the expected value; z comes to 4.95 * cos 1, about 2.67.
  EXPECT_NEAR((north.min.x + north.max.x) / 2, centre.x, 1e-4f);
  EXPECT_NEAR((north.min.z + north.max.z) / 2, centre.z, 1e-4f);
}

TEST(PanoramaGeometry, ATurnedTopFaceKeepsTheBoxOfAllItsCorners) {
  PanoramaNodeSet set;
  ASSERT_TRUE(LoadPanorama(set, KpnPanorama{{CubeNode("cube", EmptyKim(768, 768))}}));
  set.RotateNode(0.7853982f, 0);
  // Turned by 45 degrees, the square spans its diagonal on both x and z.
  const float half = kEdge * std::sqrt(2.0f);
  for (int f : {4, 5}) {
    SCOPED_TRACE(f);
    const Box& box = set.Node(0)->Face(f)->Bounds();
    const float y = f == 4 ? kEdge : -kEdge;
    ExpectBox(box, {-half, y, -half}, {half, y, half});
  }
}

// The writer and the command.

TEST(PanoramaWriter, NodeRecordsStateTheExactFaceDataSizeAndZeroTheUnreadBytes) {
  const KpnPanorama file = Hall();
  const std::string bytes = WriteKpn(file);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  ASSERT_EQ(bytes.substr(0, 5), "KPN13");
  EXPECT_EQ(ReadU16(p + 5), 4);
  size_t at = kpn::kHeaderSize;
  for (const KpnNode& node : file.nodes) {
    SCOPED_TRACE(node.name);
    // The bounds are asserted before each read through p, so a wrong size from an earlier node
    // stops the test instead of reading past the string.
    ASSERT_LE(at + 2, bytes.size());
    const size_t length = ReadU16(p + at);
    EXPECT_EQ(bytes.substr(at + 2, length), node.name);
    at += 2 + length;
    ASSERT_LE(at + kpn::kNodeRecordSize, bytes.size());
    const size_t size = ReadU32(p + at);
    EXPECT_EQ(size, WriteKpnFaceData(node).size());
    // Starts at 4 to step over the size field.
    for (int i = 4; i < kpn::kFlagsOffset; ++i) EXPECT_EQ(p[at + i], 0) << i;
    for (int f = 0; f < 6; ++f)
      EXPECT_EQ(p[at + kpn::kFlagsOffset + f] != 0, node.faces[f].has_value());
    at += kpn::kNodeRecordSize + size;
  }
  // The walk has to end exactly on the last byte; a gap, an overlap or trailing data would show
  // here.
  EXPECT_EQ(at, bytes.size());
}

std::string Kpnpack() { return std::string(VORN_TEST_BINARY_DIR) + "/tools/kpnpack"; }

TEST_F(PanoramaFile, KpnpackPacksSixFacesAndOverlaysOfEveryPictureKind) {
  // The tool is a separate program that may not have been built along with the tests, which is no
  // failure of the panorama code.
  if (!std::filesystem::exists(Kpnpack())) GTEST_SKIP() << "kpnpack not built";
  TempDir dir;
  dir.Write("face.kim", SolidKim(32, 32, 10, 20, 30));
  Bitmap jpeg;
  ASSERT_TRUE(jpeg.Create(24, 16, 24));
  FillSolid(jpeg, 200, 100, 50);
  JpegCodec codec;
  ByteBuffer encoded;
  ASSERT_TRUE(codec.Encode(encoded, jpeg));
  dir.Write("door.JPG", std::string(reinterpret_cast<const char*>(encoded.Data()), encoded.Size()));
  KanAnimation animation;
  animation.width = animation.height = 8;
  animation.fps = 5;
  animation.frames = {SolidKim(8, 8, 1, 2, 3)};
  dir.Write("lamp.kan", WriteKan(animation));
  const std::string f = "'" + dir.File("face.kim") + "' ";
  const std::string out = dir.File("hall.kpn");
  // The output path is followed by six whole faces, then by overlays: -node and a name, then one
  // 'face:x,y:file' for each picture. Paths are in single quotes so that spaces in them survive
  // the shell.
  const std::string command = "'" + Kpnpack() + "' -q 90 '" + out + "' " + f + f + f + f + f + f +
                              "-node door '0:284,234:" + dir.File("door.JPG") + "' '2:1,2:" +
                              dir.File("face.kim") + "' -node lamp '5:700,10:" +
                              dir.File("lamp.kan") + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  TextStream stream(dir.Read("hall.kpn"));
  ASSERT_TRUE(set_.LoadFromStream(stream));
  ASSERT_EQ(set_.NodeCount(), 3);
  EXPECT_EQ(set_.Node(0)->Face(5)->Image()->Width(), 32);
  set_.ShowNode(1, true);
  set_.ShowNode(2, true);
  const PanoramaFace& door = *set_.Node(1)->Face(0);
  ASSERT_NE(door.Image(), nullptr);
  EXPECT_EQ(door.Image()->Width(), 24);
  Vector3 corners[4];
  // The JPEG is 24 x 16 and placed at (284, 234), so its far corner is at (308, 250).
  PanoramaRectToQuad(0, 284, 234, 308, 250, corners);
  EXPECT_EQ(door.Mesh().Vertices()[0].x, corners[0].x);
  EXPECT_EQ(door.Mesh().Vertices()[0].y, corners[0].y);
  EXPECT_NE(set_.Node(1)->Face(2), nullptr);
  EXPECT_TRUE(set_.Node(2)->Face(5)->IsAnimated());
  EXPECT_EQ(set_.Node(2)->Face(5)->Animation()->FramesPerSecond(), 5);

  // Five faces, a face out of range or a picture of no known kind are refused.
  const std::string base = "'" + Kpnpack() + "' '" + dir.File("bad.kpn") + "' " + f + f + f + f + f;
  // Each tail breaks one rule. The first adds nothing and leaves five faces; the second completes
  // the six but puts an overlay on face 6, when the last is 5; the third gives a .kpn as the sixth
  // picture.
  for (const std::string& tail : {std::string(" 2>/dev/null"), f + "-node x '6:0,0:" +
                                  dir.File("face.kim") + "' 2>/dev/null",
                                  "'" + dir.File("hall.kpn") + "' 2>/dev/null"}) {
    EXPECT_NE(std::system((base + tail).c_str()), 0) << tail;
  }
  // A refused command must not leave a partly written file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("bad.kpn")));
}

}  // namespace
