// The AVX2 kernels: eight floats a register, compiled for AVX2 function by function so that
// the program still starts on processors without it; they run only when the processor has it.
// No fused multiply-add: the sums must round as the other sets round them.

#include "audio/MpegKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define VORN_AVX2 __attribute__((target("avx2")))

// The inverse MDCT's lane-generic body, compiled here for AVX2 throughout.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#include "audio/MpegImdctLanes.h"

namespace mpegkernels {
namespace {

typedef float Float8 __attribute__((vector_size(32)));

void Avx2ImdctLong(const float* lines, int count, const float* window, float (*out)[32],
                   float (*overlap)[32]) {
  Lanes<Float8, 8>::ImdctLong(lines, count, window, out, overlap);
}

}  // namespace
}  // namespace mpegkernels
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace mpegkernels {

namespace {

VORN_AVX2 void Avx2Window(const float* window, const float* history, float* out) {
  __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
  for (int age = 0; age < 16; ++age) {
    const float* w = window + age * 32;
    const float* h = history + age * 32;
    s0 = _mm256_add_ps(s0, _mm256_mul_ps(_mm256_loadu_ps(w), _mm256_loadu_ps(h)));
    s1 = _mm256_add_ps(s1, _mm256_mul_ps(_mm256_loadu_ps(w + 8), _mm256_loadu_ps(h + 8)));
    s2 = _mm256_add_ps(s2, _mm256_mul_ps(_mm256_loadu_ps(w + 16), _mm256_loadu_ps(h + 16)));
    s3 = _mm256_add_ps(s3, _mm256_mul_ps(_mm256_loadu_ps(w + 24), _mm256_loadu_ps(h + 24)));
  }
  _mm256_storeu_ps(out, s0);
  _mm256_storeu_ps(out + 8, s1);
  _mm256_storeu_ps(out + 16, s2);
  _mm256_storeu_ps(out + 24, s3);
}

VORN_AVX2 inline __m256i Truncate(__m256 v) {
  v = _mm256_min_ps(v, _mm256_set1_ps(32767.0f));
  v = _mm256_max_ps(v, _mm256_set1_ps(-32768.0f));
  return _mm256_cvttps_epi32(v);
}

// Packs 16 samples into 16-bit lanes in their order (the 256-bit pack works per 128-bit half).
VORN_AVX2 inline __m256i Pack16(const float* p) {
  const __m256i packed = _mm256_packs_epi32(Truncate(_mm256_loadu_ps(p)),
                                            Truncate(_mm256_loadu_ps(p + 8)));
  return _mm256_permute4x64_epi64(packed, 0xD8);
}

VORN_AVX2 void Avx2Pcm16(const float* left, const float* right, int channels, int count,
                         uint8_t* out) {
  int j = 0;
  if (channels == 2) {
    for (; j + 16 <= count; j += 16) {
      const __m256i l = Pack16(left + j), r = Pack16(right + j);
      // unpack works per 128-bit half: lanes 0-3 and 8-11, then 4-7 and 12-15.
      const __m256i lo = _mm256_unpacklo_epi16(l, r), hi = _mm256_unpackhi_epi16(l, r);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * j),
                          _mm256_permute2x128_si256(lo, hi, 0x20));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * j + 32),
                          _mm256_permute2x128_si256(lo, hi, 0x31));
    }
  } else {
    for (; j + 16 <= count; j += 16)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * j), Pack16(left + j));
  }
  if (j < count) {
    Sse2Kernels().pcm16(left + j, channels == 2 ? right + j : nullptr, channels, count - j,
                        out + 2 * channels * j);
  }
}

}  // namespace

const Kernels& Avx2Kernels() {
  // The DCT and Layer III's short loops are SSE2's: their groups of four fill no more lanes.
  const Kernels& sse2 = Sse2Kernels();
  static const Kernels kernels{"AVX2",     Avx2Window,    Avx2Pcm16,  sse2.dct32,
                               sse2.scale, sse2.midSide, sse2.alias, Avx2ImdctLong};
  return kernels;
}

}  // namespace mpegkernels

#else

namespace mpegkernels {

const Kernels& Avx2Kernels() { return PlainKernels(); }

}  // namespace mpegkernels

#endif
