/*
 * Builds sets of inward-facing planes from a frustum or from an eye and an outline, then tests
 * boxes and clips polygons against them. The filled planes are the first count_ slots. Whatever
 * changes a plane must call RebuildCorners afterwards, since TestBox trusts the corner choices
 * stored there.
 */
#include "graphics/ConvexVolume.h"

#include <cmath>

#include "graphics/Polygon.h"

namespace {

// The box's six values in the order the corner selections index them.
float BoxValue(const Box& box, int i) {
  switch (i) {
    case 0:
      return box.min.x;
    case 1:
      return box.min.y;
    case 2:
      return box.min.z;
    case 3:
      return box.max.x;
    case 4:
      return box.max.y;
    default:
      return box.max.z;
  }
}

// Column `column` of m plus `sign` times column `other` (none when other < 0), normalised.
Plane ColumnPlane(const Matrix4& m, int column, float sign, int other) {
  Plane p;
  float* out[4] = {&p.a, &p.b, &p.c, &p.d};
  for (int row = 0; row < 4; ++row) {
    *out[row] = m.At(row, column);
    if (other >= 0) *out[row] += sign * m.At(row, other);
  }
  PlaneNormalize(p);
  return p;
}

}  // namespace

void BoxGrow(Box& box, float dx, float dy, float dz) {
  box.min.x -= dx;
  box.min.y -= dy;
  box.min.z -= dz;
  box.max.x += dx;
  box.max.y += dy;
  box.max.z += dz;
}

void ConvexVolume::Clear() {
  count_ = 0;
  for (Plane& p : planes_) p = Plane{};
  RebuildCorners();
}

void ConvexVolume::RebuildCorners() {
  for (int i = 0; i < kMaxPlanes; ++i) {
    const Plane& p = planes_[i];
    uint8_t* c = corners_[i];
    // A normal of (1, -1, 0) selects 3, 1, 5: max x, min y, max z. The opposite corner is then 0,
    // 4, 2.
    c[0] = p.a >= 0.0f ? 3 : 0;
    c[1] = p.b >= 0.0f ? 4 : 1;
    c[2] = p.c >= 0.0f ? 5 : 2;
    c[3] = c[0] == 3 ? 0 : 3;
    c[4] = c[1] == 4 ? 1 : 4;
    c[5] = c[2] == 5 ? 2 : 5;
  }
}

void ConvexVolume::FromMatrix(const Matrix4& view, const Matrix4& projection) {
  Matrix4 m;
  // The product lands in the middle argument.
  MatrixMultiply(view, m, projection);
  // Points are row vectors, so a column's dot product gives one clip coordinate. Column 3 is w and
  // column 0 is x: w + x >= 0 is the inside of the left edge, w - x >= 0 that of the right.
  planes_[0] = ColumnPlane(m, 3, 1.0f, 0);   // left
  planes_[1] = ColumnPlane(m, 3, -1.0f, 0);  // right
  planes_[2] = ColumnPlane(m, 3, -1.0f, 1);  // top
  planes_[3] = ColumnPlane(m, 3, 1.0f, 1);   // bottom
  planes_[4] = ColumnPlane(m, 2, 0.0f, -1);  // near
  count_ = 5;
  RebuildCorners();
}

bool ConvexVolume::FromPolygon(const Vector3& eye, const Vector3* points, int count) {
  if (count > kMaxPolygonPoints) return false;
  FromOutline(eye, points, count, false);
  return true;
}

bool ConvexVolume::FromPolygonReversed(const Vector3& eye, const Vector3* points, int count) {
  if (count > kMaxPolygonPoints) return false;
  FromOutline(eye, points, count, true);
  return true;
}

