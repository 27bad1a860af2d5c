// The SSE2 kernels: four floats a register, the base of every x86-64 processor.

#include "audio/MpegKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstring>

#include "audio/MpegImdctLanes.h"

namespace mpegkernels {

namespace {

void Sse2Window(const float* window, const float* history, float* out) {
  __m128 sums[8];
  for (__m128& s : sums) s = _mm_setzero_ps();
  for (int age = 0; age < 16; ++age) {
    const float* w = window + age * 32;
    const float* h = history + age * 32;
    for (int k = 0; k < 8; ++k)
      sums[k] = _mm_add_ps(sums[k], _mm_mul_ps(_mm_loadu_ps(w + 4 * k), _mm_loadu_ps(h + 4 * k)));
  }
  for (int k = 0; k < 8; ++k) _mm_storeu_ps(out + 4 * k, sums[k]);
}

// Clamped first, so that truncation never meets a value outside the 32-bit range.
inline __m128i Truncate(__m128 v) {
  v = _mm_min_ps(v, _mm_set1_ps(32767.0f));
  v = _mm_max_ps(v, _mm_set1_ps(-32768.0f));
  return _mm_cvttps_epi32(v);
}

void Sse2Pcm16(const float* left, const float* right, int channels, int count, uint8_t* out) {
  int j = 0;
  if (channels == 2) {
    for (; j + 8 <= count; j += 8) {
      const __m128i l = _mm_packs_epi32(Truncate(_mm_loadu_ps(left + j)),
                                        Truncate(_mm_loadu_ps(left + j + 4)));
      const __m128i r = _mm_packs_epi32(Truncate(_mm_loadu_ps(right + j)),
                                        Truncate(_mm_loadu_ps(right + j + 4)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * j), _mm_unpacklo_epi16(l, r));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * j + 16), _mm_unpackhi_epi16(l, r));
    }
  } else {
    for (; j + 8 <= count; j += 8) {
      const __m128i m = _mm_packs_epi32(Truncate(_mm_loadu_ps(left + j)),
                                        Truncate(_mm_loadu_ps(left + j + 4)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j), m);
    }
  }
  if (j < count) {
    PlainKernels().pcm16(left + j, channels == 2 ? right + j : nullptr, channels, count - j,
                         out + 2 * channels * j);
  }
}

inline __m128 Reversed(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3)); }

// PlainDct<32> with each value computed by the plain loop's very operations. The outer two
// halvings and their merges run four values a lane-set; the four 8-point transforms they lead
// to run side by side, one per lane, after a transposition. Every step keeps its values in
// registers (the loops unrolled, so that the arrays are registers): through memory, each step's
// loads would wait on the stores of the one before.

// The sums and scaled differences of mirrored inputs, the first step of PlainDct<N>, on the
// N / 4 registers of `in`.
template <int N>
inline void Split(const __m128* in, __m128* sums, __m128* diffs, const float* cosines) {
  constexpr int H = N / 2;
  #pragma GCC unroll 8
  for (int k = 0; k < H / 4; ++k) {
    const __m128 a = in[k], b = Reversed(in[N / 4 - 1 - k]);
    sums[k] = _mm_add_ps(a, b);
    diffs[k] = _mm_mul_ps(_mm_sub_ps(a, b), _mm_loadu_ps(cosines + H + 4 * k));
  }
}

// The last step of PlainDct<N>: even outputs, and odd ones summed with their neighbour.
template <int N>
inline void Merge(const __m128* even, const __m128* odd, __m128* out) {
  constexpr int H = N / 2;
  #pragma GCC unroll 8
  for (int r = 0; r < H / 4; ++r) {
    const __m128 o = odd[r];
    // The last odd output has no neighbour: -0 added leaves every value as it is.
    const __m128 next = r + 1 < H / 4 ? odd[r + 1] : _mm_set1_ps(-0.0f);
    const __m128 t = _mm_move_ss(o, next);
    const __m128 o2 = _mm_add_ps(o, _mm_shuffle_ps(t, t, _MM_SHUFFLE(0, 3, 2, 1)));
    out[2 * r] = _mm_unpacklo_ps(even[r], o2);
    out[2 * r + 1] = _mm_unpackhi_ps(even[r], o2);
  }
}

// PlainDct<4> on each lane.
inline void Dct4Lanes(const __m128* v, __m128* out, const float* cosines) {
  const __m128 c1 = _mm_set1_ps(cosines[1]);
  const __m128 s0 = _mm_add_ps(v[0], v[3]), s1 = _mm_add_ps(v[1], v[2]);
  const __m128 d0 = _mm_mul_ps(_mm_sub_ps(v[0], v[3]), _mm_set1_ps(cosines[2]));
  const __m128 d1 = _mm_mul_ps(_mm_sub_ps(v[1], v[2]), _mm_set1_ps(cosines[3]));
  const __m128 o1 = _mm_mul_ps(_mm_sub_ps(d0, d1), c1);
  out[0] = _mm_add_ps(s0, s1);
  out[1] = _mm_add_ps(_mm_add_ps(d0, d1), o1);
  out[2] = _mm_mul_ps(_mm_sub_ps(s0, s1), c1);
  out[3] = o1;
}

