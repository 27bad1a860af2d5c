#pragma once
// The long-block inverse MDCT of the plain kernel, written once for a vector of any width and
// included by the SSE2 and AVX2 kernel files, which compile it for their own registers: one
// subband a lane, each lane doing the plain kernel's operations in its order. Everything here
// has internal linkage, so each including file keeps its own copy.

#include <cstring>

#include "audio/MpegKernels.h"

namespace mpegkernels {
namespace {

template <typename V, int kLanes>
struct Lanes {
  static V Splat(float f) {
    V v;
    for (int i = 0; i < kLanes; ++i) v[i] = f;
    return v;
  }
  static V Load(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void Store(float* p, V v) { std::memcpy(p, &v, sizeof v); }

  // The plain kernel's 9-point DCT-II.
  static void Dct9(const Layer3Constants& c, const V* in, V* out) {
    V sum[4], difference[4];
    for (int k = 0; k < 4; ++k) {
      sum[k] = in[k] + in[8 - k];
      difference[k] = in[k] - in[8 - k];
    }
    for (int m = 0; m < 5; ++m) {
      V v = (m & 1) ? -in[4] : in[4];
      for (int k = 0; k < 4; ++k) v += sum[k] * Splat(c.dct9Even[m][k]);
      out[2 * m] = v;
    }
    for (int m = 0; m < 4; ++m) {
      V v = difference[0] * Splat(c.dct9Odd[m][0]);
      for (int k = 1; k < 4; ++k) v += difference[k] * Splat(c.dct9Odd[m][k]);
      out[2 * m + 1] = v;
    }
  }

  // kLanes subbands at a time (lanes past `count` compute on zeros and are dropped).
  static void ImdctLong(const float* lines, int count, const float* window, float (*out)[32],
                        float (*overlap)[32]) {
    const Layer3Constants& c = Layer3();
    // Subband-major lines turned lane-major: input[k][sb] is line k of subband sb.
    alignas(32) float input[18][32];
    const int padded = (count + kLanes - 1) / kLanes * kLanes;
    for (int k = 0; k < 18; ++k)
      for (int sb = count; sb < padded; ++sb) input[k][sb] = 0.0f;
    for (int sb = 0; sb < count; ++sb)
      for (int k = 0; k < 18; ++k) input[k][sb] = lines[18 * sb + k];

    for (int first = 0; first < padded; first += kLanes) {
      V even[9], odd[9];
      for (int k = 0; k < 9; ++k) {
        const V a = Load(&input[k][first]) * Splat(c.scale18[k]);
        const V b = Load(&input[17 - k][first]) * Splat(c.scale18[17 - k]);
        even[k] = a + b;
        odd[k] = (a - b) * Splat(c.scale9[k]);
      }
      V evenOut[9], oddOut[9];
      Dct9(c, even, evenOut);
      Dct9(c, odd, oddOut);
      V y[18];
      for (int m = 0; m < 8; ++m) {
        const V vOdd = oddOut[m] + oddOut[m + 1];
        y[2 * m] = evenOut[m] + vOdd;
        y[2 * m + 1] = vOdd + evenOut[m + 1];
      }
      y[16] = evenOut[8] + oddOut[8];
      y[17] = oddOut[8];
      V z[36];
      for (int n = 0; n < 9; ++n) z[n] = y[n + 9] * Splat(window[n]);
      for (int n = 9; n < 27; ++n) z[n] = y[26 - n] * Splat(window[n]);
      for (int n = 27; n < 36; ++n) z[n] = y[n - 27] * Splat(window[n]);
      if (first + kLanes <= count) {
        for (int n = 0; n < 18; ++n) {
          Store(out[n] + first, z[n] + Load(overlap[n] + first));
          Store(overlap[n] + first, z[n + 18]);
        }
      } else {
        for (int sb = first; sb < count; ++sb)
          for (int n = 0; n < 18; ++n) {
            out[n][sb] = z[n][sb - first] + overlap[n][sb];
            overlap[n][sb] = z[n + 18][sb - first];
          }
      }
    }
  }
};

}  // namespace
}  // namespace mpegkernels
