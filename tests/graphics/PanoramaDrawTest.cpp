// Panoramas drawn through their cameras on the recording back end: which faces and overlays
// reach the device for a view, in which order, and the two cameras' projections.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "PanoramaTestKit.h"
#include "PanoramaView.h"

namespace {

constexpr float kFov = 1.0821042f;  // the panorama node's 62 degrees
constexpr float kQuarter = 1.5707964f;

// What one recorded draw was: the face its plane lies on and the pixel width of its tile.
struct Drawn {
  int face = -1;
  int width = 0;
  bool operator==(const Drawn& other) const { return face == other.face && width == other.width; }
};

int FaceOfPoint(const QuadVertex& v) {
  const float e = 4.9f;
  if (v.z > e) return 0;
  if (v.x < -e) return 1;
  if (v.z < -e) return 2;
  if (v.x > e) return 3;
  if (v.y > e) return 4;
  if (v.y < -e) return 5;
  return -1;
}

// The middle of the fan tells the face even where the node was turned off the axes.
int FaceOfFan(const QuadVertex q[4]) {
  QuadVertex middle;
  middle.x = (q[0].x + q[2].x) / 2;
  middle.y = (q[0].y + q[2].y) / 2;
  middle.z = (q[0].z + q[2].z) / 2;
  const int face = FaceOfPoint(middle);
  return face >= 0 ? face : FaceOfPoint(q[0]);
}

class PanoramaDraw : public RecordingRendererTest {
 protected:
  void SetUp() override {
    RecordingRendererTest::SetUp();
    if (HasFatalFailure()) return;
    cameras_.SetFov(kFov, 0, 0, 800, 600);
  }
  void TearDown() override {
    set_.Free();
    RecordingRendererTest::TearDown();
  }

  // Whole faces of one 768 x 768 picture (four tiles a face), and overlays of one 64 x 64
  // tile: "sky" on face 4, "back" on face 2, "front" on face 0.
  void LoadCube() {
    static const std::string wall = SolidKim(768, 768, 60, 60, 60);
    static const std::string patch = SolidKim(64, 64, 200, 10, 10);
    KpnPanorama file{{CubeNode("hall", wall), OverlayNode("sky", 4, FaceOf(patch, 352, 352)),
                      OverlayNode("back", 2, FaceOf(patch, 352, 352)),
                      OverlayNode("front", 0, FaceOf(patch, 352, 352))}};
    ASSERT_TRUE(LoadPanorama(set_, file));
  }

  std::vector<Drawn> Look(float pitch, float yaw, bool named = false, const char* name = "") {
    AimPanoramaCameras(cameras_, pitch, yaw);
    SetPanoramaDrawState(*renderer_, cameras_.cubeCamera);
    gfx_.draws.clear();
    if (named)
      set_.DrawNamed(cameras_, name);
    else
      set_.DrawVisible(cameras_);
    std::vector<Drawn> drawn;
    for (const platform::RecordedDraw& d : gfx_.draws) {
      QuadVertex q[4];
      EXPECT_GE(d.vertices.size(), sizeof q);
      if (d.vertices.size() < sizeof q) continue;
      std::memcpy(static_cast<void*>(q), d.vertices.data(), sizeof q);
      const float dx = q[1].x - q[0].x, dy = q[1].y - q[0].y, dz = q[1].z - q[0].z;
      const float width = std::sqrt(dx * dx + dy * dy + dz * dz) / kPanoramaPixel;
      drawn.push_back({FaceOfFan(q), static_cast<int>(width + 0.5f)});
    }
    return drawn;
  }

  static int CountFace(const std::vector<Drawn>& drawn, int face, bool overlay) {
    int n = 0;
    for (const Drawn& d : drawn) n += d.face == face && (d.width == 64) == overlay;
    return n;
  }

