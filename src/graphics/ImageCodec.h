#pragma once
// The one interface of the image coders. Every coder answers false on data it does not accept;
// the bitmap is then left empty.

#include <cstddef>

#include "core/MemoryManager.h"

class Bitmap;
class ByteBuffer;

class ImageCodec : public EngineObject {
 public:
  virtual ~ImageCodec() = default;
  // Replaces the buffer's contents with the encoded image.
  virtual bool Encode(ByteBuffer& out, const Bitmap& bitmap) = 0;
  virtual bool Decode(const unsigned char* data, size_t size, Bitmap& bitmap) = 0;
  // False unless the coder has a quality to set.
  virtual bool SetQuality(int) { return false; }
};
