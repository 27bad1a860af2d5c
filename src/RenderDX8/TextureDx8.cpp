/*
 * Fills a device texture from 24- or 32-bit bitmaps and carries it over a device reset. SetFormat
 * works out where each channel sits in a texel, and the uploads rely on that: formats laid out
 * like the bitmap are copied by the row, others are encoded texel by texel, averaging bitmap
 * pixels where sizes differ. When the device is lost, the levels are copied to memory and the
 * texture is released; after the reset it is made again and refilled. In between texture_ is null
 * and uploads fail.
 */
#include "RenderDX8/TextureDx8.h"

#include <algorithm>
#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RenderTarget.h"
#include "core/Bitmap.h"

using namespace platform;

namespace {

struct FormatMasks {
  uint32_t red, green, blue, alpha;
};

// The masks apply to the texel read as one number with its lowest byte first. Formats with unused
// bits report no alpha, and an unlisted format has no channels at all.
FormatMasks MasksOf(GfxFormat format) {
  switch (format) {
    case kGfxFmtR8G8B8:
    case kGfxFmtX8R8G8B8:
      return {0xFF0000, 0xFF00, 0xFF, 0};
    case kGfxFmtA8R8G8B8:
      return {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
    case kGfxFmtR5G6B5:
      return {0xF800, 0x7E0, 0x1F, 0};
    case kGfxFmtX1R5G5B5:
      return {0x7C00, 0x3E0, 0x1F, 0};
    case kGfxFmtA1R5G5B5:
      return {0x7C00, 0x3E0, 0x1F, 0x8000};
    case kGfxFmtA4R4G4B4:
      return {0xF00, 0xF0, 0xF, 0xF000};
    case kGfxFmtX4R4G4B4:
      return {0xF00, 0xF0, 0xF, 0};
    default:
      return {0, 0, 0, 0};
  }
}

// Finds the lowest set bit and the length of the run above it. The green of R5G6B5, 0x7E0, gives
// shift 5 and six bits, so loss is 2: the number of low bits an 8-bit value has to give up.
TexelChannel ChannelOf(uint32_t mask) {
  TexelChannel c;
  c.mask = mask;
  // Without this return the search for the lowest set bit would never end on an empty mask.
  if (mask == 0) return c;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  // The limit of 32 matters for a mask that reaches the top bit, such as 0xFF000000: after eight
  // bits the next shift would be by 32, which C++ leaves undefined.
  int bits = 0;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) ++bits;
  c.shift = shift;
  c.loss = 8 - bits;
  return c;
}

// Writes the lowest byte first, whatever the texel size: 0xF81F in two bytes becomes 1F F8.
void StoreTexel(uint8_t* at, uint32_t texel, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(texel >> (8 * i));
}

// The bitmap pixels (first and count along one axis) that texel k of a level averages. A
// bitmap of the texture's own size gives the mip chain's blocks of bitmap size / level size;
// a bitmap of another size is spread over the level, at least one pixel a texel, never
// outside the bitmap.
void SourceSpan(int k, int bitmapSize, int levelSize, int textureSize, int* first, int* count) {
  // A bitmap and texture of 256 with a level of 64 give blocks of 4, so texel 3 averages pixels 12
  // to 15.
  if (bitmapSize == textureSize) {
    *count = bitmapSize / levelSize;
    *first = k * *count;
    return;
  }
  // Each span ends where the next begins. A bitmap of 100 over 64 texels gives texel 1 the pixels
  // 1 and 2 (100 / 64 = 1, 200 / 64 = 3). A bitmap of 3 over 8 texels gives texel 1 an empty span,
  // which is widened to one pixel.
  int64_t start = static_cast<int64_t>(k) * bitmapSize / levelSize;
  int64_t end = static_cast<int64_t>(k + 1) * bitmapSize / levelSize;
  if (start > bitmapSize - 1) start = bitmapSize - 1;
  *first = static_cast<int>(start);
  *count = static_cast<int>(std::max<int64_t>(1, end - start));
}

// One row of bitmap pixels into texels, for the formats whose texels are the bitmap's bytes
// rearranged: false for any other, which takes the general path. The bytes stored are those
// EncodeTexel gives (an X byte is 0, an opaque bitmap's alpha 255).
bool CopyRowDirect(GfxFormat format, int pixelBytes, const uint8_t* in, uint8_t* out, int count) {
  // An empty row counts as done, whatever the format.
  if (count <= 0) return true;
  const size_t n = static_cast<size_t>(count);
  if (format == kGfxFmtA8R8G8B8 || format == kGfxFmtX8R8G8B8) {
    // Added to 24-bit pixels, which have no alpha of their own.
    const uint32_t fill = format == kGfxFmtA8R8G8B8 ? 0xFF000000u : 0;
    if (pixelBytes == 4) {
      if (format == kGfxFmtA8R8G8B8) {
        // The bitmap's bytes are already in the texel's order, alpha included.
        std::memcpy(out, in, 4 * n);
        return true;
      }
      // Four texels at a time: the compiler keeps this in vector registers.
      using Quad = uint32_t __attribute__((vector_size(16)));
      // With 10 texels this loop does 8 and the next one the last 2. Copying through memcpy makes
      // no demand on the alignment of either row.
      size_t k = 0;
      for (; k + 4 <= n; k += 4) {
        Quad texels;
        std::memcpy(&texels, in + 4 * k, 16);
        texels &= 0x00FFFFFFu;
        std::memcpy(out + 4 * k, &texels, 16);
      }
      for (; k < n; ++k) {
        uint32_t texel;
        std::memcpy(&texel, in + 4 * k, 4);
        texel &= 0x00FFFFFFu;
        std::memcpy(out + 4 * k, &texel, 4);
      }
      return true;
    }
    // Four bytes are read for every pixel but the last, whose fourth byte may lie past the row.
    for (size_t k = 0; k + 1 < n; ++k) {
      // The fourth byte read is the first of the next pixel; the mask removes it before the fill
      // goes in.
      uint32_t texel;
      std::memcpy(&texel, in + 3 * k, 4);
      texel = (texel & 0x00FFFFFFu) | fill;
      std::memcpy(out + 4 * k, &texel, 4);
    }
    // n is at least 1 here, so n - 1 cannot wrap.
    const uint8_t* last = in + 3 * (n - 1);
    const uint32_t texel = last[0] | uint32_t{last[1]} << 8 | uint32_t{last[2]} << 16 | fill;
    std::memcpy(out + 4 * (n - 1), &texel, 4);
    return true;
  }
  if (format == kGfxFmtR8G8B8) {
    if (pixelBytes == 3) {
      std::memcpy(out, in, 3 * n);
    } else {
      // Copies three bytes of every four and so drops the alpha.
      for (size_t k = 0; k < n; ++k) std::memcpy(out + 3 * k, in + 4 * k, 3);
    }
    return true;
  }
  return false;
}

// Has to name the same formats as CopyRowDirect, because UploadLevel tests this once and then
// ignores the result of each row.
bool DirectFormat(GfxFormat format) {
  return format == kGfxFmtA8R8G8B8 || format == kGfxFmtX8R8G8B8 || format == kGfxFmtR8G8B8;
}

// The uploads take 3 or 4 bytes a pixel from the bit depth, so other depths are turned away here.
bool BitmapUsable(const Bitmap& bitmap) {
  return !bitmap.IsEmpty() && bitmap.Width() > 0 && bitmap.Height() > 0 &&
         (bitmap.Bits() == 24 || bitmap.Bits() == 32);
}

}  // namespace

