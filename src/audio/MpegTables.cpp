#include "audio/MpegTables.h"

#include <cmath>

namespace mpeg {

// The header's bitrate_index field (ISO/IEC 11172-3 2.4.2.3 for MPEG-1, ISO/IEC 13818-3 2.4.2.3
// for the low sampling rates).
const int16_t kBitRates[2][3][16] = {
    {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // Layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // Layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // Layer III
    },
    {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},  // Layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},       // Layer II
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},       // Layer III
    },
};

// The header's sampling_frequency field (ISO/IEC 11172-3 2.4.2.3).
const int32_t kSampleRates[3] = {44100, 48000, 32000};

// ISO/IEC 11172-3 Table 3-B.4, "Layer II classes of quantization".
const QuantClass kQuantClasses[17] = {
    {3, 5, true},       {5, 7, true},       {7, 3, false},      {9, 10, true},
    {15, 4, false},     {31, 5, false},     {63, 6, false},     {127, 7, false},
    {255, 8, false},    {511, 9, false},    {1023, 10, false},  {2047, 11, false},
    {4095, 12, false},  {8191, 13, false},  {16383, 14, false}, {32767, 15, false},
    {65535, 16, false},
};

namespace {

// Rows of quantisation classes by allocation value, shared by several subbands of the tables.
constexpr int8_t kRowA0[16] = {-1, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr int8_t kRowA1[16] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16};
constexpr int8_t kRowA2[16] = {-1, 0, 1, 2, 3, 4, 5, 16, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int8_t kRowA3[16] = {-1, 0, 1, 16, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int8_t kRowC0[16] = {-1, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int8_t kRowC1[16] = {-1, 0, 1, 3, 4, 5, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int8_t kRowL0[16] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr int8_t kRowL1[16] = {-1, 0, 1, 3, 4, 5, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int8_t kRowL2[16] = {-1, 0, 1, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

template <int N>
struct Table {
  uint8_t bits[N];
  int8_t classes[N][16];
};

template <int N>
constexpr Table<N> MakeTable(const int (&spans)[4][2], const int8_t* const (&rows)[4]) {
  Table<N> table{};
  int sb = 0;
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < spans[s][0]; ++i, ++sb) {
      table.bits[sb] = static_cast<uint8_t>(spans[s][1]);
      for (int a = 0; a < 16; ++a) table.classes[sb][a] = rows[s][a];
    }
  }
  return table;
}

// ISO/IEC 11172-3 Table 3-B.2a: 48 kHz at 56 kbit/s per channel and above, 44.1 and 32 kHz at
// 56 to 80 kbit/s per channel. Spans are {subband count, allocation bits}.
constexpr int kSpansA[4][2] = {{3, 4}, {8, 4}, {12, 3}, {4, 2}};
constexpr const int8_t* kRowsA[4] = {kRowA0, kRowA1, kRowA2, kRowA3};
constexpr Table<27> kTableA = MakeTable<27>(kSpansA, kRowsA);

// ISO/IEC 11172-3 Table 3-B.2b: 44.1 and 32 kHz at 96 kbit/s per channel and above.
constexpr int kSpansB[4][2] = {{3, 4}, {8, 4}, {12, 3}, {7, 2}};
constexpr Table<30> kTableB = MakeTable<30>(kSpansB, kRowsA);

// ISO/IEC 11172-3 Table 3-B.2c: 48 and 44.1 kHz at 32 to 48 kbit/s per channel.
constexpr int kSpansC[4][2] = {{2, 4}, {6, 3}, {0, 0}, {0, 0}};
constexpr const int8_t* kRowsC[4] = {kRowC0, kRowC1, kRowC1, kRowC1};
constexpr Table<8> kTableC = MakeTable<8>(kSpansC, kRowsC);

// ISO/IEC 11172-3 Table 3-B.2d: 32 kHz at 32 to 48 kbit/s per channel.
constexpr int kSpansD[4][2] = {{2, 4}, {10, 3}, {0, 0}, {0, 0}};
constexpr Table<12> kTableD = MakeTable<12>(kSpansD, kRowsC);

// ISO/IEC 13818-3 Table B.1: the low sampling rates, every bit rate.
constexpr int kSpansL[4][2] = {{4, 4}, {7, 3}, {19, 2}, {0, 0}};
constexpr const int8_t* kRowsL[4] = {kRowL0, kRowL1, kRowL2, kRowL2};
constexpr Table<30> kTableL = MakeTable<30>(kSpansL, kRowsL);

const AllocationTable kTables[5] = {
    {27, kTableA.bits, kTableA.classes}, {30, kTableB.bits, kTableB.classes},
    {8, kTableC.bits, kTableC.classes},  {12, kTableD.bits, kTableD.classes},
    {30, kTableL.bits, kTableL.classes},
};

}  // namespace

const AllocationTable& Layer2Allocation(AllocationTableId id) { return kTables[id]; }

// ISO/IEC 11172-3 Table 3-B.1, "Layer I, II scalefactors", computed from its closed form.
const float* ScaleFactors() {
  static const struct Table {
    float v[64];
    Table() {
      for (int k = 0; k < 63; ++k) v[k] = static_cast<float>(std::pow(2.0, (3.0 - k) / 3.0));
      v[63] = 0.0f;
    }
  } table;
  return table.v;
}

}  // namespace mpeg
