#include "audio/MpegLayer2Decoder.h"

#include <type_traits>

#include "audio/MpegTables.h"

namespace {

// The bit reader's GetBits on a copy of its position, which the sample loop keeps in a register
// instead of storing it back after every read; the same values and the same stop at the end of
// the bytes held. The reader's window keeps zero bytes past them, so four bytes can be read
// from any position before the end.
class SampleBits {
 public:
  explicit SampleBits(const MpegBitReader& reader)
      : data_(reader.Data()), end_(reader.BitsHeld()), position_(reader.BitPosition()) {}

  // Whether the next `bits` bits all lie in the bytes held, so that reads may skip the checks.
  bool Holds(int bits) const { return bits <= end_ - position_; }
  // n = 1 ... 16. Unchecked reads must stay within what Holds confirmed.
  template <bool kChecked>
  uint32_t Get(int n) {
    if (kChecked && position_ >= end_) return 0;
    const uint8_t* p = data_ + (position_ >> 3);
    const uint32_t word = (static_cast<uint32_t>(p[0]) << 24) |
                          (static_cast<uint32_t>(p[1]) << 16) |
                          (static_cast<uint32_t>(p[2]) << 8) | p[3];
    const uint32_t value = (word << (position_ & 7)) >> (32 - n);
    position_ += n;
    if (kChecked && position_ > end_) position_ = end_;
    return value;
  }
  int Position() const { return position_; }

 private:
  const uint8_t* data_;
  int end_;
  int position_;
};

// For each grouped class (3, 5 and 9 levels), every code its bits can hold split into its three
// base-`levels` digits, lowest first, each already less the class's middle: the very values the
// sample loop would compute as digit - (levels - 1) / 2.
struct GroupTables {
  float three[3 << 5];
  float five[3 << 7];
  float nine[3 << 10];

  GroupTables() {
    Fill(3, 5, three);
    Fill(5, 7, five);
    Fill(9, 10, nine);
  }
  static void Fill(int levels, int bits, float* out) {
    const float middle = (levels - 1) * 0.5f;
    for (int code = 0; code < (1 << bits); ++code) {
      int rest = code;
      for (int i = 0; i < 3; ++i) {
        const int digit = rest % levels;
        rest /= levels;
        out[3 * code + i] = digit - middle;
      }
    }
  }
  const float* For(int levels) const {
    return levels == 3 ? three : levels == 5 ? five : levels == 9 ? nine : nullptr;
  }
};

const GroupTables& Groups() {
  static const GroupTables tables;
  return tables;
}

// One read of the sample loop: a subband of one channel, or past the bound one for both.
struct SampleRead {
  int subband;
  int channel;      // the channel whose class and middle the codes take
  int lastChannel;  // the samples go to channels channel ... lastChannel
  int bits;
  const float* groups;  // the class's group table, or null for three codes of `bits` each
  float middle;
};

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

  // The reads of one sample group, in stream order, with what each needs worked out once a frame.
  SampleRead reads[64];
  int readCount = 0;
  int groupBits = 0;
  const GroupTables& groups = Groups();
  for (int sb = 0; sb < limit; ++sb) {
    const int readChannels = sb < bound ? channels : 1;
    for (int ch = 0; ch < readChannels; ++ch) {
      const int q = quant[ch][sb];
      if (q < 0) continue;
      const mpeg::QuantClass& c = mpeg::kQuantClasses[q];
      reads[readCount++] = {sb,     ch, sb < bound ? ch : channels - 1, c.bits,
                            c.grouped ? groups.For(c.levels) : nullptr, middle[ch][sb]};
      groupBits += c.grouped ? c.bits : 3 * c.bits;
    }
  }

  // Each group's codes less their middles by channel, sample and subband, then times the
  // factors in one pass over all subbands. A subband without samples keeps 0 in both, so its
  // samples stay 0 for the whole frame.
  float values[2][3][32] = {};
  float factor[2][32] = {};
  float samples[2][3][32] = {};
  SampleBits sampleBits(bits_);
  // A frame whose samples all lie in the window reads them without a check a read; only a frame
  // cut short by the end of the data needs them.
  auto decodeGroups = [&](auto checked) {
    constexpr bool kChecked = decltype(checked)::value;
    for (int group = 0; group < 12; ++group) {
      const int part = group / 4;
      if (group % 4 == 0) {
        // A subband past the bound has one class for both channels, so each channel's own step
        // serves.
        for (int ch = 0; ch < channels; ++ch)
          for (int sb = 0; sb < limit; ++sb)
            if (quant[ch][sb] >= 0) factor[ch][sb] = step[ch][sb] * scale[ch][sb][part];
      }
      for (int r = 0; r < readCount; ++r) {
        const SampleRead& read = reads[r];
        float v0, v1, v2;
        if (read.groups != nullptr) {
          const float* digits = read.groups + 3 * sampleBits.template Get<kChecked>(read.bits);
          v0 = digits[0];
          v1 = digits[1];
          v2 = digits[2];
        } else {
          v0 = static_cast<int>(sampleBits.template Get<kChecked>(read.bits)) - read.middle;
          v1 = static_cast<int>(sampleBits.template Get<kChecked>(read.bits)) - read.middle;
          v2 = static_cast<int>(sampleBits.template Get<kChecked>(read.bits)) - read.middle;
        }
        const int sb = read.subband;
        for (int out = read.channel; out <= read.lastChannel; ++out) {
          values[out][0][sb] = v0;
          values[out][1][sb] = v1;
          values[out][2][sb] = v2;
        }
      }
      for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < 3; ++i)
          for (int sb = 0; sb < 32; ++sb) samples[ch][i][sb] = values[ch][i][sb] * factor[ch][sb];
      for (int i = 0; i < 3; ++i) synth_.Step(samples[0][i], samples[1][i]);
    }
  };
  if (sampleBits.Holds(12 * groupBits)) {
    decodeGroups(std::false_type{});
  } else {
    decodeGroups(std::true_type{});
  }
  bits_.SkipBits(sampleBits.Position() - bits_.BitPosition());
  SkipRestOfFrame(payloadBits, payloadStart);
  return true;
}
