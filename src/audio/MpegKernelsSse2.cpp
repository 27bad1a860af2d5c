// The SSE2 kernels: four floats a register, the base of every x86-64 processor.

#include "audio/MpegKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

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

// PlainDct<N> four lanes at a time down to the four-point transform, with each lane doing the
// very operations of the plain loop.
template <int N>
inline void DctSse2(const float* in, float* out, const float* cosines) {
  constexpr int H = N / 2;
  if constexpr (H < 4) {
    PlainDct<N>(in, out, cosines);
  } else {
    alignas(16) float sums[H], diffs[H], even[H], odd[H];
    for (int k = 0; k < H; k += 4) {
      const __m128 a = _mm_loadu_ps(in + k), b = Reversed(_mm_loadu_ps(in + N - 4 - k));
      _mm_store_ps(sums + k, _mm_add_ps(a, b));
      _mm_store_ps(diffs + k, _mm_mul_ps(_mm_sub_ps(a, b), _mm_loadu_ps(cosines + H + k)));
    }
    DctSse2<H>(sums, even, cosines);
    DctSse2<H>(diffs, odd, cosines);
    for (int r = 0; r < H; r += 4) {
      const __m128 e = _mm_load_ps(even + r);
      const __m128 o = _mm_load_ps(odd + r);
      // odd[r + 1 ...]: shuffled in registers, since a load across two fresh stores stalls.
      // The last odd output has no neighbour: -0 added leaves every value as it is.
      const __m128 next = r + 4 < H ? _mm_load_ps(odd + r + 4) : _mm_set1_ps(-0.0f);
      const __m128 t = _mm_move_ss(o, next);
      const __m128 o2 = _mm_add_ps(o, _mm_shuffle_ps(t, t, _MM_SHUFFLE(0, 3, 2, 1)));
      _mm_storeu_ps(out + 2 * r, _mm_unpacklo_ps(e, o2));
      _mm_storeu_ps(out + 2 * r + 4, _mm_unpackhi_ps(e, o2));
    }
  }
}

void Sse2Dct32(const float* in, float* out, const float* cosines) {
  DctSse2<32>(in, out, cosines);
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
