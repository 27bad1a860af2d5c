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
