#pragma once
// Small images for the codec tests, and a way to look at their pixels.

#include <array>
#include <string>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/Bitmap.h"

using Bytes = std::vector<unsigned char>;

// Blue, green, red (and alpha) of pixel (x, y).
inline std::array<int, 4> PixelAt(const Bitmap& b, int x, int y) {
  const unsigned char* p = b.Row(y) + x * (b.Bits() / 8);
  return {p[0], p[1], p[2], b.Bits() == 32 ? p[3] : 255};
}

inline void SetPixel(Bitmap& b, int x, int y, int blue, int green, int red, int alpha = 255) {
  unsigned char* p = b.Row(y) + x * (b.Bits() / 8);
  p[0] = static_cast<unsigned char>(blue);
  p[1] = static_cast<unsigned char>(green);
  p[2] = static_cast<unsigned char>(red);
  if (b.Bits() == 32) p[3] = static_cast<unsigned char>(alpha);
}

// Every pixel different from its neighbours, and every channel different from the others: a
// swapped channel, a flipped row or a shifted column all show.
inline void FillPattern(Bitmap& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      SetPixel(b, x, y, (x * 7 + y * 3) & 255, (x * 5 + y * 11 + 64) & 255,
               (x * 13 + y * 17 + 128) & 255, (x + y * 19) & 255);
}

// Smooth enough that a JPEG at the best quality keeps it closely.
inline void FillGradient(Bitmap& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) SetPixel(b, x, y, 40 + x * 2, 200 - y * 2, 100 + x + y);
}

inline Bytes ToBytes(const ByteBuffer& buffer) {
  return Bytes(buffer.Data(), buffer.Data() + buffer.Size());
}

inline void PutU16(Bytes& bytes, size_t at, unsigned v) {
  bytes[at] = static_cast<unsigned char>(v);
  bytes[at + 1] = static_cast<unsigned char>(v >> 8);
}
inline void PutU32(Bytes& bytes, size_t at, unsigned v) {
  PutU16(bytes, at, v & 0xFFFF);
  PutU16(bytes, at + 2, v >> 16);
}
