/*
 * Implements the vector, matrix, quaternion, plane and box arithmetic as free functions that keep
 * no state between calls. Larger operations are built from small ones: normalising goes through
 * FastInvSqrt, and look-at matrices, axis rotations and planes go through Vector3Normalized.
 * Matrix and quaternion products and the matrix inverse collect their result in a local and store
 * it last, which lets the in-place forms pass one object as both input and output.
 */
#include "core/Math.h"

#include <bit>
#include <cmath>
#include <cstdint>

// ---- Vectors ----

void Vector2Copy(Vector2& out, const Vector2& v) { out = v; }
void Vector3Zero(Vector3& v) { v = Vector3{}; }
void Vector3Set(Vector3& v, float x, float y, float z) { v = Vector3{x, y, z}; }
void Vector3Copy(Vector3& out, const Vector3& v) { out = v; }

Vector3 Vector3Assign(Vector3& out, const Vector3& v) {
  out = v;
  return out;
}

void Vector4Zero(Vector4& v) { v = Vector4{}; }

Vector3 Vector3Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Vector3Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Vector3Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Vector3Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// t is not clamped, so values outside 0 .. 1 extrapolate: from 0 to 10, t = 1.5 gives 15.
Vector3 Vector3Lerp(const Vector3& a, const Vector3& b, float t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

Vector3 Vector3FromVector4(const Vector4& v) { return {v.x, v.y, v.z}; }

Vector3 Vector3Normalized(const Vector3& v) {
  float s = Vector3Dot(v, v);
  // s / sqrt(s) is sqrt(s), so one FastInvSqrt yields the length: for (3, 0, 4), s is 25, 0.2 * 25
  // is 5 and the result is (0.6, 0, 0.8).
  float length = FastInvSqrt(s) * s;
  return {v.x / length, v.y / length, v.z / length};
}

void Vector3Normalize(Vector3& v) { v = Vector3Normalized(v); }

// ---- Scalars ----

float FloatAbs(float x) { return std::fabs(x); }
float FloatSin(float x) { return std::sin(x); }
float FloatCos(float x) { return std::cos(x); }

float FastInvSqrt(float x) {
  uint32_t bits = std::bit_cast<uint32_t>(x);
  // Shifting the bits right roughly halves the exponent and the subtraction negates it, which
  // gives a first guess at 1 / sqrt(x).
  float y = std::bit_cast<float>((0xBE6EB508u - bits) >> 1);
  // x / 2 by lowering the exponent by one.
  float h = std::bit_cast<float>(bits - 0x800000u);
  // Each Newton step shrinks the error of the guess: for x = 4, h is 2 and 0.49 becomes 0.49 *
  // (1.5 - 2 * 0.2401) = 0.4997.
  for (int i = 0; i < 3; ++i) y = y * (1.5f - h * y * y);
  return y;
}

// ---- Matrices ----

void MatrixIdentity(Matrix4& m) { m = Matrix4{}; }
void CopyMatrix(Matrix4& out, const Matrix4& m) { out = m; }

void MatrixSetTranslation(Matrix4& m, const Vector3& t) {
  m[12] = t.x;
  m[13] = t.y;
  m[14] = t.z;
}

void MatrixMultiply(const Matrix4& a, Matrix4& out, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.At(i, j) = a.At(i, 0) * b.At(0, j) + a.At(i, 1) * b.At(1, j) + a.At(i, 2) * b.At(2, j) +
                   a.At(i, 3) * b.At(3, j);
    }
  }
  out = r;
}

void MatrixMultiplyInPlace(Matrix4& a, const Matrix4& b) { MatrixMultiply(a, a, b); }

Vector4 TransformPoint(const Matrix4& m, const Vector3& v) {
  return {v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
          v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14],
          v.x * m[3] + v.y * m[7] + v.z * m[11] + m[15]};
}

