#pragma once
// The engine's image in memory: 24-bit or 32-bit pixels, bytes blue, green, red (and alpha),
// rows top-down. Textures, JPEG tiles, movie frames, screenshots and thumbnails all pass through
// it.

#include <cstddef>

#include "core/MemoryManager.h"

class Bitmap : public EngineObject {
 public:
  // Both sides stay below this: the pitch must fit in 16 bits, and sizes read from image headers
  // must not turn into allocations of gigabytes.
  static constexpr int kMaxSize = 16384;

  Bitmap() = default;
  ~Bitmap() { Free(); }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Makes a width x height bitmap of 24 or 32 bits with its pitch rounded up to 4 bytes. The
  // pixel block is kept when it is large enough, else replaced; the contents are undefined.
  // False, leaving the bitmap empty, for sizes from 1 to kMaxSize - 1 not met, other bit depths,
  // or no memory.
  bool Create(int width, int height, int bits);
  // A 24-bit bitmap whose pitch is exactly 3 x width, as movie frames come, with room for
  // 4 bytes a pixel so that SetAlphaFromGrey can widen it in place.
  bool Create24(int width, int height);
  void Free();
  // Zeroes pitch x height bytes.
  void Clear();

  // Makes the bitmap 32 bits (keeping blue, green and red) and sets each pixel's alpha to the
  // mean of red, green and blue of the grey bitmap's pixel at the same place. False, changing
  // nothing, unless `grey` is 24 bits and of the same size.
  bool SetAlphaFromGrey(const Bitmap& grey);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Bits() const { return bits_; }
  int Pitch() const { return pitch_; }
  bool IsEmpty() const { return pixels_ == nullptr; }
  unsigned char* Pixels() { return pixels_; }
  const unsigned char* Pixels() const { return pixels_; }
  unsigned char* Row(int y) { return pixels_ + static_cast<size_t>(y) * pitch_; }
  const unsigned char* Row(int y) const { return pixels_ + static_cast<size_t>(y) * pitch_; }

 private:
  bool Allocate(int width, int height, int bits, int pitch, size_t bytes);

  int width_ = 0;
  int height_ = 0;
  int bits_ = 0;
  int pitch_ = 0;
  unsigned char* pixels_ = nullptr;
  size_t capacity_ = 0;
};
