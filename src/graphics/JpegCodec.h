#pragma once
// JPEG through the JPEG library's five entry points. The first codec made loads the library;
// while it is unavailable (an entry point missing), Encode and Decode answer false.

#include "graphics/ImageCodec.h"

class JpegCodec : public ImageCodec {
 public:
  JpegCodec();

  // Decodes grey or colour JPEG data into a 24-bit bitmap.
  bool Decode(const unsigned char* data, size_t size, Bitmap& bitmap) override;
  // The same into a 32-bit bitmap whose fourth byte is 255: the layout of 32-bit textures,
  // which take it with a plain copy.
  bool Decode32(const unsigned char* data, size_t size, Bitmap& bitmap);
  // The picture's size from its header, without decoding it: a reader that wants one size
  // only need not make room for whatever size a damaged file claims.
  bool ReadSize(const unsigned char* data, size_t size, int& width, int& height);
  // Encodes a 24-bit bitmap as YCbCr with chroma halved both ways, at the codec's quality.
  bool Encode(ByteBuffer& out, const Bitmap& bitmap) override;
  // 1 (smallest) to 100 (best, the default); values outside are taken as the nearest end.
  bool SetQuality(int value) override;
  int Quality() const { return quality_; }

  // True once a codec has loaded the library with all its entry points.
  static bool LibraryAvailable();
  // Unloads the library, so that the next codec made loads it again (tests swap the library's
  // table this way). The library is also unloaded at exit.
  static void UnloadLibrary();

 private:
  bool DecodeAs(const unsigned char* data, size_t size, Bitmap& bitmap, int bits);

  int quality_ = 100;
};
