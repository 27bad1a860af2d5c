#include "audio/MpegLayer3Core.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/MpegKernels.h"
#include "audio/MpegLayer3Tables.h"

namespace layer3 {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxMagnitude = 15 + 8191;  // 15 plus 13 linbits
// Gain exponents in quarter steps: global gain - 210, less up to 8 x 7 of subblock gain and
// up to (31 + 3) << 2 of scale factor.
constexpr int kGainOffset = 210 + 56 + 136;
constexpr int kGainRange = kGainOffset + 46;

float Pow2Quarter(const float* table, int exponent) {
  int i = exponent + kGainOffset;
  if (i < 0) i = 0;
  if (i >= kGainRange) i = kGainRange - 1;
  return table[i];
}

// Huffman decoding through lookup tables: the next `bits` bits index a table whose entry is
// either a symbol with the code length consumed at this level, or a table for the bits that
// follow. Every code set is complete, so every bit pattern decodes.
struct HuffmanLookup {
  std::vector<uint32_t> pool;
  uint32_t roots[34] = {};  // by code table number (1..24 big values, 32 and 33 count1)

  static constexpr uint32_t kSubtable = 0x80000000u;

  struct Symbol {
    uint32_t code;
    int length;
    int value;
  };

  uint32_t Build(const std::vector<Symbol>& symbols, int depth, uint32_t prefix, int bits) {
    const uint32_t offset = uint32_t(pool.size());
    pool.resize(pool.size() + (size_t(1) << bits), 0);
    std::vector<Symbol> longer;
    for (const Symbol& s : symbols) {
      if (s.length <= depth || (s.code >> (s.length - depth)) != prefix) continue;
      const int rest = s.length - depth;
      const uint32_t tail = s.code & ((1u << rest) - 1);
      if (rest <= bits) {
        const uint32_t first = tail << (bits - rest);
        for (uint32_t i = 0; i < (1u << (bits - rest)); ++i)
          pool[offset + first + i] = uint32_t(s.value) | uint32_t(rest) << 8;
      } else {
        longer.push_back(s);
      }
    }
    for (uint32_t index = 0; index < (1u << bits) && !longer.empty(); ++index) {
      int deepest = 0;
      for (const Symbol& s : longer) {
        const int rest = s.length - depth;
        if ((s.code >> (s.length - depth - bits) & ((1u << bits) - 1)) == index && rest > deepest)
          deepest = rest;
      }
      if (deepest == 0) continue;
      const int subBits = deepest - bits < 6 ? deepest - bits : 6;
      const uint32_t sub = Build(longer, depth + bits, prefix << bits | index, subBits);
      pool[offset + index] = kSubtable | uint32_t(subBits) << 24 | sub;
    }
    return offset;
  }

  void Add(int number, const HuffmanCode* codes, int count, bool count1) {
    std::vector<Symbol> symbols;
    int longest = 0;
    for (int i = 0; i < count; ++i) {
      const int size = count1 ? 0 : int(std::sqrt(double(count)) + 0.5);
      const int value = count1 ? i : (i / size) << 4 | (i % size);
      symbols.push_back({codes[i].code, codes[i].length, value});
      if (codes[i].length > longest) longest = codes[i].length;
    }
    const int bits = longest < 10 ? longest : 10;
    const uint32_t root = Build(symbols, 0, 0, bits);
    roots[number] = uint32_t(bits) << 24 | root;
  }
};

struct SharedTables {
  HuffmanLookup huffman;
  float pow43[kMaxMagnitude + 1];
  float pow2Quarter[kGainRange];  // 2^((i - kGainOffset) / 4)
  float window[4][36];  // by block type; type 2 holds the 12-point short window
  // The long windows with the signs of the inverse MDCT's unfolding: + for 0..8, - after.
  float signedWindow[4][36];
  float dct6[6][6];            // DCT-IV of 6 points
  float intensity1[7][2];      // MPEG-1: left and right factors by intensity position
  float intensity2[2][32][2];  // MPEG-2: by intensity_scale and position

