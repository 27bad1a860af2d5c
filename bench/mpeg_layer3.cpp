// Decode time of a 60-second 128 kbit/s joint-stereo Layer III file (made with lame at run
// time), through the engine's stream chain and through libmpg123, best of several runs each.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MpegChain.h"
#include "audio/MpegKernels.h"
#include "ReferenceMpegDecoder.h"

namespace {

// Chords that change every half second over a little noise: busy enough for the encoder to
// use most of its bits, with the odd transient.
std::string MakeFile(const std::string& folder) {
  const int rate = 44100;
  const int frames = rate * 60;
  std::vector<int16_t> pcm(size_t(frames) * 2);
  uint32_t seed = 1;
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < frames; ++i) {
    const int chord = i / (rate / 2);
    const double t = double(i) / rate;
    double left = 0, right = 0;
    for (int k = 0; k < 4; ++k) {
      const double f = 110.0 * std::pow(2.0, ((chord * 5 + k * 4) % 36) / 12.0);
      left += std::sin(2 * pi * f * t) * 0.15;
      right += std::sin(2 * pi * f * 1.5 * t + k) * 0.12;
    }
    seed = seed * 1664525u + 1013904223u;
    const double noise = (double(seed >> 8) / double(1 << 24) - 0.5) * 0.05;
    const double attack = std::exp(-double(i % (rate / 2)) / 800.0);
    pcm[size_t(i) * 2] = int16_t(32767 * (left + noise + attack * noise * 8) * 0.8);
    pcm[size_t(i) * 2 + 1] = int16_t(32767 * (right - noise) * 0.8);
  }
  const std::string raw = folder + "/in.raw", mp3 = folder + "/out.mp3";
  std::ofstream(raw, std::ios::binary)
      .write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
  const std::string command =
      "lame --quiet -t -r -s 44.1 --bitwidth 16 --signed --little-endian -m j -b 128 '" + raw +
      "' '" + mp3 + "'";
  if (std::system(command.c_str()) != 0) return std::string();
  std::ifstream in(mp3, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::remove(raw.c_str());
  std::remove(mp3.c_str());
  return bytes.str();
}

size_t DecodeOurs(const std::string& bytes) {
  MpegChain chain(bytes);
  if (chain.Open() != 0) return 0;
  static uint8_t buffer[1 << 16];
  size_t total = 0;
  for (;;) {
    const int got = chain.mpeg.Read(buffer, int(sizeof buffer));
    total += size_t(got > 0 ? got : 0);
    if (got < int(sizeof buffer)) break;
  }
  return total;
}

size_t DecodeReference(const std::string& bytes) {
  ReferenceMpegDecoder reference(/*lineUp=*/true);
  size_t total = 0;
  reference.Decode(bytes, [&total](const int16_t*, size_t samples) { total += samples * 2; });
  return total;
}

template <typename F>
double Seconds(F decode, size_t* bytes) {
  const auto start = std::chrono::steady_clock::now();
  *bytes = decode();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  char folder[] = "/tmp/vorn-bench-l3-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string bytes = MakeFile(folder);
  rmdir(folder);
  if (bytes.empty()) {
    std::printf("lame failed\n");
    return 1;
  }
  // The two decoders take turns, so that both see the same load on a shared machine; the
  // best run of each counts.
  size_t ourBytes = 0, referenceBytes = 0;
  double ours = 1e30, reference = 1e30;
  for (int run = 0; run < 9; ++run) {
    ours = std::min(ours, Seconds([&] { return DecodeOurs(bytes); }, &ourBytes));
    reference =
        std::min(reference, Seconds([&] { return DecodeReference(bytes); }, &referenceBytes));
  }
  std::printf("60 s of 128 kbit/s joint stereo (%zu bytes)\n", bytes.size());
  std::printf("ours:      %.1f ms (%zu bytes of PCM)\n", ours * 1000, ourBytes);
  std::printf("libmpg123: %.1f ms (%zu bytes of PCM)\n", reference * 1000, referenceBytes);
  std::printf("ratio: %.2f (goal at most 1.0; our kernels: %s)\n", ours / reference,
              mpegkernels::Active().name);
  return 0;
}
