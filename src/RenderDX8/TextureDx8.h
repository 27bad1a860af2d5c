#pragma once
// A device texture that is filled from the engine's bitmaps in whatever texel format the device
// offers, and that survives the loss of the device: before a reset it keeps its levels in
// system memory, after it makes the device texture again and puts them back. Render-target
// textures are made again empty (their contents are redrawn).
//
// Made by RenderDx8::CreateTexture, which registers it with the renderer; released through
// RefObject::Release.

#include <cstdint>
#include <vector>

#include "RenderDX8/DeviceResource.h"
#include "core/RefObject.h"
#include "platform/GfxDevice.h"

class Bitmap;
class RenderTarget;

// Creation flags.
enum TextureFlags : uint32_t {
  kTextureAlpha = 0x1,
  kTextureGreyToAlpha = 0x4,  // the bitmap's grey level becomes alpha, the colour white
  kTextureMipChain = 0x8,
  kTextureRenderTarget = 0x10,
  kTexturePrefer16Bit = 0x20,
};

// Where one channel of an 8-bit value lands in a texel.
struct TexelChannel {
  int loss = 8;       // low bits dropped from the 8-bit value
  int shift = 0;      // position of the channel's lowest bit
  uint32_t mask = 0;  // 0: the format has no such channel
  uint32_t Encode(uint32_t value) const { return ((value >> loss) << shift) & mask; }
};

class TextureDx8 : public RefObject, public DeviceResource {
 public:
  // Takes over the device texture (one reference). `width` and `height` are the texture's size,
  // which may differ from the bitmaps that fill it.
  TextureDx8(platform::GfxTexture* texture, int width, int height, uint32_t flags);
  // Unregisters from the renderer and releases the device texture and any system-memory copy.
  ~TextureDx8() override;

  // Fills the texture from a 24- or 32-bit bitmap: with kTextureGreyToAlpha the top level
  // white with the grey level as alpha; else with kTextureMipChain every level, each averaged
  // from the bitmap itself; else the top level. A 24-bit bitmap gives opaque texels. A bitmap
  // of another size than the texture (a square-only device, the maximum size) is scaled to
  // fit: each texel averages the block of pixels it covers, at least one pixel. False when
  // there is no device texture or the bitmap is empty.
  virtual bool Upload(const Bitmap& bitmap);
  // Copies the bitmap's area from column x, row y into the top level at its origin, as much as
  // both hold; with `everySecondRow` the source steps two rows per texture row (one field of
  // an interlaced frame). Source columns or rows before 0 leave the texels they would reach
  // alone. Nothing happens for an empty area; false only without a device texture.
  virtual bool UploadRect(int x, int y, const Bitmap& bitmap, bool everySecondRow);
  virtual void Unused() {}
  // The creation flags; bit 0 tells whether the texture has alpha.
  virtual uint32_t GetFlags() { return flags_; }

  void OnDeviceLost() override;
  void OnDeviceReset() override;

  // Null between a device loss and the reset.
  platform::GfxTexture* deviceTexture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  platform::GfxFormat format() const { return format_; }
  int bytesPerTexel() const { return bytesPerTexel_; }
  const TexelChannel& red() const { return red_; }
  const TexelChannel& green() const { return green_; }
  const TexelChannel& blue() const { return blue_; }
  const TexelChannel& alpha() const { return alpha_; }
  // The texel of the format for blue, green, red and alpha bytes.
  uint32_t EncodeTexel(uint32_t b, uint32_t g, uint32_t r, uint32_t a) const {
    return blue_.Encode(b) | green_.Encode(g) | red_.Encode(r) | alpha_.Encode(a);
  }

 private:
  friend class RenderDx8;
  friend class RenderTarget;
  void SetFormat(platform::GfxFormat format);
  bool UploadLevel(int level, const Bitmap& bitmap, bool greyToAlpha);
  void FreeCopy();

  platform::GfxTexture* texture_;
  int width_;
  int height_;
  uint32_t flags_;
  platform::GfxFormat format_ = platform::kGfxFmtUnknown;
  int bytesPerTexel_ = 0;
  TexelChannel red_, green_, blue_, alpha_;

  // What a device loss kept: the level-0 description, the level count and (not for render
  // targets) each level's bytes.
  bool saved_ = false;
  platform::GfxSurfaceDesc savedDesc_;
  int savedLevels_ = 0;
  std::vector<std::vector<uint8_t>> savedLevelBytes_;  // pitch x rows each
  std::vector<int> savedPitch_;
  // The render target drawing into this texture, told when the texture goes first.
  RenderTarget* target_ = nullptr;
};
