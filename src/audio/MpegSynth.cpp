#include "audio/MpegSynth.h"

#include <cmath>
#include <cstring>

#include "audio/MpegKernels.h"

namespace {

// The window, stored per output sample: entries 32 j + i and 32 j + i + 16 both hold the tap
// of output sample j for the step i steps old. The half- and quarter-rate forms keep every
// second or fourth sample.
struct SynthTables {
  float window[1024];
  float window2[512];
  float window4[256];
  float cosines[32];  // entries 1..31 of the fast cosine transform
  // The three windows again, by age then output sample ([shift][age * 32 + sample]), so that
  // one pass over the ages serves all output samples at once.
  float byAge[3][16 * 32];

  SynthTables() {
    const double w[8] = {
        0.5,
        -std::sqrt(0.9999277960573325),
        std::sqrt(0.9924951124314516),
        -std::sqrt(0.8832327678591261),
        std::sqrt(0.5),
        static_cast<float>(-0.34171220660209656),
        static_cast<float>(0.08663075417280197),
        static_cast<float>(-0.008497290313243866),
    };
    const double pi = 3.14159265358979323846;
    for (int c = 0; c < 1024; ++c) {
      const double x = (c >> 5) + 32.0 * c;
      double sum = 0.0;
      for (int i = 0; i < 8; ++i) sum += w[i] * std::cos(i * x * pi / 256.0);
      const double sign = (c & 2) ? -1.0 : 1.0;
      window[c] = static_cast<float>(sign * 8192.0 * sum);
    }
    for (int j = 0; j < 512; ++j) window2[j] = window[(j % 32) + 2 * (j - j % 32)];
    for (int j = 0; j < 256; ++j) window4[j] = window[(j % 32) + 4 * (j - j % 32)];
    const float* forms[3] = {window, window2, window4};
    for (int s = 0; s < 3; ++s)
      for (int age = 0; age < 16; ++age)
        for (int j = 0; j < 32; ++j) byAge[s][age * 32 + j] = j < (32 >> s) ? forms[s][j * 32 + age] : 0.0f;
    cosines[0] = 0.0f;
    for (int k = 0; k <= 4; ++k) {
      const int n = 1 << k;
      for (int l = 0; l < n; ++l)
        cosines[n + l] = static_cast<float>(0.5 / std::cos((2 * l + 1) * pi / (4.0 * n)));
    }
  }
};

const SynthTables& Tables() {
  static const SynthTables tables;
  return tables;
}

// The two halves of a step's vector from the DCT outputs `a` (a[N] = 0), each stored at its
// slot and 16 slots on: loops of fixed length without a branch per value, which the compiler
// turns into vector moves.
template <int N>
inline void StoreHalves(const float* a, float* lo, float* loAgain, float* hi, float* hiAgain) {
  constexpr int H = N / 2;
  float first[N], second[N];
  for (int j = 0; j <= H; ++j) first[j] = a[H + j];
  for (int j = H + 1; j < N; ++j) first[j] = -a[3 * H - j];
  for (int j = 0; j < H; ++j) second[j] = -a[H - j];
  for (int j = H; j < N; ++j) second[j] = -a[j - H];
  std::memcpy(lo, first, sizeof first);
  std::memcpy(loAgain, first, sizeof first);
  std::memcpy(hi, second, sizeof second);
  std::memcpy(hiAgain, second, sizeof second);
}

}  // namespace

MpegSynth::MpegSynth() {
  ClearHistory();
  for (float& g : gains_) g = 1.0f;
}

bool MpegSynth::Init(int channels, bool format16, int downsampling, int channelRequest) {
  if (channelRequest < -2 || channelRequest == -1 || channelRequest > 2) return false;
  Tables();
  ClearHistory();
  inputChannels_ = channels == 1 ? 1 : 2;
  int request = channelRequest == 0 ? inputChannels_ : channelRequest;
  downMix_ = false;
  duplicate_ = false;
  if (request == -2) {
    duplicate_ = true;
    downMix_ = inputChannels_ == 2;
    request = 2;
  } else if (inputChannels_ == 2 && request == 1) {
    downMix_ = true;
  } else if (inputChannels_ == 1 && request == 2) {
    duplicate_ = true;
  }
  outputChannels_ = request == 1 ? 1 : 2;
  synthChannels_ = (downMix_ || inputChannels_ == 1) ? 1 : 2;
  shift_ = downsampling < 0 ? 0 : downsampling > 2 ? 2 : downsampling;
  mixActive_ = false;
  equaliserActive_ = false;
  for (float& g : gains_) g = 1.0f;
  volume_ = 1.0f;
  bytesPerSample_ = format16 ? 2 : 4;
  output_ = nullptr;
  return true;
}