  SharedTables() {
    for (int t = 1; t < 32; ++t) {
      const BigValueTable& table = kBigValueTables[t];
      if (table.codes == nullptr || (t > 16 && t < 24) || t > 24) continue;
      huffman.Add(t, table.codes, table.size * table.size, false);
    }
    huffman.Add(32, kCount1Tables[0], 16, true);
    huffman.Add(33, kCount1Tables[1], 16, true);

    for (int i = 0; i <= kMaxMagnitude; ++i) pow43[i] = float(std::pow(double(i), 4.0 / 3.0));
    for (int i = 0; i < kGainRange; ++i)
      pow2Quarter[i] = float(std::exp2(0.25 * (i - kGainOffset)));

    for (int i = 0; i < 36; ++i) {
      const double normal = std::sin(kPi / 36 * (i + 0.5));
      window[0][i] = float(normal);
      window[1][i] = float(i < 18   ? normal
                           : i < 24 ? 1.0
                           : i < 30 ? std::sin(kPi / 12 * (i - 18 + 0.5))
                                    : 0.0);
      window[3][i] = float(i < 6    ? 0.0
                           : i < 12 ? std::sin(kPi / 12 * (i - 6 + 0.5))
                           : i < 18 ? 1.0
                                    : normal);
      window[2][i] = float(i < 12 ? std::sin(kPi / 12 * (i + 0.5)) : 0.0);
    }
    for (int type = 0; type < 4; ++type)
      for (int i = 0; i < 36; ++i)
        signedWindow[type][i] = i < 9 ? window[type][i] : -window[type][i];
    for (int n = 0; n < 6; ++n)
      for (int k = 0; k < 6; ++k)
        dct6[n][k] = float(std::cos(kPi / 24 * (2 * n + 1) * (2 * k + 1)));

    for (int i = 0; i < 7; ++i) {
      if (i == 6) {
        intensity1[i][0] = 1.0f;
        intensity1[i][1] = 0.0f;
        continue;
      }
      const double ratio = std::tan(i * kPi / 12);
      intensity1[i][0] = float(ratio / (1 + ratio));
      intensity1[i][1] = float(1 / (1 + ratio));
    }
    for (int scale = 0; scale < 2; ++scale) {
      const double base = std::pow(2.0, -0.25 * (scale + 1));
      for (int i = 0; i < 32; ++i) {
        double left = 1.0, right = 1.0;
        if (i & 1)
          left = std::pow(base, (i + 1) * 0.5);
        else if (i > 0)
          right = std::pow(base, i * 0.5);
        intensity2[scale][i][0] = float(left);
        intensity2[scale][i][1] = float(right);
      }
    }
  }
};

const SharedTables& Shared() {
  static const SharedTables tables;
  return tables;
}

// Bits of side information past main_data_begin that carry nothing for decoding.
int PrivateBits(int version, int channels) {
  if (version == 0) return channels == 1 ? 5 : 3;
  return channels == 1 ? 1 : 2;
}

}  // namespace

MpegLayer3Core::MpegLayer3Core() {
  Shared();
  Reset(0, 0, 2, 0);
}

void MpegLayer3Core::Reset(int version, int rateIndex, int channels, int downsampleShift) {
  version_ = version < 0 || version > 2 ? 0 : version;
  rateTable_ = version_ * 3 + (rateIndex < 0 || rateIndex > 2 ? 0 : rateIndex);
  channels_ = channels == 1 ? 1 : 2;
  shift_ = downsampleShift < 0 ? 0 : downsampleShift > 2 ? 2 : downsampleShift;
  subbandCount_ = 32 >> shift_;
  const ScaleFactorBands& bands = kScaleFactorBands[rateTable_];
  // The long part of a mixed block: eight long bands in MPEG-1, six in the others, which
  // always end where short band 3 begins.
  mixedLongBands_ = version_ == 0 ? 8 : 6;
  mixedLongEnd_ = bands.longBands[mixedLongBands_];

  for (int i = 0; i < kLines; ++i) reorder_[0][i] = uint16_t(i);
  for (int kind = 1; kind <= 2; ++kind) {
    int n = 0;
    int firstShort = 0;
    if (kind == 2) {
      for (; n < mixedLongEnd_; ++n) reorder_[kind][n] = uint16_t(n);
      firstShort = 3;
    }
    for (int b = firstShort; b < 13; ++b)
      for (int w = 0; w < 3; ++w)
        for (int f = bands.shortBands[b]; f < bands.shortBands[b + 1]; ++f)
          reorder_[kind][n++] = uint16_t(3 * f + w);
  }
  for (int kind = 0; kind < 3; ++kind) {
    reach_[kind][0] = 0;
    for (int n = 0; n < kLines; ++n)
      reach_[kind][n + 1] = reorder_[kind][n] + 1 > reach_[kind][n]
                                ? uint16_t(reorder_[kind][n] + 1)
                                : reach_[kind][n];
  }

  side_ = SideInfo();
  std::memset(reservoir_, 0, sizeof(reservoir_));
  held_ = 0;
  dirty_ = 0;
  std::memset(scalefactors_, 0, sizeof(scalefactors_));
  std::memset(lines_, 0, sizeof(lines_));
  std::memset(overlap_, 0, sizeof(overlap_));
  std::memset(subbands_, 0, sizeof(subbands_));
  eqActive_ = false;
}

