/*
 * Produces the inputs of the Layer III tests: PCM encoded by lame, a sweep with added bursts, and
 * frames of random lines passed to WriteLayer3Frame. The random numbers come from simple seeded
 * generators, so equal arguments give equal signals and lines on each run. ReferenceDecode
 * supplies the output to compare with.
 */
#include "Layer3Fixtures.h"

#include <cmath>
#include <cstdio>

namespace layer3test {

using mpegtest::Pcm;

std::string Lame(const TempDir& dir, const Pcm& pcm, const std::string& arguments) {
  char rate[32];
  // lame takes rates in kHz, so 44100 becomes "44.1". Passing the same value for input and output
  // keeps it from resampling.
  std::snprintf(rate, sizeof rate, "%g", pcm.rate / 1000.0);
  return mpegtest::EncodeRaw(dir, pcm,
                             std::string("lame --quiet -t -r -s ") + rate +
                                 " --bitwidth 16 --signed --little-endian --resample " + rate +
                                 " " + (pcm.channels == 1 ? "-m m " : "") + arguments,
                             "out.mp3");
}

Pcm Transients(int rate, int channels, double seconds) {
  Pcm pcm = mpegtest::Sweep(rate, channels, seconds);
  uint32_t seed = 12345;
  const size_t frames = pcm.Frames();
  // At 44100 a burst starts every 11025 frames and lasts 882.
  const size_t period = size_t(rate / 4);
  for (size_t i = 0; i < frames; ++i) {
    const size_t phase = i % period;
    if (phase >= size_t(rate / 50)) continue;  // 20 ms bursts
    // The noise falls by a factor of e every 2.5 ms, so it has nearly vanished when the burst
    // ends.
    const double envelope = std::exp(-double(phase) / (rate / 400.0));
    for (int ch = 0; ch < channels; ++ch) {
      seed = seed * 1664525u + 1013904223u;
      const double noise = (double(seed >> 8) / double(1 << 24) - 0.5) * 2.0;
      const double click = phase == 0 ? 0.8 : 0.0;
      double v = pcm.samples[i * size_t(channels) + size_t(ch)] +
                 20000.0 * (noise * envelope * 0.6 + click);
      // Sweep, noise and click can add up beyond 16 bits, and converting such a double to int16_t
      // would be undefined.
      v = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
      pcm.samples[i * size_t(channels) + size_t(ch)] = int16_t(v);
    }
  }
  return pcm;
}

Pcm ReferenceDecode(const std::string& bytes, int downsampling) {
  return mpegtest::ReferenceDecode(bytes, /*lineUp=*/true, downsampling);
}

std::string RandomFrames(const WriterFrame& format, int frames, unsigned seed) {
  uint32_t state = seed;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  std::string out;
  const int channels = format.mode == 3 ? 1 : 2;
  const int granules = format.version == 0 ? 2 : 1;
  for (int n = 0; n < frames; ++n) {
    WriterFrame f = format;
    for (int gr = 0; gr < granules; ++gr)
      for (int ch = 0; ch < channels; ++ch) {
        WriterChannel& c = f.granule[gr][ch];
        // Lines in the first `lines` transmitted positions; an intensity-coded right channel
        // only in the lowest ones, so that the bands above take their positions.
        int lines = 160;
        if (ch == 1 && (f.modeExtension & 1) && f.mode == 1) lines = c.blockType == 2 ? 24 : 30;
        for (int i = 0; i < lines; ++i) {
          // Magnitudes run from 0 to 6, and a separate draw picks the sign.
          const int magnitude = int(next() % 7);
          c.values[i] = next() & 1 ? -magnitude : magnitude;
        }
        for (int i = lines; i < 576; ++i) c.values[i] = 0;
      }
    const std::string frame = WriteLayer3Frame(f);
    // One frame that does not fit its bitrate makes the whole result empty, not a shortened
    // stream.
    if (frame.empty()) return std::string();
    out += frame;
  }
  return out;
}

}  // namespace layer3test
