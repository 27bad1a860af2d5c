#pragma once
// Fixed data of Layer III: the Huffman code tables, the scale-factor band boundaries of the nine
// sampling rates and the scale-factor length tables. Everything computed from these (lookup
// tables for the Huffman walk, powers, windows) lives with the decoder.

#include <cstdint>

namespace layer3 {

// One Huffman code word: its bits (right-aligned) and their count.
struct HuffmanCode {
  uint16_t code;
  uint8_t length;
};

// A big-value table: `size` × `size` code words for the pairs (x, y), entry x * size + y, and
// the extra bits that follow a magnitude of 15. Size 0 is table 0 (all lines zero) and the
// two unused numbers 4 and 14.
struct BigValueTable {
  const HuffmanCode* codes;
  uint8_t size;
  uint8_t linbits;
};

// The 32 big-value tables by table_select value.
extern const BigValueTable kBigValueTables[32];
// The two count1 tables (A: table 32, B: table 33), entry v * 8 + w * 4 + x * 2 + y.
extern const HuffmanCode kCount1Tables[2][16];

// Scale-factor band boundaries of one sampling rate: 23 long-block line offsets (22 bands) and
// 14 short-block offsets within one window (13 bands).
struct ScaleFactorBands {
  int16_t longBands[23];
  int16_t shortBands[14];
};

// By rate index: 0..2 MPEG-1 44.1, 48, 32 kHz; 3..5 MPEG-2 22.05, 24, 16 kHz; 6..8 MPEG-2.5
// 11.025, 12, 8 kHz.
extern const ScaleFactorBands kScaleFactorBands[9];

// Added to the long-block scale factors when preflag is set.
extern const uint8_t kPretab[22];

// MPEG-1 scale-factor lengths (slen1, slen2) by scalefac_compress.
extern const uint8_t kSlen[2][16];

// MPEG-2 and 2.5: number of scale factors in each of the four partitions, by partition table
// (0..2 normal, 3..5 intensity-coded right channel) and block kind (0 long, 1 short, 2 mixed).
extern const uint8_t kLsfPartitions[6][3][4];

}  // namespace layer3
