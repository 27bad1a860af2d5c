/*
 * Stands in for a graphics device by checking arguments, keeping state and logging calls, with
 * pixels held in plain memory. An adapter made by the installed factory reads the owner's config
 * and creates the device, which registers itself with that owner. State-changing device calls
 * build a RecordedCall, work out its result and append it to the shared log, so rejected calls
 * appear there too; getters and readbacks leave no entry. Clear fills pixels and CopyRects moves
 * them, while draws are stored with a snapshot of state and never rasterised. Textures, surfaces
 * and render-to-surface objects may outlive the device, which nulls their back pointers, but they
 * must be released before the RecordingGfx, whose counters their destructors update.
 */
#include "platform/RecordingGfx.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

template <typename T>
bool Contains(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Shared by device creation and Reset, so both accept the same parameters. The general validation
// comes first, then the checks against what the config says exists; the first failure decides the
// result.
GfxResult CheckParams(const RecordingGfxConfig& c, const GfxPresentParams& params) {
  GfxResult r = GfxValidatePresentParams(params);
  if (r != kGfxOk) return r;
  if (params.windowed) {
    // A windowed back buffer has to match the desktop format, but its size is not compared with
    // the mode list.
    if (params.backBufferFormat != c.desktopMode.format) return kGfxErrInvalidCall;
  } else {
    // Full screen needs one listed mode that agrees in width, height and format. A refresh rate of
    // 0 accepts any rate: with 800x600 listed at 60 and 75, asking for 0 or 75 passes and 85
    // fails. The mode list is empty by default, so a test must fill it before going full screen.
    bool listed = std::any_of(c.modes.begin(), c.modes.end(), [&](const GfxDisplayMode& m) {
      return m.width == params.backBufferWidth && m.height == params.backBufferHeight &&
             m.format == params.backBufferFormat &&
             (params.fullScreenRefreshRate == 0 || m.refreshRate == params.fullScreenRefreshRate);
    });
    if (!listed) return kGfxErrInvalidCall;
  }
  if (params.enableAutoDepthStencil && !Contains(c.depthFormats, params.autoDepthStencilFormat)) {
    return kGfxErrInvalidCall;
  }
  // Type 0 means no multisampling and needs no entry in the list.
  if (params.multiSampleType != 0 && !Contains(c.multisampleTypes, params.multiSampleType)) {
    return kGfxErrInvalidCall;
  }
  return kGfxOk;
}

// Answers capability questions from the owner's config at the time of the call, so a test may
// change the config between calls. It borrows the owner, which must outlive it.
class RecordingAdapter : public GfxAdapter {
 public:
  explicit RecordingAdapter(RecordingGfx* owner) : owner_(owner) { ++owner_->liveAdapters; }
  ~RecordingAdapter() override { --owner_->liveAdapters; }

  int GetAdapterModeCount() override { return static_cast<int>(owner_->config.modes.size()); }

  GfxResult EnumAdapterModes(int index, GfxDisplayMode* mode) override {
    // The upper bound is checked against the current list, so an empty list refuses index 0 as
    // well.
    if (mode == nullptr || index < 0 || index >= GetAdapterModeCount()) return kGfxErrInvalidCall;
    *mode = owner_->config.modes[index];
    return kGfxOk;
  }

  GfxResult GetAdapterDisplayMode(GfxDisplayMode* mode) override {
    if (mode == nullptr) return kGfxErrInvalidCall;
    // The null check above comes first, so a call with a null pointer does not use up an injected
    // failure.
    if (owner_->FailsNow(kRecEntryGetAdapterDisplayMode)) {
      return owner_->config.failures[kRecEntryGetAdapterDisplayMode].result;
    }
    *mode = owner_->config.desktopMode;
    return kGfxOk;
  }

  GfxResult GetDeviceCaps(GfxCaps* caps) override {
    if (caps == nullptr) return kGfxErrInvalidCall;
    if (owner_->FailsNow(kRecEntryGetDeviceCaps)) {
      return owner_->config.failures[kRecEntryGetDeviceCaps].result;
    }
    *caps = owner_->config.caps;
    return kGfxOk;
  }

  GfxResult CheckDeviceFormat(GfxFormat adapterFormat, uint32_t usage, GfxResourceType type,
                              GfxFormat format) override {
    // The general format rules are left to the shared helper; this class adds only whether the
    // config lists the format as a depth format.
    return GfxCheckDeviceFormat(adapterFormat, usage, type, format,
                                Contains(owner_->config.depthFormats, format));
  }

  GfxResult CheckDepthStencilMatch(GfxFormat adapterFormat, GfxFormat renderTargetFormat,
                                   GfxFormat depthFormat) override {
    if (!GfxIsDisplayFormat(adapterFormat) || GfxFormatBytes(renderTargetFormat) == 0) {
      return kGfxErrInvalidCall;
    }
    // A format can be accepted as a depth surface and still fail here: listing D24X8 in both
    // depthFormats and unmatchedDepthFormats makes this check report it as not available, while
    // CheckParams, which looks only at depthFormats, still takes it.
    if (!Contains(owner_->config.depthFormats, depthFormat) ||
        Contains(owner_->config.unmatchedDepthFormats, depthFormat)) {
      return kGfxErrNotAvailable;
    }
    return kGfxOk;
  }

  GfxResult CheckDeviceMultiSampleType(GfxFormat surfaceFormat, bool /*windowed*/,
                                       GfxMultisample type) override {
    if (GfxFormatBytes(surfaceFormat) == 0) return kGfxErrInvalidCall;
    // No multisampling is accepted for any format of known size. Other types must be listed, so
    // with the default config 2 and 4 pass and 8 is not available.
    if (type == 0) return kGfxOk;
    return Contains(owner_->config.multisampleTypes, type) ? kGfxOk : kGfxErrNotAvailable;
  }

  // Wraps Create so that its several early returns all end in one log entry carrying the final
  // result. The value field holds the requested vertex processing, even when creation fails.
  GfxResult CreateDevice(WindowHandle* /*window*/, GfxVertexProcessing processing,
                         const GfxPresentParams& params, GfxDevice** device) override {
    RecordedCall call(kRecCreateDevice);
    call.value = static_cast<uint32_t>(processing);
    call.result = Create(processing, params, device);
    owner_->log.push_back(call);
    return call.result;
  }

 private:
  GfxResult Create(GfxVertexProcessing processing, const GfxPresentParams& params,
                   GfxDevice** device) {
    if (device == nullptr) return kGfxErrInvalidCall;
    // An injected failure is tried before the device and parameter checks, so it is used up even
    // by a call that those checks would have refused.
    if (owner_->FailsNow(kRecEntryCreateDevice)) {
      return owner_->config.failures[kRecEntryCreateDevice].result;
    }
    if (owner_->device() != nullptr) return kGfxErrInvalidCall;  // one device per test
    GfxResult r = CheckParams(owner_->config, params);
    if (r != kGfxOk) return r;
    // Stored only after every check has passed, so a refused creation leaves the parameters of the
    // previous success in place.
    owner_->lastParams = params;
    owner_->lastProcessing = processing;
    *device = new RecordingDevice(owner_, params);
    return kGfxOk;
  }

 private:
  RecordingGfx* owner_;
};

// Factory callback with the signature the adapter registry expects. The context is the pointer
// that Install passed, so the cast is valid only for a RecordingGfx.
GfxAdapter* MakeRecordingAdapter(void* context) {
  return new RecordingAdapter(static_cast<RecordingGfx*>(context));
}

}  // namespace

