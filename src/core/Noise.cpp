#include "core/Noise.h"

#include <cmath>

#include "platform/Random.h"

namespace {

constexpr int kSize = 4096;
constexpr int kMask = 0xFF;  // lattice indices wrap to 8 bits, far inside the tables
constexpr int kTableSize = kSize + kSize + 2;
constexpr float kOffset = 4096.0f;

int g_permutation[kTableSize];
float g_gradient1[kTableSize];
float g_gradient2[kTableSize][2];
float g_gradient3[kTableSize][3];
bool g_ready = false;

float RandomComponent() {
  return float((platform::Rand() % (kSize + kSize)) - kSize) / float(kSize);
}

// A zero gradient stays zero rather than turning into NaN.
template <int N>
void NormalizeGradient(float (&v)[N]) {
  float s = 0.0f;
  for (float c : v) s += c * c;
  if (s == 0.0f) return;
  float length = std::sqrt(s);
  for (float& c : v) c /= length;
}

float SCurve(float t) { return t * t * (3.0f - 2.0f * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

// Splits a coordinate into its two lattice indices and the distances to them. The integer part
// is taken by truncation of the offset value; values too far out for an int (or NaN) land on
// lattice point 0 instead of overflowing.
void Setup(float v, int& b0, int& b1, float& r0, float& r1) {
  float t = v + kOffset;
  float whole = std::trunc(t);
  if (!(std::fabs(whole) < 1.0e9f)) {
    whole = 0.0f;
    t = 0.0f;
  }
  int i = int(whole);
  b0 = i & kMask;
  b1 = (b0 + 1) & kMask;
  r0 = t - whole;
  r1 = r0 - 1.0f;
}

}  // namespace

void NoiseInit() {
  if (g_ready) return;
  g_ready = true;
  for (int i = 0; i < kSize; ++i) {
    g_permutation[i] = i;
    g_gradient1[i] = RandomComponent();
    for (float& c : g_gradient2[i]) c = RandomComponent();
    NormalizeGradient(g_gradient2[i]);
    for (float& c : g_gradient3[i]) c = RandomComponent();
    NormalizeGradient(g_gradient3[i]);
  }
  for (int i = kSize - 1; i > 0; --i) {
    int j = platform::Rand() % kSize;
    int k = g_permutation[i];
    g_permutation[i] = g_permutation[j];
    g_permutation[j] = k;
  }
  for (int i = 0; i < kSize + 2; ++i) {
    g_permutation[kSize + i] = g_permutation[i];
    g_gradient1[kSize + i] = g_gradient1[i];
    for (int j = 0; j < 2; ++j) g_gradient2[kSize + i][j] = g_gradient2[i][j];
    for (int j = 0; j < 3; ++j) g_gradient3[kSize + i][j] = g_gradient3[i][j];
  }
}

float Noise1(float x) {
  NoiseInit();
  int bx0, bx1;
  float rx0, rx1;
  Setup(x, bx0, bx1, rx0, rx1);
  float sx = SCurve(rx0);
  float u = rx0 * g_gradient1[g_permutation[bx0]];
  float v = rx1 * g_gradient1[g_permutation[bx1]];
  return Lerp(sx, u, v);
}

float Noise3(float x, float y, float z) {
  NoiseInit();
  int bx0, bx1, by0, by1, bz0, bz1;
  float rx0, rx1, ry0, ry1, rz0, rz1;
  Setup(x, bx0, bx1, rx0, rx1);
  Setup(y, by0, by1, ry0, ry1);
  Setup(z, bz0, bz1, rz0, rz1);

  int i = g_permutation[bx0];
  int j = g_permutation[bx1];
  int b00 = g_permutation[i + by0];
  int b10 = g_permutation[j + by0];
  int b01 = g_permutation[i + by1];
  int b11 = g_permutation[j + by1];

  float t = SCurve(rx0);
  float sy = SCurve(ry0);
  float sz = SCurve(rz0);

  auto at = [](int index, float rx, float ry, float rz) {
    const float* q = g_gradient3[index];
    return rx * q[0] + ry * q[1] + rz * q[2];
  };

  float a = Lerp(t, at(b00 + bz0, rx0, ry0, rz0), at(b10 + bz0, rx1, ry0, rz0));
  float b = Lerp(t, at(b01 + bz0, rx0, ry1, rz0), at(b11 + bz0, rx1, ry1, rz0));
  float c = Lerp(sy, a, b);
  a = Lerp(t, at(b00 + bz1, rx0, ry0, rz1), at(b10 + bz1, rx1, ry0, rz1));
  b = Lerp(t, at(b01 + bz1, rx0, ry1, rz1), at(b11 + bz1, rx1, ry1, rz1));
  float d = Lerp(sy, a, b);
  return Lerp(sz, c, d);
}
