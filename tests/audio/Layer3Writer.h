#pragma once
// A small Layer III bitstream writer for the cases an encoder does not produce: mixed blocks,
// intensity stereo, illegal intensity positions, crafted region counts and part2_3 lengths.
// It takes quantised lines as they are transmitted and writes them without a reservoir
// (main_data_begin 0), choosing for each region the smallest Huffman table that holds it.

#include <cstdint>
#include <string>

namespace layer3test {

struct WriterChannel {
  int blockType = 0;  // with window switching when not 0
  int mixed = 0;
  int globalGain = 170;
  int scalefacCompress = 0;  // 4 bits in MPEG-1, 9 in MPEG-2 and 2.5
  int scalefacScale = 0;
  int preflag = 0;  // MPEG-1 only
  int count1Table = 0;
  int subblockGain[3] = {};
  int region0Count = 7;  // long blocks without window switching
  int region1Count = 7;
  int longSf[22] = {};
  int shortSf[13][3] = {};
  // Quantised lines in transmission order (short blocks band by band, window by window).
  int values[576] = {};
  // Lines sent as count1 quadruples after the big values (values 0 or ±1 there); 0: none.
  int count1Lines = 0;
  // Bits appended to part2_3 after the Huffman data (stuffing the decoder must stop at).
  int extraBits = 0;
  // Forces big_values (pairs) beyond the data when not negative.
  int bigValuesOverride = -1;
  // Tables to use for the three regions instead of the smallest that fit (-1: choose).
  int forceTable[3] = {-1, -1, -1};
  // Bits cut from the end of the channel's data (a granule whose last code is incomplete).
  int truncateBits = 0;
};

struct WriterFrame {
  int version = 0;    // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
  int rateIndex = 0;  // 0..2 within the version
  int bitrateIndex = 14;
  int mode = 0;  // 0 stereo, 1 joint, 2 dual, 3 mono
  int modeExtension = 0;
  WriterChannel granule[2][2];  // [granule][channel]
};

// Bytes of one frame; empty when its data does not fit the frame size.
std::string WriteLayer3Frame(const WriterFrame& frame);

// Sampling rate in Hz of a frame.
int WriterSampleRate(const WriterFrame& frame);

}  // namespace layer3test