// Takes over the caller's reference to the device texture, which the destructor releases. The
// format is asked of the texture itself.
TextureDx8::TextureDx8(GfxTexture* texture, int width, int height, uint32_t flags)
    : texture_(texture), width_(width), height_(height), flags_(flags) {
  GfxSurfaceDesc desc;
  if (texture_ != nullptr && texture_->GetLevelDesc(0, &desc) == kGfxOk) SetFormat(desc.format);
}

TextureDx8::~TextureDx8() {
  // The render target goes first: it ends a scene still open and releases its surface before the
  // texture behind it is released.
  if (target_ != nullptr) target_->DropTexture();
  if (resourceOwner() != nullptr) resourceOwner()->RemoveResource(this);
  if (texture_ != nullptr) texture_->Release();
  FreeCopy();
}

// Has to run before an upload: Upload and UploadRect refuse to work while bytesPerTexel_ is 0.
void TextureDx8::SetFormat(GfxFormat format) {
  format_ = format;
  bytesPerTexel_ = GfxFormatBytes(format);
  const FormatMasks m = MasksOf(format);
  red_ = ChannelOf(m.red);
  green_ = ChannelOf(m.green);
  blue_ = ChannelOf(m.blue);
  alpha_ = ChannelOf(m.alpha);
}

// Grey-to-alpha comes before the mip chain: with both flags set only level 0 is filled.
bool TextureDx8::Upload(const Bitmap& bitmap) {
  if (texture_ == nullptr || !BitmapUsable(bitmap) || bytesPerTexel_ == 0) return false;
  if (flags_ & kTextureGreyToAlpha) return UploadLevel(0, bitmap, true);
  if (flags_ & kTextureMipChain) {
    bool ok = true;
    for (int level = 0, n = texture_->GetLevelCount(); level < n; ++level) {
      // UploadLevel stands before ok so that it still runs after an earlier level has failed; the
      // other way round, the rest would be skipped.
      ok = UploadLevel(level, bitmap, false) && ok;
    }
    return ok;
  }
  return UploadLevel(0, bitmap, false);
}

