#pragma once
// A convex region of space bounded by planes, each with its inside in front (positive plane
// values): a camera's view frustum, a light's frustum, or what an eye sees through an object's
// box. Boxes are tested with one corner per plane, chosen when the planes are set, so a test
// costs one dot product per plane; polygons are clipped plane by plane.

#include <cstdint>

#include "core/Math.h"

class Polygon;

// min -= (dx, dy, dz), max += (dx, dy, dz).
void BoxGrow(Box& box, float dx, float dy, float dz);

class ConvexVolume {
 public:
  static constexpr int kMaxPlanes = 32;
  // One plane per edge; the last plane slot is never filled from a polygon.
  static constexpr int kMaxPolygonPoints = 31;

  ConvexVolume() { Clear(); }

  // No planes, every slot zero.
  void Clear();
  // The frustum of a view and a projection: left, right, top, bottom and near, normalised.
  // There is no far plane. With the engine's perspective the near plane sits close to distance
  // 1 whatever near the projection was made with.
  void FromMatrix(const Matrix4& view, const Matrix4& projection);
  // One plane through the eye and each edge p(i) -> p(i + 1) of the outline (the last joins the
  // first). Which side is inside follows the winding: callers pick this or the reversed form
  // so that the outline's interior is in front. Edges shorter than 0.1 on every axis, and edges
  // whose line passes through the eye, give no plane. False, with the volume as it was, for
  // more than 31 points.
  bool FromPolygon(const Vector3& eye, const Vector3* points, int count);
  // The same with the points walked from the last to the first.
  bool FromPolygonReversed(const Vector3& eye, const Vector3* points, int count);
  // With 4 or 5 planes, the plane becomes plane 4 (a far or clip plane added to a frustum
  // without one) and the count 5; otherwise nothing.
  void SetPlane4(const Plane& plane);

  // False when the box lies wholly outside some plane; a box that only touches a plane from
  // outside is outside. True for boxes inside or crossing.
  bool TestBox(const Box& box) const;

  // The part of `in` on or in front of the plane, into `out` (which must not be `in`), with
  // in's plane. False when fewer than 3 points remain, and when the result would pass 16
  // points (out is then empty).
  static bool ClipPolygon(const Polygon& in, const Plane& plane, Polygon& out);
  // `in` clipped by every plane in order. False as soon as a step leaves 2 points or fewer,
  // with that step's result in out. A volume without planes copies in: true for more than 2
  // points.
  bool ClipToVolume(const Polygon& in, Polygon& out) const;

  int PlaneCount() const { return count_; }
  const Plane& PlaneAt(int i) const { return planes_[i]; }

 private:
  // Fills the planes from the outline walked by step (+1 or -1); the count is checked.
  void FromOutline(const Vector3& eye, const Vector3* points, int count, bool reversed);
  // Per plane, the box values (min x, min y, min z, max x, max y, max z: 0 .. 5) of the corner
  // farthest along its normal, then of the opposite corner.
  void RebuildCorners();

  int count_ = 0;
  Plane planes_[kMaxPlanes];
  uint8_t corners_[kMaxPlanes][6] = {};
};