int MpegLayer3Core::SideInfoBytes(int version, int channels) {
  if (version == 0) return channels == 1 ? 17 : 32;
  return channels == 1 ? 9 : 17;
}

void MpegLayer3Core::ParseSideInfo(const uint8_t* bytes, const FrameFormat& format) {
  format_ = format;
  uint8_t padded[32 + 4] = {};
  const int size = SideInfoBytes(version_, channels_);
  std::memcpy(padded, bytes, size_t(size));
  BitCursor bits(padded, size);
  const ScaleFactorBands& bands = kScaleFactorBands[rateTable_];

  side_.mainDataBegin = int(bits.Get(version_ == 0 ? 9 : 8));
  bits.Skip(PrivateBits(version_, channels_));
  const int granules = Granules();
  if (version_ == 0)
    for (int ch = 0; ch < channels_; ++ch) side_.scfsi[ch] = int(bits.Get(4));
  for (int gr = 0; gr < granules; ++gr) {
    for (int ch = 0; ch < channels_; ++ch) {
      GranuleChannel& g = side_.granule[gr][ch];
      g.part23Length = int(bits.Get(12));
      g.bigValueLines = int(bits.Get(9)) * 2;
      // A damaged count past 288 pairs: decode what fits in the granule.
      if (g.bigValueLines > kLines) g.bigValueLines = kLines;
      g.globalGain = int(bits.Get(8));
      g.scalefacCompress = int(bits.Get(version_ == 0 ? 4 : 9));
      const bool windowSwitching = bits.Get(1) != 0;
      if (windowSwitching) {
        g.blockType = int(bits.Get(2));
        g.mixed = int(bits.Get(1));
        if (g.blockType != 2) g.mixed = 0;
        g.tableSelect[0] = int(bits.Get(5));
        g.tableSelect[1] = int(bits.Get(5));
        g.tableSelect[2] = 0;
        for (int w = 0; w < 3; ++w) g.subblockGain[w] = int(bits.Get(3));
        // Region 0 ends at short band 3 (of three windows) for short and mixed blocks and at
        // long band 8 otherwise, as it does for the mixed blocks of MPEG 2.5 by custom; region
        // 1 takes the rest.
        const bool shortRegion = g.blockType == 2 && !(g.mixed && version_ == 2);
        g.region1Start = shortRegion ? 3 * bands.shortBands[3] : bands.longBands[8];
        g.region2Start = kLines;
      } else {
        g.blockType = 0;
        g.mixed = 0;
        for (int r = 0; r < 3; ++r) g.tableSelect[r] = int(bits.Get(5));
        for (int w = 0; w < 3; ++w) g.subblockGain[w] = 0;
        const int region0Count = int(bits.Get(4));
        const int region1Count = int(bits.Get(3));
        // A crafted stream can name bands past the table's end: such a region ends with the
        // granule.
        int first = region0Count + 1;
        int second = region0Count + region1Count + 2;
        if (first > 22) first = 22;
        if (second > 22) second = 22;
        g.region1Start = bands.longBands[first];
        g.region2Start = bands.longBands[second];
      }
      if (g.region1Start > g.bigValueLines) g.region1Start = g.bigValueLines;
      if (g.region2Start > g.bigValueLines) g.region2Start = g.bigValueLines;
      g.preflag = version_ == 0 ? int(bits.Get(1)) : 0;
      g.scalefacScale = int(bits.Get(1));
      g.count1Table = int(bits.Get(1));
    }
  }
}

bool MpegLayer3Core::FillReservoir(const uint8_t* mainData, int count) {
  const int back = side_.mainDataBegin;
  const bool complete = back <= held_;
  const int keep = complete ? back : held_;
  std::memmove(reservoir_, reservoir_ + held_ - keep, size_t(keep));
  held_ = keep;
  if (count > kReservoirBytes - held_) count = kReservoirBytes - held_;
  if (count > 0) {
    std::memcpy(reservoir_ + held_, mainData, size_t(count));
    held_ += count;
  }
  // Everything past the bytes held reads as zero.
  if (dirty_ > held_) std::memset(reservoir_ + held_, 0, size_t(dirty_ - held_));
  dirty_ = held_;
  // The frame's data starts main_data_begin bytes before its own main data, which is now the
  // front of the reservoir.
  return complete;
}