// Relies on Upload having checked the texture, the bitmap and the texel size.
bool TextureDx8::UploadLevel(int level, const Bitmap& bitmap, bool greyToAlpha) {
  GfxSurfaceDesc desc;
  if (texture_->GetLevelDesc(level, &desc) != kGfxOk) return false;
  GfxLockedRect locked;
  if (texture_->LockRect(level, &locked) != kGfxOk) return false;
  const int bw = bitmap.Width(), bh = bitmap.Height();
  const int lw = desc.width, lh = desc.height;
  const int pixelBytes = bitmap.Bits() / 8;
  const bool hasAlpha = bitmap.Bits() == 32;
  uint8_t* rows = static_cast<uint8_t*>(locked.bits);

  // A bitmap of the level's size in a format that holds its bytes is copied row by row.
  if (bw == lw && bh == lh && !greyToAlpha && DirectFormat(format_)) {
    for (int j = 0; j < lh; ++j) {
      CopyRowDirect(format_, pixelBytes, bitmap.Row(j), rows + static_cast<size_t>(j) * locked.pitch,
                    lw);
    }
    texture_->UnlockRect(level);
    return true;
  }

  // Column spans are the same for every row.
  std::vector<int> colFirst(lw), colCount(lw);
  // The spans are measured against the texture's width, not the level's, which is how SourceSpan
  // tells a mip block from a bitmap of another size.
  for (int k = 0; k < lw; ++k) SourceSpan(k, bw, lw, width_, &colFirst[k], &colCount[k]);

  for (int j = 0; j < lh; ++j) {
    int rowFirst = 0, rowCount = 0;
    SourceSpan(j, bh, lh, height_, &rowFirst, &rowCount);
    uint8_t* out = rows + static_cast<size_t>(j) * locked.pitch;
    for (int k = 0; k < lw; ++k) {
      // The 32-bit sums have room for 16843009 pixels of 255, enough for a block of 4096 x 4096.
      uint32_t b = 0, g = 0, r = 0, a = 0;
      // One pixel needs no averaging; this shortcut gives the same texel as the sums below.
      if (rowCount == 1 && colCount[k] == 1) {
        const unsigned char* p =
            bitmap.Row(rowFirst) + static_cast<size_t>(colFirst[k]) * pixelBytes;
        b = p[0];
        g = p[1];
        r = p[2];
        a = hasAlpha ? p[3] : 255;
      } else {
        for (int y = rowFirst; y < rowFirst + rowCount; ++y) {
          const unsigned char* p = bitmap.Row(y) + static_cast<size_t>(colFirst[k]) * pixelBytes;
          for (int x = 0; x < colCount[k]; ++x, p += pixelBytes) {
            b += p[0];
            g += p[1];
            r += p[2];
            a += hasAlpha ? p[3] : 255;
          }
        }
        const uint32_t n = static_cast<uint32_t>(rowCount) * static_cast<uint32_t>(colCount[k]);
        b /= n;
        g /= n;
        r /= n;
        a /= n;
      }
      if (greyToAlpha) {
        // The grey level becomes the alpha of a white texel, and the bitmap's own alpha is
        // discarded. Red 90, green 60 and blue 30 give alpha 60.
        a = (r + g + b) / 3;
        r = g = b = 255;
      }
      StoreTexel(out + static_cast<size_t>(k) * bytesPerTexel_, EncodeTexel(b, g, r, a),
                 bytesPerTexel_);
    }
  }
  texture_->UnlockRect(level);
  return true;
}