Vector3 TransformDirection(const Matrix4& m, const Vector3& v) {
  return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
          v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

void MatrixInverse(const Matrix4& m, Matrix4& out) {
  constexpr float kAffineTolerance = 0.001f;
  if (std::fabs(m[15] - 1.0f) > kAffineTolerance || std::fabs(m[3]) > kAffineTolerance ||
      std::fabs(m[7]) > kAffineTolerance || std::fabs(m[11]) > kAffineTolerance) {
    out = m;
    return;
  }
  // Cofactors of the upper 3 x 3 part, transposed, over its determinant.
  float c00 = m[5] * m[10] - m[6] * m[9];
  float c01 = m[6] * m[8] - m[4] * m[10];
  float c02 = m[4] * m[9] - m[5] * m[8];
  float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  float inv = 1.0f / det;
  Matrix4 r;
  r[0] = c00 * inv;
  r[1] = (m[2] * m[9] - m[1] * m[10]) * inv;
  r[2] = (m[1] * m[6] - m[2] * m[5]) * inv;
  r[4] = c01 * inv;
  r[5] = (m[0] * m[10] - m[2] * m[8]) * inv;
  r[6] = (m[2] * m[4] - m[0] * m[6]) * inv;
  r[8] = c02 * inv;
  r[9] = (m[1] * m[8] - m[0] * m[9]) * inv;
  r[10] = (m[0] * m[5] - m[1] * m[4]) * inv;
  for (int j = 0; j < 3; ++j) {
    // The inverse translation is the old one sent through the inverted 3 x 3 part and negated, so
    // that part must be complete first. A scale of 2 with translation (4, 0, 0) gives r[0] = 0.5
    // and r[12] = -(4 * 0.5) = -2.
    r[12 + j] = -(m[12] * r[j] + m[13] * r[4 + j] + m[14] * r[8 + j]);
  }
  r[3] = r[7] = r[11] = 0.0f;
  r[15] = 1.0f;
  out = r;
}

void MatrixInvert(Matrix4& m) { MatrixInverse(m, m); }

// The product of the x, y and z rotations in that order, already multiplied out. The last row and
// column keep the identity's values, so there is no translation.
Matrix4 MatrixRotationEuler(float x, float y, float z) {
  float cx = std::cos(x), sx = std::sin(x);
  float cy = std::cos(y), sy = std::sin(y);
  float cz = std::cos(z), sz = std::sin(z);
  Matrix4 m;
  m[0] = cz * cy;
  m[1] = sz * cy;
  m[2] = -sy;
  m[4] = cz * sy * sx - sz * cx;
  m[5] = sz * sy * sx + cz * cx;
  m[6] = cy * sx;
  m[8] = cz * sy * cx + sz * sx;
  m[9] = sz * sy * cx - cz * sx;
  m[10] = cy * cx;
  return m;
}

Matrix4 MatrixRotationAxis(const Vector3& axis, float angle) {
  Vector3 n = Vector3Normalized(axis);
  float x = n.x, y = n.y, z = n.z;
  float c = std::cos(angle), s = std::sin(angle), e = 1.0f - c;
  Matrix4 m;
  m[0] = c + e * x * x;
  m[1] = e * x * y - z * s;
  m[2] = e * x * z + y * s;
  m[4] = e * x * y + z * s;
  m[5] = c + e * y * y;
  m[6] = e * y * z - x * s;
  m[8] = e * x * z - y * s;
  m[9] = e * y * z + x * s;
  m[10] = c + e * z * z;
  return m;
}

// Expects a unit quaternion: the diagonal terms rely on x, y, z and w having squares that add up
// to 1.
Matrix4 MatrixFromQuaternion(const Quaternion& q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4 m;
  m[0] = 1 - 2 * y * y - 2 * z * z;
  m[1] = 2 * x * y + 2 * z * w;
  m[2] = 2 * x * z - 2 * y * w;
  m[4] = 2 * x * y - 2 * z * w;
  m[5] = 1 - 2 * x * x - 2 * z * z;
  m[6] = 2 * y * z + 2 * x * w;
  m[8] = 2 * x * z + 2 * y * w;
  m[9] = 2 * y * z - 2 * x * w;
  m[10] = 1 - 2 * x * x - 2 * y * y;
  return m;
}

Matrix4 MatrixLookAt(const Vector3& eye, const Vector3& target) {
  return MatrixLookAtWithUp(eye, target, Vector3{0.0f, 1.0f, 0.0f});
}

Matrix4 MatrixLookAtWithUp(const Vector3& eye, const Vector3& target, const Vector3& up) {
  Vector3 f = Vector3Normalized(Vector3Sub(target, eye));
  float along = Vector3Dot(up, f);
  // Removes the part of up that lies along f, so u stays perpendicular to the view when the target
  // is higher or lower than the eye.
  Vector3 u = Vector3Normalized({up.x - along * f.x, up.y - along * f.y, up.z - along * f.z});
  Vector3 r = Vector3Cross(u, f);
  Matrix4 m;
  const Vector3 rows[4] = {r, u, f, eye};
  for (int i = 0; i < 4; ++i) {
    m.At(i, 0) = rows[i].x;
    m.At(i, 1) = rows[i].y;
    m.At(i, 2) = rows[i].z;
  }
  return m;
}

void MatrixOrtho(Matrix4& out, float left, float top, float right, float bottom, float zNear,
                 float zFar) {
  Matrix4 m;
  for (float& e : m.m) e = 0.0f;
  // With left 0, right 800, top 0 and bottom 600, x = 800 maps to 800 * 2 / 800 - 1 = 1 and y =
  // 600 to -600 * 2 / 600 + 1 = -1; the minus in m[5] turns y down into y up.
  m[0] = 2.0f / (right - left);
  m[5] = -2.0f / (bottom - top);
  m[10] = 2.0f / (zFar - zNear);
  m[12] = -(right + left) / (right - left);
  m[13] = (top + bottom) / (bottom - top);
  m[14] = (zNear + zFar) / (zFar - zNear);
  m[15] = 1.0f;
  out = m;
}

void MatrixPerspective(Matrix4& out, float fieldOfView, float aspect, float zNear, float zFar) {
  // t is half the view's height at zNear, so fieldOfView is the vertical angle. m[5] comes to 1 /
  // tan(fieldOfView / 2) and m[0] to that over aspect: a quarter turn at 4:3 gives 1 and 0.75.
  float t = zNear * std::tan(fieldOfView / 2.0f);
  float w = 2.0f * t * aspect;
  Matrix4 m;
  for (float& e : m.m) e = 0.0f;
  m[0] = 2.0f * zNear / w;
  m[5] = 2.0f * zNear / (2.0f * t);
  m[10] = (zNear + zFar) / (zFar - zNear);
  m[11] = 2.0f * zNear * zFar / (zFar - zNear);
  m[14] = -1.0f;
  m[15] = 0.0f;
  out = m;
}

// Moves each point against the normal by twice its plane value: p - 2 (n . p + d) n. For the plane
// y = 1 (b = 1, d = -1), m[5] is -1 and m[13] is 2, so y = 3 lands at -1.
Matrix4 MatrixReflect(const Plane& p) {
  float a = p.a, b = p.b, c = p.c, d = p.d;
  Matrix4 m;
  m[0] = 1 - 2 * a * a;
  m[1] = -2 * a * b;
  m[2] = -2 * a * c;
  m[4] = -2 * a * b;
  m[5] = 1 - 2 * b * b;
  m[6] = -2 * b * c;
  m[8] = -2 * a * c;
  m[9] = -2 * b * c;
  m[10] = 1 - 2 * c * c;
  m[12] = -2 * a * d;
  m[13] = -2 * b * d;
  m[14] = -2 * c * d;
  return m;
}

// ---- Quaternions ----

void QuaternionMultiply(const Quaternion& a, Quaternion& out, const Quaternion& b) {
  Quaternion r;
  r.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
  r.y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
  r.z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
  r.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
  out = r;
}

void QuaternionMultiplyInPlace(Quaternion& a, const Quaternion& b) { QuaternionMultiply(a, a, b); }

Quaternion QuaternionFromAxisAngle(const Vector3& axis, float angle) {
  Vector3 n = Vector3Normalized(axis);
  // A quaternion holds half the angle: a half turn about y gives (0, 1, 0, 0).
  float s = std::sin(angle / 2.0f);
  return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f)};
}

