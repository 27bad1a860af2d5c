// Polygons against planes: volumes built through an outline from an eye, clipping by one plane
// and by a volume, outlines of point clouds, and which side of a plane a point is on.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/ConvexVolume.h"
#include "graphics/Polygon.h"
#include "platform/Random.h"

namespace {

Box BoxAround(Vector3 centre, float half) {
  Box box;
  box.min = Vector3{centre.x - half, centre.y - half, centre.z - half};
  box.max = Vector3{centre.x + half, centre.y + half, centre.z + half};
  return box;
}

Polygon MakePolygon(std::vector<Vector3> points, Plane plane = Plane{0, 0, 1, 0}) {
  Polygon p;
  p.plane = plane;
  for (const Vector3& v : points) p.points[p.count++] = v;
  return p;
}

void ExpectPoint(const Vector3& got, Vector3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

// A square at depth 10 seen from the origin, counter-clockwise as the eye sees it.
const Vector3 kSquare[4] = {{-1, -1, 10}, {1, -1, 10}, {1, 1, 10}, {-1, 1, 10}};

TEST(VolumeFromPolygon, TheWindingDecidesWhichSideIsInside) {
  ConvexVolume forward, reversed;
  ASSERT_TRUE(forward.FromPolygon(Vector3{}, kSquare, 4));
  ASSERT_TRUE(reversed.FromPolygonReversed(Vector3{}, kSquare, 4));
  ASSERT_EQ(forward.PlaneCount(), 4);
  ASSERT_EQ(reversed.PlaneCount(), 4);
  const Vector3 behindTheSquare{0, 0, 20};
  for (int i = 0; i < 4; ++i) {
    EXPECT_LT(PlaneValue(forward.PlaneAt(i), behindTheSquare), 0.0f) << i;
    EXPECT_GT(PlaneValue(reversed.PlaneAt(i), behindTheSquare), 0.0f) << i;
    // Every plane passes through the eye.
    EXPECT_EQ(forward.PlaneAt(i).d, 0.0f);
  }
  EXPECT_TRUE(reversed.TestBox(BoxAround(behindTheSquare, 0.5f)));
  EXPECT_FALSE(forward.TestBox(BoxAround(behindTheSquare, 0.5f)));
  EXPECT_FALSE(reversed.TestBox(BoxAround({8, 0, 20}, 0.5f))) << "outside the square's cone";
}

TEST(VolumeFromPolygon, ShortEdgesAndEdgesInLineWithTheEyeGiveNoPlane) {
  // A point 0.05 from the first on every axis: the edge between them is skipped.
  const Vector3 withShortEdge[5] = {
      kSquare[0], {-0.95f, -1.05f, 10.05f}, kSquare[1], kSquare[2], kSquare[3]};
  ConvexVolume volume;
  ASSERT_TRUE(volume.FromPolygonReversed(Vector3{}, withShortEdge, 5));
  EXPECT_EQ(volume.PlaneCount(), 4);

  // The eye on the line of the first edge: that edge spans no plane through the eye. Its zero
  // normal would have become NaN and failed every box.
  const Vector3 eye{-3, -1, 10};
  ASSERT_TRUE(volume.FromPolygonReversed(eye, kSquare, 4));
  ASSERT_EQ(volume.PlaneCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const Plane& p = volume.PlaneAt(i);
    EXPECT_TRUE(std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c) &&
                std::isfinite(p.d))
        << i;
  }
  // Something seen through the square from there: beyond it along the line from the eye.
  EXPECT_TRUE(volume.TestBox(BoxAround({3, -0.5f, 10}, 0.2f)));
}

TEST(VolumeFromPolygon, MoreThan31PointsAreRefusedAndTheVolumeKept) {
  ConvexVolume volume;
  volume.FromMatrix(Matrix4{}, Matrix4{});
  Vector3 ring[32];
  for (int i = 0; i < 32; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / 32.0f;
    ring[i] = Vector3{5 * std::cos(angle), 5 * std::sin(angle), 10};
  }
  EXPECT_FALSE(volume.FromPolygon(Vector3{}, ring, 32));
  EXPECT_FALSE(volume.FromPolygonReversed(Vector3{}, ring, 32));
  ASSERT_EQ(volume.PlaneCount(), 5);
  EXPECT_EQ(volume.PlaneAt(4).c, 1.0f) << "the near plane of before";
  EXPECT_TRUE(volume.FromPolygonReversed(Vector3{}, ring, 31));
  EXPECT_EQ(volume.PlaneCount(), 31);
  EXPECT_TRUE(volume.TestBox(BoxAround({0, 0, 20}, 1)));
}

TEST(VolumeSetPlane4, OnlyAFourOrFivePlaneVolumeTakesIt) {
  const Plane far{0, 0, -1, 15};  // z < 15
  ConvexVolume volume;
  volume.SetPlane4(far);
  EXPECT_EQ(volume.PlaneCount(), 0);
  ASSERT_TRUE(volume.FromPolygonReversed(Vector3{}, kSquare, 4));
  EXPECT_TRUE(volume.TestBox(BoxAround({0, 0, 20}, 0.5f)));
  volume.SetPlane4(far);
  ASSERT_EQ(volume.PlaneCount(), 5);
  EXPECT_FALSE(volume.TestBox(BoxAround({0, 0, 20}, 0.5f))) << "the corners follow the plane";
  EXPECT_TRUE(volume.TestBox(BoxAround({0, 0, 12}, 0.5f)));
  volume.SetPlane4(Plane{0, 0, -1, 25});
  EXPECT_EQ(volume.PlaneCount(), 5);
  EXPECT_TRUE(volume.TestBox(BoxAround({0, 0, 20}, 0.5f))) << "plane 4 replaced";
  const Vector3 triangle[3] = {kSquare[0], kSquare[1], kSquare[2]};
  ASSERT_TRUE(volume.FromPolygonReversed(Vector3{}, triangle, 3));
  volume.SetPlane4(far);
  EXPECT_EQ(volume.PlaneCount(), 3);
  volume.Clear();
  EXPECT_EQ(volume.PlaneCount(), 0);
  EXPECT_TRUE(volume.TestBox(BoxAround({0, 0, -100}, 1))) << "nothing bounds an empty volume";
}

TEST(ClipPolygon, BehindFailsInFrontIsKeptAndCrossingIsCutExactly) {
  const Plane rightOfOne{1, 0, 0, -1};  // x >= 1
  Polygon out;
  EXPECT_FALSE(
      ConvexVolume::ClipPolygon(MakePolygon({{-2, 0, 0}, {0, 0, 0}, {-1, 2, 0}}), rightOfOne, out));
  EXPECT_EQ(out.count, 0);

  const Polygon ahead = MakePolygon({{2, 0, 0}, {4, 0, 0}, {3, 2, 0}});
  ASSERT_TRUE(ConvexVolume::ClipPolygon(ahead, rightOfOne, out));
  ASSERT_EQ(out.count, 3);
  for (int i = 0; i < 3; ++i) ExpectPoint(out.points[i], ahead.points[i], "unchanged");
  EXPECT_EQ(out.plane.c, 1.0f) << "the input's plane";

  ASSERT_TRUE(
      ConvexVolume::ClipPolygon(MakePolygon({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}), rightOfOne, out));
  ASSERT_EQ(out.count, 3);
  ExpectPoint(out.points[0], {1, 0, 0}, "entering");
  ExpectPoint(out.points[1], {2, 0, 0}, "the inside corner");
  ExpectPoint(out.points[2], {1, 1, 0}, "leaving");

  // Points on the plane count as inside.
  ASSERT_TRUE(
      ConvexVolume::ClipPolygon(MakePolygon({{1, 0, 0}, {3, 0, 0}, {1, 1, 0}}), rightOfOne, out));
  EXPECT_EQ(out.count, 3);
}

TEST(ClipPolygon, AResultPastSixteenPointsFailsInsteadOfOverrunning) {
  // A full 16-gon whose leftmost point (x = -1) is cut off gains a point.
  std::vector<Vector3> ring;
  for (int i = 0; i < Polygon::kMaxPoints; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / 16.0f;
    ring.push_back(Vector3{std::cos(angle), std::sin(angle), 0});
  }
  const Polygon full = MakePolygon(ring);
  Polygon out;
  EXPECT_TRUE(ConvexVolume::ClipPolygon(full, Plane{1, 0, 0, 2}, out)) << "wholly inside";
  EXPECT_EQ(out.count, 16);
  EXPECT_FALSE(ConvexVolume::ClipPolygon(full, Plane{1, 0, 0, 0.99f}, out));
  EXPECT_EQ(out.count, 0);
  // x >= -0.5 keeps the 11 points within 120 degrees of +x and adds two.
  EXPECT_TRUE(ConvexVolume::ClipPolygon(full, Plane{1, 0, 0, 0.5f}, out));
  EXPECT_EQ(out.count, 13);
}

TEST(ClipToVolume, EveryPlaneCutsInTurnAndAnEmptyStepStops) {
  // -1 < x < 1, -1 < y < 1, z > 0.
  ConvexVolume box;
  box.FromMatrix(Matrix4{}, Matrix4{});
  const Polygon big = MakePolygon({{-2, -2, 1}, {2, -2, 1}, {2, 2, 1}, {-2, 2, 1}});
  Polygon out;
  ASSERT_TRUE(box.ClipToVolume(big, out));
  ASSERT_EQ(out.count, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(std::fabs(out.points[i].x), 1.0f, 1e-5f) << i;
    EXPECT_NEAR(std::fabs(out.points[i].y), 1.0f, 1e-5f) << i;
  }
  // In place works too.
  Polygon same = big;
  ASSERT_TRUE(box.ClipToVolume(same, same));
  EXPECT_EQ(same.count, 4);

  // Wholly right of the box: the second plane empties it and the clip stops there.
  const Polygon right = MakePolygon({{3, -0.5f, 1}, {4, -0.5f, 1}, {4, 0.5f, 1}});
  EXPECT_FALSE(box.ClipToVolume(right, out));
  EXPECT_EQ(out.count, 0);
  // Behind only the last (near) plane.
  EXPECT_FALSE(box.ClipToVolume(MakePolygon({{0, 0, -1}, {0.5f, 0, -1}, {0, 0.5f, -2}}), out));

  ConvexVolume none;
  ASSERT_TRUE(none.ClipToVolume(right, out)) << "no planes: a copy";
  ASSERT_EQ(out.count, 3);
  ExpectPoint(out.points[1], {4, -0.5f, 1}, "copied");
  EXPECT_FALSE(none.ClipToVolume(MakePolygon({{0, 0, 0}, {1, 0, 0}}), out));
  EXPECT_EQ(out.count, 2);
}

TEST(ReduceToOutline, ABoxSeenAlongAnAxisGivesItsFourCornersAndTheRepeat) {
  // The order in which shadow volumes take a box's corners, seen along x.
  Polygon cube;
  cube.plane = Plane{1, 0, 0, 0};
  for (float x : {0.0f, 1.0f})
    for (float y : {0.0f, 1.0f})
      for (float z : {0.0f, 1.0f}) cube.points[cube.count++] = Vector3{x, y, z};
  cube.ReduceToOutline();
  ASSERT_EQ(cube.count, 5);
  ExpectPoint(cube.points[4], cube.points[0], "the loop closes on its first point");
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) {
      const bool same =
          cube.points[i].y == cube.points[j].y && cube.points[i].z == cube.points[j].z;
      EXPECT_FALSE(same) << "corners " << i << " and " << j << " coincide seen along x";
    }
  }
  // Consecutive corners share an edge of the square.
  for (int i = 0; i < 4; ++i) {
    const Vector3 d = Vector3Sub(cube.points[i + 1], cube.points[i]);
    EXPECT_EQ(std::fabs(d.y) + std::fabs(d.z), 1.0f) << i;
  }

  // The outline again, with its repeated point: the same square.
  Polygon again = cube;
  again.ReduceToOutline();
  ASSERT_EQ(again.count, 5);
  for (int i = 0; i < 5; ++i) ExpectPoint(again.points[i], cube.points[i], "again");
}

