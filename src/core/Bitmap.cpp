/*
 * Owns one block of pixels for 24- and 32-bit images and widens a 24-bit image to 32 bits when it
 * gains alpha from a grey one. Create and Create24 check the sizes and work out pitch and bytes,
 * then leave the block to Allocate. The capacity is tracked apart from pitch x height, so a block
 * may be larger than its image and serve again for a later one.
 */
#include "core/Bitmap.h"

#include <cstring>

namespace {

bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width < Bitmap::kMaxSize && height < Bitmap::kMaxSize;
}

// At width 5 and 3 bytes a pixel: 15 + 3 = 18, and clearing the two low bits gives 16.
int RoundedPitch(int width, int bytesPerPixel) { return (width * bytesPerPixel + 3) & ~3; }

}  // namespace

// Expects checked sizes. The old block goes before the new one is requested, so a failure leaves
// the bitmap empty rather than with its former image.
bool Bitmap::Allocate(int width, int height, int bits, int pitch, size_t bytes) {
  if (pixels_ == nullptr || capacity_ < bytes) {
    Free();
    pixels_ = static_cast<unsigned char*>(MemoryManager::Alloc(bytes, "Bitmap"));
    if (pixels_ == nullptr) return false;
    capacity_ = bytes;
  }
  width_ = width;
  height_ = height;
  bits_ = bits;
  pitch_ = pitch;
  return true;
}

bool Bitmap::Create(int width, int height, int bits) {
  if (!SizeAllowed(width, height) || (bits != 24 && bits != 32)) {
    Free();
    return false;
  }
  int pitch = RoundedPitch(width, bits / 8);
  return Allocate(width, height, bits, pitch, static_cast<size_t>(pitch) * height);
}

bool Bitmap::Create24(int width, int height) {
  if (!SizeAllowed(width, height)) {
    Free();
    return false;
  }
  // At width 5 the pitch is 15 but 20 bytes a row are reserved, exactly the pitch SetAlphaFromGrey
  // needs at 32 bits.
  return Allocate(width, height, 24, 3 * width,
                  static_cast<size_t>(RoundedPitch(width, 4)) * height);
}

void Bitmap::Free() {
  MemoryManager::Free(pixels_);
  pixels_ = nullptr;
  capacity_ = 0;
  width_ = height_ = bits_ = pitch_ = 0;
}

void Bitmap::Clear() {
  if (pixels_ != nullptr) std::memset(pixels_, 0, static_cast<size_t>(pitch_) * height_);
}

bool Bitmap::SetAlphaFromGrey(const Bitmap& grey) {
  if (pixels_ == nullptr || grey.pixels_ == nullptr || grey.bits_ != 24 || grey.width_ != width_ ||
      grey.height_ != height_)
    return false;
  if (bits_ == 32) {
    for (int y = 0; y < height_; ++y) {
      unsigned char* out = Row(y);
      const unsigned char* g = grey.Row(y);
      for (int x = 0; x < width_; ++x, out += 4, g += 3) out[3] = (g[0] + g[1] + g[2]) / 3;
    }
    return true;
  }

  // Widen to 32 bits: in place when the block has room (working from the last pixel back, so
  // that no source pixel is overwritten before it is read), else into a new block.
  int pitch = 4 * width_;
  size_t bytes = static_cast<size_t>(pitch) * height_;
  unsigned char* source = pixels_;
  int sourcePitch = pitch_;
  unsigned char* target = source;
  if (capacity_ < bytes) {
    target = static_cast<unsigned char*>(MemoryManager::Alloc(bytes, "Bitmap"));
    // No field has changed yet, so the 24-bit image stays usable.
    if (target == nullptr) return false;
  }
  // `grey` may be this very bitmap; its pixel (x, y) is read before (x, y) is written.
  const unsigned char* greyPixels = grey.pixels_;
  int greyPitch = grey.pitch_;
  for (int y = height_ - 1; y >= 0; --y) {
    const unsigned char* in = source + static_cast<size_t>(y) * sourcePitch;
    const unsigned char* g = greyPixels + static_cast<size_t>(y) * greyPitch;
    unsigned char* out = target + static_cast<size_t>(y) * pitch;
    for (int x = width_ - 1; x >= 0; --x) {
      // All three colours are fetched before the first write: in place, pixel 0 of row 0 has the
      // same address in source and target.
      unsigned char b = in[3 * x], gr = in[3 * x + 1], r = in[3 * x + 2];
      unsigned char a = static_cast<unsigned char>((g[3 * x] + g[3 * x + 1] + g[3 * x + 2]) / 3);
      out[4 * x] = b;
      out[4 * x + 1] = gr;
      out[4 * x + 2] = r;
      out[4 * x + 3] = a;
    }
  }
  // The old block must outlive the loop, which reads from it. After widening in place, the pointer
  // and capacity stay as they were.
  if (target != source) {
    MemoryManager::Free(source);
    pixels_ = target;
    capacity_ = bytes;
  }
  bits_ = 32;
  pitch_ = pitch;
  return true;
}
