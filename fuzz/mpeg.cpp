// Fuzzes the sound stream chain and the MPEG audio decoder. The input is either a whole file
// (the sound-file detection path) or, to reach the layer decoders without a seed corpus, a
// recipe: frames with valid headers built from the input's bytes and payloads cut from it,
// decoded with the output settings, seeks and controls the input picks.

#include <cstddef>
#include <cstdint>
#include <string>

#include "MpegChain.h"
#include "audio/SoundChain.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
};

// Frames whose headers pass the probe and the header checks: MPEG-1 or MPEG-2, Layer I or II,
// a rate and mode from the input, bitrates varying per frame, payloads from the input.
std::string BuildFrames(Input& in) {
  const uint8_t recipe = in.Byte();
  const int version = recipe & 1;  // 0 MPEG-1, 1 MPEG-2
  const int layer = (recipe >> 1) & 1;  // 0 Layer I, 1 Layer II
  const int rateIndex = ((recipe >> 2) & 3) % 3;
  const int mode = (recipe >> 4) & 3;
  const bool crc = (recipe & 0x40) != 0;
  static const int kRates[3] = {44100, 48000, 32000};
  static const int kBitrates[2][2][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  const int rate = kRates[rateIndex] >> version;
  std::string out;
  const int frames = 1 + in.Byte() % 12;
  for (int f = 0; f < frames; ++f) {
    const uint8_t b = in.Byte();
    const int bitrateIndex = 1 + b % 14;
    const int extension = (b >> 4) & 3;
    const int kbits = kBitrates[version][layer][bitrateIndex];
    const int padding = (b >> 7) & 1;
    const int bytes = layer == 0 ? 4 * (12000 * kbits / rate + padding)
                                 : 144000 * kbits / rate + padding;
    std::string frame(static_cast<size_t>(bytes), '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xE0 | ((version == 0 ? 3 : 2) << 3) | ((3 - layer) << 1) |
                                 (crc ? 0 : 1));
    frame[2] = static_cast<char>((bitrateIndex << 4) | (rateIndex << 2) | (padding << 1));
    frame[3] = static_cast<char>((mode << 6) | (extension << 4));
    for (int i = 4; i < bytes && in.at < in.size; ++i) frame[i] = static_cast<char>(in.Byte());
    out += frame;
  }
  return out;
}

void Exercise(AudioStream& output, Input& in) {
  char buffer[5000];
  const int rounds = 1 + in.Byte() % 6;
  for (int r = 0; r < rounds; ++r) {
    const uint8_t op = in.Byte();
    switch (op % 5) {
      case 0:
        output.Read(buffer, 1 + (op * 37) % static_cast<int>(sizeof buffer));
        break;
      case 1:
        output.Peek(buffer, 1 + op);
        break;
      case 2: {
        const int length = output.Length();
        const int to = length > 0 ? static_cast<int>((static_cast<int64_t>(in.Byte()) * length) / 200) : op;
        output.Seek(to - 3);
        break;
      }
      case 3: {
        float values[576];
        for (int i = 0; i < 576; ++i) values[i] = static_cast<float>((op + i) % 5) * 0.4f;
        output.Control(4096 + op % 4, values);
        break;
      }
      default:
        output.Read(nullptr, op * 13);
        break;
    }
  }
  // Then to the end.
  for (int i = 0; i < 64 && output.Read(buffer, sizeof buffer) == static_cast<int>(sizeof buffer); ++i) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1 << 20)) return 0;
  Input in{data, size};
  const uint8_t how = in.Byte();
  if (how & 0x80) {
    // A whole file through the sound-file detection.
    MemoryStream stream(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    SoundChain chain;
    if (chain.Attach(&stream)) {
      Input ops{data, size};
      Exercise(*chain.Output(), ops);
    }
    return 0;
  }
  MpegChain chain(BuildFrames(in));
  const int request = static_cast<int>(how % 5) - 2;  // -2..2
  if (chain.Open((how & 0x20) == 0, (how >> 3) & 3, request) == 0) Exercise(chain.mpeg, in);
  return 0;
}
