/*
 * Keeps the descriptions, level sizes and lock flags of surfaces and textures. An image surface
 * owns its pixels from construction, while a texture level starts with only its sizes and pitch,
 * and its bytes must be filled before Lock is called on it.
 */
#include "platform/GfxSurfaceBase.h"

#include <utility>

namespace platform {

GfxSurfaceBase::GfxSurfaceBase(Kind kind, const GfxSurfaceDesc& desc, int level)
    : kind_(kind), desc_(desc), level_(level) {
  if (kind_ == kImage) {
    pitch_ = GfxLevelPitch(desc.format, desc.width);
    bytes_.assign(static_cast<size_t>(pitch_) * desc.height, 0);
  }
}

GfxResult GfxSurfaceBase::GetDesc(GfxSurfaceDesc* desc) {
  if (desc == nullptr) return kGfxErrInvalidCall;
  *desc = desc_;
  return kGfxOk;
}

GfxResult GfxSurfaceBase::LockRect(GfxLockedRect* locked) {
  if (locked == nullptr || kind_ != kImage || locked_) return kGfxErrInvalidCall;
  locked_ = true;
  locked->pitch = pitch_;
  locked->bits = bytes_.data();
  return kGfxOk;
}

GfxResult GfxSurfaceBase::UnlockRect() {
  if (!locked_) return kGfxErrInvalidCall;
  locked_ = false;
  return kGfxOk;
}

GfxTextureBase::GfxTextureBase(const GfxSurfaceDesc& desc, int levels) : desc_(desc) {
  int w = desc.width, h = desc.height;
  for (int l = 0; l < levels; ++l) {
    Level level;
    level.width = w;
    level.height = h;
    level.pitch = GfxLevelPitch(desc.format, w);
    levels_.push_back(std::move(level));
    // Each side halves on its own, rounding down and stopping at 1: 8 x 2 is followed by 4 x 1, 2
    // x 1 and 1 x 1.
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
}

GfxResult GfxTextureBase::GetLevelDesc(int level, GfxSurfaceDesc* desc) {
  if (desc == nullptr || !HasLevel(level)) return kGfxErrInvalidCall;
  *desc = LevelDesc(level);
  return kGfxOk;
}

GfxSurfaceDesc GfxTextureBase::LevelDesc(int level) const {
  GfxSurfaceDesc desc = desc_;
  desc.width = levels_[level].width;
  desc.height = levels_[level].height;
  return desc;
}

// Checks nothing itself: the caller must already have refused a locked level or a rectangle
// outside it. With pitch 256 and four-byte texels, left 3 and top 2 give offset 2 * 256 + 3 * 4 =
// 524.
void GfxTextureBase::Lock(Level& l, const GfxRect& rect, GfxLockedRect* locked) {
  l.locked = true;
  l.lockedRect = rect;
  locked->pitch = l.pitch;
  locked->bits = l.bytes.data() + static_cast<size_t>(rect.top) * l.pitch +
                 static_cast<size_t>(rect.left) * GfxFormatBytes(desc_.format);
}

}  // namespace platform