Quaternion QuaternionFromMatrix(const Matrix4& m) {
  Quaternion q;
  float trace = m[0] + m[5] + m[10];
  if (trace > 0.0f) {
    // For a rotation matrix the trace is 4 w w - 1, so s is 2 w, and a difference such as m[6] -
    // m[9] = 4 x w divides down to x.
    float s = std::sqrt(trace + 1.0f);
    q.w = s / 2.0f;
    q.x = (m[6] - m[9]) / (2.0f * s);
    q.y = (m[8] - m[2]) / (2.0f * s);
    q.z = (m[1] - m[4]) / (2.0f * s);
    return q;
  }
  static const int kNext[3] = {1, 2, 0};
  int i = 0;
  // Here w may be near 0 and unfit as a divisor, so the largest diagonal entry picks the component
  // to solve first. A half turn about y has the diagonal (-1, 1, -1), which gives i = 1, s = 2 and
  // y = 1.
  if (m[5] > m[0]) i = 1;
  if (m[10] > m.At(i, i)) i = 2;
  int j = kNext[i];
  int k = kNext[j];
  float s = std::sqrt(m.At(i, i) - m.At(j, j) - m.At(k, k) + 1.0f);
  float xyz[3];
  xyz[i] = s / 2.0f;
  float h = s != 0.0f ? 1.0f / (2.0f * s) : 0.0f;
  q.w = (m.At(j, k) - m.At(k, j)) * h;
  xyz[j] = (m.At(i, j) + m.At(j, i)) * h;
  xyz[k] = (m.At(i, k) + m.At(k, i)) * h;
  q.x = xyz[0];
  q.y = xyz[1];
  q.z = xyz[2];
  return q;
}