void ConvexVolume::FromOutline(const Vector3& eye, const Vector3* points, int count,
                               bool reversed) {
  count_ = 0;
  for (int step = 0; step < count; ++step) {
    const int i = reversed ? count - 1 - step : step;
    // For 4 points the reversed walk takes edges 3-2, 2-1, 1-0 and 0-3, which flips every normal.
    const int next = reversed ? (i + count - 1) % count : (i + 1) % count;
    const Vector3 e = Vector3Sub(points[next], points[i]);
    if (!(std::fabs(e.x) > 0.1f || std::fabs(e.y) > 0.1f || std::fabs(e.z) > 0.1f)) continue;
    // Perpendicular to both the edge and the line to the eye, so the plane holds them both; d
    // below makes its value 0 at the eye.
    const Vector3 n = Vector3Cross(Vector3Sub(eye, points[i]), e);
    const float length = std::sqrt(Vector3Dot(n, n));
    // An edge in line with the eye spans no plane through it.
    if (!(length > 0.0f) || !std::isfinite(length)) continue;
    Plane& p = planes_[count_++];
    p.a = n.x / length;
    p.b = n.y / length;
    p.c = n.z / length;
    p.d = -(p.a * eye.x + p.b * eye.y + p.c * eye.z);
  }
  RebuildCorners();
}

void ConvexVolume::SetPlane4(const Plane& plane) {
  if (count_ != 4 && count_ != 5) return;
  // After FromMatrix this slot holds the near plane, which is replaced; after an outline that gave
  // four planes it is a fifth.
  planes_[4] = plane;
  count_ = 5;
  RebuildCorners();
}

bool ConvexVolume::TestBox(const Box& box) const {
  for (int i = 0; i < count_; ++i) {
    const Plane& p = planes_[i];
    const uint8_t* c = corners_[i];
    // This corner lies farthest along the normal, so if it is not in front, no point of the box
    // is. A box can still pass every plane while lying outside near a corner of the volume.
    const float value =
        p.a * BoxValue(box, c[0]) + p.b * BoxValue(box, c[1]) + p.c * BoxValue(box, c[2]) + p.d;
    if (!(value > 0.0f)) return false;
  }
  return true;
}

bool ConvexVolume::ClipPolygon(const Polygon& in, const Plane& plane, Polygon& out) {
  const int n = in.ClampedCount();
  out.plane = in.plane;
  int made = 0;
  for (int i = 0; i < n; ++i) {
    const Vector3& p = in.points[i];
    const Vector3& s = in.points[(i + 1) % n];
    const float vp = PlaneValue(plane, p);
    const float vs = PlaneValue(plane, s);
    const bool inside = vp >= 0.0f;
    // One for a point that is kept and one for an edge that crosses, counted before either is
    // written so that the array cannot overrun.
    const int adds = (inside ? 1 : 0) + (inside != (vs >= 0.0f) ? 1 : 0);
    if (made + adds > Polygon::kMaxPoints) {
      out.count = 0;
      return false;
    }
    if (inside) out.points[made++] = p;
    // Values of 3 and -1 cross at -3 / -4 = 0.75 of the way. The ends lie on different sides, so
    // the divisor is not 0.
    if (inside != (vs >= 0.0f)) out.points[made++] = Vector3Lerp(p, s, (0.0f - vp) / (vs - vp));
  }
  out.count = made;
  return made > 2;
}

bool ConvexVolume::ClipToVolume(const Polygon& in, Polygon& out) const {
  if (count_ == 0) {
    out = in;
    return in.count > 2;
  }
  Polygon scratch[2];
  const Polygon* source = &in;
  // Steps alternate between the two scratch polygons, starting with 0, and the last writes out.
  // Clipping in place therefore needs its input copied, and slot 1 is free until step 1, when the
  // copy has been used.
  if (&in == &out) {
    scratch[1] = in;
    source = &scratch[1];
  }
  for (int i = 0; i < count_; ++i) {
    Polygon& target = i == count_ - 1 ? out : scratch[i & 1];
    const bool kept = ClipPolygon(*source, planes_[i], target);
    if (!kept) {
      // A step before the last leaves its result in scratch, so it is copied for the caller.
      if (&target != &out) out = target;
      return false;
    }
    source = &target;
  }
  return true;
}
