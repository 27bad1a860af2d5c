// View volumes and cameras: the frustum a perspective camera sees (no far plane, the engine's
// perspective moving the near plane out to about 1), boxes against it, and rays through the
// viewport.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/Camera.h"
#include "graphics/ConvexVolume.h"

namespace {

// Half of this angle is 45 degrees, so with a square viewport the view reaches as far sideways and
// upwards as it does ahead: 10 units at z = 10.
constexpr float kQuarterTurn = 1.5707964f;

// half is half the edge length: a value of 0.5 gives a box one unit wide.
Box BoxAround(Vector3 centre, float half) {
  Box box;
  box.min = Vector3{centre.x - half, centre.y - half, centre.z - half};
  box.max = Vector3{centre.x + half, centre.y + half, centre.z + half};
  return box;
}

Box BoxFromTo(Vector3 min, Vector3 max) {
  // The corners are taken as given and not sorted, so each coordinate of min must not exceed that
  // of max.
  Box box;
  box.min = min;
  box.max = max;
  return box;
}

// The frustum of a camera at the origin looking along +z.
ConvexVolume ForwardFrustum() {
  Camera camera;
  // The square viewport makes the aspect 1, so the left, right, top and bottom planes are equally
  // steep.
  camera.SetProjection(kQuarterTurn, 0.5f, 20000.0f, 0, 0, 600, 600);
  Matrix4 view;
  // The camera's world matrix places it in the scene; the volume needs the opposite, from the
  // scene to the camera.
  MatrixInverse(camera.world, view);
  ConvexVolume volume;
  volume.FromMatrix(view, camera.projection);
  return volume;
}

TEST(Frustum, APerspectiveCameraSeesBoxesInFrontWithoutAFarLimit) {
  const ConvexVolume volume = ForwardFrustum();
  // Four sides and the near plane. With no far plane, the box at a distance of a million is seen
  // although the far distance is 20000.
  ASSERT_EQ(volume.PlaneCount(), 5);
  struct Case {
    const char* what;
    Box box;
    bool seen;
  };
  // At z = 10 the sides lie at 10 units, so boxes centred 20 away are out, while the one from
  // -10.5 to -9.5 crosses the edge and is seen. The near distance is 0.5, but a box from 0.6 to
  // 0.9 is already rejected because the effective plane is near 1.
  const Case cases[] = {
      {"ahead", BoxAround({0, 0, 10}, 0.5f), true},
      {"behind", BoxAround({0, 0, -10}, 0.5f), false},
      {"far beyond the far distance", BoxAround({0, 0, 1e6f}, 1.0f), true},
      {"inside the near distance, short of the effective near plane",
       BoxFromTo({-0.1f, -0.1f, 0.6f}, {0.1f, 0.1f, 0.9f}), false},
      {"just past the effective near plane", BoxFromTo({-0.1f, -0.1f, 1.01f}, {0.1f, 0.1f, 1.2f}),
       true},
      {"left of the view", BoxAround({-20, 0, 10}, 0.5f), false},
      {"right of the view", BoxAround({20, 0, 10}, 0.5f), false},
      {"above the view", BoxAround({0, 20, 10}, 0.5f), false},
      {"below the view", BoxAround({0, -20, 10}, 0.5f), false},
      {"across the left edge", BoxAround({-10, 0, 10}, 0.5f), true},
      {"around the camera", BoxAround({0, 0, 0}, 5.0f), true},
  };
  for (const Case& c : cases) EXPECT_EQ(volume.TestBox(c.box), c.seen) << c.what;
}

TEST(Frustum, ABoxTouchingAPlaneIsOutside) {
  // An identity projection bounds -1 < x < 1, -1 < y < 1 and z > 0 exactly.
  ConvexVolume volume;
  // Both matrices are the identity, so the box coordinates can be compared with the planes
  // directly and without rounding.
  volume.FromMatrix(Matrix4{}, Matrix4{});
  ASSERT_EQ(volume.PlaneCount(), 5);
  // A box has to reach past each plane to be seen; ending exactly on x = -1 is not enough, while
  // -0.999 is.
  EXPECT_FALSE(volume.TestBox(BoxFromTo({-2, 0, 1}, {-1, 0.5f, 2}))) << "touching the left";
  EXPECT_TRUE(volume.TestBox(BoxFromTo({-2, 0, 1}, {-0.999f, 0.5f, 2}))) << "just across";
  EXPECT_FALSE(volume.TestBox(BoxFromTo({0, 1, 1}, {0.5f, 3, 2}))) << "touching the top";
  EXPECT_FALSE(volume.TestBox(BoxFromTo({0, 0, -1}, {0.5f, 0.5f, 0}))) << "touching the near";
}

TEST(Frustum, TheViewMovesTheVolume) {
  // Standing at z = 100 looking back towards the origin.
  Camera camera;
  // The field of view is the vertical one. At a distance of 100 the view reaches 100 units up and
  // 100 * 800 / 600, about 133, sideways, so a box at 120 is seen beside the origin but not above
  // it.
  camera.SetProjection(kQuarterTurn, 0.5f, 20000.0f, 0, 0, 800, 600);
  camera.world = MatrixLookAt(Vector3{0, 0, 100}, Vector3{0, 0, 0});
  Matrix4 view;
  MatrixInverse(camera.world, view);
  // The volume does not follow the camera by itself; it has to be built again after the world
  // matrix or the projection has changed.
  camera.volume.FromMatrix(view, camera.projection);
  EXPECT_TRUE(camera.volume.TestBox(BoxAround({0, 0, 0}, 1)));
  EXPECT_FALSE(camera.volume.TestBox(BoxAround({0, 0, 200}, 1))) << "behind the camera now";
  // The wider aspect sees further sideways than up.
  EXPECT_TRUE(camera.volume.TestBox(BoxAround({120, 0, 0}, 1)));
  EXPECT_FALSE(camera.volume.TestBox(BoxAround({0, 120, 0}, 1)));
}

TEST(CameraProjection, StoresItsSettingsAndTheEnginePerspective) {
  Camera camera;
  camera.SetProjection(1.0f, 2.0f, 500.0f, 10, 20, 800, 600);
  EXPECT_EQ(camera.fieldOfView, 1.0f);
  EXPECT_EQ(camera.zNear, 2.0f);
  EXPECT_EQ(camera.zFar, 500.0f);
  EXPECT_EQ(camera.viewport.x, 10.0f);
  EXPECT_EQ(camera.viewport.height, 600.0f);
  Matrix4 expected;
  MatrixPerspective(expected, 1.0f, 800.0f / 600.0f, 2.0f, 500.0f);
  // Exact equality is right here: the same function with the same arguments gives the same bits.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.projection[i], expected[i]) << i;
  EXPECT_EQ(camera.volume.PlaneCount(), 0) << "the owner builds the volume";
}

TEST(CameraUnproject, TheCentreLooksAlongRowTwoAndCornersSpreadByTheProjection) {
  Camera camera;
  camera.SetProjection(1.2f, 0.5f, 1000.0f, 0, 0, 800, 600);
  camera.world = MatrixLookAt(Vector3{3, 2, -5}, Vector3{-1, 0, 4});
  const Matrix4& w = camera.world;
  // These two elements scale x and y in the projection. Dividing by them turns a position from -1
  // to 1 on the screen into a sideways or upward share of the direction.
  const float p00 = camera.projection[0], p11 = camera.projection[5];
  struct Case {
    float x, y;
    float along0, along1;  // how much of rows 0 and 1 the direction holds
  };
  // Screen y grows downwards, so the top left corner (0, 0) is -1 in x but +1 in y, and the centre
  // (400, 300) is zero in both.
  const Case cases[] = {
      {400, 300, 0, 0},
      {0, 0, -1 / p00, 1 / p11},
      {800, 0, 1 / p00, 1 / p11},
      {0, 600, -1 / p00, -1 / p11},
      {800, 600, 1 / p00, -1 / p11},
  };
  for (const Case& c : cases) {
    Vector3 origin, direction;
    camera.Unproject(c.x, c.y, origin, direction);
    // The ray starts at the camera's own position, not on the near plane, and the values come
    // through unrounded.
    EXPECT_EQ(origin.x, 3.0f);
    EXPECT_EQ(origin.y, 2.0f);
    EXPECT_EQ(origin.z, -5.0f);
    // Row 2 enters with a weight of exactly one, so the direction is not normalised: it is longer
    // towards the corners than in the centre.
    const float want[3] = {c.along0 * w[0] + c.along1 * w[4] + w[8],
                           c.along0 * w[1] + c.along1 * w[5] + w[9],
                           c.along0 * w[2] + c.along1 * w[6] + w[10]};
    EXPECT_NEAR(direction.x, want[0], 1e-5f) << c.x << ", " << c.y;
    EXPECT_NEAR(direction.y, want[1], 1e-5f) << c.x << ", " << c.y;
    EXPECT_NEAR(direction.z, want[2], 1e-5f) << c.x << ", " << c.y;
  }
}

TEST(CameraUnproject, TheViewportOffsetIsNotTakenOff) {
  Camera a, b;
  a.SetProjection(1.0f, 1.0f, 100.0f, 0, 0, 400, 300);
  // The two cameras differ only in the viewport's corner, and the same point gives the same ray.
  // Coordinates therefore count from that corner, and a caller holding window coordinates must
  // subtract the offset first.
  b.SetProjection(1.0f, 1.0f, 100.0f, 200, 150, 400, 300);
  Vector3 oa, da, ob, db;
  a.Unproject(100, 50, oa, da);
  b.Unproject(100, 50, ob, db);
  EXPECT_EQ(da.x, db.x);
  EXPECT_EQ(da.y, db.y);
  EXPECT_EQ(da.z, db.z);
}

}  // namespace
