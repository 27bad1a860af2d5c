#pragma once
// A flat convex or concave outline of up to 16 points with its plane: the unit of clipping and
// of point-in-polygon tests (picking a model's triangles).

#include "core/Math.h"

class Polygon {
 public:
  static constexpr int kMaxPoints = 16;

  // Whether q, taken to lie in the polygon's plane, is inside, by the even-odd rule in the two
  // axes the plane shows best (the normal's largest component is dropped).
  bool Contains(const Vector3& q) const;

  Plane plane;
  Vector3 points[kMaxPoints];
  int count = 0;
};
