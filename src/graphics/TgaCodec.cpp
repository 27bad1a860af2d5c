#include "graphics/TgaCodec.h"

#include <cstring>

#include "core/ByteBuffer.h"
#include "core/Bitmap.h"
#include "core/LittleEndian.h"

namespace {

constexpr size_t kHeaderSize = 18;
constexpr int kTypeRaw = 2;
constexpr int kTypeRunLength = 10;
// The image id every file we write carries: any fixed 12 bytes do.
constexpr unsigned char kImageId[12] = {'V', 'O', 'R', 'N', ' ', 'i', 'm', 'a', 'g', 'e', 0, 0};

// Copies pixels one after another into the bitmap, filling the rows from the bottom up as the
// file stores them.
class RowWriter {
 public:
  RowWriter(Bitmap& bitmap, int bytesPerPixel)
      : bitmap_(bitmap), bpp_(bytesPerPixel), y_(bitmap.Height() - 1), out_(bitmap.Row(y_)) {}
  void Put(const unsigned char* pixel) {
    std::memcpy(out_ + static_cast<size_t>(x_) * bpp_, pixel, bpp_);
    if (++x_ == bitmap_.Width()) {
      x_ = 0;
      if (--y_ >= 0) out_ = bitmap_.Row(y_);
    }
  }

 private:
  Bitmap& bitmap_;
  int bpp_;
  int x_ = 0;
  int y_;
  unsigned char* out_;
};

bool DecodeRunLength(const unsigned char* p, const unsigned char* end, size_t pixels, int bpp,
                     Bitmap& bitmap) {
  RowWriter writer(bitmap, bpp);
  while (pixels > 0) {
    if (p == end) return false;
    unsigned char header = *p++;
    // A packet may cross row ends but never the end of the image.
    size_t count = static_cast<size_t>(header & 0x7F) + 1;
    if (count > pixels) count = pixels;
    if (header & 0x80) {
      if (static_cast<size_t>(end - p) < static_cast<size_t>(bpp)) return false;
      for (size_t i = 0; i < count; ++i) writer.Put(p);
      p += bpp;
    } else {
      if (static_cast<size_t>(end - p) / bpp < count) return false;
      for (size_t i = 0; i < count; ++i, p += bpp) writer.Put(p);
    }
    pixels -= count;
  }
  return true;
}

}  // namespace

bool TgaCodec::Encode(ByteBuffer& out, const Bitmap& bitmap) {
  if (bitmap.IsEmpty() || (bitmap.Bits() != 24 && bitmap.Bits() != 32)) return false;
  int bpp = bitmap.Bits() / 8;
  size_t row = static_cast<size_t>(bitmap.Width()) * bpp;
  size_t start = kHeaderSize + sizeof(kImageId);
  if (!out.Resize(start + row * bitmap.Height())) return false;
  unsigned char* p = out.Data();
  std::memset(p, 0, kHeaderSize);
  p[0] = sizeof(kImageId);
  p[1] = 0;
  p[2] = kTypeRaw;
  WriteU16(p + 3, 0);
  WriteU16(p + 5, 256);
  p[7] = 24;
  WriteU16(p + 8, 0);
  WriteU16(p + 10, 0);
  WriteU16(p + 12, static_cast<uint32_t>(bitmap.Width()));
  WriteU16(p + 14, static_cast<uint32_t>(bitmap.Height()));
  p[16] = static_cast<unsigned char>(bitmap.Bits());
  p[17] = 0;
  std::memcpy(p + kHeaderSize, kImageId, sizeof(kImageId));
  p += start;
  for (int y = bitmap.Height() - 1; y >= 0; --y, p += row) std::memcpy(p, bitmap.Row(y), row);
  return true;
}

bool TgaCodec::Decode(const unsigned char* data, size_t size, Bitmap& bitmap) {
  if (data == nullptr || size < kHeaderSize) {
    bitmap.Free();
    return false;
  }
  int type = data[2];
  int bits = data[16];
  int width = ReadU16(data + 12);
  int height = ReadU16(data + 14);
  size_t start = kHeaderSize + data[0];
  if (data[1] != 0 || (type != kTypeRaw && type != kTypeRunLength) || (bits != 24 && bits != 32) ||
      start > size) {
    bitmap.Free();
    return false;
  }
  // Refuse data shorter than the header promises before allocating for it: raw pixels must all
  // be there, and run-length data needs at least one packet of one pixel per 128 pixels.
  size_t bpp = static_cast<size_t>(bits / 8);
  size_t pixels = static_cast<size_t>(width) * height;
  size_t available = size - start;
  size_t least = type == kTypeRaw ? pixels * bpp : (pixels + 127) / 128 * (1 + bpp);
  if (available < least || !bitmap.Create(width, height, bits)) {
    bitmap.Free();
    return false;
  }
  const unsigned char* p = data + start;
  if (type == kTypeRaw) {
    size_t row = static_cast<size_t>(width) * bpp;
    for (int y = height - 1; y >= 0; --y, p += row) std::memcpy(bitmap.Row(y), p, row);
    return true;
  }
  if (!DecodeRunLength(p, data + size, pixels, static_cast<int>(bpp), bitmap)) {
    bitmap.Free();
    return false;
  }
  return true;
}
