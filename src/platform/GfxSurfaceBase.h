#pragma once
// What the surfaces of both back ends keep in the same way: which kind of surface it is, its
// description, and for an image surface the bytes in system memory and the lock on them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/GfxDevice.h"

namespace platform {

class GfxSurfaceBase : public GfxSurface {
 public:
  enum Kind { kBackBuffer, kTextureLevel, kImage };

  GfxResult GetDesc(GfxSurfaceDesc* desc) override;
  GfxResult LockRect(GfxLockedRect* locked) override;
  GfxResult UnlockRect() override;

  // A level of a render-target texture of this size and format, as a render-to-surface object
  // takes it.
  bool IsTargetLevel(int width, int height, GfxFormat format) const {
    return kind_ == kTextureLevel && (desc_.usage & kGfxUsageRenderTarget) != 0 &&
           desc_.width == width && desc_.height == height && desc_.format == format;
  }

 protected:
  // An image surface starts zeroed, rows padded to four bytes.
  GfxSurfaceBase(Kind kind, const GfxSurfaceDesc& desc, int level);

  Kind kind_;
  GfxSurfaceDesc desc_;
  int level_;  // of the texture, for a texture level
  std::vector<uint8_t> bytes_;
  int pitch_ = 0;
  bool locked_ = false;
};

}  // namespace platform