void MpegSynth::ClearHistory() {
  std::memset(history_, 0, sizeof history_);
  ringPosition_ = 0;
  ringParity_ = 0;
}

int MpegSynth::Control(int code, const void* argument) {
  const float* values = static_cast<const float*>(argument);
  switch (code) {
    case kControlVolume:
      volume_ = values ? values[0] : 1.0f;
      return 1;
    case kControlMixMatrix: {
      static const float kIdentity[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};
      if (!values || std::memcmp(values, kIdentity, sizeof kIdentity) == 0) {
        mixActive_ = false;
        std::memcpy(mix_, kIdentity, sizeof mix_);
      } else {
        std::memcpy(mix_, values, sizeof mix_);
        mixActive_ = true;
      }
      return 1;
    }
    case kControlEqualiser:
      SetEqualiser(values);
      return 1;
    case kControlEqualiser576: {
      if (!values) {
        SetEqualiser(nullptr);
        return 1;
      }
      float gains[kSubbands];
      for (int b = 0; b < kSubbands; ++b) {
        float sum = 0.0f;
        for (int i = 0; i < 18; ++i) sum += values[b * 18 + i];
        gains[b] = sum * 0.055555556f;
      }
      SetEqualiser(gains);
      return 1;
    }
    default:
      return 0;
  }
}

void MpegSynth::SetEqualiser(const float* gains) {
  bool flat = true;
  if (gains) {
    for (int i = 0; i < kSubbands; ++i) flat = flat && gains[i] == 1.0f;
  }
  if (flat) {
    equaliserActive_ = false;
    for (float& g : gains_) g = 1.0f;
    return;
  }
  const int group = 1 << shift_;
  for (int i = 0; i < (kSubbands >> shift_); ++i) {
    float sum = 0.0f;
    for (int k = 0; k < group; ++k) sum += gains[i * group + k];
    gains_[i] = sum / static_cast<float>(group);
  }
  equaliserActive_ = true;
}

// Turns one channel's subband values (null: silence) into the two halves of the step's vector
// and stores them in the rings: the first half goes to the ring of this step's parity, the
// second to the other one.
void MpegSynth::Transform(const float* values, int channel) {
  const int n = kSubbands >> shift_;
  const int half = n / 2;
  float* lo = history_[channel][ringParity_];
  float* hi = history_[channel][ringParity_ ^ 1];
  const int slot = ringPosition_;
  if (!values) {
    for (int j = 0; j < n; ++j) {
      lo[slot * 32 + j] = lo[(slot + 16) * 32 + j] = 0.0f;
      hi[slot * 32 + j] = hi[(slot + 16) * 32 + j] = 0.0f;
    }
    return;
  }
  float a[kSubbands + 1];
  const float* cosines = Tables().cosines;
  if (shift_ == 0) {
    mpegkernels::Active().dct32(values, a, cosines);
  } else if (shift_ == 1) {
    mpegkernels::PlainDct<16>(values, a, cosines);
  } else {
    mpegkernels::PlainDct<8>(values, a, cosines);
  }
  a[n] = 0.0f;
  if (n == kSubbands) {
    StoreHalves<kSubbands>(a, lo + slot * 32, lo + (slot + 16) * 32, hi + slot * 32,
                           hi + (slot + 16) * 32);
    return;
  }
  for (int j = 0; j < n; ++j) {
    const float first = j <= half ? a[half + j] : -a[3 * half - j];
    const float second = -a[j < half ? half - j : j - half];
    lo[slot * 32 + j] = lo[(slot + 16) * 32 + j] = first;
    hi[slot * 32 + j] = hi[(slot + 16) * 32 + j] = second;
  }
}

