// The SSE2 kernels: four floats a register, the base of every x86-64 processor.

#include "audio/MpegKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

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

}  // namespace

const Kernels& Sse2Kernels() {
  static const Kernels kernels{"SSE2", Sse2Window, Sse2Pcm16, Sse2Dct32};
  return kernels;
}

}  // namespace mpegkernels

#else

namespace mpegkernels {

const Kernels& Sse2Kernels() { return PlainKernels(); }

}  // namespace mpegkernels

#endif
