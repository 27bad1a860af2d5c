#pragma once
// Fixtures of the MPEG audio tests: PCM signals, Layer II files from twolame, Layer I files from
// our own bit-stream writer, the reference decode by libmpg123 and ours through the stream chain.

#include <cstdint>
#include <string>
#include <vector>

#include "MemoryStream.h"
#include "TempDir.h"

namespace mpegtest {

// Interleaved 16-bit PCM.
struct Pcm {
  std::vector<int16_t> samples;
  int rate = 0;
  int channels = 0;
  size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// A logarithmic sine sweep from 20 Hz to min(10 kHz, rate / 2.2) at -20 dB of full scale; the
// right channel sweeps down so that the channels differ.
Pcm Sweep(int rate, int channels, double seconds);

// Runs `encoder` (a command and its options) on the PCM as a raw file in `dir`, with the input
// and output file names appended; the encoded file `output`, or empty on failure.
std::string EncodeRaw(const TempDir& dir, const Pcm& pcm, const std::string& encoder,
                      const std::string& output);

// Encodes with twolame (extra arguments such as "-m j -b 192 -p"); empty on failure.
std::string Twolame(const TempDir& dir, const Pcm& pcm, const std::string& arguments);

// The frame parameters of a run of Layer I frames of random but valid content.
struct Layer1Params {
  int version = 0;       // 0 MPEG-1, 1 MPEG-2
  int rateIndex = 0;     // 0, 1, 2
  int bitrateIndex = 8;  // Layer I table
  int mode = 0;          // 0 stereo, 1 joint, 2 dual, 3 mono
  int modeExtension = 0;
  bool crc = false;
  int frames = 20;
  unsigned seed = 1;
};
std::string WriteLayer1(const Layer1Params& params);

// A 4-byte frame header followed by `frameBytes` - 4 zero bytes.
std::string FrameOfZeros(uint8_t b1, uint8_t b2, uint8_t b3, int frameBytes);

// Decodes with libmpg123; empty samples when it fails. `lineUp` turns gapless trimming off and
// ignores Info frames, so that a Layer III decode lines up with ours sample for sample;
// `downsampling` 1 or 2 halves or quarters the output rate.
Pcm ReferenceDecode(const std::string& bytes, bool lineUp = false, int downsampling = 0);

// Decodes raw MPEG audio through FileAudioStream, SubStream and MpegAudioStream, at full, half
// (`downsampling` 1) or quarter (2) rate.
Pcm Decode(const std::string& bytes, int channelRequest = 0, int downsampling = 0);

struct Difference {
  double rms = 0;    // in units of one 16-bit step
  int max = 0;
  size_t compared = 0;
};
Difference Compare(const Pcm& a, const Pcm& b);

// Wraps bytes in a RIFF WAVE file: "fmt " and "LIST" chunks, then "data", then `trailer`.
std::string WrapInRiff(const std::string& data, const std::string& trailer = "");

}  // namespace mpegtest