int MpegLayer3Core::BlockKind(const GranuleChannel& g) const {
  if (g.blockType != 2) return 0;
  return g.mixed ? 2 : 1;
}

void MpegLayer3Core::ReadScaleFactors(BitCursor& bits, int gr, int ch) {
  const GranuleChannel& g = side_.granule[gr][ch];
  ScaleFactors& sf = scalefactors_[ch];
  const int slen1 = kSlen[0][g.scalefacCompress & 15];
  const int slen2 = kSlen[1][g.scalefacCompress & 15];
  for (int b = 0; b < 23; ++b) sf.longLimit[b] = 7;
  for (int b = 0; b < 13; ++b) sf.shortLimit[b] = 7;
  const int kind = BlockKind(g);
  if (kind == 0) {
    // Band groups 0-5, 6-10, 11-15 and 16-20; the second granule may reuse the first's.
    static const int kGroupStart[5] = {0, 6, 11, 16, 21};
    for (int group = 0; group < 4; ++group) {
      const bool reuse = gr == 1 && (side_.scfsi[ch] >> (3 - group) & 1);
      if (reuse) continue;
      const int slen = group < 2 ? slen1 : slen2;
      for (int b = kGroupStart[group]; b < kGroupStart[group + 1]; ++b)
        sf.longSf[b] = int(bits.Get(slen));
    }
    sf.longSf[21] = sf.longSf[22] = 0;
    return;
  }
  int firstShort = 0;
  if (kind == 2) {
    for (int b = 0; b < 8; ++b) sf.longSf[b] = int(bits.Get(slen1));
    firstShort = 3;
  }
  for (int b = firstShort; b < 12; ++b)
    for (int w = 0; w < 3; ++w) sf.shortSf[b][w] = int(bits.Get(b < 6 ? slen1 : slen2));
  for (int w = 0; w < 3; ++w) sf.shortSf[12][w] = 0;
}

void MpegLayer3Core::ReadScaleFactorsLsf(BitCursor& bits, int ch) {
  GranuleChannel& g = side_.granule[0][ch];
  ScaleFactors& sf = scalefactors_[ch];
  const bool intensityRight = ch == 1 && format_.mode == 1 && (format_.modeExtension & 1);
  int slen[4] = {};
  int table = 0;
  if (!intensityRight) {
    int c = g.scalefacCompress;
    if (c < 400) {
      slen[0] = (c >> 4) / 5;
      slen[1] = (c >> 4) % 5;
      slen[2] = (c & 15) >> 2;
      slen[3] = c & 3;
      table = 0;
    } else if (c < 500) {
      c -= 400;
      slen[0] = (c >> 2) / 5;
      slen[1] = (c >> 2) % 5;
      slen[2] = c & 3;
      table = 1;
    } else {
      c -= 500;
      slen[0] = c / 3;
      slen[1] = c % 3;
      g.preflag = 1;
      table = 2;
    }
  } else {
    int c = g.scalefacCompress >> 1;
    if (c < 180) {
      slen[0] = c / 36;
      slen[1] = (c % 36) / 6;
      slen[2] = (c % 36) % 6;
      table = 3;
    } else if (c < 244) {
      c -= 180;
      slen[0] = (c % 64) >> 4;
      slen[1] = (c % 16) >> 2;
      slen[2] = c % 4;
      table = 4;
    } else {
      c -= 244;
      slen[0] = c / 3;
      slen[1] = c % 3;
      table = 5;
    }
  }
  const int kind = BlockKind(g);
  const uint8_t* counts = kLsfPartitions[table][kind];
  std::memset(&sf, 0, sizeof(sf));
  // The scale factors in transmission order: long bands, then short bands window by window.
  // The top bands (long 21, short 12) carry none; intensity stereo gives them the position of
  // the band below.
  const int longSlots = kind == 0 ? 21 : kind == 2 ? 6 : 0;
  const int firstShort = kind == 2 ? 3 : 0;
  int slot = 0;
  for (int part = 0; part < 4; ++part) {
    // Only the intensity-coded right channel has illegal positions: the largest value.
    const int limit = intensityRight ? (1 << slen[part]) - 1 : 1 << 30;
    for (int i = 0; i < counts[part]; ++i, ++slot) {
      const int value = int(bits.Get(slen[part]));
      if (slot < longSlots) {
        sf.longSf[slot] = value;
        sf.longLimit[slot] = limit;
      } else {
        const int s = slot - longSlots;
        const int band = firstShort + s / 3;
        sf.shortSf[band][s % 3] = value;
        sf.shortLimit[band] = limit;
      }
    }
  }
}

