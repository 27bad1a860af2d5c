#pragma once
// The Layer III part of the MPEG audio decoder between a frame's bytes and the subband samples
// that feed the shared synthesis: side information, the bit reservoir, scale factors, Huffman
// decoding, requantisation, stereo processing, alias reduction, the line equaliser and the
// inverse MDCT with its overlap. The frame header, the bit reader over the source and the
// synthesis belong to the decoder that owns this object.

#include <cstdint>

#include "core/MemoryManager.h"

namespace layer3 {

constexpr int kLines = 576;

constexpr int kReservoirBytes = 4096;

// Side information of one granule and channel.
struct GranuleChannel {
  int part23Length = 0;   // bits of scale factors and Huffman data
  int bigValueLines = 0;  // 2 × big_values, at most 576
  int globalGain = 0;
  int scalefacCompress = 0;
  int blockType = 0;  // 0 normal, 1 start, 2 short, 3 stop
  int mixed = 0;      // only with block type 2
  int tableSelect[3] = {};
  int subblockGain[3] = {};
  int region1Start = 0;  // first line of region 1, at most bigValueLines
  int region2Start = 0;  // first line of region 2, at most bigValueLines
  int preflag = 0;
  int scalefacScale = 0;
  int count1Table = 0;
};

struct SideInfo {
  int mainDataBegin = 0;
  int scfsi[2] = {};  // MPEG-1: four reuse bits per channel, band group 0 in the highest bit
  GranuleChannel granule[2][2];  // [granule][channel]
};

// MSB-first bit reads over a byte range; bytes past the range read as zero. The memory must
// hold four readable bytes past `size` (zero padding), so that reads never branch per byte.
class BitCursor {
 public:
  BitCursor(const uint8_t* data, int size) : data_(data), sizeBits_(int64_t(size) * 8) {}

  // The next 32 bits, of which at least 25 are valid, without moving.
  uint32_t Peek32() const {
    if (pos_ >= sizeBits_) return 0;
    const uint8_t* p = data_ + (pos_ >> 3);
    uint32_t w = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    return w << (pos_ & 7);
  }
  // n = 0..24.
  uint32_t Get(int n) {
    if (n == 0) return 0;
    uint32_t v = Peek32() >> (32 - n);
    pos_ += n;
    return v;
  }
  void Skip(int n) { pos_ += n; }
  int64_t Position() const { return pos_; }
  void SetPosition(int64_t pos) { pos_ = pos; }

 private:
  const uint8_t* data_;
  int64_t sizeBits_;
  int64_t pos_ = 0;
};

// Header fields of the frame being decoded that Layer III needs.
struct FrameFormat {
  int version = 0;    // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
  int rateIndex = 0;  // 0..2 within the version (44.1/48/32 kHz scaled)
  int channels = 2;
  int mode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  int modeExtension = 0;
};

class MpegLayer3Core : public EngineObject {
 public:
  MpegLayer3Core();

  // Fixes the stream's format and down-sampling shift (0..2); clears every state.
  void Reset(int version, int rateIndex, int channels, int downsampleShift);

  static int SideInfoBytes(int version, int channels);
  int Granules() const { return version_ == 0 ? 2 : 1; }

  // Parses the side information bytes (SideInfoBytes long) of a frame in format `format`.
  void ParseSideInfo(const uint8_t* bytes, const FrameFormat& format);
  const SideInfo& Side() const { return side_; }

  // Reservoir step of every frame after its side information: keeps the last main_data_begin
  // bytes, then appends the frame's main data. False when the frame reaches back further than
  // the reservoir holds: its granules cannot be decoded (they come out silent).
  bool FillReservoir(const uint8_t* mainData, int count);
  void ClearReservoir() { held_ = 0; }
  int ReservoirHeld() const { return held_; }

  // Decodes granule `gr` of the frame whose side information and main data were given last.
  // `complete` is FillReservoir's answer: false gives silent lines for the granule (the
  // overlap of the previous one still sounds out).
  void DecodeGranule(int gr, bool complete);

  // Subband samples of the granule decoded last: [channel][time 0..17][subband 0..31].
  const float (*Subbands(int ch) const)[32] { return subbands_[ch]; }

  // The 576 frequency lines of a channel before the inverse MDCT (after the equaliser).
  const float* Lines(int ch) const { return lines_[ch]; }

  void ClearOverlap();

  // The equaliser on the 576 lines: null or all values 1.0 turn it off.
  void SetEqualiser(const float* values);
  void EqualiserOff() { eqActive_ = false; }
  bool EqualiserActive() const { return eqActive_; }

 private:
  struct ScaleFactors {
    int longSf[23];
    int shortSf[13][3];
    // Intensity positions at or above these are not intensity-coded.
    int longLimit[23];
    int shortLimit[13];
  };

  int BlockKind(const GranuleChannel& g) const;  // 0 long, 1 short, 2 mixed
  void ReadScaleFactors(BitCursor& bits, int gr, int ch);
  void ReadScaleFactorsLsf(BitCursor& bits, int ch);
  // Returns how many lines (in transmission order) it decoded; the rest are zero.
  int DecodeHuffman(BitCursor& bits, int64_t end, const GranuleChannel& g, float* lines);
  void Requantise(const GranuleChannel& g, const ScaleFactors& sf, int limit, float* lines) const;
  void Stereo(int gr);
  void AliasAndEqualise(const GranuleChannel& g, int limit, float* lines, int* activeSubbands);
  void InverseMdct(const GranuleChannel& g, const float* lines, int activeSubbands, int ch);

  int version_ = 0;
  int rateTable_ = 0;  // index into the scale-factor band tables, 0..8
  int channels_ = 2;
  int shift_ = 0;
  int subbandCount_ = 32;
  int mixedLongEnd_ = 36;  // first line of the short part of a mixed block
  int mixedLongBands_ = 8;
  FrameFormat format_;
  SideInfo side_;
  uint16_t reorder_[3][kLines];  // bitstream order to storage position, by block kind
  // By block kind and count n of transmitted lines: the storage positions they can reach.
  uint16_t reach_[3][kLines + 1];
  int limit_[2] = {};  // lines of each channel of the granule beyond which all are zero

  uint8_t reservoir_[kReservoirBytes + 8];
  int held_ = 0;
  int dirty_ = 0;  // bytes from here on are zero

  ScaleFactors scalefactors_[2];
  float lines_[2][kLines];
  alignas(16) float overlap_[2][18][32];  // [channel][time][subband], like the subband samples
  alignas(16) float subbands_[2][18][32];

  float eqLines_[kLines];
  float eqTriples_[192];
  bool eqActive_ = false;
};

}  // namespace layer3