void QuaternionSlerp(const Quaternion& a, Quaternion& out, const Quaternion& b, float t) {
  float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // Rounding can push c slightly past 1; the absolute value keeps the root from becoming NaN. The
  // check on s that follows protects the weights, which divide by it.
  float s = std::sqrt(std::fabs(1.0f - c * c));
  if (s < 1.1920929e-7f) {
    out = a;
    return;
  }
  if (c < 0.0f) {
    out = std::fabs(t) > 0.5f ? b : a;
    return;
  }
  float theta = std::atan2(s, c);
  // The sine weights keep the result at unit length: for c = 0 and t = 0.5 both are 0.7071.
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  out = {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// ---- Planes ----

Plane PlaneFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  // The order of the points decides which way the normal faces: (0, 0, 0), (1, 0, 0), (0, 1, 0)
  // give (0, 0, 1), and swapping the last two flips it. Points on one line have no normal.
  Vector3 n = Vector3Normalized(Vector3Cross(Vector3Sub(p1, p0), Vector3Sub(p2, p0)));
  return {n.x, n.y, n.z, -Vector3Dot(n, p0)};
}

bool PlaneIntersectRay(const Plane& plane, const Vector3& origin, const Vector3& direction,
                       Vector3& out) {
  Vector3 n{plane.a, plane.b, plane.c};
  float e = Vector3Dot(n, origin) + plane.d;
  float g = Vector3Dot(n, Vector3Add(origin, direction)) + plane.d;
  if (e == g) return false;
  // r counts lengths of direction, and the normal's scale cancels out. From y = 4 along (0, -2, 0)
  // to the plane y = 0, e is 4, g is 2 and r is 2.
  float r = -e / (g - e);
  if (r < 0.0f) return false;
  out = {origin.x + r * direction.x, origin.y + r * direction.y, origin.z + r * direction.z};
  return true;
}

float PlaneDistance(const Plane& plane, const Vector3& point) {
  return plane.a * point.x + plane.b * point.y + plane.c * point.z - plane.d;
}

void PlaneNormalize(Plane& plane) {
  float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
  plane.a /= length;
  plane.b /= length;
  plane.c /= length;
  // d is scaled along with the normal so that the same points still satisfy the plane equation.
  plane.d /= length;
}

// ---- Boxes ----

void BoxReset(Box& box) { box = Box{}; }

void BoxExtend(Box& box, const Vector3& p) {
  // Minimum and maximum are tested independently because the first point put into an empty box has
  // to become both.
  if (box.min.x > p.x) box.min.x = p.x;
  if (box.min.y > p.y) box.min.y = p.y;
  if (box.min.z > p.z) box.min.z = p.z;
  if (box.max.x < p.x) box.max.x = p.x;
  if (box.max.y < p.y) box.max.y = p.y;
  if (box.max.z < p.z) box.max.z = p.z;
}

void BoxCopy(Box& out, const Box& box) { out = box; }

Box BoxTransformed(const Box& box, const Matrix4& m) {
  Box r;
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of corner choose the side on each axis: 5 is (max x, min y, max z). All eight are
    // needed, since a rotation can make any of them the outermost.
    Vector3 p{(corner & 4) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
              (corner & 1) ? box.max.z : box.min.z};
    BoxExtend(r, Vector3FromVector4(TransformPoint(m, p)));
  }
  return r;
}
