/*
 * Converts between bitmaps and BMP files, whose rows run from the bottom up and are padded to 4
 * bytes. Encode writes one header block and the rows behind it; Decode checks the header and the
 * data's length before it creates the bitmap.
 */
#include "graphics/BmpCodec.h"

#include <cstring>

#include "core/ByteBuffer.h"
#include "core/Bitmap.h"
#include "core/LittleEndian.h"

namespace {

// The 14-byte file header plus the 40-byte info header; the pixels follow directly in files
// written here.
constexpr size_t kHeaderSize = 54;
constexpr uint32_t kInfoSize = 40;

}  // namespace

bool BmpCodec::Encode(ByteBuffer& out, const Bitmap& bitmap) {
  if (bitmap.IsEmpty() || (bitmap.Bits() != 24 && bitmap.Bits() != 32)) return false;
  // File rows are padded to 4 bytes. That is the bitmap's own pitch, except for movie frames,
  // whose rows are packed; those get the padding here so that the file stays readable.
  size_t pixelBytes = static_cast<size_t>(bitmap.Width()) * (bitmap.Bits() / 8);
  // Rounds up to a multiple of 4: 5 pixels of 24 bits are 15 bytes and take 16.
  size_t row = (pixelBytes + 3) & ~static_cast<size_t>(3);
  size_t image = row * bitmap.Height();
  if (!out.Resize(kHeaderSize + image)) return false;
  unsigned char* p = out.Data();
  std::memset(p, 0, kHeaderSize);
  p[0] = 'B';
  p[1] = 'M';
  WriteU32(p + 2, static_cast<uint32_t>(kHeaderSize + image));
  WriteU32(p + 10, kHeaderSize);
  WriteU32(p + 14, kInfoSize);
  WriteU32(p + 18, static_cast<uint32_t>(bitmap.Width()));
  WriteU32(p + 22, static_cast<uint32_t>(bitmap.Height()));
  WriteU16(p + 26, 1);
  WriteU16(p + 28, static_cast<uint32_t>(bitmap.Bits()));
  WriteU32(p + 30, 0);
  WriteU32(p + 34, static_cast<uint32_t>(image));
  p += kHeaderSize;
  for (int y = bitmap.Height() - 1; y >= 0; --y, p += row) {
    std::memcpy(p, bitmap.Row(y), pixelBytes);
    std::memset(p + pixelBytes, 0, row - pixelBytes);
  }
  return true;
}

bool BmpCodec::Decode(const unsigned char* data, size_t size, Bitmap& bitmap) {
  // The size test comes first because the field reads reach into the header's 54 bytes.
  if (data == nullptr || size < kHeaderSize || data[0] != 'B' || data[1] != 'M' ||
      ReadU16(data + 26) != 1 || ReadU32(data + 30) != 0 || ReadU16(data + 28) != 24) {
    bitmap.Free();
    return false;
  }
  int32_t width = ReadI32(data + 18);
  int32_t height = ReadI32(data + 22);
  uint32_t offset = ReadU32(data + 10);
  if (width <= 0 || height <= 0 || width >= Bitmap::kMaxSize || height >= Bitmap::kMaxSize) {
    bitmap.Free();
    return false;
  }
  // Refuse files shorter than their rows before allocating for them.
  size_t pitch = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  // Testing the offset first keeps size - offset from wrapping, and dividing avoids a product that
  // could overflow.
  if (offset > size || (size - offset) / pitch < static_cast<size_t>(height) ||
      !bitmap.Create(width, height, 24)) {
    bitmap.Free();
    return false;
  }
  const unsigned char* p = data + offset;
  // Copies the padding too, so it relies on the bitmap's rows having this same pitch.
  for (int y = height - 1; y >= 0; --y, p += pitch) std::memcpy(bitmap.Row(y), p, pitch);
  return true;
}
