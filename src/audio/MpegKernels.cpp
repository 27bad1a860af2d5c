#include "audio/MpegKernels.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "audio/MpegSynth.h"

namespace mpegkernels {

namespace {

void PlainWindow(const float* window, const float* history, float* out) {
  float sums[32] = {};
  for (int age = 0; age < 16; ++age) {
    const float* w = window + age * 32;
    const float* h = history + age * 32;
    for (int j = 0; j < 32; ++j) sums[j] += w[j] * h[j];
  }
  std::memcpy(out, sums, sizeof sums);
}

void PlainPcm16(const float* left, const float* right, int channels, int count, uint8_t* out) {
  const float* in[2] = {left, right};
  for (int j = 0; j < count; ++j) {
    for (int c = 0; c < channels; ++c) {
      const int16_t sample = MpegSynth::ToPcm16(in[c][j]);
      std::memcpy(out + 2 * (j * channels + c), &sample, sizeof sample);
    }
  }
}

void PlainDct32(const float* in, float* out, const float* cosines) {
  PlainDct<32>(in, out, cosines);
}

void PlainScale(float* lines, int count, float gain) {
  for (int k = 0; k < count; ++k) lines[k] *= gain;
}

void PlainMidSide(float* left, float* right, int count, float scale) {
  for (int k = 0; k < count; ++k) {
    const float m = left[k], s = right[k];
    left[k] = (m + s) * scale;
    right[k] = (m - s) * scale;
  }
}

// Line a[-1 - i] below each boundary against a[i] above it, i = 0 ... 7.
void PlainAlias(float* lines, int subbands) {
  const Layer3Constants& c = Layer3();
  for (int sb = 1; sb < subbands; ++sb) {
    float* a = lines + 18 * sb;
    for (int i = 0; i < 8; ++i) {
      const float lower = a[-1 - i], upper = a[i];
      a[-1 - i] = lower * c.aliasCs[i] - upper * c.aliasCa[i];
      a[i] = upper * c.aliasCs[i] + lower * c.aliasCa[i];
    }
  }
}

// 9-point DCT-II, out[m] = sum of in[k] cos((2k + 1) m pi / 18), folded about in[4]: the even
// outputs take the sums in[k] + in[8 - k], the odd ones the differences, and in[4] weighs +1
// or -1 in the even outputs and nothing in the odd ones.
void PlainDct9(const Layer3Constants& c, const float* in, float* out) {
  float sum[4], difference[4];
  for (int k = 0; k < 4; ++k) {
    sum[k] = in[k] + in[8 - k];
    difference[k] = in[k] - in[8 - k];
  }
  for (int m = 0; m < 5; ++m) {
    float v = (m & 1) ? -in[4] : in[4];
    for (int k = 0; k < 4; ++k) v += sum[k] * c.dct9Even[m][k];
    out[2 * m] = v;
  }
  for (int m = 0; m < 4; ++m) {
    float v = difference[0] * c.dct9Odd[m][0];
    for (int k = 1; k < 4; ++k) v += difference[k] * c.dct9Odd[m][k];
    out[2 * m + 1] = v;
  }
}

// One subband at a time. The 36-point inverse MDCT is the 18-point DCT-IV unfolded by its
// symmetries. A DCT-IV of N points is y[n] = V[n] + V[n + 1] (V[N] = 0) over the DCT-II V of
// its inputs scaled by 1 / (2 cos((2k + 1) pi / 4N)); the 18-point DCT-II splits into a 9-point
// DCT-II of the sums u[k] + u[17 - k] (even outputs) and a 9-point DCT-IV of the differences
// (odd outputs), which is again a DCT-II.
void PlainImdctLong(const float* lines, int count, const float* window, float (*out)[32],
                    float (*overlap)[32]) {
  const Layer3Constants& c = Layer3();
  for (int sb = 0; sb < count; ++sb) {
    const float* x = lines + 18 * sb;
    float even[9], odd[9];
    for (int k = 0; k < 9; ++k) {
      const float a = x[k] * c.scale18[k];
      const float b = x[17 - k] * c.scale18[17 - k];
      even[k] = a + b;
      odd[k] = (a - b) * c.scale9[k];
    }
    float evenOut[9], oddOut[9];
    PlainDct9(c, even, evenOut);
    PlainDct9(c, odd, oddOut);
    // v[2m] = evenOut[m], v[2m + 1] = oddOut[m] + oddOut[m + 1], y[n] = v[n] + v[n + 1].
    float y[18];
    for (int m = 0; m < 8; ++m) {
      const float vOdd = oddOut[m] + oddOut[m + 1];
      y[2 * m] = evenOut[m] + vOdd;
      y[2 * m + 1] = vOdd + evenOut[m + 1];
    }
    y[16] = evenOut[8] + oddOut[8];
    y[17] = oddOut[8];
    // z[n] for n < 9 is y[n + 9], for 9..26 -y[26 - n], for 27..35 -y[n - 27] (the signs are
    // in the window); the first half adds to the overlap, the second half becomes it.
    float z[36];
    for (int n = 0; n < 9; ++n) z[n] = y[n + 9] * window[n];
    for (int n = 9; n < 27; ++n) z[n] = y[26 - n] * window[n];
    for (int n = 27; n < 36; ++n) z[n] = y[n - 27] * window[n];
    for (int n = 0; n < 18; ++n) {
      out[n][sb] = z[n] + overlap[n][sb];
      overlap[n][sb] = z[n + 18];
    }
  }
}

#if defined(__x86_64__) || defined(__i386__)
#define VORN_CPU_HAS(feature) __builtin_cpu_supports(feature)
#else
#define VORN_CPU_HAS(feature) false
#endif

bool Runs(KernelSet set) {
  switch (set) {
    case KernelSet::kPlain:
      return true;
    case KernelSet::kSse2:
      return VORN_CPU_HAS("sse2");
    case KernelSet::kAvx2:
      return VORN_CPU_HAS("avx2");
  }
  return false;
}

const Kernels& SetOf(KernelSet set) {
  switch (set) {
    case KernelSet::kSse2:
      return Sse2Kernels();
    case KernelSet::kAvx2:
      return Avx2Kernels();
    default:
      return PlainKernels();
  }
}

std::atomic<const Kernels*> g_active{nullptr};

}  // namespace

const Kernels& PlainKernels() {
  static const Kernels kernels{"plain",    PlainWindow, PlainPcm16,    PlainDct32,
                               PlainScale, PlainMidSide, PlainAlias, PlainImdctLong};
  return kernels;
}

const Layer3Constants& Layer3() {
  static const Layer3Constants constants = [] {
    const double pi = 3.14159265358979323846;
    Layer3Constants c{};
    static const double kAlias[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
    for (int i = 0; i < 8; ++i) {
      const double root = std::sqrt(1.0 + kAlias[i] * kAlias[i]);
      c.aliasCs[i] = float(1.0 / root);
      c.aliasCa[i] = float(kAlias[i] / root);
    }
    for (int k = 0; k < 18; ++k) c.scale18[k] = float(0.5 / std::cos(pi / 72 * (2 * k + 1)));
    for (int k = 0; k < 9; ++k) c.scale9[k] = float(0.5 / std::cos(pi / 36 * (2 * k + 1)));
    for (int k = 0; k < 4; ++k) {
      for (int m = 0; m < 5; ++m) c.dct9Even[m][k] = float(std::cos(pi / 18 * (2 * k + 1) * (2 * m)));
      for (int m = 0; m < 4; ++m)
        c.dct9Odd[m][k] = float(std::cos(pi / 18 * (2 * k + 1) * (2 * m + 1)));
    }
    return c;
  }();
  return constants;
}

KernelSet Best() {
  if (Runs(KernelSet::kAvx2)) return KernelSet::kAvx2;
  if (Runs(KernelSet::kSse2)) return KernelSet::kSse2;
  return KernelSet::kPlain;
}

const char* NameOf(KernelSet set) { return SetOf(set).name; }

const Kernels& Active() {
  const Kernels* k = g_active.load(std::memory_order_acquire);
  if (k == nullptr) {
    k = &SetOf(Best());
    g_active.store(k, std::memory_order_release);
  }
  return *k;
}

bool Select(KernelSet set) {
  if (!Runs(set)) return false;
  g_active.store(&SetOf(set), std::memory_order_release);
  return true;
}

}  // namespace mpegkernels