  PanoramaNodeSet set_;
  PanoramaCameras cameras_;
};

TEST_F(PanoramaDraw, LookingNorthDrawsTheNorthFaceAndNotTheSouth) {
  LoadCube();
  const std::vector<Drawn> drawn = Look(0, 0);
  EXPECT_EQ(CountFace(drawn, 0, false), 4);
  EXPECT_EQ(CountFace(drawn, 2, false), 0);
  EXPECT_EQ(CountFace(drawn, 4, false), 0);
  EXPECT_EQ(CountFace(drawn, 5, false), 0);
  // Turned half round, the other way about.
  const std::vector<Drawn> back = Look(0, 2 * kQuarter);
  EXPECT_EQ(CountFace(back, 2, false), 4);
  EXPECT_EQ(CountFace(back, 0, false), 0);
}

TEST_F(PanoramaDraw, LookingUpDrawsTheTopFaceThenItsOverlays) {
  LoadCube();
  set_.ShowNode(1, true);
  set_.ShowNode(2, true);
  const std::vector<Drawn> drawn = Look(-kQuarter, 0);
  EXPECT_EQ(CountFace(drawn, 4, false), 4);
  EXPECT_EQ(CountFace(drawn, 5, false), 0);
  EXPECT_EQ(CountFace(drawn, 2, true), 0);
  // The overlay comes right after the top face's own tiles.
  size_t i = 0;
  while (i < drawn.size() && drawn[i].face != 4) ++i;
  ASSERT_LE(i + 5, drawn.size());
  for (size_t k = i; k < i + 4; ++k) EXPECT_EQ(drawn[k], (Drawn{4, drawn[k].width}));
  EXPECT_EQ(drawn[i + 4], (Drawn{4, 64}));
}

TEST_F(PanoramaDraw, AnOverlayOverACulledFaceOrHiddenIsNotDrawn) {
  LoadCube();
  set_.ShowNode(2, true);  // "back", on the south face
  EXPECT_EQ(CountFace(Look(0, 0), 2, true), 0);
  EXPECT_EQ(CountFace(Look(0, 2 * kQuarter), 2, true), 1);
  // "front" is loaded by name but not shown: DrawVisible leaves it out.
  set_.DrawNamed(cameras_, "front");
  EXPECT_EQ(CountFace(Look(0, 0), 0, true), 0);
}

TEST_F(PanoramaDraw, ATurnedTopFaceIsStillDrawnWhereverItIsInView) {
  LoadCube();
  set_.RotateNode(0.7853982f, 0);
  // Halfway up toward each side the top face fills the upper part of the view.
  for (float yaw : {0.0f, kQuarter, 2 * kQuarter, 3 * kQuarter, 0.4f}) {
    SCOPED_TRACE(yaw);
    const std::vector<Drawn> drawn = Look(-0.7853982f, yaw);
    EXPECT_GT(CountFace(drawn, 4, false), 0);
  }
}

TEST_F(PanoramaDraw, DrawNamedDrawsAHiddenOverlayAndNeverNodeZero) {
  LoadCube();
  EXPECT_FALSE(set_.Node(3)->IsLoaded());
  const std::vector<Drawn> front = Look(0, 0, true, "FRONT");
  ASSERT_EQ(front.size(), 1u);
  EXPECT_EQ(front[0], (Drawn{0, 64}));
  EXPECT_TRUE(set_.Node(3)->IsLoaded());
  EXPECT_FALSE(set_.Node(3)->IsShown());
  EXPECT_TRUE(Look(0, 0, true, "hall").empty());
  EXPECT_TRUE(Look(0, 0, true, "nothing").empty());
  // Out of view, named or not, it is culled.
  EXPECT_TRUE(Look(0, 2 * kQuarter, true, "front").empty());
}

TEST_F(PanoramaDraw, ASetWithoutNodesDrawsNothing) {
  EXPECT_TRUE(Look(0, 0).empty());
  EXPECT_TRUE(Look(0, 0, true, "hall").empty());
}

TEST(PanoramaCameraSet, SetFovGivesTheCubeCameraANarrowerNearerProjection) {
  PanoramaCameras cameras;
  cameras.SetFov(kFov, 0, 0, 800, 600);
  const struct {
    const Camera& camera;
    float fov, zNear, zFar;
  } cases[] = {{cameras.sceneCamera, kFov, 0.5f, 20000.0f},
               {cameras.cubeCamera, kFov - 0.034906585f, 0.495f, 9.9f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.camera.fieldOfView, c.fov);
    EXPECT_FLOAT_EQ(c.camera.zNear, c.zNear);
    EXPECT_FLOAT_EQ(c.camera.zFar, c.zFar);
    EXPECT_EQ(c.camera.viewport.width, 800.0f);
    EXPECT_EQ(c.camera.viewport.height, 600.0f);
    Matrix4 want;
    MatrixPerspective(want, c.fov, 800.0f / 600.0f, c.zNear, c.zFar);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(c.camera.projection[i], want[i]) << i;
  }
}

}  // namespace