// Windows the ring of this step into `out` (32 sums, of which the first 32 >> shift count).
// Each sum runs over the ages in order, newest first.
inline void MpegSynth::Window(int channel, float* out) const {
  // The lower rates' windows hold zeros past their samples, so all 32 sums are made.
  mpegkernels::Active().window(Tables().byAge[shift_],
                               history_[channel][ringParity_] + ringPosition_ * 32, out);
}

void MpegSynth::Step(const float* left, const float* right) {
  const int n = kSubbands >> shift_;
  ringPosition_ = (ringPosition_ + 15) & 15;
  ringParity_ ^= 1;

  if (!left) {
    for (int c = 0; c < synthChannels_; ++c) Transform(nullptr, c);
  } else {
    float mixed[2][kSubbands];
    const float* in[2] = {left, right};
    bool copied = false;
    if (inputChannels_ == 2 && !right) in[1] = left;
    if (mixActive_) {
      copied = true;
      if (inputChannels_ == 2 && downMix_) {
        for (int i = 0; i < n; ++i) mixed[0][i] = mix_[6] * in[0][i] + mix_[7] * in[1][i];
      } else if (inputChannels_ == 2) {
        for (int i = 0; i < n; ++i) {
          const float l = in[0][i], r = in[1][i];
          mixed[0][i] = mix_[0] * l + mix_[1] * r;
          mixed[1][i] = mix_[3] * l + mix_[4] * r;
        }
      } else {
        for (int i = 0; i < n; ++i) mixed[0][i] = mix_[8] * in[0][i];
      }
    } else if (downMix_) {
      copied = true;
      for (int i = 0; i < n; ++i) mixed[0][i] = (in[0][i] + in[1][i]) * 0.5f;
    }
    if (!copied && (volume_ != 1.0f || equaliserActive_)) {
      copied = true;
      for (int c = 0; c < synthChannels_; ++c) std::memcpy(mixed[c], in[c], n * sizeof(float));
    }
    if (copied) {
      for (int c = 0; c < synthChannels_; ++c) {
        if (volume_ != 1.0f)
          for (int i = 0; i < n; ++i) mixed[c][i] *= volume_;
        if (equaliserActive_)
          for (int i = 0; i < n; ++i) mixed[c][i] *= gains_[i];
        in[c] = mixed[c];
      }
    }
    for (int c = 0; c < synthChannels_; ++c) Transform(in[c], c);
  }

  if (!output_) return;
  float pcm[2][kSubbands];
  for (int ch = 0; ch < synthChannels_; ++ch) Window(ch, pcm[ch]);
  const int channels = outputChannels_;
  const float gl = mixActive_ ? mix_[2] : 1.0f, gr = mixActive_ ? mix_[5] : 1.0f;
  // The caller's buffer may sit at any byte offset (a seek can land between samples), so samples
  // are stored byte-wise rather than through a cast pointer.
  uint8_t* out = output_;
  if (bytesPerSample_ == 2) {
    auto put = [out](int index, float value) {
      const int16_t sample = ToPcm16(value);
      std::memcpy(out + 2 * index, &sample, sizeof sample);
    };
    if (duplicate_) {
      for (int j = 0; j < n; ++j) {
        put(2 * j, pcm[0][j] * gl);
        put(2 * j + 1, pcm[0][j] * gr);
      }
    } else {
      mpegkernels::Active().pcm16(pcm[0], pcm[1], channels, n, out);
    }
  } else {
    auto put = [out](int index, float value) { std::memcpy(out + 4 * index, &value, sizeof value); };
    const float scale = 1.0f / 32768.0f;
    if (duplicate_) {
      for (int j = 0; j < n; ++j) {
        put(2 * j, pcm[0][j] * scale * gl);
        put(2 * j + 1, pcm[0][j] * scale * gr);
      }
    } else {
      for (int j = 0; j < n; ++j)
        for (int c = 0; c < channels; ++c) put(j * channels + c, pcm[c][j] * scale);
    }
  }
  output_ += BytesPerStep();
}
