#include "MpegFixtures.h"

#include <cmath>
#include <cstdlib>
#include <random>

#include "MpegChain.h"
#include "ReferenceMpegDecoder.h"

namespace mpegtest {

Pcm Sweep(int rate, int channels, double seconds) {
  Pcm pcm;
  pcm.rate = rate;
  pcm.channels = channels;
  // Dividing by 2.2 keeps the top frequency below half the rate: at 16000 Hz it is 7272 Hz instead
  // of 10000.
  const double f0 = 20.0, f1 = std::min(10000.0, rate / 2.2);
  const size_t n = static_cast<size_t>(seconds * rate);
  const double amplitude = 32767.0 * 0.1;  // -20 dB
  const double k = std::log(f1 / f0);
  pcm.samples.resize(n * channels);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // This is the integral of a frequency growing exponentially from f0 to f1; multiplying the
    // momentary frequency by t would sweep too far.
    const double up = 2 * M_PI * f0 * seconds / k * (std::exp(k * t / seconds) - 1.0);
    pcm.samples[i * channels] = static_cast<int16_t>(std::lround(amplitude * std::sin(up)));
    if (channels == 2) {
      // The right channel runs from f1 down to f0, so the two channels carry different signals.
      const double down = 2 * M_PI * f1 * seconds / k * (1.0 - std::exp(-k * t / seconds));
      pcm.samples[i * 2 + 1] = static_cast<int16_t>(std::lround(amplitude * std::sin(down)));
    }
  }
  return pcm;
}

std::string EncodeRaw(const TempDir& dir, const Pcm& pcm, const std::string& encoder,
                      const std::string& output) {
  std::string raw(reinterpret_cast<const char*>(pcm.samples.data()), pcm.samples.size() * 2);
  dir.Write("in.raw", raw);
  // Without this, an encoder that exits with 0 but writes nothing would hand back the stream of an
  // earlier run.
  std::remove(dir.File(output).c_str());
  const std::string command =
      encoder + " '" + dir.File("in.raw") + "' '" + dir.File(output) + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  return dir.Read(output);
}

std::string Twolame(const TempDir& dir, const Pcm& pcm, const std::string& arguments) {
  return EncodeRaw(dir, pcm,
                   "twolame --quiet -r -s " + std::to_string(pcm.rate) + " -N " +
                       std::to_string(pcm.channels) + " " + arguments,
                   "out.mp2");
}

namespace {

// Packs values with the highest bit first. bit_ is the next free position in the last byte; 0
// means a new byte is due. Put(5, 3) on an empty writer leaves the byte 0xA0 and bit_ at 3, and
// BitCount gives 8 - 5 = 3.
class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (bit_ == 0) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_.back() |= static_cast<char>(0x80 >> bit_);
      bit_ = (bit_ + 1) & 7;
    }
  }
  std::string& Bytes() { return bytes_; }
  size_t BitCount() const { return bytes_.size() * 8 - (bit_ ? 8 - bit_ : 0); }

 private:
  std::string bytes_;
  int bit_ = 0;
};

}  // namespace

