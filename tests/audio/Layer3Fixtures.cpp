#include "Layer3Fixtures.h"

#include <mpg123.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/FileAudioStream.h"
#include "audio/MpegAudioStream.h"
#include "audio/SubStream.h"

namespace layer3test {

using mpegtest::Pcm;

std::string Lame(const TempDir& dir, const Pcm& pcm, const std::string& arguments) {
  std::string raw(reinterpret_cast<const char*>(pcm.samples.data()), pcm.samples.size() * 2);
  dir.Write("in.raw", raw);
  std::remove(dir.File("out.mp3").c_str());
  char rate[32];
  std::snprintf(rate, sizeof rate, "%g", pcm.rate / 1000.0);
  const std::string command = std::string("lame --quiet -t -r -s ") + rate +
                              " --bitwidth 16 --signed --little-endian --resample " + rate + " " +
                              (pcm.channels == 1 ? "-m m " : "") + arguments + " '" +
                              dir.File("in.raw") + "' '" + dir.File("out.mp3") + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  return dir.Read("out.mp3");
}

Pcm Transients(int rate, int channels, double seconds) {
  Pcm pcm = mpegtest::Sweep(rate, channels, seconds);
  uint32_t seed = 12345;
  const size_t frames = pcm.Frames();
  const size_t period = size_t(rate / 4);
  for (size_t i = 0; i < frames; ++i) {
    const size_t phase = i % period;
    if (phase >= size_t(rate / 50)) continue;  // 20 ms bursts
    const double envelope = std::exp(-double(phase) / (rate / 400.0));
    for (int ch = 0; ch < channels; ++ch) {
      seed = seed * 1664525u + 1013904223u;
      const double noise = (double(seed >> 8) / double(1 << 24) - 0.5) * 2.0;
      const double click = phase == 0 ? 0.8 : 0.0;
      double v = pcm.samples[i * size_t(channels) + size_t(ch)] +
                 20000.0 * (noise * envelope * 0.6 + click);
      v = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
      pcm.samples[i * size_t(channels) + size_t(ch)] = int16_t(v);
    }
  }
  return pcm;
}

Pcm ReferenceDecode(const std::string& bytes, int downsampling) {
  Pcm pcm;
#if MPG123_API_VERSION < 46
  mpg123_init();
#endif
  int error = 0;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) return pcm;
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_IGNORE_INFOFRAME, 0);
  mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  mpg123_param(handle, MPG123_DOWN_SAMPLE, downsampling, 0);
  mpg123_format_none(handle);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  mpg123_open_feed(handle);
  mpg123_feed(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  std::vector<unsigned char> buffer(1 << 16);
  for (;;) {
    size_t done = 0;
    const int result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(handle, &rate, &channels, &encoding);
      pcm.rate = int(rate);
      pcm.channels = channels;
    }
    const int16_t* s = reinterpret_cast<const int16_t*>(buffer.data());
    pcm.samples.insert(pcm.samples.end(), s, s + done / 2);
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
  }
  mpg123_delete(handle);
  return pcm;
}

Pcm DecodeAtRate(const std::string& bytes, int downsampling) {
  Pcm pcm;
  MemoryStream memory(bytes);
  FileAudioStream file;
  SubStream window;
  MpegAudioStream mpeg;
  bool stereo = false;
  if (file.Attach(&memory) != 0 || window.Setup(&file, 0, file.Length()) != 0 ||
      mpeg.Open(&window, &pcm.rate, &stereo, true, downsampling, 0) != 0)
    return pcm;
  pcm.channels = stereo ? 2 : 1;
  std::vector<int16_t> buffer(4096);
  for (;;) {
    const int got = mpeg.Read(buffer.data(), int(buffer.size() * 2));
    pcm.samples.insert(pcm.samples.end(), buffer.begin(), buffer.begin() + (got > 0 ? got : 0) / 2);
    if (got < int(buffer.size() * 2)) break;
  }
  return pcm;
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
          const int magnitude = int(next() % 7);
          c.values[i] = next() & 1 ? -magnitude : magnitude;
        }
        for (int i = lines; i < 576; ++i) c.values[i] = 0;
      }
    const std::string frame = WriteLayer3Frame(f);
    if (frame.empty()) return std::string();
    out += frame;
  }
  return out;
}

}  // namespace layer3test
