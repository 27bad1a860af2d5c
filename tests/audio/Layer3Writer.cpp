/*
 * Writes single Layer III frames from given quantized lines, scale factors and side information.
 * Each granule and channel is encoded into its own bit list first, because the side information
 * needs the resulting length, pair count and chosen tables. The lists are then joined as main data
 * behind the header and side information. Every frame stands alone, taking no main data from
 * earlier frames and sharing no scale factors between granules. Huffman codes and band limits come
 * from audio/MpegLayer3Tables.h, so a change there changes these frames too.
 */
#include "Layer3Writer.h"

#include <cstdlib>
#include <vector>

#include "audio/MpegLayer3Tables.h"

namespace layer3test {

namespace {

using layer3::kBigValueTables;
using layer3::kCount1Tables;
using layer3::kScaleFactorBands;

// Keeps one bit per vector element, so pieces of any length can be joined or cut without
// alignment. Only Bytes packs them.
class BitWriter {
 public:
  // The highest bit goes first: Put(5, 3) adds 1, 0, 1. Zero bits add nothing, which fields of
  // width 0 rely on, and bits of the value above the width are dropped.
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) bits_.push_back(uint8_t(value >> i & 1));
  }
  int Size() const { return int(bits_.size()); }
  // `bits` is the number removed from the end, not the size kept. Removing more than there is
  // leaves the list empty.
  void Truncate(int bits) {
    bits_.resize(bits_.size() > size_t(bits) ? bits_.size() - size_t(bits) : 0);
  }
  void Append(const BitWriter& other) {
    bits_.insert(bits_.end(), other.bits_.begin(), other.bits_.end());
  }
  std::string Bytes() const {
    // Rounded up to whole bytes with zero bits at the end: 13 bits take two bytes.
    std::string out((bits_.size() + 7) / 8, '\0');
    for (size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i]) out[i / 8] = char(uint8_t(out[i / 8]) | 0x80 >> (i % 8));
    return out;
  }

 private:
  std::vector<uint8_t> bits_;
};

// Bitrates in kbit/s, the first row for version 0 and the second for the others. Indexes must stay
// within 0 to 14. Index 0 gives a frame size of zero, and WriteLayer3Frame then returns an empty
// string.
const int kBitrates[2][15] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

// Three rates per version follow one another, so version 1 with rate index 2 uses entry 5.
int RateTable(const WriterFrame& f) { return f.version * 3 + f.rateIndex; }

// The table for a region whose largest magnitude is `largest`; `region` picks among the
// tables of the same size so that all of them are used.
int ChooseTable(int largest, int region) {
  // Row s holds the tables that reach magnitudes up to kLimits[s]. A largest value of 5 in region
  // 1 selects row 3 and its second table, 8.
  static const std::vector<std::vector<int>> kBySize = {{1},       {2, 3},       {5, 6},
                                                        {7, 8, 9}, {10, 11, 12}, {13, 15}};
  static const int kLimits[6] = {1, 2, 3, 5, 7, 15};
  if (largest == 0) return 0;
  for (int s = 0; s < 6; ++s)
    if (largest <= kLimits[s]) return kBySize[s][size_t(region) % kBySize[s].size()];
  // Above 15 the excess goes into extra bits. Even regions search from table 16 and odd ones from
  // 24 for the first with enough of them: a largest value of 20 has an excess of 5 and needs three
  // bits.
  const int first = region % 2 == 0 ? 16 : 24;
  for (int t = first; t < first + 8; ++t)
    if (largest - 15 < (1 << kBigValueTables[t].linbits)) return t;
  return first + 7;
}

void PutValue(BitWriter& w, int value, int linbits) {
  const int magnitude = std::abs(value);
  // A magnitude of exactly 15 still writes its extra bits, as zero, because the reader expects
  // them after each 15 in such a table. The sign follows only for nonzero values.
  if (linbits && magnitude >= 15) w.Put(uint32_t(magnitude - 15), linbits);
  if (magnitude) w.Put(value < 0 ? 1 : 0, 1);
}

