// JPEG decoding of arbitrary data: no crash, no read or write outside the data and the bitmap;
// what decodes is a 24-bit bitmap the encoder can read back.

#include <cstddef>
#include <cstdint>

#include "core/ByteBuffer.h"
#include "core/Bitmap.h"
#include "graphics/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static JpegCodec* codec = new JpegCodec;
  Bitmap bitmap;
  if (!codec->Decode(data, size, bitmap)) return 0;
  if (bitmap.Bits() != 24 || bitmap.Width() <= 0 || bitmap.Height() <= 0) __builtin_trap();
  // Re-encoding reads every pixel the decoder claims to have written. Noise at the best
  // quality may outgrow the encoder's fixed buffer, so only a crash counts here.
  if (static_cast<size_t>(bitmap.Width()) * bitmap.Height() <= (1u << 16)) {
    ByteBuffer again;
    codec->Encode(again, bitmap);
  }
  return 0;
}
