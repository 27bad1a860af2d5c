#include "platform/GfxSurfaceBase.h"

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

}  // namespace platform
