#pragma once
// libmpg123 as the reference our MPEG audio decoder is compared and timed against: 16-bit
// output at whatever rate and channel count the stream has. Header-only, and only for the
// programs that link libmpg123 (the audio tests and the MPEG benchmarks).

#include <mpg123.h>

#include <cstdint>
#include <string>
#include <vector>

class ReferenceMpegDecoder {
 public:
  // `lineUp` turns gapless trimming off and ignores Info frames, so that a Layer III decode
  // lines up with ours sample for sample; `downsampling` 1 or 2 halves or quarters the rate.
  explicit ReferenceMpegDecoder(bool lineUp = false, int downsampling = 0) {
#if MPG123_API_VERSION < 46
    mpg123_init();
#endif
    int error = 0;
    handle_ = mpg123_new(nullptr, &error);
    if (!handle_) return;
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (lineUp) {
      mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME, 0);
      mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    }
    mpg123_param(handle_, MPG123_DOWN_SAMPLE, downsampling, 0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
      mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  ~ReferenceMpegDecoder() { mpg123_delete(handle_); }
  ReferenceMpegDecoder(const ReferenceMpegDecoder&) = delete;
  ReferenceMpegDecoder& operator=(const ReferenceMpegDecoder&) = delete;

  // False when libmpg123 could not make a decoder; Decode then hands out nothing.
  bool Ok() const { return handle_ != nullptr; }
  // The synthesis libmpg123 picked for this processor ("AVX", ...).
  std::string Name() const {
    const char* name = handle_ ? mpg123_current_decoder(handle_) : nullptr;
    return name ? name : "";
  }
  int Rate() const { return rate_; }
  int Channels() const { return channels_; }

  // Decodes all of `bytes`, `pieceBytes` of PCM at a time at most, handing each piece to
  // `sink(const int16_t* samples, size_t count)`. Rate and Channels hold the format once known.
  template <typename Sink>
  void Decode(const std::string& bytes, Sink&& sink, size_t pieceBytes = 1 << 16) {
    if (!handle_) return;
    mpg123_open_feed(handle_);
    mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::vector<unsigned char> buffer(pieceBytes);
    for (;;) {
      size_t done = 0;
      const int result = mpg123_read(handle_, buffer.data(), buffer.size(), &done);
      if (result == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(handle_, &rate, &channels, &encoding);
        rate_ = static_cast<int>(rate);
        channels_ = channels;
      }
      sink(reinterpret_cast<const int16_t*>(buffer.data()), done / 2);
      if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
    }
  }

 private:
  mpg123_handle* handle_ = nullptr;
  int rate_ = 0;
  int channels_ = 0;
};