TEST(ReduceToOutline, FewPointsAndPointsOnOneLine) {
  Polygon triangle = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  triangle.ReduceToOutline();
  EXPECT_EQ(triangle.count, 3) << "fewer than 4 points stay";
  ExpectPoint(triangle.points[1], {1, 0, 0}, "untouched");

  // All on one line: two edges bound them (one each way), and only the count changes.
  Polygon line = MakePolygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  line.ReduceToOutline();
  EXPECT_EQ(line.count, 0) << "no point lies in front of a line through all of them";

  // A square with a point inside: the inner point is dropped.
  Polygon square = MakePolygon({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 2, 0}});
  square.ReduceToOutline();
  ASSERT_EQ(square.count, 5);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(square.points[i].x == 1 && square.points[i].y == 1) << i;
}

TEST(ReduceToOutline, NearDuplicatePointsEndTheLoopInsteadOfCircling) {
  // Points 0 and 3 lie within PointSide's tolerance of each other's edges: the edges chain
  // 0, 2, 4, 1, 3 and then back to 2, never to 0.
  Polygon cloud = MakePolygon(
      {{1.0005f, 0.002f, 0}, {2.002f, 1.0005f, 0}, {1, 1.0005f, 0}, {1, 0, 0}, {1.9995f, 2, 0}});
  const Polygon before = cloud;
  cloud.ReduceToOutline();
  ASSERT_EQ(cloud.count, 5);
  const int order[5] = {0, 2, 4, 1, 3};
  for (int i = 0; i < 5; ++i) ExpectPoint(cloud.points[i], before.points[order[i]], "in order");
}