// The encoded bits of one granule and channel, with the figures its side information must repeat.
// part23 is the length in bits of scale factors and Huffman data together.
struct Encoded {
  BitWriter bits;
  int bigValues = 0;
  int tableSelect[3] = {};
  int part23 = 0;
};

// Splits scalefacCompress into four bit widths and picks how many scale factors use each. 450
// falls in the second range: 50 >> 2 is 12, giving widths 2 and 2, and 50 & 3 gives 2, with the
// fourth 0. An intensity-coded right channel halves the value first: 200 becomes 100, giving 2, 4
// and 4.
void LsfSlen(const WriterChannel& c, bool intensityRight, int kind, int slen[4],
             const uint8_t** counts) {
  int table = 0;
  for (int i = 0; i < 4; ++i) slen[i] = 0;
  if (!intensityRight) {
    int v = c.scalefacCompress;
    if (v < 400) {
      slen[0] = (v >> 4) / 5, slen[1] = (v >> 4) % 5, slen[2] = (v & 15) >> 2, slen[3] = v & 3;
    } else if (v < 500) {
      v -= 400;
      slen[0] = (v >> 2) / 5, slen[1] = (v >> 2) % 5, slen[2] = v & 3, table = 1;
    } else {
      v -= 500;
      slen[0] = v / 3, slen[1] = v % 3, table = 2;
    }
  } else {
    int v = c.scalefacCompress >> 1;
    if (v < 180) {
      slen[0] = v / 36, slen[1] = (v % 36) / 6, slen[2] = (v % 36) % 6, table = 3;
    } else if (v < 244) {
      v -= 180;
      slen[0] = (v % 64) >> 4, slen[1] = (v % 16) >> 2, slen[2] = v % 4, table = 4;
    } else {
      v -= 244;
      slen[0] = v / 3, slen[1] = v % 3, table = 5;
    }
  }
  *counts = layer3::kLsfPartitions[table][kind];
}

