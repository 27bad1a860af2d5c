#include "core/Noise.h"

#include <cmath>

#include "platform/Random.h"

namespace {

constexpr int kMask = 0xFF;  // lattice indices wrap to 8 bits, far inside the tables
constexpr float kOffset = 4096.0f;

NoiseTables g_tables;
bool g_ready = false;

// A component from -1 to 1 in steps of 1/4096.
float RandomComponent() { return float((platform::Rand() % 8192) - 4096) / 4096.0f; }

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

void NoiseTables::Fill() {
  for (int i = 0; i < kSize; ++i) {
    permutation_[i] = i;
    gradient1_[i] = RandomComponent();
    for (float& c : gradient2_[i]) c = RandomComponent();
    NormalizeGradient(gradient2_[i]);
    for (float& c : gradient3_[i]) c = RandomComponent();
    NormalizeGradient(gradient3_[i]);
  }
  for (int i = kSize - 1; i > 0; --i) {
    int j = platform::Rand() % kSize;
    int k = permutation_[i];
    permutation_[i] = permutation_[j];
    permutation_[j] = k;
  }
  for (int i = 0; i < kSize + 2; ++i) {
    permutation_[kSize + i] = permutation_[i];
    gradient1_[kSize + i] = gradient1_[i];
    for (int j = 0; j < 2; ++j) gradient2_[kSize + i][j] = gradient2_[i][j];
    for (int j = 0; j < 3; ++j) gradient3_[kSize + i][j] = gradient3_[i][j];
  }
}

float NoiseTables::Noise1(float x) const {
  int bx0, bx1;
  float rx0, rx1;
  Setup(x, bx0, bx1, rx0, rx1);
  float sx = SCurve(rx0);
  float u = rx0 * gradient1_[permutation_[bx0]];
  float v = rx1 * gradient1_[permutation_[bx1]];
  return Lerp(sx, u, v);
}

float NoiseTables::Noise3(float x, float y, float z) const {
  int bx0, bx1, by0, by1, bz0, bz1;
  float rx0, rx1, ry0, ry1, rz0, rz1;
  Setup(x, bx0, bx1, rx0, rx1);
  Setup(y, by0, by1, ry0, ry1);
  Setup(z, bz0, bz1, rz0, rz1);

  int i = permutation_[bx0];
  int j = permutation_[bx1];
  int b00 = permutation_[i + by0];
  int b10 = permutation_[j + by0];
  int b01 = permutation_[i + by1];
  int b11 = permutation_[j + by1];

  float t = SCurve(rx0);
  float sy = SCurve(ry0);
  float sz = SCurve(rz0);

  auto at = [this](int index, float rx, float ry, float rz) {
    const float* q = gradient3_[index];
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

void NoiseInit() {
  if (g_ready) return;
  g_ready = true;
  g_tables.Fill();
}

float Noise1(float x) {
  NoiseInit();
  return g_tables.Noise1(x);
}

float Noise3(float x, float y, float z) {
  NoiseInit();
  return g_tables.Noise3(x, y, z);
}