// Expects version 0 or 1 and bitrateIndex 1 to 14: entry 0 would give frames without slots. The
// same parameters yield the same bytes.
std::string WriteLayer1(const Layer1Params& params) {
  static const int kRates[3] = {44100, 48000, 32000};
  static const int kLayer1Rates[2][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}};
  const int rate = kRates[params.rateIndex] >> params.version;
  const int bitrate = kLayer1Rates[params.version][params.bitrateIndex] * 1000;
  const int channels = params.mode == 3 ? 1 : 2;
  // Subbands from bound upwards share one allocation and one set of samples between the channels.
  // Mode 1 with extension 1 gives 8; other modes give 32, so nothing is shared.
  const int bound = params.mode == 1 ? 4 * params.modeExtension + 4 : 32;
  std::mt19937 random(params.seed);
  std::string out;
  for (int n = 0; n < params.frames; ++n) {
    // Differences of running totals spread the fraction over the frames: at 87.07 slots per frame,
    // frames 0 to 12 get 87 and frame 13 gets 88.
    const int64_t slotsBefore = static_cast<int64_t>(n) * 12 * bitrate / rate;
    const int64_t slotsAfter = static_cast<int64_t>(n + 1) * 12 * bitrate / rate;
    const int slots = static_cast<int>(slotsAfter - slotsBefore);
    const int padding = slots > 12 * bitrate / rate ? 1 : 0;
    const size_t frameBits = static_cast<size_t>(slots) * 32;
    BitWriter w;
    w.Put(0xFFF, 12);
    w.Put(params.version == 0 ? 1 : 0, 1);
    w.Put(3, 2);  // Layer I
    // The bit is inverted: 0 announces a CRC. Its 16 bits are reserved as zeros below and filled
    // in once the allocations are written.
    w.Put(params.crc ? 0 : 1, 1);
    w.Put(params.bitrateIndex, 4);
    w.Put(params.rateIndex, 2);
    w.Put(padding, 1);
    w.Put(0, 1);
    w.Put(params.mode, 2);
    w.Put(params.modeExtension, 2);
    w.Put(0, 4);
    if (params.crc) w.Put(0, 16);
    const size_t allocationStart = w.BitCount();

    // Allocations that fit the frame: draw until the samples and scale factors fit.
    int allocation[2][32] = {};
    const size_t budget = frameBits - w.BitCount();
    // From attempt 100 on no subband is used, which ends the loop provided the frame has room for
    // the allocation fields themselves.
    for (int attempt = 0;; ++attempt) {
      size_t bits = 0;
      for (int sb = 0; sb < 32; ++sb) {
        const bool used = sb < 20 && random() % 4 != 0 && attempt < 100;
        const int value = used ? 1 + static_cast<int>(random() % 8) : 0;
        for (int ch = 0; ch < channels; ++ch) {
          allocation[ch][sb] =
              sb < bound ? (used ? 1 + static_cast<int>(random() % 8) : 0) : value;
        }
      }
      for (int sb = 0; sb < 32; ++sb) {
        bits += sb < bound ? 4 * channels : 4;
        for (int ch = 0; ch < channels; ++ch)
          if (allocation[ch][sb]) bits += 6;
        // A shared subband still has a scale factor per channel but sends its samples once. In
        // stereo, allocation 3 costs 4 + 12 + 48 = 64 bits shared, against 8 + 12 + 96 = 116 when
        // both channels send their own.
        if (sb < bound) {
          for (int ch = 0; ch < channels; ++ch)
            if (allocation[ch][sb]) bits += 12 * (allocation[ch][sb] + 1);
        } else if (allocation[0][sb]) {
          bits += 12 * (allocation[0][sb] + 1);
        }
      }
      if (bits <= budget) break;
    }
    for (int sb = 0; sb < 32; ++sb) {
      if (sb < bound) {
        for (int ch = 0; ch < channels; ++ch) w.Put(allocation[ch][sb], 4);
      } else {
        w.Put(allocation[0][sb], 4);
      }
    }
    if (params.crc) {
      // The CRC covers the header's last 16 bits and the allocations.
      std::string covered = w.Bytes();
      uint32_t c = 0xFFFF;
      auto feed = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i) {
          const int bit = (static_cast<uint8_t>(covered[i / 8]) >> (7 - i % 8)) & 1;
          const int top = (c >> 15) & 1;
          c = (c << 1) & 0xFFFF;
          if (top ^ bit) c ^= 0x8005;
        }
      };
      // Starting at bit 16 leaves out the first two header bytes, and resuming at allocationStart
      // skips the CRC field itself.
      feed(16, 16);
      feed(allocationStart, w.BitCount() - allocationStart);
      w.Bytes()[4] = static_cast<char>(c >> 8);
      w.Bytes()[5] = static_cast<char>(c & 0xFF);
    }
    // Scale factor indices stay within 20 to 49, clear of the reserved 63.
    for (int sb = 0; sb < 32; ++sb)
      for (int ch = 0; ch < channels; ++ch)
        if (allocation[ch][sb]) w.Put(20 + random() % 30, 6);
    for (int s = 0; s < 12; ++s) {
      for (int sb = 0; sb < 32; ++sb) {
        const int reads = sb < bound ? channels : 1;
        for (int ch = 0; ch < reads; ++ch) {
          const int a = allocation[ch][sb];
          if (!a) continue;
          // An allocation of a means a + 1 bits per sample: for 3, top is 15 and the draw gives 0
          // to 14 in 4 bits.
          const uint32_t top = (2u << a) - 1;  // all ones is forbidden
          w.Put(random() % top, a + 1);
        }
      }
    }
    while (w.BitCount() < frameBits) w.Put(0, 1);
    // The zero filling stops at a multiple of 32 bits, so the next header starts on a byte
    // boundary.
    out += w.Bytes();
  }
  return out;
}