// Copies the part of the bitmap that starts at (x, y) to the texture's top left corner, level 0
// only and without scaling. With everySecondRow it takes every other bitmap row. Having nothing to
// copy is a success; false means no texture or a failed lock.
bool TextureDx8::UploadRect(int x, int y, const Bitmap& bitmap, bool everySecondRow) {
  if (texture_ == nullptr || bytesPerTexel_ == 0) return false;
  if (!BitmapUsable(bitmap)) return true;
  const int bw = bitmap.Width(), bh = bitmap.Height();
  const int step = everySecondRow ? 2 : 1;
  // Texture column dx reads bitmap column x + dx, texture row dy bitmap row y + step * dy;
  // only those inside both the bitmap and the texture are copied.
  const int64_t dx0 = x < 0 ? -static_cast<int64_t>(x) : 0;
  // With x = 200, a bitmap 256 wide and a texture 64 wide, only 56 columns are left to copy.
  const int64_t dx1 = std::min<int64_t>(width_, static_cast<int64_t>(bw) - x);
  // Rounds up to the first row inside the bitmap: y = -3 with step 2 gives dy0 = 2, which reads
  // bitmap row 1.
  const int64_t dy0 = y < 0 ? (-static_cast<int64_t>(y) + step - 1) / step : 0;
  const int64_t rowsLeft = static_cast<int64_t>(bh) - y;
  // Rounds up as well: y = 1 in a bitmap of 8 rows with step 2 leaves 7, so 4 rows are read: 1, 3,
  // 5 and 7.
  const int64_t dy1 = std::min<int64_t>(height_, rowsLeft > 0 ? (rowsLeft + step - 1) / step : 0);
  if (dx0 >= dx1 || dy0 >= dy1) return true;

  const GfxRect rect{static_cast<int32_t>(dx0), static_cast<int32_t>(dy0),
                     static_cast<int32_t>(dx1), static_cast<int32_t>(dy1)};
  GfxLockedRect locked;
  if (texture_->LockSubRect(0, rect, &locked) != kGfxOk) return false;
  const int pixelBytes = bitmap.Bits() / 8;
  const bool hasAlpha = bitmap.Bits() == 32;
  uint8_t* rows = static_cast<uint8_t*>(locked.bits);
  for (int64_t dy = dy0; dy < dy1; ++dy) {
    const unsigned char* p =
        bitmap.Row(static_cast<int>(y + step * dy)) + static_cast<size_t>(x + dx0) * pixelBytes;
    // The locked bits begin at the rectangle's corner, not the texture's, so rows count from dy0.
    uint8_t* out = rows + static_cast<size_t>(dy - dy0) * locked.pitch;
    // False means that the format needs encoding; p and out have not moved, so the loop below
    // starts at the row's beginning.
    if (CopyRowDirect(format_, pixelBytes, p, out, static_cast<int>(dx1 - dx0))) continue;
    for (int64_t dx = dx0; dx < dx1; ++dx, p += pixelBytes, out += bytesPerTexel_) {
      StoreTexel(out, EncodeTexel(p[0], p[1], p[2], hasAlpha ? p[3] : 255), bytesPerTexel_);
    }
  }
  texture_->UnlockRect(0);
  return true;
}