namespace {

// The next 64 bits at a bit position, of which at least 57 are valid. A granule's data lies
// within the first 4 x 4095 bits of the reservoir and reads look ahead less than 64 bits, so
// the reservoir's zeroed tail covers every read; the check only guards that argument.
inline uint64_t Load64(const uint8_t* data, size_t size, int64_t pos) {
  const size_t byte = size_t(pos >> 3);
  if (byte + 8 > size) return 0;
  uint64_t w;
  std::memcpy(&w, data + byte, 8);
  return __builtin_bswap64(w) << (pos & 7);
}

// The magnitude with its sign bit set when `negative` is 1.
inline float WithSign(float magnitude, uint32_t negative) {
  uint32_t bits;
  std::memcpy(&bits, &magnitude, 4);
  bits |= negative << 31;
  std::memcpy(&magnitude, &bits, 4);
  return magnitude;
}

}  // namespace

int MpegLayer3Core::DecodeHuffman(BitCursor& bits, int64_t end, const GranuleChannel& g,
                                  float* lines) {
  const SharedTables& shared = Shared();
  const HuffmanLookup& huffman = shared.huffman;
  const float* pow43 = shared.pow43;
  const uint16_t* order = reorder_[BlockKind(g)];
  const uint8_t* data = reservoir_;
  const size_t size = sizeof(reservoir_);
  std::memset(lines, 0, sizeof(float) * kLines);
  int64_t pos = bits.Position();

  int i = 0;
  const int regionEnd[3] = {g.region1Start, g.region2Start, g.bigValueLines};
  for (int region = 0; region < 3; ++region) {
    const int stop = regionEnd[region];
    const int number = g.tableSelect[region];
    const BigValueTable& table = kBigValueTables[number];
    if (table.codes == nullptr) {
      // Table 0 (and the unused numbers): the region's lines are zero and take no bits.
      if (i < stop) i = stop;
      continue;
    }
    const int codeTable = number < 16 ? number : number < 24 ? 16 : 24;
    const uint32_t root = huffman.roots[codeTable];
    const int linbits = table.linbits;
    for (; i < stop; i += 2) {
      if (pos >= end) {
        bits.SetPosition(pos);
        return i;
      }
      // One load covers the code (at most 19 bits) and both values' linbits and signs.
      uint64_t w = Load64(data, size, pos);
      uint32_t entry = root;
      int used = 0;
      uint32_t leaf;
      for (;;) {
        const int n = int(entry >> 24 & 31);
        leaf = huffman.pool[(entry & 0xFFFFFF) + uint32_t((w << used) >> (64 - n))];
        if (!(leaf & HuffmanLookup::kSubtable)) break;
        used += n;
        entry = leaf;
      }
      used += int(leaf >> 8 & 0xFF);
      w <<= used;
      int x = int(leaf >> 4 & 15);
      int y = int(leaf & 15);
      // Signs follow nonzero values only; taken without branches, since they are random.
      if (x == 15 && linbits) {
        x += int(w >> (64 - linbits));
        w <<= linbits;
        used += linbits;
      }
      const int hasX = x != 0;
      const float vx = WithSign(pow43[x], uint32_t(w >> 63) & uint32_t(hasX));
      w <<= hasX;
      used += hasX;
      if (y == 15 && linbits) {
        y += int(w >> (64 - linbits));
        w <<= linbits;
        used += linbits;
      }
      const int hasY = y != 0;
      const float vy = WithSign(pow43[y], uint32_t(w >> 63) & uint32_t(hasY));
      used += hasY;
      pos += used;
      // As with count1 quadruples, a pair that runs past the end is not part of the granule.
      if (pos > end) {
        bits.SetPosition(pos);
        return i;
      }
      lines[order[i]] = vx;
      lines[order[i + 1]] = vy;
    }
  }

  const uint32_t count1Root = huffman.roots[32 + g.count1Table];
  while (i < kLines && pos < end) {
    uint64_t w = Load64(data, size, pos);
    const int n = int(count1Root >> 24 & 31);
    const uint32_t leaf = huffman.pool[(count1Root & 0xFFFFFF) + uint32_t(w >> (64 - n))];
    int used = int(leaf >> 8 & 0xFF);
    w <<= used;
    const int symbol = int(leaf & 15);
    float v[4];
    for (int k = 0; k < 4; ++k) {
      // Without branches, as for the pairs: a sign bit follows each nonzero value.
      const uint32_t nonzero = uint32_t(symbol >> (3 - k) & 1);
      v[k] = WithSign(float(nonzero), uint32_t(w >> 63) & nonzero);
      w <<= nonzero;
      used += int(nonzero);
    }
    pos += used;
    // A quadruple that runs past the end of the granule's bits is not part of it.
    if (pos > end) break;
    for (int k = 0; k < 4 && i + k < kLines; ++k) lines[order[i + k]] = v[k];
    i += 4;
  }
  bits.SetPosition(pos);
  return i < kLines ? i : kLines;
}