RecordingGfx::RecordingGfx() = default;

// Removes the factory so that it cannot be called later with a pointer to a destroyed object.
// Adapters and devices already handed out are not deleted here; their holders must release them
// first.
RecordingGfx::~RecordingGfx() { Uninstall(); }

void RecordingGfx::Install() { SetGfxAdapterFactory(&MakeRecordingAdapter, this); }

void RecordingGfx::Uninstall() { SetGfxAdapterFactory(nullptr, nullptr); }

// Returns copies in call order, failed calls included, so later logging does not change the
// result.
std::vector<RecordedCall> RecordingGfx::CallsOf(RecordedCallKind kind) const {
  std::vector<RecordedCall> out;
  for (const RecordedCall& c : log) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

int RecordingGfx::CountOf(RecordedCallKind kind) const {
  return static_cast<int>(std::count_if(log.begin(), log.end(),
                                        [kind](const RecordedCall& c) { return c.kind == kind; }));
}

// Advances the counters as a side effect, so call it once per entry point call and then read the
// result from the config. With skip 1 and count 2 the first call passes, the second and third
// fail, and the fourth passes again.
bool RecordingGfx::FailsNow(RecordingEntry entry) {
  RecordingFailure& f = config.failures[entry];
  // An entry without an error result or with count 0 is switched off, and its skip is left
  // untouched.
  if (f.result == kGfxOk || f.count == 0) return false;
  if (f.skip > 0) {
    --f.skip;
    return false;
  }
  // A negative count is not decremented, so the failure stays in force until the test changes the
  // config.
  if (f.count > 0) --f.count;
  return true;
}

// Registers itself as the owner's device, which makes further CreateDevice calls fail until this
// one is destroyed. The parameters must have passed CheckParams, since the buffer sizes are taken
// from them unchecked.
RecordingDevice::RecordingDevice(RecordingGfx* owner, const GfxPresentParams& params)
    : owner_(owner), params_(params) {
  owner_->device_ = this;
  ++owner_->liveDevices;
  Allocate();
}

RecordingDevice::~RecordingDevice() {
  // Objects still held by the caller lose their back pointer here. Their destructors test it
  // before touching the live lists or texture slots, which no longer exist by then.
  for (RecordingTexture* t : liveTextures_) t->device_ = nullptr;
  for (RecordingSurface* s : liveSurfaces_) s->device_ = nullptr;
  for (RecordingRenderToSurface* r : liveRenderToSurfaces_) r->device_ = nullptr;
  --owner_->liveDevices;
  if (owner_->device_ == this) owner_->device_ = nullptr;
}

// Brings buffers and state to their starting values, for a new device and after a successful
// Reset. It needs params_ to be set already, because width() and height() read from it.
void RecordingDevice::Allocate() {
  size_t n = static_cast<size_t>(width()) * height();
  // Opaque black. The size is computed as size_t, so a 1024x768 buffer holds 786432 pixels without
  // an int multiplication.
  backBuffer_.assign(n, 0xFF000000u);
  // Without an automatic depth buffer the vector stays empty, and Clear and ReadDepth take
  // emptiness to mean that no depth buffer exists. Stencil follows the same rule and also needs a
  // format with stencil bits.
  depth_.assign(params_.enableAutoDepthStencil ? n : 0, 1.0f);
  stencil_.assign(
      params_.enableAutoDepthStencil && GfxDepthHasStencil(params_.autoDepthStencilFormat) ? n : 0,
      0u);
  state_.Reset(width(), height(), params_.enableAutoDepthStencil);
  // Bindings are dropped but the textures live on; those outside the default pool survive a Reset
  // and have to be bound again.
  for (RecordingTexture*& t : textures_) t = nullptr;
}

// Takes a finished call and hands back its result, so callers can log and return in one statement.
// The result must be set before this, as the log keeps a copy.
GfxResult RecordingDevice::Log(RecordedCall call) {
  owner_->log.push_back(call);
  return call.result;
}

// Advances the simulated loss by one step per call. The value reached is kept in cooperative_,
// where it also governs Present, Reset and whether Clear touches pixels. A script of two lost
// results gives lost, lost, then not reset on each later call until a Reset succeeds.
GfxResult RecordingDevice::TestCooperativeLevel() {
  std::deque<GfxResult>& script = owner_->config.cooperativeScript;
  if (!script.empty()) {
    cooperative_ = script.front();
    script.pop_front();
  } else if (cooperative_ == kGfxErrDeviceLost) {
    // A lost device comes back as "not reset" once the script has run out.
    cooperative_ = kGfxErrDeviceNotReset;
  }
  RecordedCall call(kRecTestCooperativeLevel);
  call.result = cooperative_;
  return Log(call);
}

// The checks run in a fixed order and the first that applies gives the result: injected failure,
// lost device, live default-pool objects, then the parameters. Device parameters and buffers
// change only on success.
GfxResult RecordingDevice::Reset(const GfxPresentParams& params) {
  RecordedCall call(kRecReset);
  if (owner_->FailsNow(kRecEntryReset)) {
    call.result = owner_->config.failures[kRecEntryReset].result;
  } else if (cooperative_ == kGfxErrDeviceLost) {
    call.result = kGfxErrDeviceLost;
  } else if (owner_->liveDefaultPoolObjects > 0) {
    // Render-to-surface objects count here too, so a reset cannot go through while one of them has
    // a target open on this device.
    call.result = kGfxErrInvalidCall;
  } else {
    call.result = CheckParams(owner_->config, params);
  }
  if (call.result == kGfxOk) {
    params_ = params;
    owner_->lastParams = params;
    // Cleared before the next Present or Clear, both of which look at this value.
    cooperative_ = kGfxOk;
    Allocate();
  } else {
    // A failed reset leaves the device waiting for another one.
    cooperative_ = kGfxErrDeviceNotReset;
  }
  return Log(call);
}

// Counts a frame only when nothing refuses it. The back buffer is left as it was, so its pixels
// can still be read or copied afterwards.
GfxResult RecordingDevice::Present() {
  RecordedCall call(kRecPresent);
  if (owner_->FailsNow(kRecEntryPresent)) {
    call.result = owner_->config.failures[kRecEntryPresent].result;
  } else if (cooperative_ != kGfxOk) {
    // Reported for a device that is not reset as well as for a lost one; TestCooperativeLevel
    // tells the two apart.
    call.result = kGfxErrDeviceLost;
  } else if (state_.sceneDepth != 0) {
    // Presenting between BeginScene and EndScene is refused.
    call.result = kGfxErrInvalidCall;
  } else {
    ++presentCount_;
  }
  return Log(call);
}

// Logs its arguments whatever happens, and validates them before any pixel is written. While the
// device is lost or not reset, a valid clear is logged as successful but writes nothing.
GfxResult RecordingDevice::Clear(int rectCount, const GfxRect* rects, uint32_t flags,
                                 GfxColor color, float z, uint32_t stencil) {
  RecordedCall call(kRecClear);
  call.value = flags;
  call.color = color;
  call.z = z;
  call.stencil = stencil;
  // A render target has no depth or stencil buffer of its own.
  const bool toTarget = target_ != nullptr;
  // One unusable flag rejects the whole call: asking for colour and depth on a device without
  // depth clears neither.
  if ((flags & kGfxClearZBuffer) && (depth_.empty() || toTarget)) {
    call.result = kGfxErrInvalidCall;
    return Log(call);
  }
  if ((flags & kGfxClearStencil) && (stencil_.empty() || toTarget)) {
    call.result = kGfxErrInvalidCall;
    return Log(call);
  }
  if (rectCount < 0 || (rectCount > 0 && rects == nullptr)) {
    call.result = kGfxErrInvalidCall;
    return Log(call);
  }
  // At least one slot is kept, so that a clear with no rectangles given still has room for the
  // area the state block returns.
  std::vector<GfxRect> cut(std::max(rectCount, 1));
  int n = state_.ClearRects(rectCount, rects, cut.data(), static_cast<int>(cut.size()));
  // With nothing left to clear, the logged rectangle keeps its default value.
  if (n > 0) call.rect = cut[0];
  if (cooperative_ == kGfxOk && toTarget) {
    // Writes straight into the texture's own bytes, so the result can be read back with Texel or
    // LevelBytes. The target surface holds a reference to the texture, which keeps this storage
    // alive.
    RecordingTexture::Level& level = target_->texture_->levels_[target_->level_];
    const GfxFormat format = target_->desc_.format;
    const int bytes = GfxFormatBytes(format);
    const uint32_t texel = GfxEncodeColor(format, color);
    for (int i = 0; i < n && (flags & kGfxClearTarget); ++i) {
      for (int y = cut[i].top; y < cut[i].bottom; ++y) {
        for (int x = cut[i].left; x < cut[i].right; ++x) {
          uint8_t* at = level.bytes.data() + static_cast<size_t>(y) * level.pitch +
                        static_cast<size_t>(x) * bytes;
          // Stores the lowest byte first, which is the order Texel reads. A two-byte texel 0xF800
          // becomes 00 then F8.
          for (int b = 0; b < bytes; ++b) at[b] = static_cast<uint8_t>(texel >> (8 * b));
        }
      }
    }
  } else if (cooperative_ == kGfxOk) {
    // The stored depth is clamped while the logged z stays as given: a clear with z 1.5 logs 1.5
    // and fills with 1.0.
    float depth = std::clamp(z, 0.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
      for (int y = cut[i].top; y < cut[i].bottom; ++y) {
        for (int x = cut[i].left; x < cut[i].right; ++x) {
          size_t at = Index(x, y);
          if (flags & kGfxClearTarget) backBuffer_[at] = color;
          if (flags & kGfxClearZBuffer) depth_[at] = depth;
          if (flags & kGfxClearStencil) stencil_[at] = stencil;
        }
      }
    }
  }
  return Log(call);
}

GfxResult RecordingDevice::BeginScene() {
  RecordedCall call(kRecBeginScene);
  call.result = state_.BeginScene();
  return Log(call);
}

GfxResult RecordingDevice::EndScene() {
  RecordedCall call(kRecEndScene);
  call.result = state_.EndScene();
  return Log(call);
}

// Logs the requested value even if the state block rejects it. The other state setters follow the
// same pattern of recording the arguments, applying them to state_ and logging its verdict.
GfxResult RecordingDevice::SetRenderState(GfxRenderState state, uint32_t value) {
  RecordedCall call(kRecSetRenderState);
  call.index = state;
  call.value = value;
  call.result = state_.SetRenderState(state, value);
  return Log(call);
}

GfxResult RecordingDevice::GetRenderState(GfxRenderState state, uint32_t* value) {
  return state_.GetRenderState(state, value);
}

GfxResult RecordingDevice::SetTextureStageState(int stage, GfxStageState state, uint32_t value) {
  RecordedCall call(kRecSetTextureStageState);
  call.index = stage;
  call.subIndex = state;
  call.value = value;
  call.result = state_.SetTextureStageState(stage, state, value);
  return Log(call);
}

GfxResult RecordingDevice::GetTextureStageState(int stage, GfxStageState state, uint32_t* value) {
  return state_.GetTextureStageState(stage, state, value);
}

GfxResult RecordingDevice::SetTransform(GfxTransform kind, const GfxMatrix& matrix) {
  RecordedCall call(kRecSetTransform);
  call.index = kind;
  call.result = state_.SetTransform(kind, matrix);
  return Log(call);
}

GfxResult RecordingDevice::GetTransform(GfxTransform kind, GfxMatrix* matrix) {
  return state_.GetTransform(kind, matrix);
}

GfxResult RecordingDevice::SetLight(int index, const GfxLight& light) {
  RecordedCall call(kRecSetLight);
  call.index = index;
  call.result = state_.SetLight(index, light);
  return Log(call);
}

GfxResult RecordingDevice::GetLight(int index, GfxLight* light) {
  return state_.GetLight(index, light);
}

GfxResult RecordingDevice::LightEnable(int index, bool enable) {
  RecordedCall call(kRecLightEnable);
  call.index = index;
  call.value = enable ? 1 : 0;
  call.result = state_.LightEnable(index, enable);
  return Log(call);
}

GfxResult RecordingDevice::GetLightEnable(int index, bool* enabled) {
  return state_.GetLightEnable(index, enabled);
}

// There is no check and no failure path, and the log entry carries only the kind; the material
// itself is found in state().
GfxResult RecordingDevice::SetMaterial(const GfxMaterial& material) {
  state_.material = material;
  return Log(RecordedCall(kRecSetMaterial));
}

GfxResult RecordingDevice::GetMaterial(GfxMaterial* material) {
  if (material == nullptr) return kGfxErrInvalidCall;
  *material = state_.material;
  return kGfxOk;
}

GfxResult RecordingDevice::SetViewport(const GfxViewport& viewport) {
  RecordedCall call(kRecSetViewport);
  // Converted from position and size to edges before validation, so a refused viewport is logged
  // too. Position (10, 20) with size 100x50 becomes {10, 20, 110, 70}.
  call.rect = {viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height};
  call.result = state_.SetViewport(viewport);
  return Log(call);
}

GfxResult RecordingDevice::GetViewport(GfxViewport* viewport) {
  if (viewport == nullptr) return kGfxErrInvalidCall;
  *viewport = state_.viewport;
  return kGfxOk;
}

namespace {
// Copies a block out of a w by h image into a tightly packed array, which must have room for width
// * height elements. A block reaching outside the image is refused whole, not clipped.
template <typename T>
GfxResult CopyRect(const std::vector<T>& from, int w, int h, int x, int y, int width, int height,
                   T* out) {
  // The sums are taken in 64 bits so that a large x or width cannot wrap around and pass the
  // bounds test.
  if (out == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
      static_cast<int64_t>(x) + width > w || static_cast<int64_t>(y) + height > h) {
    return kGfxErrInvalidCall;
  }
  for (int row = 0; row < height; ++row) {
    // The source advances by the full image width and the output by the block width. In a 640 wide
    // image, x 10, y 2 and row 1 start at element 3 * 640 + 10 = 1930.
    const T* src = from.data() + static_cast<size_t>(y + row) * w + x;
    std::copy(src, src + width, out + static_cast<size_t>(row) * width);
  }
  return kGfxOk;
}
}  // namespace

// Reads the back buffer even while a render target is set or the device is lost.
GfxResult RecordingDevice::ReadBackBuffer(int x, int y, int width, int height, GfxColor* out) {
  return CopyRect(backBuffer_, this->width(), this->height(), x, y, width, height, out);
}

GfxResult RecordingDevice::ReadPresented(int x, int y, int width, int height, GfxColor* out) {
  // The window shows the back buffer as it is, at its own size.
  return CopyRect(backBuffer_, this->width(), this->height(), x, y, width, height, out);
}

GfxResult RecordingDevice::ReadDepth(int x, int y, int width, int height, float* out) {
  // Tells a device without a depth buffer apart from a bad rectangle, which gives an invalid call.
  if (depth_.empty()) return kGfxErrNotAvailable;
  return CopyRect(depth_, this->width(), this->height(), x, y, width, height, out);
}

}  // namespace platform

