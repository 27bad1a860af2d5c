#pragma once
// The MPEG decoder's inner loops, apart from the bitstream logic: the synthesis window and the
// 16-bit output of every layer, and the Layer III stereo, alias and inverse MDCT butterflies.
//
// Each kernel comes as plain C++ and as vector code: SSE2, which every x86-64 processor has,
// and AVX2, taken when the processor offers it. The set is chosen once, at the first use; all
// sets add and multiply in the same order and never fuse a multiply into an add, so they give
// the very same samples. Tests select the plain set explicitly to check it on its own.

#include <cstdint>

namespace mpegkernels {

struct Kernels {
  const char* name;
  // out[j] = the sum over ages 0 ... 15, in that order, of window[32 age + j] times
  // history[32 age + j], for j = 0 ... 31.
  void (*window)(const float* window, const float* history, float* out);
  // `count` samples of each of `channels` (1 or 2) channels, interleaved as 16-bit samples
  // truncated toward zero and saturated (MpegSynth::ToPcm16), at any byte address.
  void (*pcm16)(const float* left, const float* right, int channels, int count, uint8_t* out);
  // The synthesis's 32-point DCT-II as PlainDct<32> computes it, operation for operation.
  void (*dct32)(const float* in, float* out, const float* cosines);

  // Layer III. lines[0 .. count) *= gain.
  void (*scale)(float* lines, int count, float gain);
  // Mid/side to left/right over `count` lines: (m + s) / sqrt 2 and (m - s) / sqrt 2.
  void (*midSide)(float* left, float* right, int count, float scale);
  // The alias-reduction butterflies across the boundaries of subbands 1 ... subbands - 1.
  void (*alias)(float* lines, int subbands);
  // The 36-point inverse MDCT of `count` long-block subbands of 18 lines each, windowed by
  // `window` (36 values with the unfolding's signs), into out[time][subband] with the overlap
  // of the previous granule added and the new one stored.
  void (*imdctLong)(const float* lines, int count, const float* window, float (*out)[32],
                    float (*overlap)[32]);
};

// The constants of the Layer III kernels.
struct Layer3Constants {
  float aliasCs[8];
  float aliasCa[8];
  // The 18-point DCT-IV of the long blocks by way of DCT-IIs of scaled inputs: the input
  // scales of the 18- and 9-point steps, and the cosines of the 9-point DCT-II folded about
  // its middle input (even outputs 0, 2, .., 8 and odd outputs 1, .., 7).
  float scale18[18];
  float scale9[9];
  float dct9Even[5][4];
  float dct9Odd[4][4];
};
const Layer3Constants& Layer3();

// Fast DCT-II, X[n] = sum over k of x[k] cos(pi n (2k + 1) / 2N), by halving: the sums and the
// scaled differences of mirrored inputs give the even and the odd outputs. `cosines[H + k]`
// holds 0.5 / cos((2k + 1) pi / 4H) for the half size H.
template <int N>
inline void PlainDct(const float* in, float* out, const float* cosines) {
  constexpr int H = N / 2;
  float sums[H], diffs[H], even[H], odd[H];
  for (int k = 0; k < H; ++k) {
    sums[k] = in[k] + in[N - 1 - k];
    diffs[k] = (in[k] - in[N - 1 - k]) * cosines[H + k];
  }
  PlainDct<H>(sums, even, cosines);
  PlainDct<H>(diffs, odd, cosines);
  for (int r = 0; r < H - 1; ++r) {
    out[2 * r] = even[r];
    out[2 * r + 1] = odd[r] + odd[r + 1];
  }
  out[N - 2] = even[H - 1];
  out[N - 1] = odd[H - 1];
}

template <>
inline void PlainDct<1>(const float* in, float* out, const float*) {
  out[0] = in[0];
}

enum class KernelSet { kPlain, kSse2, kAvx2 };

// The set in use: the best the processor offers unless one was selected.
const Kernels& Active();
// False, with nothing changed, when the processor cannot run the set.
bool Select(KernelSet set);
// The best set this processor runs.
KernelSet Best();
const char* NameOf(KernelSet set);

// The sets themselves, for Select; each lives in a file of its own.
const Kernels& PlainKernels();
const Kernels& Sse2Kernels();
const Kernels& Avx2Kernels();

}  // namespace mpegkernels