void MpegLayer3Core::Requantise(const GranuleChannel& g, const ScaleFactors& sf, int limit,
                                float* lines) const {
  const ScaleFactorBands& bands = kScaleFactorBands[rateTable_];
  const float* pow2 = Shared().pow2Quarter;
  const int shift = 1 + g.scalefacScale;
  const int base = g.globalGain - 210;
  const int kind = BlockKind(g);
  const int longBands = kind == 0 ? 22 : kind == 2 ? mixedLongBands_ : 0;
  for (int b = 0; b < longBands && bands.longBands[b] < limit; ++b) {
    const int sfValue = sf.longSf[b] + (g.preflag ? kPretab[b] : 0);
    const float gain = Pow2Quarter(pow2, base - (sfValue << shift));
    mpegkernels::Active().scale(lines + bands.longBands[b],
                                bands.longBands[b + 1] - bands.longBands[b], gain);
  }
  if (kind == 0) return;
  for (int b = kind == 2 ? 3 : 0; b < 13 && 3 * bands.shortBands[b] < limit; ++b) {
    for (int w = 0; w < 3; ++w) {
      const int exponent = base - 8 * g.subblockGain[w] - (sf.shortSf[b][w] << shift);
      const float gain = Pow2Quarter(pow2, exponent);
      for (int f = bands.shortBands[b]; f < bands.shortBands[b + 1]; ++f) lines[3 * f + w] *= gain;
    }
  }
}

namespace {

void MidSide(float* left, float* right, int start, int count, int stride) {
  const float scale = float(1.0 / std::sqrt(2.0));
  if (stride == 1) {
    mpegkernels::Active().midSide(left + start, right + start, count, scale);
    return;
  }
  for (int n = 0, k = start; n < count; ++n, k += stride) {
    const float m = left[k];
    const float s = right[k];
    left[k] = (m + s) * scale;
    right[k] = (m - s) * scale;
  }
}

void Intensity(float* left, float* right, int start, int count, int stride, float kl, float kr) {
  for (int n = 0, k = start; n < count; ++n, k += stride) {
    const float m = left[k];
    left[k] = m * kl;
    right[k] = m * kr;
  }
}

}  // namespace