Encoded Encode(const WriterFrame& f, const WriterChannel& c, bool intensityRight) {
  Encoded e;
  const layer3::ScaleFactorBands& bands = kScaleFactorBands[RateTable(f)];
  // 0 is long blocks, 1 short and 2 mixed. The mixed setting counts only when the block type is 2.
  const int kind = c.blockType != 2 ? 0 : c.mixed ? 2 : 1;

  // Scale factors.
  if (f.version == 0) {
    const int slen1 = layer3::kSlen[0][c.scalefacCompress];
    const int slen2 = layer3::kSlen[1][c.scalefacCompress];
    if (kind == 0) {
      for (int b = 0; b < 21; ++b) e.bits.Put(uint32_t(c.longSf[b]), b < 11 ? slen1 : slen2);
    } else {
      if (kind == 2)
        for (int b = 0; b < 8; ++b) e.bits.Put(uint32_t(c.longSf[b]), slen1);
      // In a mixed block the long bands cover the lowest lines, so the short ones start at band 3.
      for (int b = kind == 2 ? 3 : 0; b < 12; ++b)
        for (int w = 0; w < 3; ++w) e.bits.Put(uint32_t(c.shortSf[b][w]), b < 6 ? slen1 : slen2);
    }
  } else {
    int slen[4];
    const uint8_t* counts;
    LsfSlen(c, intensityRight, kind, slen, &counts);
    // A mixed block has six long scale factors here, against eight in version 0.
    const int longSlots = kind == 0 ? 21 : kind == 2 ? 6 : 0;
    const int firstShort = kind == 2 ? 3 : 0;
    int slot = 0;
    for (int part = 0; part < 4; ++part)
      for (int i = 0; i < counts[part]; ++i, ++slot) {
        int value;
        if (slot < longSlots) {
          value = c.longSf[slot];
        } else {
          // Short factors are numbered by band and then window. In a mixed block s = 7 is band 3 +
          // 2 = 5, window 1.
          const int s = slot - longSlots;
          value = c.shortSf[firstShort + s / 3][s % 3];
        }
        e.bits.Put(uint32_t(value), slen[part]);
      }
  }

  // Big values and count1.
  int last = -1;
  // Finds the last line the pairs must cover. When a count1 part follows, trailing values of 1 and
  // -1 are left to it; otherwise every nonzero line counts.
  for (int i = 0; i < 576; ++i)
    if (c.values[i] != 0 && (c.count1Lines == 0 || std::abs(c.values[i]) > 1)) last = i;
  // Rounded up to whole pairs: a last line of 4 gives 6 lines, and -1, where no line qualifies,
  // gives 0.
  int bigLines = (last + 2) / 2 * 2;
  if (bigLines > 576) bigLines = 576;
  int region1, region2;
  // Such blocks carry no region counts in the side information, so the first boundary is fixed by
  // the format. Setting the second to 576 leaves the third region empty.
  if (c.blockType != 0) {
    const bool shortRegion = c.blockType == 2 && !(c.mixed && f.version == 2);
    region1 = shortRegion ? 3 * bands.shortBands[3] : bands.longBands[8];
    region2 = 576;
  } else {
    // The counts are stored one less than the number of bands. Their sum can reach 15 + 7 + 2 =
    // 24, so the index is held at 22, the last band limit.
    int a = c.region0Count + 1, b = c.region0Count + c.region1Count + 2;
    region1 = bands.longBands[a > 22 ? 22 : a];
    region2 = bands.longBands[b > 22 ? 22 : b];
  }
  // Boundaries beyond the pairs are pulled back to bigLines, which leaves later regions empty.
  const int ends[3] = {region1 < bigLines ? region1 : bigLines,
                       region2 < bigLines ? region2 : bigLines, bigLines};
  int start = 0;
  for (int r = 0; r < 3; ++r) {
    int largest = 0;
    for (int i = start; i < ends[r]; ++i)
      if (std::abs(c.values[i]) > largest) largest = std::abs(c.values[i]);
    const int t = c.forceTable[r] >= 0 ? c.forceTable[r] : ChooseTable(largest, r);
    e.tableSelect[r] = t;
    const layer3::BigValueTable& table = kBigValueTables[t];
    // Table 0 stands for a region of zeros and writes no bits, also when it is forced.
    for (int i = start; i < ends[r] && t != 0; i += 2) {
      const int x = std::abs(c.values[i]), y = std::abs(c.values[i + 1]);
      // The code covers values up to 15, and PutValue adds the rest. Each value's extra bits and
      // sign are written before those of the next.
      const int hx = x > 15 ? 15 : x, hy = y > 15 ? 15 : y;
      const layer3::HuffmanCode& code = table.codes[hx * table.size + hy];
      e.bits.Put(code.code, code.length);
      PutValue(e.bits, c.values[i], table.linbits);
      PutValue(e.bits, c.values[i + 1], table.linbits);
    }
    if (ends[r] > start) start = ends[r];
  }
  // An override changes only the count that is announced; the bits already written stay as they
  // are.
  e.bigValues = c.bigValuesOverride >= 0 ? c.bigValuesOverride : bigLines / 2;
  for (int i = bigLines; i < bigLines + c.count1Lines && i < 576; i += 4) {
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = i + k < 576 ? c.values[i + k] : 0;
    // The first value is the highest bit: 0, -1, 0, 1 gives 4 + 1 = 5. Signs follow the code
    // separately.
    const int index = (v[0] != 0) * 8 + (v[1] != 0) * 4 + (v[2] != 0) * 2 + (v[3] != 0);
    const layer3::HuffmanCode& code = kCount1Tables[c.count1Table][index];
    e.bits.Put(code.code, code.length);
    for (int k = 0; k < 4; ++k)
      if (v[k]) e.bits.Put(v[k] < 0 ? 1 : 0, 1);
  }
  // Extra bits are added first, then bits are cut from the end, and only then is the length taken,
  // so the announced length matches what is really there.
  for (int i = 0; i < c.extraBits; ++i) e.bits.Put(i & 1, 1);
  e.bits.Truncate(c.truncateBits);
  e.part23 = e.bits.Size();
  return e;
}

}  // namespace

int WriterSampleRate(const WriterFrame& frame) {
  static const int kRates[3] = {44100, 48000, 32000};
  // Each version step halves the rate: 44100 becomes 22050 and then 11025.
  return kRates[frame.rateIndex] >> frame.version;
}

