#pragma once
// Fixed tables of the MPEG audio bit stream, shared by the layer decoders.

#include <cstdint>

namespace mpeg {

// Bit rate in kbit/s by [version is MPEG-1 ? 0 : 1][layer index 0..2][bit-rate index 0..15].
// Index 0 (free format) and 15 (forbidden) hold 0.
extern const int16_t kBitRates[2][3][16];

// Sampling rate in Hz by sampling-rate index (MPEG-1); MPEG-2 halves it and MPEG 2.5 quarters it.
extern const int32_t kSampleRates[3];

// One Layer II quantisation class: levels per sample, and bits per code (for a group of three
// samples when grouped).
struct QuantClass {
  int levels;
  int bits;
  bool grouped;
};
extern const QuantClass kQuantClasses[17];

// One Layer II bit-allocation table: subbands it covers, allocation bits per subband, and the
// quantisation class (index into kQuantClasses) for each allocation value; -1 is "no samples".
struct AllocationTable {
  int subbands;
  const uint8_t* allocationBits;     // [subbands]
  const int8_t (*classes)[16];       // [subbands][16]
};
enum AllocationTableId { kAllocA, kAllocB, kAllocC, kAllocD, kAllocLowRate };
const AllocationTable& Layer2Allocation(AllocationTableId id);

// Layer I and II scale factors by index k: 2^((3 - k) / 3) for k = 0..62, 0 for 63.
const float* ScaleFactors();

}  // namespace mpeg
