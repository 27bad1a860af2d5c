#pragma once
// A flat convex or concave outline of up to 16 points with its plane: the unit of clipping and
// of point-in-polygon tests (picking a model's triangles, shadow receivers).

#include "core/Math.h"

// a x + b y + c z + d: positive in front of the plane, which is inside a volume. (PlaneDistance
// reads d with the other sign.)
float PlaneValue(const Plane& plane, const Vector3& point);

// -1 behind the plane, 1 in front, 0 within 0.001 of it.
int PointSide(const Vector3& point, const Plane& plane);

class Polygon {
 public:
  static constexpr int kMaxPoints = 16;

  // Whether q, taken to lie in the polygon's plane, is inside, by the even-odd rule in the two
  // axes the plane shows best (the normal's largest component is dropped).
  bool Contains(const Vector3& q) const;

  // Replaces the points by their convex outline seen along the plane's normal, as a loop that
  // repeats its first point at the end (a square gives 5 points). Fewer than 4 points are left
  // as they are. When 2 edges or fewer bound the points (all on one line), only the count
  // changes, to that number of edges. Points that coincide or lie on an edge of the outline
  // make several edges leave one point; the loop then stops at the first point it would visit
  // twice, and never holds more than 16 points.
  void ReduceToOutline();

  // The count held to 0 .. 16, for polygons whose count was set by hand.
  int ClampedCount() const { return count < 0 ? 0 : (count < kMaxPoints ? count : kMaxPoints); }

  Plane plane;
  Vector3 points[kMaxPoints];
  int count = 0;
};