void MpegLayer3Core::Stereo(int gr) {
  if (channels_ != 2 || format_.mode != 1) return;
  const bool ms = (format_.modeExtension & 2) != 0;
  const bool is = (format_.modeExtension & 1) != 0;
  float* left = lines_[0];
  float* right = lines_[1];
  // Either channel's lines reach the other one.
  const int both = limit_[0] > limit_[1] ? limit_[0] : limit_[1];
  limit_[0] = limit_[1] = both;
  if (!is) {
    if (ms) MidSide(left, right, 0, both, 1);
    return;
  }

  const SharedTables& shared = Shared();
  const ScaleFactorBands& bands = kScaleFactorBands[rateTable_];
  const GranuleChannel& g = side_.granule[gr][1];
  const ScaleFactors& sf = scalefactors_[1];
  const int intensityScale = side_.granule[gr][1].scalefacCompress & 1;

  // One band (or one window of a short band) above the right channel's last nonzero line:
  // intensity-coded unless its position is illegal, which leaves it to mid/side or untouched.
  auto band = [&](int position, int limit, int start, int count, int stride) {
    const bool legal = position < limit && (version_ != 0 || position < 7);
    if (!legal) {
      if (ms) MidSide(left, right, start, count, stride);
      return;
    }
    float kl, kr;
    if (version_ == 0) {
      kl = shared.intensity1[position][0];
      kr = shared.intensity1[position][1];
    } else {
      const int p = position & 31;
      kl = shared.intensity2[intensityScale][p][0];
      kr = shared.intensity2[intensityScale][p][1];
    }
    Intensity(left, right, start, count, stride, kl, kr);
  };

  const int kind = BlockKind(g);
  int longIntensityStart = 0;  // first long band that is intensity-coded
  int longBandsHere = 0;
  bool shortPartNonzero = false;
  if (kind != 0) {
    const int firstShort = kind == 2 ? 3 : 0;
    int windowStart[3];
    for (int w = 0; w < 3; ++w) {
      windowStart[w] = firstShort;
      for (int b = 12; b >= firstShort; --b) {
        bool nonzero = false;
        for (int f = bands.shortBands[b]; f < bands.shortBands[b + 1] && !nonzero; ++f)
          nonzero = right[3 * f + w] != 0.0f;
        if (nonzero) {
          windowStart[w] = b + 1;
          shortPartNonzero = true;
          break;
        }
      }
    }
    for (int w = 0; w < 3; ++w) {
      for (int b = firstShort; b < 13; ++b) {
        const int f0 = bands.shortBands[b];
        const int count = bands.shortBands[b + 1] - f0;
        if (b < windowStart[w]) {
          if (ms) MidSide(left, right, 3 * f0 + w, count, 3);
          continue;
        }
        const int source = b < 12 ? b : 11;
        band(sf.shortSf[source][w], sf.shortLimit[source], 3 * f0 + w, count, 3);
      }
    }
    if (kind == 1) return;
    longBandsHere = mixedLongBands_;
  } else {
    longBandsHere = 22;
  }

  if (shortPartNonzero) {
    longIntensityStart = longBandsHere;
  } else {
    const int end = bands.longBands[longBandsHere];
    int last = end - 1;
    while (last >= 0 && right[last] == 0.0f) --last;
    longIntensityStart = 0;
    if (last >= 0) {
      int b = 0;
      while (bands.longBands[b + 1] <= last) ++b;
      longIntensityStart = b + 1;
    }
  }
  for (int b = 0; b < longBandsHere; ++b) {
    const int start = bands.longBands[b];
    const int count = bands.longBands[b + 1] - start;
    if (b < longIntensityStart) {
      if (ms) MidSide(left, right, start, count, 1);
      continue;
    }
    const int source = b < 21 ? b : 20;
    band(sf.longSf[source], sf.longLimit[source], start, count, 1);
  }
}

void MpegLayer3Core::AliasAndEqualise(const GranuleChannel& g, int limit, float* lines,
                                      int* activeSubbands) {
  const int kind = BlockKind(g);
  int last = (limit < subbandCount_ * 18 ? limit : subbandCount_ * 18) - 1;
  while (last >= 0 && lines[last] == 0.0f) --last;
  int active = last < 0 ? 0 : last / 18 + 1;

  const int aliasSubbands = kind == 0 ? subbandCount_ : kind == 2 ? mixedLongEnd_ / 18 : 0;
  const int aliasLimit = aliasSubbands < active + 1 ? aliasSubbands : active + 1;
  // Butterflies across each boundary between line a[-1 - i] below and a[i] above, i = 0..7.
  mpegkernels::Active().alias(lines, aliasLimit);
  if (aliasLimit > active) active = aliasLimit;
  if (active > subbandCount_) active = subbandCount_;

  if (eqActive_) {
    const int aliasLines = (aliasSubbands < subbandCount_ ? aliasSubbands : subbandCount_) * 18;
    for (int k = 0; k < aliasLines; ++k) lines[k] *= eqTriples_[k / 3];
    for (int k = aliasLines; k < subbandCount_ * 18; ++k) lines[k] *= eqLines_[k];
  }
  *activeSubbands = active;
}

