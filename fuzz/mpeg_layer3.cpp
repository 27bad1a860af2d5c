// The Layer III decoder over damaged streams: an input becomes a run of frames with valid
// Layer III headers of one format (so that the decoder accepts them) and arbitrary side
// information and main data, or (top bits of the first byte both set) is taken as it stands
// after its first two bytes, so that real files serve as seeds; then it is read, sought and
// read again with the line equaliser on.

#include <cstdint>
#include <string>

#include "MpegChain.h"

namespace {

const int kBitrates[2][15] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

std::string MakeFrames(const uint8_t* data, size_t size) {
  if (size < 2) return std::string();
  if ((data[0] >> 6) == 3) return std::string(reinterpret_cast<const char*>(data + 2), size - 2);
  const int version = data[0] % 3;  // 0 MPEG-1, 1 MPEG-2, 2 MPEG 2.5
  const int rateIndex = (data[0] >> 2) % 3;
  const bool mono = (data[0] >> 4) & 1;
  const bool crc = (data[0] >> 5) & 1;
  static const int kVersionBits[3] = {3, 2, 0};
  static const int kRates[3] = {44100, 48000, 32000};
  const int rate = kRates[rateIndex] >> version;
  std::string out;
  size_t at = 2;
  while (at < size) {
    // Each frame's bit rate and mode bits come from the data: a stream may change them.
    const uint8_t control = data[at++];
    const int bitrateIndex = 1 + control % 14;
    const int mode = mono ? 3 : (control >> 4) % 3;
    const int frameBytes =
        (version == 0 ? 144000 : 72000) * kBitrates[version == 0 ? 0 : 1][bitrateIndex] / rate;
    out += char(0xFF);
    out += char(0xE0 | kVersionBits[version] << 3 | 1 << 1 | (crc ? 0 : 1));
    out += char(bitrateIndex << 4 | rateIndex << 2);
    out += char(mode << 6 | (control >> 6) << 4);
    size_t n = size_t(frameBytes - 4);
    if (n > size - at) n = size - at;
    out.append(reinterpret_cast<const char*>(data + at), n);
    at += n;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = MakeFrames(data, size);
  if (bytes.empty()) return 0;
  MpegChain chain(bytes);
  MpegAudioStream& mpeg = chain.mpeg;
  const int downsampling = (data[0] >> 6) % 3;  // a file as it stands: full rate
  if (chain.Open(true, downsampling, data[1] % 3) != 0) return 0;
  static float equaliser[576];
  for (int i = 0; i < 576; ++i) equaliser[i] = (i % 7) * 0.25f;
  if (data[1] & 0x80) mpeg.Control(4099, equaliser);
  static uint8_t buffer[1 << 16];
  int total = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (;;) {
      const int got = mpeg.Read(buffer, int(sizeof buffer));
      total += got;
      if (got < int(sizeof buffer) || total > (8 << 20)) break;
    }
    // Back into the middle, on a whole sample: the restart refills the reservoir from earlier
    // frames.
    const int length = mpeg.Length();
    mpeg.Seek(length > 0 ? int(uint32_t(data[1]) * uint32_t(length) / 256u) & ~3 : 0);
  }
  mpeg.Read(buffer, 4096);
  return 0;
}
