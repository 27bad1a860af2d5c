#pragma once
// The engine's math types. Direct3D's conventions throughout: row vectors multiplied from the
// left (v' = v * M), matrices stored row by row with the translation in m[12], m[13], m[14],
// a left-handed space with y up, angles in radians (data files give degrees; callers convert).

struct Vector2 {
  float x = 0.0f, y = 0.0f;
};

struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Vector4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

// Row i is m[4i] .. m[4i + 3]. A new matrix is the identity.
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& operator[](int i) { return m[i]; }
  float operator[](int i) const { return m[i]; }
  // Element at row r, column c.
  float& At(int r, int c) { return m[4 * r + c]; }
  float At(int r, int c) const { return m[4 * r + c]; }
};

// A new quaternion is the identity rotation.
struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// Points on the plane satisfy a x + b y + c z + d = 0.
struct Plane {
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
};

// A degree from a data file in radians.
constexpr float kRadiansPerDegree = 0.017453292f;

// A new box is empty: any point extends it.
constexpr float kBoxEmptyMin = 999999.0f;
constexpr float kBoxEmptyMax = -999999.0f;
struct Box {
  Vector3 min{kBoxEmptyMin, kBoxEmptyMin, kBoxEmptyMin};
  Vector3 max{kBoxEmptyMax, kBoxEmptyMax, kBoxEmptyMax};
};

// Components 0 .. 1; a new colour is opaque white.
struct ColorRgba {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// Vectors.
void Vector2Copy(Vector2& out, const Vector2& v);
void Vector3Zero(Vector3& v);
void Vector3Set(Vector3& v, float x, float y, float z);
void Vector3Copy(Vector3& out, const Vector3& v);
// Assigns v to out and returns a copy of it.
Vector3 Vector3Assign(Vector3& out, const Vector3& v);
void Vector4Zero(Vector4& v);
Vector3 Vector3Add(const Vector3& a, const Vector3& b);
Vector3 Vector3Sub(const Vector3& a, const Vector3& b);
float Vector3Dot(const Vector3& a, const Vector3& b);
Vector3 Vector3Cross(const Vector3& a, const Vector3& b);
// a + t (b - a).
Vector3 Vector3Lerp(const Vector3& a, const Vector3& b, float t);
// Drops w without dividing by it.
Vector3 Vector3FromVector4(const Vector4& v);
// The length comes from FastInvSqrt; a zero vector has no direction and is not a valid input.
Vector3 Vector3Normalized(const Vector3& v);
void Vector3Normalize(Vector3& v);

// Scalars.
float FloatAbs(float x);
float FloatSin(float x);
float FloatCos(float x);
// 1 / sqrt(x) for positive normal floats, to about float precision.
float FastInvSqrt(float x);

// Matrices. Products and transforms allow an output that is also an input.
void MatrixIdentity(Matrix4& m);
void CopyMatrix(Matrix4& out, const Matrix4& m);
void MatrixSetTranslation(Matrix4& m, const Vector3& t);
// out = a * b: with row vectors, v * out applies a first, then b.
void MatrixMultiply(const Matrix4& a, Matrix4& out, const Matrix4& b);
// a = a * b.
void MatrixMultiplyInPlace(Matrix4& a, const Matrix4& b);
// (x, y, z, 1) * m.
Vector4 TransformPoint(const Matrix4& m, const Vector3& v);
// (x, y, z) times the upper 3 x 3 part: no translation.
Vector3 TransformDirection(const Matrix4& m, const Vector3& v);
// Inverts an affine matrix; any other matrix (last column not (0, 0, 0, 1) within 0.001) is
// copied unchanged. A singular 3 x 3 part is not a valid input.
void MatrixInverse(const Matrix4& m, Matrix4& out);
void MatrixInvert(Matrix4& m);
// Rotates a vector about x, then y, then z.
Matrix4 MatrixRotationEuler(float x, float y, float z);
// Note the sense: (1, 0, 0) turned about (0, 0, 1) by a quarter turn ends at (0, -1, 0), the
// opposite of MatrixRotationEuler and MatrixFromQuaternion for the same angle. Panorama faces
// and puzzle lids are built on exactly this matrix.
Matrix4 MatrixRotationAxis(const Vector3& axis, float angle);
// MatrixFromQuaternion(a b) = MatrixFromQuaternion(b) * MatrixFromQuaternion(a): the product
// a b turns by b first, then by a.
Matrix4 MatrixFromQuaternion(const Quaternion& q);
// The world matrix of an object at eye looking at target (y up); a camera's view matrix is
// its inverse. Looking straight up or down is not a valid input.
Matrix4 MatrixLookAt(const Vector3& eye, const Vector3& target);
// The same with another unit up axis (looking along it is not a valid input).
Matrix4 MatrixLookAtWithUp(const Vector3& eye, const Vector3& target, const Vector3& up);
// (0, 0, 800, 600, -1, 1) maps pixel (0, 0) to (-1, 1) and keeps z.
void MatrixOrtho(Matrix4& out, float left, float top, float right, float bottom, float zNear,
                 float zFar);
// The projection the scene, shadow and mirror cameras are tuned to. It is not the textbook
// form: m[11] = 2 n f / (f - n) and m[14] = -1, m[15] = 0.
void MatrixPerspective(Matrix4& out, float fieldOfView, float aspect, float zNear, float zFar);
// Reflection through a plane with a unit normal.
Matrix4 MatrixReflect(const Plane& plane);

// Quaternions.
// out = a b (Hamilton product).
void QuaternionMultiply(const Quaternion& a, Quaternion& out, const Quaternion& b);
void QuaternionMultiplyInPlace(Quaternion& a, const Quaternion& b);
Quaternion QuaternionFromAxisAngle(const Vector3& axis, float angle);
Quaternion QuaternionFromMatrix(const Matrix4& m);
// Spherical interpolation from a (t = 0) to b (t = 1). Two rotations more than a half turn
// apart (negative dot product) are not interpolated: the result jumps from a to b at t = 0.5.
void QuaternionSlerp(const Quaternion& a, Quaternion& out, const Quaternion& b, float t);

// Planes.
Plane PlaneFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2);
// The point where the line through origin along direction meets the plane, at or after
// origin. False when the line is parallel or the point lies behind origin.
bool PlaneIntersectRay(const Plane& plane, const Vector3& origin, const Vector3& direction,
                       Vector3& out);
// n . point - d: d read with the opposite sign to PlaneFromPoints, which the mirrors expect.
float PlaneDistance(const Plane& plane, const Vector3& point);
void PlaneNormalize(Plane& plane);

// Boxes.
void BoxReset(Box& box);
void BoxExtend(Box& box, const Vector3& point);
void BoxCopy(Box& out, const Box& box);
// The box around the eight corners of `box` moved by `m` (w ignored), corners taken from
// (min x, min y, min z) to (max x, max y, max z) with z changing fastest: a model's world box.
Box BoxTransformed(const Box& box, const Matrix4& m);