// frameBytes must be at least 4, since the header is written unconditionally.
std::string FrameOfZeros(uint8_t b1, uint8_t b2, uint8_t b3, int frameBytes) {
  std::string frame(static_cast<size_t>(frameBytes), '\0');
  frame[0] = static_cast<char>(0xFF);
  frame[1] = static_cast<char>(b1);
  frame[2] = static_cast<char>(b2);
  frame[3] = static_cast<char>(b3);
  return frame;
}

Pcm ReferenceDecode(const std::string& bytes, bool lineUp, int downsampling) {
  Pcm pcm;
  ReferenceMpegDecoder reference(lineUp, downsampling);
  reference.Decode(bytes, [&pcm](const int16_t* samples, size_t count) {
    pcm.samples.insert(pcm.samples.end(), samples, samples + count);
  });
  pcm.rate = reference.Rate();
  pcm.channels = reference.Channels();
  return pcm;
}

Pcm Decode(const std::string& bytes, int channelRequest, int downsampling) {
  Pcm pcm;
  MpegChain chain(bytes);
  if (chain.Open(true, downsampling, channelRequest) != 0) return pcm;
  pcm.rate = chain.rate;
  pcm.channels = chain.stereo ? 2 : 1;
  std::vector<int16_t> buffer(4096);
  for (;;) {
    // Read counts bytes while the buffer counts samples: 4096 samples are 8192 bytes. A short or
    // negative result ends the loop after its whole samples are kept.
    const int got = chain.mpeg.Read(buffer.data(), static_cast<int>(buffer.size() * 2));
    pcm.samples.insert(pcm.samples.end(), buffer.begin(), buffer.begin() + (got > 0 ? got : 0) / 2);
    if (got < static_cast<int>(buffer.size() * 2)) break;
  }
  return pcm;
}

Difference Compare(const Pcm& a, const Pcm& b) {
  Difference d;
  const size_t n = std::min(a.samples.size(), b.samples.size());
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const int diff = std::abs(a.samples[i] - b.samples[i]);
    sum += static_cast<double>(diff) * diff;
    if (diff > d.max) d.max = diff;
  }
  d.compared = n;
  // With no common samples the rms is 0, the same as a perfect match, so callers need to check the
  // sizes too.
  d.rms = n ? std::sqrt(sum / n) : 0;
  return d;
}

std::string WrapInRiff(const std::string& data, const std::string& trailer) {
  auto u32 = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  std::string fmt(16, '\0');
  fmt[0] = 0x55;  // MPEG Layer III format tag; the reader does not look at it
  std::string list = "INFOISFT" + u32(4) + "test";
  std::string body = "WAVE";
  body += "fmt " + u32(static_cast<uint32_t>(fmt.size())) + fmt;
  body += "LIST" + u32(static_cast<uint32_t>(list.size())) + list;
  body += "data" + u32(static_cast<uint32_t>(data.size())) + data;
  // The trailer counts towards the RIFF size but not the data size, so a reader that honours the
  // data chunk stops before it.
  body += trailer;
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

}  // namespace mpegtest
