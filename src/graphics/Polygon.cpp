/*
 * Tells which side of a plane a point lies on, tests whether a point is inside a flat outline, and
 * turns a loose set of points into an ordered loop. Contains drops one axis through Project and
 * works in two dimensions, while ReduceToOutline stays in space and judges candidate edges with
 * PointSide. Both read the polygon's plane, so it must be set before either is called.
 */
#include "graphics/Polygon.h"

#include <cmath>

namespace {

// The two coordinates left when the one along `drop` (0 x, 1 y, 2 z) is taken away.
void Project(const Vector3& p, int drop, float& u, float& v) {
  switch (drop) {
    case 0:
      u = p.y;
      v = p.z;
      break;
    case 1:
      u = p.x;
      v = p.z;
      break;
    default:
      u = p.x;
      v = p.y;
      break;
  }
}

}  // namespace

float PlaneValue(const Plane& plane, const Vector3& p) {
  return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

int PointSide(const Vector3& point, const Plane& plane) {
  const float value = PlaneValue(plane, point);
  if (value < -0.001f) return -1;
  if (value > 0.001f) return 1;
  return 0;
}

bool Polygon::Contains(const Vector3& q) const {
  const float a = std::fabs(plane.a);
  const float b = std::fabs(plane.b);
  const float c = std::fabs(plane.c);
  const int drop = (b >= a && b >= c) ? 1 : (c >= a ? 2 : 0);
  const int n = ClampedCount();
  float qu = 0.0f, qv = 0.0f;
  Project(q, drop, qu, qv);
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    float iu = 0.0f, iv = 0.0f, ju = 0.0f, jv = 0.0f;
    Project(points[i], drop, iu, iv);
    Project(points[j], drop, ju, jv);
    // The first half holds only when the edge's ends lie on different sides of qv, so the division
    // never meets jv == iv. In a unit square with q at (0.25, 0.5), the edge at u = 1 flips
    // `inside` and the edge at u = 0 does not, which leaves it true.
    if ((iv > qv) != (jv > qv) && qu < (ju - iu) * (qv - iv) / (jv - iv) + iu) inside = !inside;
  }
  return inside;
}

void Polygon::ReduceToOutline() {
  const int n = ClampedCount();
  if (n < 4) return;
  const Vector3 normal{plane.a, plane.b, plane.c};

  // Every ordered pair j -> k whose plane along the normal has all points on or in front of it,
  // and at least one in front: an edge of the outline, walked one way round.
  struct Edge {
    int from, to;
  };
  Edge edges[kMaxPoints * (kMaxPoints - 1)];
  int edgeCount = 0;
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k) {
      if (j == k) continue;
      const Vector3 along = Vector3Sub(points[k], points[j]);
      // This equals along x normal, since along x along is zero. Swapping j and k turns the sign,
      // so at most one direction of a pair can be kept.
      const Vector3 side = Vector3Cross(along, Vector3Add(along, normal));
      const float length = std::sqrt(Vector3Dot(side, side));
      // Points that coincide seen along the normal span no plane.
      if (!(length > 0.0f) || !std::isfinite(length)) continue;
      Plane edgePlane;
      edgePlane.a = side.x / length;
      edgePlane.b = side.y / length;
      edgePlane.c = side.z / length;
      edgePlane.d =
          -(edgePlane.a * points[j].x + edgePlane.b * points[j].y + edgePlane.c * points[j].z);
      bool behind = false, inFront = false;
      for (int i = 0; i < n && !behind; ++i) {
        const int s = PointSide(points[i], edgePlane);
        behind = s < 0;
        inFront = inFront || s > 0;
      }
      if (!behind && inFront) edges[edgeCount++] = Edge{j, k};
    }
  }
  if (edgeCount <= 2) {
    count = edgeCount;
    return;
  }

  int loop[kMaxPoints];
  int length = 0;
  loop[length++] = edges[0].from;
  loop[length++] = edges[0].to;
  while (length < kMaxPoints && loop[length - 1] != loop[0]) {
    int next = -1;
    for (int e = 0; e < edgeCount && next < 0; ++e)
      if (edges[e].from == loop[length - 1]) next = edges[e].to;
    if (next < 0) break;
    bool seen = false;
    // The search starts at 1 because coming back to loop[0] is the wanted end of the walk.
    for (int i = 1; i < length && !seen; ++i) seen = loop[i] == next;
    if (seen) break;
    loop[length++] = next;
  }
  // Points are gathered in a second array first, since writing them straight back would overwrite
  // ones the loop still refers to.
  Vector3 outline[kMaxPoints];
  for (int i = 0; i < length; ++i) outline[i] = points[loop[i]];
  for (int i = 0; i < length; ++i) points[i] = outline[i];
  count = length;
}
