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

bool Polygon::Contains(const Vector3& q) const {
  const float a = std::fabs(plane.a);
  const float b = std::fabs(plane.b);
  const float c = std::fabs(plane.c);
  const int drop = (b >= a && b >= c) ? 1 : (c >= a ? 2 : 0);
  const int n = count < kMaxPoints ? count : kMaxPoints;
  float qu = 0.0f, qv = 0.0f;
  Project(q, drop, qu, qv);
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    float iu = 0.0f, iv = 0.0f, ju = 0.0f, jv = 0.0f;
    Project(points[i], drop, iu, iv);
    Project(points[j], drop, ju, jv);
    if ((iv > qv) != (jv > qv) && qu < (ju - iu) * (qv - iv) / (jv - iv) + iu) inside = !inside;
  }
  return inside;
}
