/*
 * Creates, resets and releases the graphics device and carries its state and registered resources
 * over a reset. Init has to make the adapter before FindDisplayMode or SetDisplay can succeed, and
 * SetDisplay makes the device that the clear, scene, viewport and present calls go to. CheckDevice
 * watches for a device that is ready to be reset and then repeats SetDisplay with the last request
 * that worked. Around the reset, SaveDeviceState and RestoreDeviceState walk the list that
 * AddResource and RemoveResource keep. Device errors are turned into text for GetLastErrorText.
 */
#include "RenderDX8/RenderDx8.h"

#include <cstdlib>

#include "core/KorvelException.h"

using namespace platform;

namespace {

// Bits of a display format as the configuration counts them.
int BitsOfFormat(GfxFormat format) {
  // The 5-5-5 format counts as 15, not 16, which keeps it apart from 5-6-5 and matches
  // FullScreenFormat. A format outside the list gives 0.
  switch (format) {
    case kGfxFmtR8G8B8:
      return 24;
    case kGfxFmtA8R8G8B8:
    case kGfxFmtX8R8G8B8:
      return 32;
    case kGfxFmtR5G6B5:
      return 16;
    case kGfxFmtX1R5G5B5:
      return 15;
    default:
      return 0;
  }
}

// Any depth other than 15, 16 or 24 ends up as the 32-bit format. Zero does not get here, because
// SetDisplay takes it as a request for a window.
GfxFormat FullScreenFormat(int bits) {
  switch (bits) {
    case 15:
      return kGfxFmtX1R5G5B5;
    case 16:
      return kGfxFmtR5G6B5;
    case 24:
      return kGfxFmtR8G8B8;
    default:
      return kGfxFmtX8R8G8B8;
  }
}

// Subtracts the smaller from the larger, so the result is not negative and the four distances in
// FindDisplayMode cannot cancel each other out.
int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

bool CreateRenderer(RenderDx8** renderer, const char* /*name*/) {
  if (renderer == nullptr) return false;
  *renderer = new RenderDx8;
  return *renderer != nullptr;
}

RenderDx8::RenderDx8() = default;

RenderDx8::~RenderDx8() {
  // Resources still listed outlive us; they must not reach back into a dead list.
  for (DeviceResource* r = resources_; r != nullptr;) {
    // The link has to be read before it is cleared below, or the walk would stop at the first
    // resource.
    DeviceResource* next = r->next_;
    r->prev_ = r->next_ = nullptr;
    r->owner_ = nullptr;
    r = next;
  }
  resources_ = nullptr;
  if (device_ != nullptr) device_->Release();
  if (adapter_ != nullptr) adapter_->Release();
}

// Both ends are cut off before the cast, since converting a NaN or an out-of-range float to a byte
// is undefined in C++. For example, 0.5 gives 127.5 and is truncated to 127.
uint8_t ColorByte(float component) {
  const float v = component * 255.0f;
  if (!(v > 0.0f)) return 0;  // also NaN
  return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}

// Red, green and blue are masked so that a value above 255 cannot spill into its neighbour; the
// shift by 24 already pushes out the excess bits of alpha. MakeColor(255, 128, 0, 255) gives
// 0xFFFF8000.
uint32_t RenderDx8::MakeColor(int r, int g, int b, int a) {
  return (static_cast<uint32_t>(a) << 24) | ((static_cast<uint32_t>(r) & 0xFF) << 16) |
         ((static_cast<uint32_t>(g) & 0xFF) << 8) | (static_cast<uint32_t>(b) & 0xFF);
}

uint16_t RenderDx8::GetMultisampleMask() { return multisampleMask_; }

bool RenderDx8::Init(WindowHandle* window) {
  window_ = window;
  // A second call keeps the adapter and changes only the window, which is used when a device is
  // created, not when one is reset.
  if (adapter_ != nullptr) return true;
  adapter_ = CreateGfxAdapter(kGfxSdkVersion);
  return adapter_ != nullptr;
}

const char* RenderDx8::GetLastErrorText() { return lastError_; }

void RenderDx8::SetErrorText(GfxResult result) { lastError_ = GfxResultText(result); }

// The nearest mode has the smallest plain sum of differences in width, height, refresh rate and
// bits, all with equal weight. For a request of 800 x 600 at 60 Hz and 32 bits, the same size at
// 75 Hz scores 15 and beats 60 Hz at 16 bits, which scores 16. The request is written only when a
// mode was found.
bool RenderDx8::FindDisplayMode(DisplayDesc* d, bool sameSizeOnly) {
  if (adapter_ == nullptr || d == nullptr) return false;
  const int count = adapter_->GetAdapterModeCount();
  if (count <= 0) return false;
  bool found = false;
  int64_t bestDistance = 0;
  GfxDisplayMode best;
  for (int i = 0; i < count; ++i) {
    GfxDisplayMode mode;
    // A mode that cannot be read is passed over and does not end the search.
    if (adapter_->EnumAdapterModes(i, &mode) != kGfxOk) continue;
    if (sameSizeOnly && (mode.width != d->width || mode.height != d->height)) continue;
    int bits = mode.format == kGfxFmtR8G8B8     ? 24
               : mode.format == kGfxFmtR5G6B5   ? 16
               : mode.format == kGfxFmtX1R5G5B5 ? 15
                                                : 32;
    int64_t distance = Distance(mode.width, d->width) + Distance(mode.height, d->height) +
                       Distance(mode.refreshRate, d->refreshRate) + Distance(bits, d->bitsPerPixel);
    // A later mode must be strictly nearer: the first listed wins a tie.
    if (!found || distance < bestDistance) {
      found = true;
      bestDistance = distance;
      best = mode;
    }
  }
  if (!found) return false;
  d->width = best.width;
  d->height = best.height;
  d->refreshRate = best.refreshRate;
  switch (best.format) {
    case kGfxFmtR8G8B8:
      d->bitsPerPixel = 24;
      break;
    case kGfxFmtX8R8G8B8:
      d->bitsPerPixel = 32;
      break;
    case kGfxFmtR5G6B5:
      d->bitsPerPixel = 16;
      break;
    case kGfxFmtX1R5G5B5:
      d->bitsPerPixel = 15;
      break;
    default:
      break;
  }
  return true;
}

// Steps 1 to 5 only question the adapter and fill in the parameters, so a failure there comes
// before the device is reset or created. The request is stored for CheckDevice only after step 6
// has succeeded.
bool RenderDx8::SetDisplay(const DisplayDesc& d) {
  if (adapter_ == nullptr) {
    SetErrorText(kGfxErrInvalidCall);
    return false;
  }
  // 1. The display size and the desktop's mode.
  displayWidth_ = d.width;
  displayHeight_ = d.height;
  GfxDisplayMode current;
  GfxResult r = adapter_->GetAdapterDisplayMode(&current);
  if (r != kGfxOk) {
    SetErrorText(r);
    return false;
  }

  // 2. Presentation parameters.
  GfxPresentParams params;
  params.backBufferWidth = d.width;
  params.backBufferHeight = d.height;
  params.swapEffect = kGfxSwapDiscard;
  // Zero bits per pixel asks for a window, whose back buffer then takes the desktop's format; any
  // other depth means full screen.
  params.windowed = d.bitsPerPixel == 0;
  params.pacing = framePacing_ ? kGfxPaceRefresh : kGfxPaceNone;
  if (params.windowed) {
    params.backBufferFormat = current.format;
    displayBits_ = BitsOfFormat(current.format);
  } else {
    params.backBufferFormat = FullScreenFormat(d.bitsPerPixel);
    params.fullScreenRefreshRate = d.refreshRate;
  }
  backBufferFormat_ = params.backBufferFormat;

  // 3. Capabilities; without them nothing sensible can follow.
  GfxCaps caps;
  r = adapter_->GetDeviceCaps(&caps);
  if (r != kGfxOk) {
    SetErrorText(r);
    throw static_cast<IException*>(KorvelException::Create(
        "RenderDx8::SetDisplay", "Unable to Get Device Capabilities", __FILE__, __LINE__));
  }

  // 4. Depth buffer: the first candidate the adapter takes for this back buffer. The
  // configured depth bits are not consulted.
  if (d.depthBuffer) {
    static const GfxFormat kWithStencil[] = {kGfxFmtD15S1, kGfxFmtD24X4S4, kGfxFmtD24S8};
    static const GfxFormat kDepthOnly[] = {kGfxFmtD16, kGfxFmtD24X8, kGfxFmtD32};
    // A request with stencil bits is not met with a depth-only format: if none of its three
    // candidates fits, the call fails.
    const GfxFormat* candidates = d.stencilBits != 0 ? kWithStencil : kDepthOnly;
    for (int i = 0; i < 3 && !params.enableAutoDepthStencil; ++i) {
      const GfxFormat f = candidates[i];
      // The format must be usable as a depth surface and must also pair with the back buffer. The
      // enable flag set below doubles as the mark that ends the loop.
      if (adapter_->CheckDeviceFormat(params.backBufferFormat, kGfxUsageDepthStencil,
                                      kGfxResSurface, f) == kGfxOk &&
          adapter_->CheckDepthStencilMatch(params.backBufferFormat, params.backBufferFormat, f) ==
              kGfxOk) {
        params.enableAutoDepthStencil = true;
        params.autoDepthStencilFormat = f;
      }
    }
    if (!params.enableAutoDepthStencil) {
      lastError_ = "Unable to Locate Z-Buffer";
      return false;
    }
  }

  // 5. Multisampling when the adapter has it, else none.
  if (adapter_->CheckDeviceMultiSampleType(params.backBufferFormat, params.windowed,
                                           d.multisampleType) == kGfxOk) {
    params.multiSampleType = d.multisampleType;
  }

  // 6. Reset the device, or make it.
  if (device_ != nullptr) {
    // Lights, material and ambient have to be read while the device still holds them, and the
    // resources must let go of their device objects before the reset.
    SaveDeviceState();
    r = device_->Reset(params);
    if (r != kGfxOk) {
      SetErrorText(r);
      return false;
    }
    // The reset put every device state back to its default, including what the shell set at
    // start-up; put that back before the saved state.
    SetStartupRenderStates(this);
    // This has to come after the start-up states, which set ambient to 0 and would otherwise wipe
    // out the saved value.
    RestoreDeviceState();
  } else {
    GfxVertexProcessing processing = caps.hardwareTransformAndLight ? kGfxHardwareVertexProcessing
                                                                    : kGfxSoftwareVertexProcessing;
    r = adapter_->CreateDevice(window_, processing, params, &device_);
    if (r != kGfxOk) {
      // A null device makes the drawing calls return early and lets the next SetDisplay try to
      // create one instead of resetting.
      device_ = nullptr;
      SetErrorText(r);
      return false;
    }
  }

  // 7. What the rest of the renderer reads.
  lastDesc_ = d;
  maxTextureWidth_ = caps.maxTextureWidth;
  maxTextureHeight_ = caps.maxTextureHeight;
  squareOnly_ = caps.squareOnlyTextures;
  maxSimultaneousTextures_ = caps.maxSimultaneousTextures;
  multisampleMask_ = 0;
  // Sample count n is kept in bit n - 1, so 16 counts fill the 16-bit mask exactly. If 1, 2 and 4
  // samples work, the mask is 1 + 2 + 8 = 11.
  for (int n = 1; n <= 16; ++n) {
    if (adapter_->CheckDeviceMultiSampleType(params.backBufferFormat, params.windowed, n) ==
        kGfxOk) {
      multisampleMask_ |= static_cast<uint16_t>(1u << (n - 1));
    }
  }

  // 8. Fixed states every pass relies on.
  device_->SetRenderState(kGfxRsColorVertex, 1);
  // These are set after both branches of step 6, because a reset device has lost them and a new
  // one has not had them yet.
  device_->SetRenderState(kGfxRsSpecularEnable, 1);
  device_->SetRenderState(kGfxRsSpecularMaterialSource, kGfxMcsMaterial);
  device_->SetTextureStageState(0, kGfxTssColorOp, kGfxTopModulate);
  device_->SetTextureStageState(0, kGfxTssColorArg1, kGfxTaTexture);
  device_->SetTextureStageState(0, kGfxTssColorArg2, kGfxTaCurrent);
  device_->SetTextureStageState(0, kGfxTssAlphaOp, kGfxTopModulate);
  device_->SetTextureStageState(0, kGfxTssAlphaArg1, kGfxTaTexture);
  device_->SetTextureStageState(0, kGfxTssAlphaArg2, kGfxTaCurrent);
  device_->SetRenderState(kGfxRsStencilWriteMask, 0xFFFFFFFFu);
  device_->SetRenderState(kGfxRsNormalizeNormals, 1);
  return true;
}

// A lost device still counts as usable, so the caller goes on until the device can be reset. The
// reset is a full SetDisplay, so its failure is returned here and its exception passes through.
bool RenderDx8::CheckDevice() {
  if (device_ == nullptr) return false;
  GfxResult r = device_->TestCooperativeLevel();
  if (r == kGfxOk || r == kGfxErrDeviceLost) return true;  // a lost device ignores drawing
  if (r == kGfxErrDeviceNotReset) return SetDisplay(lastDesc_);
  SetErrorText(r);
  return false;
}

// The next link is taken before each call, so a resource may leave the list inside its own
// handler.
void RenderDx8::SaveDeviceState() {
  for (DeviceResource* res = resources_; res != nullptr;) {
    DeviceResource* next = res->next_;
    res->OnDeviceLost();
    res = next;
  }
  for (int i = 0; i < kGfxMaxLights; ++i) {
    SavedLight& saved = savedLights_[i];
    // The flag starts as false, so a slot whose state cannot be read counts as off. A light that
    // is on but cannot be read is also saved as off, so no stale record is put back.
    saved.enabled = false;
    device_->GetLightEnable(i, &saved.enabled);
    if (saved.enabled && device_->GetLight(i, &saved.light) != kGfxOk) saved.enabled = false;
  }
  device_->GetMaterial(&savedMaterial_);
  device_->GetRenderState(kGfxRsAmbient, &savedAmbient_);
}

// Every light slot is switched explicitly, on or off. For a slot that was off, only that fact is
// restored, not its light values.
void RenderDx8::RestoreDeviceState() {
  for (DeviceResource* res = resources_; res != nullptr;) {
    DeviceResource* next = res->next_;
    res->OnDeviceReset();
    res = next;
  }
  device_->SetMaterial(savedMaterial_);
  device_->SetRenderState(kGfxRsAmbient, savedAmbient_);
  for (int i = 0; i < kGfxMaxLights; ++i) {
    if (savedLights_[i].enabled) device_->SetLight(i, savedLights_[i].light);
    device_->LightEnable(i, savedLights_[i].enabled);
  }
}

void RenderDx8::Present() {
  if (device_ == nullptr) return;
  GfxResult r = device_->Present();
  // A lost device refuses to present until it is reset; CheckDevice deals with that.
  if (r != kGfxOk && r != kGfxErrDeviceLost) SetErrorText(r);
}

void RenderDx8::BeginScene() {
  if (device_ == nullptr) return;
  GfxResult r = device_->BeginScene();
  if (r != kGfxOk) SetErrorText(r);
}

void RenderDx8::EndScene() {
  if (device_ == nullptr) return;
  GfxResult r = device_->EndScene();
  if (r != kGfxOk) SetErrorText(r);
}

// The components go through ColorByte, so values outside 0 to 1 are clamped. ClearColor(1, 0.5, 0)
// clears to 0xFFFF7F00.
void RenderDx8::ClearColor(float r, float g, float b) {
  if (device_ == nullptr) return;
  GfxColor color = 0xFF000000u | (uint32_t{ColorByte(r)} << 16) | (uint32_t{ColorByte(g)} << 8) |
                   ColorByte(b);
  GfxResult res = device_->Clear(0, nullptr, kGfxClearTarget, color, 0.0f, 0);
  if (res != kGfxOk) SetErrorText(res);
}

void RenderDx8::ClearDepth(float z) {
  if (device_ == nullptr) return;
  GfxResult res = device_->Clear(0, nullptr, kGfxClearZBuffer, 0, z, 0);
  if (res != kGfxOk) SetErrorText(res);
}

void RenderDx8::ClearStencil(uint32_t value) {
  if (device_ == nullptr) return;
  GfxResult res = device_->Clear(0, nullptr, kGfxClearStencil, 0, 1.0f, value);
  if (res != kGfxOk) SetErrorText(res);
}

// Position and size are truncated separately, so the far edge can fall short: x 10.6 with width
// 20.6 becomes 10 and 20, ending at 30 and not 31.
void RenderDx8::SetViewport(const ViewportRect& rect) {
  if (device_ == nullptr) return;
  GfxViewport v;
  v.x = static_cast<int32_t>(rect.x);
  v.y = static_cast<int32_t>(rect.y);
  v.width = static_cast<int32_t>(rect.width);
  v.height = static_cast<int32_t>(rect.height);
  v.minZ = 0.0f;
  v.maxZ = 1.0f;
  GfxResult r = device_->SetViewport(v);
  if (r != kGfxOk) SetErrorText(r);
}

void RenderDx8::GetViewport(ViewportRect* rect) {
  if (rect == nullptr) return;
  GfxViewport v;
  // With no device, or when the query fails, the caller gets an all-zero rectangle instead of
  // unset values.
  if (device_ == nullptr || device_->GetViewport(&v) != kGfxOk) {
    *rect = ViewportRect{};
    return;
  }
  *rect = ViewportRect{static_cast<float>(v.x), static_cast<float>(v.y),
                       static_cast<float>(v.width), static_cast<float>(v.height)};
}

// A resource has one pair of links and so can be in only one list; it leaves its old owner before
// they are overwritten. Adding it again to the same list does nothing. New entries go to the
// front, so one added during a save or restore walk is not visited by that walk.
void RenderDx8::AddResource(DeviceResource* resource) {
  if (resource == nullptr || resource->owner_ == this) return;
  if (resource->owner_ != nullptr) resource->owner_->RemoveResource(resource);
  resource->prev_ = nullptr;
  resource->next_ = resources_;
  if (resources_ != nullptr) resources_->prev_ = resource;
  resources_ = resource;
  resource->owner_ = this;
}

// A resource that this list does not own is ignored, so removing one twice does no harm. No
// previous link means that it is the head, and the head then moves on to the next one.
void RenderDx8::RemoveResource(DeviceResource* resource) {
  if (resource == nullptr || resource->owner_ != this) return;
  if (resource->prev_ != nullptr) {
    resource->prev_->next_ = resource->next_;
  } else {
    resources_ = resource->next_;
  }
  if (resource->next_ != nullptr) resource->next_->prev_ = resource->prev_;
  resource->prev_ = resource->next_ = nullptr;
  resource->owner_ = nullptr;
}
