/*
 * Drives one xvidcore instance: Open creates it for a fixed picture size, Decode feeds it a
 * frame's bytes until a picture comes out, and Close destroys it. Decode refuses to run without an
 * instance or after an oversized stream header, and only a new Open lifts the latter.
 */
#include "movie/VideoDecoder.h"

#include <xvid.h>

bool VideoDecoder::Open(int width, int height) {
  Close();
  width_ = width;
  height_ = height;
  oversized_ = false;
  xvid_gbl_init_t init{};
  init.version = XVID_VERSION;
  init.cpu_flags = 0;  // detect the processor's features
  xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
  xvid_dec_create_t create{};
  create.version = XVID_VERSION;
  create.width = width;
  create.height = height;
  if (xvid_decore(nullptr, XVID_DEC_CREATE, &create, nullptr) != 0) return false;
  handle_ = create.handle;
  return handle_ != nullptr;
}

bool VideoDecoder::Decode(const unsigned char* data, int bytes, Bitmap& picture) {
  if (handle_ == nullptr || oversized_ || data == nullptr || bytes <= 0) return false;
  // xvidcore is given just a pointer and a stride, so the Bitmap must match the opened size
  // exactly, with rows of 3 * width bytes and no gap between them.
  if (picture.Pixels() == nullptr || picture.Width() != width_ || picture.Height() != height_ ||
      picture.Pitch() != 3 * width_) {
    return false;
  }
  const unsigned char* at = data;
  int left = bytes;
  // A frame may begin with a VOL header, which takes a call of its own. If it uses 30 of 1000
  // bytes, the next call starts at byte 30 with 970 left.
  while (left > 0) {
    xvid_dec_frame_t frame{};
    frame.version = XVID_VERSION;
    frame.general = 0;
    frame.bitstream = const_cast<unsigned char*>(at);
    frame.length = left;
    frame.output.csp = XVID_CSP_BGR;
    frame.output.plane[0] = picture.Pixels();
    frame.output.stride[0] = 3 * width_;
    xvid_dec_stats_t stats{};
    stats.version = XVID_VERSION;
    // A VOL is read before anything is written: check its size before the next call decodes a
    // picture of that size into the Bitmap.
    const int used = xvid_decore(handle_, XVID_DEC_DECODE, &frame, &stats);
    if (used < 0) return false;
    if (stats.type == XVID_TYPE_VOL) {
      if (stats.data.vol.width > width_ || stats.data.vol.height > height_) {
        oversized_ = true;
        return false;
      }
      // A header that consumed nothing would repeat this loop forever.
      if (used == 0) return false;
      at += used;
      left -= used;
      continue;
    }
    // xvidcore gives coded pictures positive types; 0 means that nothing came out.
    return stats.type > 0;
  }
  return false;
}

void VideoDecoder::Close() {
  if (handle_ != nullptr) xvid_decore(handle_, XVID_DEC_DESTROY, nullptr, nullptr);
  handle_ = nullptr;
}
