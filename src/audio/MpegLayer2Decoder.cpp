#include "audio/MpegLayer2Decoder.h"

#include "audio/MpegTables.h"

namespace {

// The three codes of a grouped triple: base-`levels` digits, lowest first.
template <uint32_t kLevels>
inline void SplitGroup(uint32_t code, int* codes) {
  for (int i = 0; i < 3; ++i) {
    codes[i] = static_cast<int>(code % kLevels);
    code /= kLevels;
  }
}

inline void SplitGroup(uint32_t code, uint32_t levels, int* codes) {
  for (int i = 0; i < 3; ++i) {
    codes[i] = static_cast<int>(code % levels);
    code /= levels;
  }
}

}  // namespace

bool MpegLayer2Decoder::Init(int version, int bitrate, int sampleRate, bool stereo) {
  if (firstLayer_ != 1) return false;
  (void)version;
  if (seekable_) {
    SetGeometry(1, 144, bitrate, sampleRate);
    preroll_ = 1;
  }
  samplesPerFrame_ = 1152 * (stereo ? 2 : 1);
  return true;
}

void MpegLayer2Decoder::Restart(int count) {
  if (count != 0) {
    for (int i = 0; i < 16; ++i) synth_.Flush();
  } else {
    DecodeFrame(nullptr);
  }
}

bool MpegLayer2Decoder::DecodeFrame(void* output) {
  if (!ReadHeader()) return false;
  synth_.SetOutput(output);
  const int payloadStart = bits_.BitPosition();
  const int bitrate = header_.Bitrate();
  const int payloadBits = header_.FrameBytes() * 8 - 32 - (header_.crc ? 16 : 0);
  const int channels = header_.Channels();

  mpeg::AllocationTableId id;
  if (header_.version != 0) {
    id = mpeg::kAllocLowRate;
  } else {
    const int perChannel = bitrate / channels;
    if ((perChannel >= 56 && perChannel <= 80) || (perChannel >= 56 && header_.sampleRateIndex == 1))
      id = mpeg::kAllocA;
    else if (perChannel >= 96)
      id = mpeg::kAllocB;
    else if (header_.sampleRateIndex == 2)
      id = mpeg::kAllocD;
    else
      id = mpeg::kAllocC;
  }
  const mpeg::AllocationTable& table = mpeg::Layer2Allocation(id);
  const int limit = table.subbands;
  int bound = header_.mode == 1 ? 4 * header_.modeExtension + 4 : limit;
  if (bound > limit) bound = limit;

  // Quantisation class per channel and subband, -1 when the subband carries no samples.
  int quant[2][32];
  for (int ch = 0; ch < 2; ++ch)
    for (int sb = 0; sb < 32; ++sb) quant[ch][sb] = -1;
  for (int sb = 0; sb < limit; ++sb) {
    const int bits = table.allocationBits[sb];
    if (sb < bound) {
      for (int ch = 0; ch < channels; ++ch) quant[ch][sb] = table.classes[sb][bits_.GetBits(bits)];
    } else {
      quant[0][sb] = quant[1][sb] = table.classes[sb][bits_.GetBits(bits)];
    }
  }
  int selection[2][32] = {};
  for (int sb = 0; sb < limit; ++sb)
    for (int ch = 0; ch < channels; ++ch)
      if (quant[ch][sb] >= 0) selection[ch][sb] = static_cast<int>(bits_.GetBits(2));

  const float* scaleFactors = mpeg::ScaleFactors();
  float scale[2][32][3] = {};
  for (int sb = 0; sb < limit; ++sb) {
    for (int ch = 0; ch < channels; ++ch) {
      if (quant[ch][sb] < 0) continue;
      float* s = scale[ch][sb];
      switch (selection[ch][sb]) {
        case 0:
          s[0] = scaleFactors[bits_.GetBits(6)];
          s[1] = scaleFactors[bits_.GetBits(6)];
          s[2] = scaleFactors[bits_.GetBits(6)];
          break;
        case 1:
          s[0] = s[1] = scaleFactors[bits_.GetBits(6)];
          s[2] = scaleFactors[bits_.GetBits(6)];
          break;
        case 2:
          s[0] = s[1] = s[2] = scaleFactors[bits_.GetBits(6)];
          break;
        default:
          s[0] = scaleFactors[bits_.GetBits(6)];
          s[1] = s[2] = scaleFactors[bits_.GetBits(6)];
          break;
      }
    }
  }

  // A code of a class with n levels stands for (code - (n - 1) / 2) x 2 / n; the offset and
  // step of each subband's class, worked out once a frame rather than once a sample.
  float middle[2][32], step[2][32];
  for (int ch = 0; ch < 2; ++ch) {
    for (int sb = 0; sb < limit; ++sb) {
      if (quant[ch][sb] < 0) continue;
      const mpeg::QuantClass& c = mpeg::kQuantClasses[quant[ch][sb]];
      middle[ch][sb] = (c.levels - 1) * 0.5f;
      step[ch][sb] = 2.0f / static_cast<float>(c.levels);
    }
  }

  // Subbands without samples stay 0 for the whole frame.
  float samples[2][3][32] = {};
  float factor[2][32];
  for (int group = 0; group < 12; ++group) {
    const int part = group / 4;
    if (group % 4 == 0) {
      // A subband past the bound has one class for both channels, so each channel's own step
      // serves.
      for (int ch = 0; ch < channels; ++ch)
        for (int sb = 0; sb < limit; ++sb)
          if (quant[ch][sb] >= 0) factor[ch][sb] = step[ch][sb] * scale[ch][sb][part];
    }
    for (int sb = 0; sb < limit; ++sb) {
      const int readChannels = sb < bound ? channels : 1;
      for (int ch = 0; ch < readChannels; ++ch) {
        const int q = quant[ch][sb];
        if (q < 0) continue;
        const mpeg::QuantClass& c = mpeg::kQuantClasses[q];
        int codes[3];
        if (c.grouped) {
          const uint32_t code = bits_.GetBits(c.bits);
          // Grouping comes with 3, 5 and 9 levels only; constant divisors cost a multiply.
          switch (c.levels) {
            case 3:
              SplitGroup<3>(code, codes);
              break;
            case 5:
              SplitGroup<5>(code, codes);
              break;
            case 9:
              SplitGroup<9>(code, codes);
              break;
            default:
              SplitGroup(code, static_cast<uint32_t>(c.levels), codes);
              break;
          }
        } else {
          for (int i = 0; i < 3; ++i) codes[i] = static_cast<int>(bits_.GetBits(c.bits));
        }
        const int last = sb < bound ? ch : channels - 1;
        const float offset = middle[ch][sb];
        for (int out = ch; out <= last; ++out) {
          const float f = factor[out][sb];
          for (int i = 0; i < 3; ++i) samples[out][i][sb] = (codes[i] - offset) * f;
        }
      }
    }
    for (int i = 0; i < 3; ++i) synth_.Step(samples[0][i], samples[1][i]);
  }
  SkipRestOfFrame(payloadBits, payloadStart);
  return true;
}
