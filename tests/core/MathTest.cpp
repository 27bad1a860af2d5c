/*
 * Pins down the conventions and accuracy of the vector, matrix, quaternion, plane, box and noise
 * functions. Vectors act as rows: in a matrix product the left factor applies first, and
 * translation sits in elements 12 to 14. Quaternion products compose the other way round, and the
 * axis rotation turns opposite to the Euler and quaternion ones, so code that mixes them depends
 * on these exact signs. The noise tests also fix how many random numbers the tables draw, because
 * they share the engine's generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/Math.h"
#include "core/Noise.h"
#include "platform/Random.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = kTolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

void ExpectNear(const Matrix4& got, const Matrix4& want, float tolerance = kTolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "element " << i;
}

// Drops w without dividing by it, so the result is the transformed point only for matrices that
// keep w at 1. The perspective test compares matrix elements instead.
Vector3 Apply(const Matrix4& m, const Vector3& v) { return Vector3FromVector4(TransformPoint(m, v)); }

// Two quaternions are the same rotation when they are equal or opposite.
void ExpectSameRotation(const Quaternion& got, const Quaternion& want) {
  // A negative four-component dot product means the two lie on opposite sides, so the wanted value
  // is negated before comparing. For q and -q the dot is -1 and the comparison still passes.
  float sign = got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(got.x, sign * want.x, 1e-4f);
  EXPECT_NEAR(got.y, sign * want.y, 1e-4f);
  EXPECT_NEAR(got.z, sign * want.z, 1e-4f);
  EXPECT_NEAR(got.w, sign * want.w, 1e-4f);
}

TEST(MathTypes, NewValuesAreZeroIdentityWhiteAndEmpty) {
  Matrix4 m;
  Quaternion q;
  ColorRgba white;
  Box box;
  // Indices 0, 5, 10 and 15 are the diagonal.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);
  EXPECT_EQ(q.w, 1.0f);
  EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
  // An empty box has its minimum far above its maximum, so the first point added replaces both
  // corners.
  EXPECT_EQ(box.min.x, 999999.0f);
  EXPECT_EQ(box.max.z, -999999.0f);
}

TEST(Vectors, CrossProductIsLeftToRightAndNormalizeGivesUnitLength) {
  ExpectNear(Vector3Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  ExpectNear(Vector3Cross({0, 1, 0}, {1, 0, 0}), {0, 0, -1});
  ExpectNear(Vector3Cross({2, 3, 4}, {5, 6, 7}), {-3, 6, -3});
  ExpectNear(Vector3Lerp({0, 10, 2}, {10, 0, 2}, 0.25f), {2.5f, 7.5f, 2});
  Vector3 v{3, -4, 12};
  // The length is 13, since 9 + 16 + 144 = 169.
  ExpectNear(Vector3Normalized(v), {3.0f / 13, -4.0f / 13, 12.0f / 13});
  Vector3Normalize(v);
  EXPECT_NEAR(Vector3Dot(v, v), 1.0f, kTolerance);
  Vector3 copy;
  Vector3 returned = Vector3Assign(copy, {1, 2, 3});
  ExpectNear(copy, {1, 2, 3});
  ExpectNear(returned, {1, 2, 3});
  ExpectNear(Vector3FromVector4({1, 2, 3, 4}), {1, 2, 3});  // no division by w
}

TEST(Scalars, FastInvSqrtKeepsFloatPrecisionOverAWideRange) {
  double worst = 0.0;
  // The factor steps through about ten thousand values over sixty decades, so the approximation is
  // tried at many mantissas and exponents.
  for (double x = 1e-30; x < 1e30; x *= 1.0137) {
    float fx = float(x);
    // The reference uses the value already rounded to float, so that rounding is not counted as an
    // error of the function.
    double want = 1.0 / std::sqrt(double(fx));
    worst = std::max(worst, std::fabs(FastInvSqrt(fx) - want) / want);
  }
  EXPECT_LT(worst, 1e-6);
  EXPECT_FLOAT_EQ(FastInvSqrt(4.0f), 0.5f);
}

TEST(Matrices, ProductAppliesTheLeftMatrixFirst) {
  Matrix4 move;
  MatrixSetTranslation(move, {10, 0, 0});
  Matrix4 turn = MatrixRotationEuler(0, 0, kPi / 2);  // +x to +y
  Matrix4 moveThenTurn;
  // The result is the middle argument, between the two factors. Here (1, 0, 0) moves to (11, 0, 0)
  // and then turns to (0, 11, 0); in the opposite order it turns to (0, 1, 0) first and ends at
  // (10, 1, 0).
  MatrixMultiply(move, moveThenTurn, turn);
  ExpectNear(Apply(moveThenTurn, {1, 0, 0}), {0, 11, 0}, 1e-4f);
  Matrix4 turnThenMove = turn;
  MatrixMultiplyInPlace(turnThenMove, move);
  ExpectNear(Apply(turnThenMove, {1, 0, 0}), {10, 1, 0}, 1e-4f);
  // Directions ignore the translation, so the 10 does not appear.
  ExpectNear(TransformDirection(turnThenMove, {1, 0, 0}), {0, 1, 0});
}

TEST(Matrices, EulerRotatesAboutXThenYThenZ) {
  // Three different angles, one of them negative, make a swapped order or a wrong sign show up in
  // the product.
  const float x = 0.3f, y = -1.1f, z = 2.0f;
  Matrix4 step;
  MatrixMultiply(MatrixRotationEuler(x, 0, 0), step, MatrixRotationEuler(0, y, 0));
  MatrixMultiplyInPlace(step, MatrixRotationEuler(0, 0, z));
  ExpectNear(MatrixRotationEuler(x, y, z), step);
  // Each single turn is counter-clockwise seen from the positive axis.
  ExpectNear(Apply(MatrixRotationEuler(kPi / 2, 0, 0), {0, 1, 0}), {0, 0, 1});
  ExpectNear(Apply(MatrixRotationEuler(0, kPi / 2, 0), {0, 0, 1}), {1, 0, 0});
  ExpectNear(Apply(MatrixRotationEuler(0, 0, kPi / 2), {1, 0, 0}), {0, 1, 0});
}

TEST(Matrices, AxisRotationTurnsTheOtherWayToEulerAndQuaternion) {
  // Pinned values: a quarter turn about z (given unnormalised) sends +x to -y.
  Matrix4 quarter = MatrixRotationAxis({0, 0, 2}, kPi / 2);
  ExpectNear(Apply(quarter, {1, 0, 0}), {0, -1, 0});
  ExpectNear(Apply(quarter, {0, 1, 0}), {1, 0, 0});
  EXPECT_NEAR(quarter[1], -1.0f, kTolerance);
  EXPECT_NEAR(quarter[4], 1.0f, kTolerance);
  ExpectNear(Apply(MatrixRotationAxis({1, 0, 0}, kPi / 2), {0, 1, 0}), {0, 0, -1});
  ExpectNear(Apply(MatrixRotationAxis({0, 1, 0}, kPi / 2), {0, 0, 1}), {-1, 0, 0});

  const Vector3 axis{1, 2, -0.5f};
  const float angle = 0.7f;
  Matrix4 m = MatrixRotationAxis(axis, angle);
  // The axis is not of unit length, so both functions have to normalise it; the negated angle
  // makes up for their opposite turning directions.
  ExpectNear(m, MatrixFromQuaternion(QuaternionFromAxisAngle(axis, -angle)));
  ExpectNear(Apply(m, axis), axis);
  // Exact zeros in 3, 7 and 11 keep the matrix affine. MatrixInverse hands a matrix back
  // uninverted when, as in a later test, element 3 is not zero.
  for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(m[i], 0.0f);
  EXPECT_EQ(m[15], 1.0f);
}

TEST(Matrices, InverseUndoesAnAffineMatrix) {
  Matrix4 m = MatrixRotationEuler(0.4f, 1.3f, -0.8f);
  Matrix4 scale;
  // Unequal scales make the matrix non-orthogonal, so a transpose would not pass as its inverse.
  scale[0] = 2.0f;
  scale[5] = 0.5f;
  scale[10] = 3.0f;
  MatrixMultiplyInPlace(m, scale);
  // Set after the multiplication, so the translation itself is not scaled.
  MatrixSetTranslation(m, {5, -7, 11});
  Matrix4 inverse;
  MatrixInverse(m, inverse);
  Matrix4 product;
  MatrixMultiply(m, product, inverse);
  ExpectNear(product, Matrix4{}, 1e-4f);
  ExpectNear(Apply(inverse, Apply(m, {1, 2, 3})), {1, 2, 3}, 1e-4f);
  Matrix4 inPlace = m;
  MatrixInvert(inPlace);
  ExpectNear(inPlace, inverse);
}

TEST(Matrices, InverseLeavesAProjectiveMatrixUnchanged) {
  Matrix4 m = MatrixRotationEuler(0.1f, 0.2f, 0.3f);
  // A nonzero element here makes w depend on x. Such a matrix is copied to the output as it is,
  // and callers must not take the result for an inverse.
  m[3] = 0.5f;
  Matrix4 out;
  MatrixInverse(m, out);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], m[i]);
  Matrix4 projection;
  MatrixPerspective(projection, 1.0f, 1.0f, 1.0f, 100.0f);
  MatrixInverse(projection, out);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], projection[i]);
}

// Skeletons compose bone rotations as quaternion products and turn them into matrices.
TEST(Quaternions, MatrixOfAProductComposesRightToLeft) {
  Quaternion a = QuaternionFromAxisAngle({1, 2, 3}, 0.9f);
  Quaternion b = QuaternionFromAxisAngle({-2, 0.5f, 1}, 1.7f);
  Quaternion ab;
  QuaternionMultiply(a, ab, b);
  Matrix4 composed;
  // The product a times b turns by b first and then by a, so b has to be the left factor of the
  // matrix product.
  MatrixMultiply(MatrixFromQuaternion(b), composed, MatrixFromQuaternion(a));
  ExpectNear(MatrixFromQuaternion(ab), composed);
  Quaternion inPlace = a;
  QuaternionMultiplyInPlace(inPlace, b);
  ExpectSameRotation(inPlace, ab);
  // The quaternion's matrix turns the same way as the Euler matrix.
  ExpectNear(MatrixFromQuaternion(QuaternionFromAxisAngle({0, 0, 1}, 0.6f)),
             MatrixRotationEuler(0, 0, 0.6f));
}

TEST(Quaternions, FromMatrixRecoversTheRotation) {
  struct Case {
    Vector3 axis;
    float angle;
  };
  // The half turns are the hard cases: w is 0 and the matrix trace is -1, so a formula that
  // divides by w breaks down. The different axes make different components the largest.
  const Case cases[] = {
      {{0, 1, 0}, 0.5f},  {{1, 1, 1}, 2.0f},  {{1, 0, 0}, kPi},  {{0, 1, 0}, kPi},
      {{0, 0, 1}, kPi},   {{1, 1, 0}, kPi},   {{1, -2, 3}, 3.0f}, {{0, 0, 1}, 0.0f},
      {{3, 1, -1}, -2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    Quaternion q = QuaternionFromAxisAngle(c.axis, c.angle);
    // The round trip may come back as the negated quaternion, which is the same rotation.
    ExpectSameRotation(QuaternionFromMatrix(MatrixFromQuaternion(q)), q);
  }
}

TEST(Quaternions, SlerpInterpolatesOnlyWithinAHalfTurn) {
  const Quaternion a{0, 0, 0, 1};
  const Quaternion b{0, 0, 0.6f, -0.8f};  // dot -0.8
  Quaternion out;
  // With a negative dot product nothing is blended: the result is one of the two inputs, the first
  // at 0.3 and the second at 0.7. The second is returned with its own signs, not negated.
  QuaternionSlerp(a, out, b, 0.3f);
  ExpectSameRotation(out, a);
  EXPECT_EQ(out.w, 1.0f);
  QuaternionSlerp(a, out, b, 0.7f);
  EXPECT_EQ(out.z, 0.6f);
  EXPECT_EQ(out.w, -0.8f);

  const Quaternion minusA{0, 0, 0, -1};
  for (float t : {0.0f, 0.4f, 0.6f, 1.0f}) {
    QuaternionSlerp(a, out, minusA, t);
    // An exactly opposite quaternion is the same rotation, so the first input is returned for
    // every t here, even at 1.0, unlike the pair above.
    EXPECT_EQ(out.w, 1.0f) << t;
  }

  Quaternion quarter = QuaternionFromAxisAngle({0, 1, 0}, kPi / 2);
  QuaternionSlerp(a, out, quarter, 0.5f);
  // Half of a quarter turn is 45 degrees; the dot product here is positive, so real interpolation
  // takes place.
  ExpectSameRotation(out, QuaternionFromAxisAngle({0, 1, 0}, kPi / 4));
  QuaternionSlerp(a, out, quarter, 1.0f);
  ExpectSameRotation(out, quarter);
}

TEST(Matrices, LookAtBuildsTheObjectsWorldMatrix) {
  ExpectNear(MatrixLookAt({0, 0, 0}, {0, 0, 1}), Matrix4{});

  const Vector3 eye{1, 2, 3};
  const Vector3 target{4, 6, 3};  // 5 away, level with the eye
  Matrix4 world = MatrixLookAt(eye, target);
  // The object's +z axis points at the target, so 5 units along it from the eye reach the target.
  ExpectNear(Apply(world, {0, 0, 5}), target, 1e-4f);
  // The forward direction is (0.6, 0.8, 0). Taking that part out of world up leaves (-0.48, 0.36,
  // 0), which normalises to (-0.8, 0.6, 0).
  ExpectNear(TransformDirection(world, {0, 1, 0}), {-0.8f, 0.6f, 0}, 1e-4f);
  Matrix4 view;
  // The function gives the object's placement in the world; a camera needs the inverse of it.
  MatrixInverse(world, view);
  ExpectNear(Apply(view, target), {0, 0, 5}, 1e-4f);
  ExpectNear(Apply(view, eye), {0, 0, 0}, 1e-4f);
  // Right is up x forward: with forward +z and up +y, right is +x (left-handed).
  Matrix4 ahead = MatrixLookAt({0, 0, 0}, {0, 3, 3});
  ExpectNear(TransformDirection(ahead, {1, 0, 0}), {1, 0, 0});
}

TEST(Matrices, OrthoMapsThe2DFrameToClipSpace) {
  Matrix4 m;
  MatrixOrtho(m, 0, 0, 800, 600, -1, 1);
  // The frame has its origin at the top left with y pointing down, so the bottom right corner maps
  // to (1, -1). Depth passes through unchanged for the range -1 to 1.
  ExpectNear(Apply(m, {800, 600, 0}), {1, -1, 0});
  ExpectNear(Apply(m, {0, 0, 0.5f}), {-1, 1, 0.5f});
  ExpectNear(Apply(m, {400, 300, 0}), {0, 0, 0});
  EXPECT_EQ(TransformPoint(m, {400, 300, 0}).w, 1.0f);
}

TEST(Matrices, PerspectiveHasItsPinnedValues) {
  Matrix4 m;
  m[2] = 9.0f;  // every element is written
  MatrixPerspective(m, kPi / 2, 4.0f / 3.0f, 1.0f, 101.0f);
  Matrix4 want;
  for (float& e : want.m) e = 0.0f;
  // For a 90 degree field of view the scale is 1, divided by the aspect 4/3 for x. The depth terms
  // are (101 + 1) / 100 = 1.02 and 2 * 101 * 1 / 100 = 2.02.
  want[0] = 0.75f;
  want[5] = 1.0f;
  want[10] = 1.02f;
  want[11] = 2.02f;
  want[14] = -1.0f;
  ExpectNear(m, want);
}

TEST(Matrices, ReflectMirrorsThroughThePlane) {
  // The plane is z = 2, stored as z - 2 = 0, so a point at z = 3 lands at z = 1.
  Matrix4 m = MatrixReflect({0, 0, 1, -2});
  ExpectNear(Apply(m, {1, 1, 3}), {1, 1, 1});
  const Plane tilted{0.6f, 0.8f, 0, -1};
  Matrix4 t = MatrixReflect(tilted);
  Vector3 p{3, -1, 4};
  Vector3 q = Apply(t, p);
  Vector3 mid = Vector3Lerp(p, q, 0.5f);
  EXPECT_NEAR(0.6f * mid.x + 0.8f * mid.y - 1, 0.0f, kTolerance);
  ExpectNear(Apply(t, q), p, 1e-4f);
}

TEST(Planes, FromPointsIntersectAndDistance) {
  // The normal is the cross product of the edges from the first point, (1, 0, 0) and (0, 1, 0).
  // Swapping the last two points would flip it.
  Plane plane = PlaneFromPoints({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
  EXPECT_NEAR(plane.c, 1.0f, kTolerance);
  EXPECT_NEAR(plane.d, -2.0f, kTolerance);
  // The distance reads d with the other sign: 5 - (-2).
  EXPECT_NEAR(PlaneDistance(plane, {7, 7, 5}), 7.0f, kTolerance);

  Vector3 hit;
  // The direction need not be of unit length: half of (0, 1, 4) reaches z = 2 and gives y = 1.5.
  ASSERT_TRUE(PlaneIntersectRay(plane, {1, 1, 0}, {0, 1, 4}, hit));
  ExpectNear(hit, {1, 1.5f, 2});
  EXPECT_FALSE(PlaneIntersectRay(plane, {1, 1, 0}, {1, 0, 0}, hit));  // parallel
  EXPECT_FALSE(PlaneIntersectRay(plane, {1, 1, 0}, {0, 0, -1}, hit));  // behind
  // This ray meets the plane from its front side, against the normal, and that counts as a hit
  // too.
  ASSERT_TRUE(PlaneIntersectRay(plane, {0, 0, 10}, {0, 0, -2}, hit));
  ExpectNear(hit, {0, 0, 2});

  Plane loose{0, 3, 4, 10};
  PlaneNormalize(loose);
  EXPECT_NEAR(loose.b, 0.6f, kTolerance);
  EXPECT_NEAR(loose.c, 0.8f, kTolerance);
  // The normal has length 5, and d must be divided by it as well, or the plane would move.
  EXPECT_NEAR(loose.d, 2.0f, kTolerance);
}

TEST(Boxes, ExtendFromEmptyAndTransformCorners) {
  Box box;
  // Spoils the box first, so the checks below show that the reset restores the empty state.
  box.min.x = 5;
  BoxReset(box);
  BoxExtend(box, {1, 2, 3});
  ExpectNear(box.min, {1, 2, 3});
  ExpectNear(box.max, {1, 2, 3});
  BoxExtend(box, {-1, 4, 0});
  ExpectNear(box.min, {-1, 2, 0});
  ExpectNear(box.max, {1, 4, 3});

  Matrix4 m = MatrixRotationEuler(0, kPi / 2, 0);  // +z to +x, +x to -z
  MatrixSetTranslation(m, {10, 0, 0});
  Box moved = BoxTransformed(box, m);
  // The box spans x -1 to 1 and z 0 to 3. The turn makes z the new x, shifted to 10 to 13, and -x
  // the new z, so minimum and maximum must be worked out again after the transform.
  ExpectNear(moved.min, {10, 2, -1}, 1e-4f);
  ExpectNear(moved.max, {13, 4, 1}, 1e-4f);
  Box copy;
  BoxCopy(copy, moved);
  ExpectNear(copy.max, moved.max);
}

TEST(Noise, ZeroOnTheLatticeSmoothAndRepeatingEvery256) {
  // Fills the tables behind the free noise functions before they are read.
  NoiseInit();
  for (float x : {-3.0f, 0.0f, 1.0f, 17.0f}) {
    EXPECT_EQ(Noise1(x), 0.0f);
    EXPECT_EQ(Noise3(x, 2.0f, -5.0f), 0.0f);
  }
  // Both arguments are exact in float, so equal table entries must give identical results, not
  // just close ones.
  EXPECT_EQ(Noise1(0.5f), Noise1(256.5f));
  EXPECT_EQ(Noise3(0.25f, 1.5f, 2.75f), Noise3(256.25f, 1.5f, 2.75f));
  float previous = Noise3(0.0f, 0.3f, 0.7f);
  float largest = 0.0f;
  bool varies = false;
  for (int i = 1; i <= 2000; ++i) {
    float v = Noise3(i * 0.005f, 0.3f, 0.7f);
    // The walk crosses ten lattice cells in steps of 0.005, so a jump at a cell border would show
    // up here.
    EXPECT_LT(std::fabs(v - previous), 0.05f) << i;
    varies = varies || v != previous;
    largest = std::max(largest, std::fabs(v));
    previous = v;
  }
  EXPECT_TRUE(varies);
  EXPECT_LT(largest, 1.5f);
  // NaN and values far outside the range of int cannot simply be cast to a table index, yet the
  // result must still be finite.
  EXPECT_TRUE(std::isfinite(Noise1(std::nanf(""))));
  EXPECT_TRUE(std::isfinite(Noise3(1e30f, -1e30f, 0.5f)));
}

TEST(Noise, TablesComeFromTheEnginesSeededGenerator) {
  auto first = std::make_unique<NoiseTables>();
  auto second = std::make_unique<NoiseTables>();
  auto other = std::make_unique<NoiseTables>();
  platform::SeedRand(77);
  first->Fill();
  // Records the generator's next value after a fill, so the checks below can tell how many numbers
  // a fill draws.
  int next = platform::Rand();
  platform::SeedRand(77);
  second->Fill();
  EXPECT_EQ(platform::Rand(), next);
  platform::SeedRand(78);
  other->Fill();
  bool differs = false;
  for (float x = 0.1f; x < 20.0f; x += 0.7f) {
    EXPECT_EQ(first->Noise3(x, 0.5f * x, 0.3f), second->Noise3(x, 0.5f * x, 0.3f));
    EXPECT_EQ(first->Noise1(x), second->Noise1(x));
    differs = differs || first->Noise3(x, 0.5f * x, 0.3f) != other->Noise3(x, 0.5f * x, 0.3f);
  }
  EXPECT_TRUE(differs);
  // Six draws for each of the 4096 gradient entries, one for each of the 4095 swaps.
  platform::SeedRand(77);
  // That makes 28671 draws. Changing the count would shift every number later drawn from the same
  // generator, even with an unchanged seed.
  for (int i = 0; i < 4096 * 6 + 4095; ++i) platform::Rand();
  EXPECT_EQ(platform::Rand(), next);
}

}  // namespace