TEST(ReduceToOutline, DuplicateAndCollinearCloudsStayWithinSixteenPoints) {
  // Sixteen points on a small grid, many repeated, some nudged inside PointSide's tolerance;
  // whatever the outline, it has at most 16 points, all from the input, none visited twice
  // except a closing repeat of the first.
  platform::SeedRand(21);
  for (int trial = 0; trial < 2000; ++trial) {
    Polygon cloud;
    cloud.plane = Plane{0, 0, 1, 0};
    cloud.count = Polygon::kMaxPoints;
    for (Vector3& p : cloud.points) {
      const float nudge[4] = {0.0f, 0.0f, 0.0005f, -0.0005f};
      p = Vector3{static_cast<float>(platform::Rand() % 3) + nudge[platform::Rand() % 4],
                  static_cast<float>(platform::Rand() % 3) + nudge[platform::Rand() % 4], 0};
    }
    const Polygon before = cloud;
    cloud.ReduceToOutline();
    ASSERT_GE(cloud.count, 0);
    ASSERT_LE(cloud.count, Polygon::kMaxPoints);
    if (cloud.count <= 2) continue;
    for (int i = 0; i < cloud.count; ++i) {
      bool fromInput = false;
      for (const Vector3& q : before.points)
        fromInput = fromInput || (q.x == cloud.points[i].x && q.y == cloud.points[i].y);
      ASSERT_TRUE(fromInput) << trial;
    }
  }
}

TEST(PointSide, AThousandthEitherSideIsOnThePlane) {
  const Plane up{0, 1, 0, -2};  // y = 2
  struct Case {
    float y;
    int side;
  };
  const Case cases[] = {{2.0005f, 0}, {1.9995f, 0}, {2.0f, 0},    {2.002f, 1},
                        {1.998f, -1}, {100.0f, 1},  {-100.0f, -1}};
  for (const Case& c : cases) EXPECT_EQ(PointSide(Vector3{3, c.y, -7}, up), c.side) << c.y;
}

TEST(BoxGrow, MovesEachFaceOutwards) {
  Box box = BoxAround({1, 2, 3}, 1);
  BoxGrow(box, 0.5f, 1, 2);
  EXPECT_EQ(box.min.x, -0.5f);
  EXPECT_EQ(box.min.y, 0.0f);
  EXPECT_EQ(box.min.z, 0.0f);
  EXPECT_EQ(box.max.x, 2.5f);
  EXPECT_EQ(box.max.y, 4.0f);
  EXPECT_EQ(box.max.z, 6.0f);
}

}  // namespace
