#pragma once
// Truevision TGA: writes uncompressed true colour, reads uncompressed and run-length true colour,
// 24 or 32 bits a pixel, rows bottom-up.

#include "graphics/ImageCodec.h"

class TgaCodec : public ImageCodec {
 public:
  bool Encode(ByteBuffer& out, const Bitmap& bitmap) override;
  bool Decode(const unsigned char* data, size_t size, Bitmap& bitmap) override;
};