// A second call before the reset returns at once, as texture_ is then null, and so keeps the copy
// made by the first.
void TextureDx8::OnDeviceLost() {
  if (texture_ == nullptr) return;
  FreeCopy();
  savedLevels_ = texture_->GetLevelCount();
  if (texture_->GetLevelDesc(0, &savedDesc_) != kGfxOk) savedDesc_ = GfxSurfaceDesc{};
  // A render target's contents are not kept, only its description, which is enough to make it
  // again empty.
  if ((savedDesc_.usage & kGfxUsageRenderTarget) == 0) {
    savedLevelBytes_.resize(savedLevels_);
    savedPitch_.assign(savedLevels_, 0);
    for (int level = 0; level < savedLevels_; ++level) {
      GfxSurfaceDesc desc;
      GfxLockedRect locked;
      if (texture_->GetLevelDesc(level, &desc) != kGfxOk ||
          texture_->LockRect(level, &locked) != kGfxOk) {
        continue;  // this level comes back blank
      }
      const uint8_t* bits = static_cast<const uint8_t*>(locked.bits);
      // Saves whole rows with their padding, so the pitch has to be stored beside them to find the
      // rows again.
      savedLevelBytes_[level].assign(bits, bits + static_cast<size_t>(locked.pitch) * desc.height);
      savedPitch_[level] = locked.pitch;
      texture_->UnlockRect(level);
    }
  }
  saved_ = true;
  // Direct3D refuses to reset a device while textures in its default pool still exist.
  texture_->Release();
  texture_ = nullptr;
}

// Runs once for each loss: RenderTarget may already have called it, and saved_ is false by then.
void TextureDx8::OnDeviceReset() {
  if (!saved_) return;
  RenderDx8* renderer = dynamic_cast<RenderDx8*>(resourceOwner());
  GfxDevice* device = renderer != nullptr ? renderer->device() : nullptr;
  if (device == nullptr) return;
  // A texture saved with one level is remade with one; with more, the 0 asks for the whole chain.
  GfxTexture* made = nullptr;
  // A render target is made again too: whoever draws into it expects a texture to be there.
  if (device->CreateTexture(savedDesc_.width, savedDesc_.height, savedLevels_ == 1 ? 1 : 0,
                            savedDesc_.usage, savedDesc_.format, savedDesc_.pool,
                            &made) != kGfxOk) {
    return;  // the copy stays for the next reset
  }
  texture_ = made;
  // For a render target nothing was saved, so the loop does not run.
  for (int level = 0,
           n = std::min<int>(texture_->GetLevelCount(), static_cast<int>(savedLevelBytes_.size()));
       level < n; ++level) {
    const std::vector<uint8_t>& bytes = savedLevelBytes_[level];
    GfxSurfaceDesc desc;
    GfxLockedRect locked;
    if (bytes.empty() || texture_->GetLevelDesc(level, &desc) != kGfxOk ||
        texture_->LockRect(level, &locked) != kGfxOk) {
      continue;
    }
    // The new texture's pitch may differ from the old, so only the part common to both is copied
    // from each row.
    const size_t rowBytes = static_cast<size_t>(std::min(locked.pitch, savedPitch_[level]));
    for (int row = 0; row < desc.height; ++row) {
      const size_t from = static_cast<size_t>(row) * savedPitch_[level];
      if (from + rowBytes > bytes.size()) break;
      std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch,
                  bytes.data() + from, rowBytes);
    }
    texture_->UnlockRect(level);
  }
  FreeCopy();
}

// Clearing a vector keeps its memory, so shrink_to_fit asks for the saved texels to be given back.
void TextureDx8::FreeCopy() {
  saved_ = false;
  savedLevelBytes_.clear();
  savedLevelBytes_.shrink_to_fit();
  savedPitch_.clear();
}
