#pragma once
// A texture the renderer can bind: a device texture with its size and creation flags. It owns
// the device texture. Filling it from bitmaps and carrying it over a device reset come with
// the texture loaders, which build on this.

#include <cstdint>

#include "core/RefObject.h"
#include "platform/GfxDevice.h"

// Creation flags.
enum TextureFlags : uint32_t {
  kTextureAlpha = 0x1,
  kTextureGreyToAlpha = 0x4,
  kTextureMipChain = 0x8,
  kTextureRenderTarget = 0x10,
  kTexturePrefer16Bit = 0x20,
};

class TextureDx8 : public RefObject {
 public:
  TextureDx8(platform::GfxTexture* texture, int width, int height, uint32_t flags)
      : texture_(texture), width_(width), height_(height), flags_(flags) {}
  ~TextureDx8() override {
    if (texture_ != nullptr) texture_->Release();
  }

  virtual uint32_t GetFlags() { return flags_; }

  // Null while the device has no copy of the texture.
  platform::GfxTexture* deviceTexture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 protected:
  platform::GfxTexture* texture_;
  int width_;
  int height_;
  uint32_t flags_;
};