// PlainDct<8> on each lane.
inline void Dct8Lanes(const __m128* x, __m128* y, const float* cosines) {
  __m128 sums[4], diffs[4], even[4], odd[4];
  #pragma GCC unroll 8
  for (int k = 0; k < 4; ++k) {
    sums[k] = _mm_add_ps(x[k], x[7 - k]);
    diffs[k] = _mm_mul_ps(_mm_sub_ps(x[k], x[7 - k]), _mm_set1_ps(cosines[4 + k]));
  }
  Dct4Lanes(sums, even, cosines);
  Dct4Lanes(diffs, odd, cosines);
  #pragma GCC unroll 8
  for (int r = 0; r < 3; ++r) {
    y[2 * r] = even[r];
    y[2 * r + 1] = _mm_add_ps(odd[r], odd[r + 1]);
  }
  y[6] = even[3];
  y[7] = odd[3];
}

void Sse2Dct32(const float* in, float* out, const float* cosines) {
  __m128 input[8];
  #pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) input[k] = _mm_loadu_ps(in + 4 * k);
  __m128 sums32[4], diffs32[4];
  Split<32>(input, sums32, diffs32, cosines);
  // The inputs of the four 8-point transforms, one a row of two registers.
  __m128 rows[4][2];
  Split<16>(sums32, rows[0], rows[1], cosines);
  Split<16>(diffs32, rows[2], rows[3], cosines);
  __m128 x[8];
  #pragma GCC unroll 8
  for (int half = 0; half < 2; ++half) {
    __m128 r0 = rows[0][half], r1 = rows[1][half], r2 = rows[2][half], r3 = rows[3][half];
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    x[4 * half] = r0;
    x[4 * half + 1] = r1;
    x[4 * half + 2] = r2;
    x[4 * half + 3] = r3;
  }
  __m128 y[8];
  Dct8Lanes(x, y, cosines);
  #pragma GCC unroll 8
  for (int half = 0; half < 2; ++half) {
    __m128 r0 = y[4 * half], r1 = y[4 * half + 1], r2 = y[4 * half + 2], r3 = y[4 * half + 3];
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    rows[0][half] = r0;
    rows[1][half] = r1;
    rows[2][half] = r2;
    rows[3][half] = r3;
  }
  __m128 even32[4], odd32[4], result[8];
  Merge<16>(rows[0], rows[1], even32);
  Merge<16>(rows[2], rows[3], odd32);
  Merge<32>(even32, odd32, result);
  #pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) _mm_storeu_ps(out + 4 * k, result[k]);
}

// Layer III, in the compilers' four-float vectors, which map onto SSE2 registers.
typedef float Float4 __attribute__((vector_size(16)));

inline Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

inline Float4 Reverse(Float4 v) { return __builtin_shufflevector(v, v, 3, 2, 1, 0); }

void Sse2Scale(float* lines, int count, float gain) {
  int k = 0;
  for (; k + 4 <= count; k += 4) Store4(lines + k, Load4(lines + k) * gain);
  for (; k < count; ++k) lines[k] *= gain;
}

void Sse2MidSide(float* left, float* right, int count, float scale) {
  int n = 0;
  for (; n + 4 <= count; n += 4) {
    const Float4 m = Load4(left + n), s = Load4(right + n);
    Store4(left + n, (m + s) * scale);
    Store4(right + n, (m - s) * scale);
  }
  if (n < count) PlainKernels().midSide(left + n, right + n, count - n, scale);
}

// Four butterflies at a time: the lines above a boundary are reversed to meet their partners.
void Sse2Alias(float* lines, int subbands) {
  const Layer3Constants& c = Layer3();
  Float4 cs[2], ca[2];
  for (int i = 0; i < 8; ++i) {
    cs[i / 4][3 - i % 4] = c.aliasCs[i];
    ca[i / 4][3 - i % 4] = c.aliasCa[i];
  }
  for (int sb = 1; sb < subbands; ++sb) {
    float* a = lines + 18 * sb;
    for (int half = 0; half < 2; ++half) {
      float* below = a - 4 - 4 * half;
      float* above = a + 4 * half;
      const Float4 lower = Load4(below);
      const Float4 upper = Reverse(Load4(above));
      Store4(below, lower * cs[half] - upper * ca[half]);
      Store4(above, Reverse(upper * cs[half] + lower * ca[half]));
    }
  }
}

void Sse2ImdctLong(const float* lines, int count, const float* window, float (*out)[32],
                   float (*overlap)[32]) {
  Lanes<Float4, 4>::ImdctLong(lines, count, window, out, overlap);
}

}  // namespace

const Kernels& Sse2Kernels() {
  static const Kernels kernels{"SSE2",    Sse2Window,  Sse2Pcm16, Sse2Dct32,
                               Sse2Scale, Sse2MidSide, Sse2Alias, Sse2ImdctLong};
  return kernels;
}

}  // namespace mpegkernels

#else

namespace mpegkernels {

const Kernels& Sse2Kernels() { return PlainKernels(); }

}  // namespace mpegkernels

#endif
