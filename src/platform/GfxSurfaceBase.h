#pragma once
// What the surfaces and textures of both back ends keep in the same way: the description, the
// size of each texture level, and the bytes in system memory that a lock hands out.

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

class GfxTextureBase : public GfxTexture {
 public:
  int GetLevelCount() override { return static_cast<int>(levels_.size()); }
  GfxResult GetLevelDesc(int level, GfxSurfaceDesc* desc) override;

 protected:
  struct Level {
    int width = 0, height = 0, pitch = 0;
    bool locked = false;
    GfxRect lockedRect;  // what the current or last lock covers
    std::vector<uint8_t> bytes;  // the back end decides when a level has them
  };

  // `levels` levels, each half the size of the one before down to 1 x 1, without bytes yet.
  GfxTextureBase(const GfxSurfaceDesc& desc, int levels);

  bool HasLevel(int level) const { return level >= 0 && level < static_cast<int>(levels_.size()); }
  // The description of one level, for its surface.
  GfxSurfaceDesc LevelDesc(int level) const;
  // Locks `rect` of a level that has its bytes and hands out its top-left texel.
  void Lock(Level& level, const GfxRect& rect, GfxLockedRect* locked);

  GfxSurfaceDesc desc_;
  std::vector<Level> levels_;
};

}  // namespace platform
