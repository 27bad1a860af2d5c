#pragma once
// Windows BMP: writes 24- or 32-bit bitmaps (screenshots), reads uncompressed 24-bit files stored
// bottom-up. Top-down files (negative height) are refused.

#include "graphics/ImageCodec.h"

class BmpCodec : public ImageCodec {
 public:
  bool Encode(ByteBuffer& out, const Bitmap& bitmap) override;
  bool Decode(const unsigned char* data, size_t size, Bitmap& bitmap) override;
};