namespace platform {

RecordingTexture::RecordingTexture(RecordingGfx* owner, RecordingDevice* device, int id,
                                   const GfxSurfaceDesc& desc, int levels)
    : GfxTextureBase(desc, levels), owner_(owner), device_(device), id_(id) {
  // CreateTexture pairs the default pool with render-target usage, so the textures it makes all
  // get zeroed storage here. Only a default-pool texture without that usage would be left without
  // bytes.
  if (desc.pool != kGfxPoolDefault || (desc.usage & kGfxUsageRenderTarget)) {
    for (Level& l : levels_) l.bytes.assign(static_cast<size_t>(l.pitch) * l.height, 0);
  }
  ++owner_->liveTextures;
  if (desc.pool == kGfxPoolDefault) ++owner_->liveDefaultPoolObjects;
}

// SetTexture takes no reference, so a texture may die while bound. Its slots and its live list
// entry are cleared here, or the device would later follow a dangling pointer.
RecordingTexture::~RecordingTexture() {
  --owner_->liveTextures;
  if (desc_.pool == kGfxPoolDefault) --owner_->liveDefaultPoolObjects;
  if (device_ == nullptr) return;
  for (RecordingTexture*& t : device_->textures_) {
    if (t == this) t = nullptr;
  }
  std::vector<RecordingTexture*>& live = device_->liveTextures_;
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Default-pool textures refuse locks, so the contents of render targets are read through Texel or
// LevelBytes instead. A level already locked must be unlocked first; other levels are independent.
GfxResult RecordingTexture::LockRect(int level, GfxLockedRect* locked) {
  if (locked == nullptr || !HasLevel(level)) return kGfxErrInvalidCall;
  Level& l = levels_[level];
  if (desc_.pool == kGfxPoolDefault || l.locked) return kGfxErrInvalidCall;
  Lock(l, GfxRect{0, 0, l.width, l.height}, locked);
  ++lockCount_;
  lastLockRect_ = l.lockedRect;
  return kGfxOk;
}

GfxResult RecordingTexture::LockSubRect(int level, const GfxRect& rect, GfxLockedRect* locked) {
  if (locked == nullptr || !HasLevel(level)) return kGfxErrInvalidCall;
  Level& l = levels_[level];
  if (desc_.pool == kGfxPoolDefault || l.locked || !GfxRectInside(rect, l.width, l.height)) {
    return kGfxErrInvalidCall;
  }
  Lock(l, rect, locked);
  // Refused locks change neither the count nor the last rectangle.
  ++lockCount_;
  lastLockRect_ = rect;
  return kGfxOk;
}

// Makes a new surface on each call. The surface takes a reference to this texture, so the
// texture's storage stays valid until the surface is released.
GfxResult RecordingTexture::GetSurfaceLevel(int level, GfxSurface** surface) {
  if (surface == nullptr || !HasLevel(level)) return kGfxErrInvalidCall;
  *surface = new RecordingSurface(owner_, device_, RecordingSurface::kTextureLevel,
                                  LevelDesc(level), this, level);
  return kGfxOk;
}

// Does no bounds checks: level, x and y must lie inside the texture.
GfxColor RecordingTexture::Texel(int level, int x, int y) const {
  const Level& l = levels_[level];
  const int bytes = GfxFormatBytes(desc_.format);
  const uint8_t* at =
      l.bytes.data() + static_cast<size_t>(y) * l.pitch + static_cast<size_t>(x) * bytes;
  uint32_t texel = 0;
  // Rebuilds the texel from its lowest byte up, so the bytes 00 F8 give 0xF800, which is then
  // decoded to ARGB.
  for (int b = 0; b < bytes; ++b) texel |= static_cast<uint32_t>(at[b]) << (8 * b);
  return GfxDecodeColor(desc_.format, texel);
}

GfxResult RecordingTexture::UnlockRect(int level) {
  if (!HasLevel(level) || !levels_[level].locked) return kGfxErrInvalidCall;
  levels_[level].locked = false;
  return kGfxOk;
}

// The log entry keeps width in index, height in subIndex and the format in value, also when
// creation fails. The injected failure is tested before the arguments, so an invalid call uses it
// up.
GfxResult RecordingDevice::CreateTexture(int width, int height, int levels, uint32_t usage,
                                         GfxFormat format, GfxPool pool, GfxTexture** texture) {
  RecordedCall call(kRecCreateTexture);
  call.index = width;
  call.subIndex = height;
  call.value = static_cast<uint32_t>(format);
  if (owner_->FailsNow(kRecEntryCreateTexture)) {
    call.result = owner_->config.failures[kRecEntryCreateTexture].result;
  } else if (texture == nullptr || width < 1 || height < 1 || levels < 0 ||
             GfxFormatBytes(format) == 0 ||
             ((usage & kGfxUsageRenderTarget) != 0) != (pool == kGfxPoolDefault)) {
    call.result = kGfxErrInvalidCall;
  } else {
    // A level count of 0, or one beyond the full mip chain, gets the full chain; other counts are
    // used as given. The id advances only on success, so failed calls leave no gap in the
    // numbering.
    const int full = GfxFullChainLevels(width, height);
    GfxSurfaceDesc desc{format, usage, pool, width, height};
    RecordingTexture* t = new RecordingTexture(owner_, this, nextTextureId_++, desc,
                                               levels == 0 || levels > full ? full : levels);
    liveTextures_.push_back(t);
    *texture = t;
  }
  return Log(call);
}

GfxResult RecordingDevice::SetTexture(int stage, GfxTexture* texture) {
  RecordedCall call(kRecSetTexture);
  call.index = stage;
  // The cast is unchecked, so the texture must come from this back end. Null is allowed and
  // unbinds the stage.
  RecordingTexture* t = static_cast<RecordingTexture*>(texture);
  call.value = t != nullptr ? static_cast<uint32_t>(t->id()) : 0;
  // Textures from another device, or whose device is gone, are refused. The previous binding then
  // stays in place.
  if (stage < 0 || stage >= kGfxMaxTextureStages || (t != nullptr && t->device_ != this)) {
    call.result = kGfxErrInvalidCall;
  } else {
    textures_[stage] = t;
  }
  return Log(call);
}

GfxResult RecordingDevice::SetFVF(uint32_t fvf) {
  RecordedCall call(kRecSetFvf);
  call.value = fvf;
  state_.fvf = fvf;
  return Log(call);
}

// Copies everything a test may want to inspect, because the caller's arrays and the state block
// can change right after the draw. Arguments must already be validated, as the pointers are read
// without checks.
void RecordingDevice::RecordDraw(GfxPrimitiveType type, int primitiveCount, int vertexCount,
                                 const void* vertices, int stride, const void* indices,
                                 GfxFormat indexFormat) {
  RecordedDraw d;
  d.type = type;
  d.primitiveCount = primitiveCount;
  d.vertexCount = vertexCount;
  d.stride = stride;
  d.fvf = state_.fvf;
  d.textureId = textures_[0] != nullptr ? textures_[0]->id() : 0;
  d.targetId = target_ != nullptr ? target_->texture_->id() : 0;
  std::copy(state_.renderStates, state_.renderStates + kGfxRenderStateCount, d.renderStates);
  std::copy(state_.stageStates[0], state_.stageStates[0] + kGfxStageStateCount, d.stageStates);
  std::copy(state_.transforms, state_.transforms + kGfxTransformCount, d.transforms);
  // Only the start of a large array is kept, and vertexCount still gives the full number. With a
  // stride of 32, 200 vertices need 6400 bytes, of which 4096 are stored, or 128 whole vertices.
  const size_t bytes =
      std::min(static_cast<size_t>(vertexCount) * stride, RecordedDraw::kMaxCopied);
  const uint8_t* v = static_cast<const uint8_t*>(vertices);
  d.vertices.assign(v, v + bytes);
  if (indices != nullptr) {
    d.indexCount = GfxVerticesOf(type, primitiveCount);
    d.indexFormat = indexFormat;
    // The limit counts indices here, not bytes. Both index widths are widened to 32 bits, so tests
    // can compare them without looking at the format.
    const size_t n = std::min(static_cast<size_t>(d.indexCount), RecordedDraw::kMaxCopied);
    for (size_t i = 0; i < n; ++i) {
      d.indices.push_back(indexFormat == kGfxFmtIndex16 ? static_cast<const uint16_t*>(indices)[i]
                                                        : static_cast<const uint32_t*>(indices)[i]);
    }
  }
  owner_->draws.push_back(std::move(d));
}

GfxResult RecordingDevice::DrawPrimitiveUP(GfxPrimitiveType type, int primitiveCount,
                                           const void* vertices, int stride) {
  RecordedCall call(kRecDraw);
  call.index = type;
  call.result = GfxValidateDraw(state_, type, primitiveCount, vertices, stride);
  if (call.result == kGfxOk) {
    // Taken before RecordDraw appends, so it is the index the new draw will have. A refused draw
    // adds nothing to draws and leaves the value at 0, so check the result before using it.
    call.value = static_cast<uint32_t>(owner_->draws.size());
    RecordDraw(type, primitiveCount, GfxVerticesOf(type, primitiveCount), vertices, stride, nullptr,
               kGfxFmtUnknown);
  }
  return Log(call);
}

GfxResult RecordingDevice::DrawIndexedPrimitiveUP(GfxPrimitiveType type, int minVertexIndex,
                                                  int numVertices, int primitiveCount,
                                                  const void* indices, GfxFormat indexFormat,
                                                  const void* vertices, int stride) {
  RecordedCall call(kRecDraw);
  call.index = type;
  call.result = GfxValidateIndexedDraw(state_, type, minVertexIndex, numVertices, primitiveCount,
                                       indices, indexFormat, vertices, stride);
  if (call.result == kGfxOk) {
    call.value = static_cast<uint32_t>(owner_->draws.size());
    // Indices count from the start of the vertex array, so the copy must begin there and run to
    // the end of the given range. With minVertexIndex 10 and numVertices 20, 30 vertices are
    // recorded.
    RecordDraw(type, primitiveCount, minVertexIndex + numVertices, vertices, stride, indices,
               indexFormat);
  }
  return Log(call);
}

}  // namespace platform

namespace platform {

RecordingSurface::RecordingSurface(RecordingGfx* owner, RecordingDevice* device, Kind kind,
                                   const GfxSurfaceDesc& desc, RecordingTexture* texture, int level)
    : GfxSurfaceBase(kind, desc, level), owner_(owner), device_(device), texture_(texture) {
  // Keeps the texture alive for as long as this surface points into one of its levels.
  if (texture_ != nullptr) texture_->AddRef();
  ++owner_->liveSurfaces;
  // Only back buffer surfaces are counted, since a texture in the default pool already counts
  // itself. Holding one blocks Reset until it is released.
  if (kind_ == kBackBuffer) ++owner_->liveDefaultPoolObjects;
  if (device_ != nullptr) device_->liveSurfaces_.push_back(this);
}

RecordingSurface::~RecordingSurface() {
  --owner_->liveSurfaces;
  if (kind_ == kBackBuffer) --owner_->liveDefaultPoolObjects;
  if (device_ != nullptr) {
    std::vector<RecordingSurface*>& live = device_->liveSurfaces_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }
  // Comes last because it may drop the final reference and destroy the texture.
  if (texture_ != nullptr) texture_->Release();
}

// The device must not be null here, unlike for surfaces, because it is used at once to join the
// live list.
RecordingRenderToSurface::RecordingRenderToSurface(RecordingGfx* owner, RecordingDevice* device,
                                                   int width, int height, GfxFormat format)
    : owner_(owner), device_(device), width_(width), height_(height), format_(format) {
  ++owner_->liveRenderToSurfaces;
  ++owner_->liveDefaultPoolObjects;
  device_->liveRenderToSurfaces_.push_back(this);
}

RecordingRenderToSurface::~RecordingRenderToSurface() {
  // Closes a drawing that is still open, which restores the device's target and viewport and adds
  // an end entry to the log. It must run while device_ is still usable.
  if (target_ != nullptr) EndScene();
  --owner_->liveRenderToSurfaces;
  --owner_->liveDefaultPoolObjects;
  if (device_ != nullptr) {
    std::vector<RecordingRenderToSurface*>& live = device_->liveRenderToSurfaces_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }
  if (target_ != nullptr) target_->Release();
}

// Redirects the device to a texture level until EndScene. The surface must belong to the same
// device and match this object's size and format, and neither this object nor the device may have
// a target open, so targets do not nest.
GfxResult RecordingRenderToSurface::BeginScene(GfxSurface* surface) {
  RecordedCall call(kRecRenderTargetBegin);
  RecordingSurface* s = static_cast<RecordingSurface*>(surface);
  if (device_ == nullptr || s == nullptr || s->device_ != device_ ||
      !s->IsTargetLevel(width_, height_, format_) || target_ != nullptr ||
      device_->target_ != nullptr) {
    call.result = kGfxErrInvalidCall;
    owner_->log.push_back(call);
    return call.result;
  }
  call.value = static_cast<uint32_t>(s->texture_->id());
  target_ = s;
  // The caller may release its own reference while drawing goes on.
  target_->AddRef();
  device_->target_ = s;
  // Remembers the old viewport and whatever EnterTarget reports about the scene; EndScene hands
  // both back to LeaveTarget to restore the state.
  begunScene_ = device_->state_.EnterTarget(width_, height_, &savedViewport_);
  owner_->log.push_back(call);
  return kGfxOk;
}

// An end without a matching begin is logged as an invalid call. If the device has been destroyed
// in between, there is no state to restore, but the target is still released.
GfxResult RecordingRenderToSurface::EndScene() {
  RecordedCall call(kRecRenderTargetEnd);
  if (target_ == nullptr) {
    call.result = kGfxErrInvalidCall;
    owner_->log.push_back(call);
    return call.result;
  }
  if (device_ != nullptr) {
    // Cleared before the release below, so the device does not point at a surface that may be
    // destroyed.
    device_->target_ = nullptr;
    device_->state_.LeaveTarget(device_->width(), device_->height(), savedViewport_, begunScene_);
  }
  begunScene_ = false;
  target_->Release();
  target_ = nullptr;
  owner_->log.push_back(call);
  return kGfxOk;
}

// Each call makes a separate surface object that describes the back buffer but holds no pixels of
// its own; Copy reads them from the device.
GfxResult RecordingDevice::GetBackBuffer(GfxSurface** surface) {
  if (surface == nullptr) return kGfxErrInvalidCall;
  GfxSurfaceDesc desc{params_.backBufferFormat, kGfxUsageRenderTarget, kGfxPoolDefault, width(),
                      height()};
  *surface = new RecordingSurface(owner_, this, RecordingSurface::kBackBuffer, desc, nullptr, 0);
  return kGfxOk;
}

GfxResult RecordingDevice::CreateImageSurface(int width, int height, GfxFormat format,
                                              GfxSurface** surface) {
  if (surface == nullptr || width < 1 || height < 1 || GfxFormatBytes(format) == 0) {
    return kGfxErrInvalidCall;
  }
  GfxSurfaceDesc desc{format, kGfxUsageNone, kGfxPoolSystemMem, width, height};
  *surface = new RecordingSurface(owner_, this, RecordingSurface::kImage, desc, nullptr, 0);
  return kGfxOk;
}

GfxResult RecordingDevice::CopyRects(GfxSurface* source, const GfxRect* rects, int rectCount,
                                     GfxSurface* dest, const GfxPoint* points) {
  RecordedCall call(kRecCopyRects);
  // The call is passed along so that Copy can fill in the first rectangle and its destination.
  // They keep their defaults if the copy is refused.
  call.result = Copy(static_cast<RecordingSurface*>(source), rects, rectCount,
                     static_cast<RecordingSurface*>(dest), points, &call);
  return Log(call);
}

// Copies from the back buffer to an image surface or a texture level. A rectCount of 0 means the
// whole back buffer. If points is given it needs one entry per rectangle, and one entry for the
// whole buffer.
GfxResult RecordingDevice::Copy(RecordingSurface* source, const GfxRect* rects, int rectCount,
                                RecordingSurface* dest, const GfxPoint* points,
                                RecordedCall* call) {
  if (owner_->FailsNow(kRecEntryCopyRects))
    return owner_->config.failures[kRecEntryCopyRects].result;
  if (source == nullptr || dest == nullptr || source->device_ != this || dest->device_ != this ||
      source->kind_ != RecordingSurface::kBackBuffer ||
      dest->kind_ == RecordingSurface::kBackBuffer || rectCount < 0 ||
      (rectCount > 0 && rects == nullptr)) {
    return kGfxErrInvalidCall;
  }
  // The device copies between equal formats only.
  if (source->desc_.format != dest->desc_.format) return kGfxErrInvalidCall;
  const GfxRect whole{0, 0, width(), height()};
  const int n = rectCount == 0 ? 1 : rectCount;
  const GfxFormat format = dest->desc_.format;
  const int bytes = GfxFormatBytes(format);
  uint8_t* base;
  int pitch;
  // Image surfaces own their bytes, while a texture surface writes into the level it refers to.
  // The loops below need only the base address and the pitch.
  if (dest->kind_ == RecordingSurface::kImage) {
    base = dest->bytes_.data();
    pitch = dest->pitch_;
  } else {
    RecordingTexture::Level& level = dest->texture_->levels_[dest->level_];
    base = level.bytes.data();
    pitch = level.pitch;
  }
  // Every rectangle is checked before any is copied.
  for (int i = 0; i < n; ++i) {
    const GfxRect r = rectCount == 0 ? whole : rects[i];
    const GfxPoint p = points != nullptr ? points[i] : GfxPoint{r.left, r.top};
    // Widened to 64 bits, so extreme coordinates cannot overflow and slip past the checks.
    // Rectangles that are empty or reversed are refused.
    const int64_t w = static_cast<int64_t>(r.right) - r.left;
    const int64_t h = static_cast<int64_t>(r.bottom) - r.top;
    if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || r.right > width() || r.bottom > height() ||
        p.x < 0 || p.y < 0 || p.x + w > dest->desc_.width || p.y + h > dest->desc_.height) {
      return kGfxErrInvalidCall;
    }
  }
  for (int i = 0; i < n; ++i) {
    const GfxRect r = rectCount == 0 ? whole : rects[i];
    const GfxPoint p = points != nullptr ? points[i] : GfxPoint{r.left, r.top};
    if (i == 0) {
      call->rect = r;
      call->index = p.x;
      call->subIndex = p.y;
    }
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        // With source rectangle {10, 20, 30, 40} and point {0, 5}, pixel (12, 23) lands at (2, 8)
        // in the destination. The back buffer holds ARGB, so each pixel is encoded to the
        // destination format first.
        const uint32_t texel = GfxEncodeColor(format, backBuffer_[Index(x, y)]);
        uint8_t* at = base + static_cast<size_t>(p.y + y - r.top) * pitch +
                      static_cast<size_t>(p.x + x - r.left) * bytes;
        for (int b = 0; b < bytes; ++b) at[b] = static_cast<uint8_t>(texel >> (8 * b));
      }
    }
  }
  return kGfxOk;
}

GfxResult RecordingDevice::CreateRenderToSurface(int width, int height, GfxFormat format,
                                                 bool depthStencil, GfxRenderToSurface** out) {
  if (owner_->FailsNow(kRecEntryCreateRenderToSurface)) {
    return owner_->config.failures[kRecEntryCreateRenderToSurface].result;
  }
  if (out == nullptr || width < 1 || height < 1 || GfxFormatBytes(format) == 0) {
    return kGfxErrInvalidCall;
  }
  // Render targets have no depth buffer here, in line with Clear, which refuses depth and stencil
  // flags while a target is set. This call leaves no log entry, whether it succeeds or fails.
  if (depthStencil) return kGfxErrNotAvailable;
  *out = new RecordingRenderToSurface(owner_, this, width, height, format);
  return kGfxOk;
}

}  // namespace platform
