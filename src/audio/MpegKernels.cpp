#include "audio/MpegKernels.h"

#include <atomic>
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

bool Runs(KernelSet set) {
  switch (set) {
    case KernelSet::kPlain:
      return true;
    case KernelSet::kSse2:
#if defined(__x86_64__) || defined(__i386__)
      return __builtin_cpu_supports("sse2");
#else
      return false;
#endif
    case KernelSet::kAvx2:
#if defined(__x86_64__) || defined(__i386__)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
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
  static const Kernels kernels{"plain", PlainWindow, PlainPcm16, PlainDct32};
  return kernels;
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
