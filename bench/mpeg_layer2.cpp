// Decode time of a 60-second stereo Layer II file, ours against libmpg123 on the same bytes in
// the same run. The file is made with twolame in a temporary folder.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MpegChain.h"
#include "audio/MpegKernels.h"
#include "ReferenceMpegDecoder.h"

namespace {

// Returns the encoded bytes, or an empty string when the folder or the encoding fails, which main
// takes as the signal to stop. The noise seed is fixed, so each run builds the same PCM.
std::string MakeFile(int seconds) {
  std::string folder = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return "";
  const int rate = 44100;
  std::vector<int16_t> pcm(static_cast<size_t>(seconds) * rate * 2);
  // Two tones gliding against each other plus a little noise: every subband gets work.
  uint32_t noise = 1;
  // One step per stereo pair, hence half the vector's size: 60 s gives 2,646,000 pairs.
  for (size_t i = 0; i < pcm.size() / 2; ++i) {
    const double t = static_cast<double>(i) / rate;
    noise = noise * 1664525u + 1013904223u;
    // The top 16 bits, 0 to 65535, become a value from -1 up to just under 1.
    const double n = (static_cast<int>(noise >> 16) - 32768) / 32768.0;
    // The phase is (200 + 40t)t, so the pitch is its derivative, 200 + 80t: 200 Hz at the start
    // and 5000 Hz at 60 s. The right channel's 3000 - 60t falls to zero at 50 s and climbs back to
    // 600 Hz. The peak of 6000 + 800 fits in 16 bits.
    pcm[2 * i] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * (200 + 40 * t) * t) + 800 * n);
    pcm[2 * i + 1] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * (3000 - 30 * t) * t) + 800 * n);
  }
  const std::string raw = folder + "/in.raw", mp2 = folder + "/out.mp2";
  // The temporary stream closes at the end of this statement, so the samples are on disk before
  // twolame reads them.
  std::ofstream(raw, std::ios::binary)
      .write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
  const std::string command =
      "twolame --quiet -r -s 44100 -N 2 -m j -b 224 -d '" + raw + "' '" + mp2 + "' 2>/dev/null";
  std::string bytes;
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(mp2, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    bytes = s.str();
  }
  std::filesystem::remove_all(folder);
  return bytes;
}

// Builds a new chain on each call, so the measured time includes opening it. A failed open gives 0
// bytes, which main turns into a failing exit code.
size_t DecodeOurs(const std::string& bytes) {
  MpegChain chain(bytes);
  if (chain.Open() != 0) return 0;
  std::vector<char> buffer(4608 * 4);
  size_t total = 0;
  for (;;) {
    const int got = chain.mpeg.Read(buffer.data(), static_cast<int>(buffer.size()));
    total += got;
    // A short read ends the stream; its bytes are already in the total.
    if (got < static_cast<int>(buffer.size())) break;
  }
  return total;
}

std::string g_referenceDecoder;

size_t DecodeReference(const std::string& bytes) {
  ReferenceMpegDecoder reference;
  g_referenceDecoder = reference.Name();
  size_t total = 0;
  // The callback counts 16-bit samples, so doubling gives bytes, comparable with DecodeOurs.
  reference.Decode(
      bytes, [&total](const int16_t*, size_t samples) { total += samples * 2; }, 4608 * 4);
  return total;
}

template <typename F>
double BestOf(int runs, F&& f, size_t* bytes) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    *bytes = f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s < best) best = s;
  }
  return best;
}

}  // namespace

int main() {
  const int seconds = 60;
  const std::string bytes = MakeFile(seconds);
  if (bytes.empty()) {
    std::fprintf(stderr, "twolame failed\n");
    return 1;
  }
  // The decoders take turns, so that both see the same load on a shared machine; the best run
  // of each counts.
  size_t ours = 0, reference = 0;
  double tOurs = 1e30, tReference = 1e30;
  for (int run = 0; run < 7; ++run) {
    tOurs = std::min(tOurs, BestOf(1, [&] { return DecodeOurs(bytes); }, &ours));
    tReference = std::min(tReference, BestOf(1, [&] { return DecodeReference(bytes); }, &reference));
  }
  std::printf("file: %d s stereo Layer II, 44.1 kHz, 224 kbit/s, %zu bytes\n", seconds, bytes.size());
  std::printf("ours:      %.4f s (%.0fx real time), %zu bytes of PCM\n", tOurs, seconds / tOurs, ours);
  std::printf("libmpg123: %.4f s (%.0fx real time), %zu bytes of PCM (its %s decoder)\n",
              tReference, seconds / tReference, reference, g_referenceDecoder.c_str());
  std::printf("ratio ours / libmpg123: %.2f (goal at most 1.0; our kernels: %s)\n",
              tOurs / tReference, mpegkernels::Active().name);
  // Only missing PCM fails the run; a ratio above the goal is just printed.
  return ours > 0 && reference > 0 ? 0 : 1;
}