void MpegLayer3Core::InverseMdct(const GranuleChannel& g, const float* lines, int activeSubbands,
                                 int ch) {
  const SharedTables& shared = Shared();
  const int kind = BlockKind(g);
  const int longSubbands = kind == 0 ? subbandCount_ : kind == 2 ? mixedLongEnd_ / 18 : 0;
  // Whole groups of four where the long subbands allow: zero lines give the same as a
  // subband without input.
  int longActive = (activeSubbands + 3) & ~3;
  if (longActive > longSubbands) longActive = longSubbands;
  float(*out)[32] = subbands_[ch];
  float(*overlap)[32] = overlap_[ch];

  if (longActive > 0) {
    mpegkernels::Active().imdctLong(lines, longActive,
                                    shared.signedWindow[kind == 0 ? g.blockType : 0], out, overlap);
  }
  int sb = longActive;
  if (kind == 0) {
    // Long subbands without input, four at a time: the tails of the previous granule.
    for (; sb + 4 <= subbandCount_; sb += 4)
      for (int t = 0; t < 18; ++t) {
        std::memcpy(out[t] + sb, overlap[t] + sb, 4 * sizeof(float));
        std::memset(overlap[t] + sb, 0, 4 * sizeof(float));
      }
  }
  for (; sb < 32; ++sb) {
    if (sb >= subbandCount_) {
      for (int t = 0; t < 18; ++t) out[t][sb] = 0;
      continue;
    }
    if (sb < longSubbands || sb >= activeSubbands) {
      // No input: what sounds is the tail of the previous granule.
      for (int t = 0; t < 18; ++t) {
        out[t][sb] = overlap[t][sb];
        overlap[t][sb] = 0;
      }
      continue;
    }
    // Three short windows of 12 points each (6-point DCT-IV unfolded), overlapping at 6, 12
    // and 18 in the 36-sample block.
    const float* x = lines + 18 * sb;
    const float* window = shared.window[2];
    float z[36] = {};
    for (int w = 0; w < 3; ++w) {
      float y[6];
      for (int n = 0; n < 6; ++n) {
        float s = 0;
        for (int k = 0; k < 6; ++k) s += shared.dct6[n][k] * x[3 * k + w];
        y[n] = s;
      }
      float u[12];
      for (int n = 0; n < 3; ++n) u[n] = y[n + 3];
      for (int n = 3; n < 9; ++n) u[n] = -y[8 - n];
      for (int n = 9; n < 12; ++n) u[n] = -y[n - 9];
      for (int n = 0; n < 12; ++n) z[6 + 6 * w + n] += u[n] * window[n];
    }
    for (int t = 0; t < 18; ++t) {
      out[t][sb] = z[t] + overlap[t][sb];
      overlap[t][sb] = z[t + 18];
    }
  }
  // Frequency inversion: odd subbands change sign at every odd time sample.
  static const float kInvert[32] = {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1,
                                    1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1};
  for (int t = 1; t < 18; t += 2)
    for (int sb = 0; sb < 32; ++sb) out[t][sb] *= kInvert[sb];
}

void MpegLayer3Core::DecodeGranule(int gr, bool complete) {
  if (gr < 0 || gr >= Granules()) return;
  int64_t position = 0;
  if (gr == 1)
    for (int ch = 0; ch < channels_; ++ch) position += side_.granule[0][ch].part23Length;
  BitCursor bits(reservoir_, held_);
  for (int ch = 0; ch < channels_; ++ch) {
    GranuleChannel& g = side_.granule[gr][ch];
    if (!complete) {
      std::memset(lines_[ch], 0, sizeof(lines_[ch]));
      limit_[ch] = 0;
      continue;
    }
    bits.SetPosition(position);
    const int64_t end = position + g.part23Length;
    if (version_ == 0)
      ReadScaleFactors(bits, gr, ch);
    else
      ReadScaleFactorsLsf(bits, ch);
    limit_[ch] = reach_[BlockKind(g)][DecodeHuffman(bits, end, g, lines_[ch])];
    Requantise(g, scalefactors_[ch], limit_[ch], lines_[ch]);
    position = end;
  }
  if (complete) Stereo(gr);
  for (int ch = 0; ch < channels_; ++ch) {
    const GranuleChannel& g = side_.granule[gr][ch];
    int active = 0;
    AliasAndEqualise(g, limit_[ch], lines_[ch], &active);
    InverseMdct(g, lines_[ch], active, ch);
  }
}

void MpegLayer3Core::ClearOverlap() {
  std::memset(overlap_, 0, sizeof(overlap_));
  std::memset(subbands_, 0, sizeof(subbands_));
}

void MpegLayer3Core::SetEqualiser(const float* values) {
  bool flat = true;
  if (values != nullptr)
    for (int i = 0; i < kLines && flat; ++i) flat = values[i] == 1.0f;
  if (flat) {
    eqActive_ = false;
    return;
  }
  const int group = 1 << shift_;
  const int count = kLines >> shift_;
  for (int i = 0; i < kLines; ++i) eqLines_[i] = 1.0f;
  for (int i = 0; i < count; ++i) {
    float sum = 0;
    for (int k = 0; k < group; ++k) sum += values[i * group + k];
    eqLines_[i] = group == 1 ? sum : sum / float(group);
  }
  for (int i = 0; i < 192; ++i)
    eqTriples_[i] = (eqLines_[3 * i] + eqLines_[3 * i + 1] + eqLines_[3 * i + 2]) * 0.33333334f;
  eqActive_ = true;
}

}  // namespace layer3