std::string WriteLayer3Frame(const WriterFrame& f) {
  const int channels = f.mode == 3 ? 1 : 2;
  const int granules = f.version == 0 ? 2 : 1;
  const int rate = WriterSampleRate(f);
  const int kbps = kBitrates[f.version == 0 ? 0 : 1][f.bitrateIndex];
  // The division rounds down, and the header leaves the padding bit clear to match: 128 kbit/s at
  // 44100 gives 417 bytes.
  const int frameBytes = (f.version == 0 ? 144000 : 72000) * kbps / rate;
  const int sideBytes = f.version == 0 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);

  Encoded encoded[2][2];
  BitWriter main;
  for (int gr = 0; gr < granules; ++gr)
    for (int ch = 0; ch < channels; ++ch) {
      const bool intensityRight = ch == 1 && f.mode == 1 && (f.modeExtension & 1);
      encoded[gr][ch] = Encode(f, f.granule[gr][ch], intensityRight);
      main.Append(encoded[gr][ch].bits);
    }

  BitWriter side;
  side.Put(0, f.version == 0 ? 9 : 8);  // main_data_begin
  // Private bits, whose number makes the side information fill whole bytes. In version 0 stereo, 9
  // + 3 + 8 bits and four blocks of 59 make 256 bits, the 32 bytes of sideBytes.
  side.Put(0, f.version == 0 ? (channels == 1 ? 5 : 3) : (channels == 1 ? 1 : 2));
  if (f.version == 0)
    for (int ch = 0; ch < channels; ++ch) side.Put(0, 4);  // scfsi
  for (int gr = 0; gr < granules; ++gr)
    for (int ch = 0; ch < channels; ++ch) {
      const WriterChannel& c = f.granule[gr][ch];
      const Encoded& e = encoded[gr][ch];
      side.Put(uint32_t(e.part23), 12);
      side.Put(uint32_t(e.bigValues), 9);
      side.Put(uint32_t(c.globalGain), 8);
      side.Put(uint32_t(c.scalefacCompress), f.version == 0 ? 4 : 9);
      side.Put(c.blockType != 0, 1);
      // Both branches write 22 bits, so the size does not depend on the block type. This one sends
      // only two tables, as the third region is empty.
      if (c.blockType != 0) {
        side.Put(uint32_t(c.blockType), 2);
        side.Put(uint32_t(c.mixed), 1);
        side.Put(uint32_t(e.tableSelect[0]), 5);
        side.Put(uint32_t(e.tableSelect[1]), 5);
        for (int w = 0; w < 3; ++w) side.Put(uint32_t(c.subblockGain[w]), 3);
      } else {
        for (int r = 0; r < 3; ++r) side.Put(uint32_t(e.tableSelect[r]), 5);
        side.Put(uint32_t(c.region0Count), 4);
        side.Put(uint32_t(c.region1Count), 3);
      }
      if (f.version == 0) side.Put(uint32_t(c.preflag), 1);
      side.Put(uint32_t(c.scalefacScale), 1);
      side.Put(uint32_t(c.count1Table), 1);
    }

  const int mainBytes = frameBytes - 4 - sideBytes;
  std::string data = main.Bytes();
  // Data that does not fit cannot spill into another frame, so the result is empty. Shorter data
  // is filled up with zeros to the full frame size.
  if (int(data.size()) > mainBytes) return std::string();
  data.resize(size_t(mainBytes), '\0');

  // Header codes for versions 0, 1 and 2, which are MPEG-1, MPEG-2 and MPEG-2.5. For version 0 the
  // second header byte becomes 0xFB.
  static const int kVersionBits[3] = {3, 2, 0};
  std::string out;
  out += char(0xFF);
  out += char(0xE0 | kVersionBits[f.version] << 3 | 1 << 1 | 1);  // Layer III, no CRC
  out += char(f.bitrateIndex << 4 | f.rateIndex << 2);
  out += char(f.mode << 6 | f.modeExtension << 4);
  out += side.Bytes();
  out += data;
  return out;
}

}  // namespace layer3test
