#pragma once
// The graphics adapter and device. One adapter object stands for the display hardware (modes,
// capabilities, format checks) and makes the device; the device draws into a back buffer and
// presents it to the window.
//
// Behaviour kept from the device the renderer was written against:
// - Clear touches only the current viewport and writes depth whatever the depth-write state.
// - Images are stored top row first; Present is where the picture is turned for the window.
// - Projection clip depth is 0..w (remapped inside the GL back end), so depth clipping follows
//   the engine's matrices exactly.
// - A device can be lost; TestCooperativeLevel reports lost, then not-reset, and Reset brings
//   it back with every state at its default.
//
// Objects carry an intrusive count: creation hands out one reference, Release drops it.

#include "platform/GfxTypes.h"

namespace platform {

class GfxObject {
 public:
  virtual ~GfxObject() = default;
  void AddRef() { ++refs_; }
  // Returns the remaining count; the object is gone when it returns 0.
  int Release() {
    if (--refs_ > 0) return refs_;
    delete this;
    return 0;
  }

 protected:
  GfxObject() = default;

 private:
  int refs_ = 1;
};

// A two-dimensional image: a texture level, the back buffer, or an image surface in system
// memory. A texture level's surface keeps its texture alive until it is released.
class GfxSurface : public GfxObject {
 public:
  virtual GfxResult GetDesc(GfxSurfaceDesc* desc) = 0;
  // Image surfaces only; rows top first.
  virtual GfxResult LockRect(GfxLockedRect* locked) = 0;
  virtual GfxResult UnlockRect() = 0;
};

// A texture with one or more levels, level 0 the largest. Managed textures keep a system
// memory copy of each level: a lock hands that out, the unlock sends it to the device. Render
// targets (default pool) cannot be locked.
class GfxTexture : public GfxObject {
 public:
  virtual int GetLevelCount() = 0;
  virtual GfxResult GetLevelDesc(int level, GfxSurfaceDesc* desc) = 0;
  // The whole level; rows top first. A level is locked once at a time.
  virtual GfxResult LockRect(int level, GfxLockedRect* locked) = 0;
  virtual GfxResult UnlockRect(int level) = 0;
  // A rectangle of a level: `bits` points at its top-left texel, rows `pitch` apart. The
  // unlock sends only that rectangle to the device. The rectangle must lie inside the level.
  virtual GfxResult LockSubRect(int level, const GfxRect& rect, GfxLockedRect* locked) = 0;
  virtual GfxResult GetSurfaceLevel(int level, GfxSurface** surface) = 0;
};

// Draws into a render-target texture level instead of the back buffer (the device keeps its
// other states, transforms included). Made for one size and format; without a depth buffer of
// its own, depth tests pass and write nothing.
class GfxRenderToSurface : public GfxObject {
 public:
  // Makes the surface the target and the whole of it the viewport, and begins a scene unless
  // one is open already.
  virtual GfxResult BeginScene(GfxSurface* surface) = 0;
  // Ends the scene BeginScene began, and puts back the previous target and viewport.
  virtual GfxResult EndScene() = 0;
};

class GfxDevice : public GfxObject {
 public:
  // kGfxOk, kGfxErrDeviceLost (drawing is ignored until the device can be reset) or
  // kGfxErrDeviceNotReset (Reset now).
  virtual GfxResult TestCooperativeLevel() = 0;
  // Rebuilds the back buffer from the parameters and returns every state to its default.
  virtual GfxResult Reset(const GfxPresentParams& params) = 0;
  virtual GfxResult Present() = 0;
  // rectCount 0 clears the whole viewport; otherwise each rectangle cut to the viewport.
  virtual GfxResult Clear(int rectCount, const GfxRect* rects, uint32_t flags, GfxColor color,
                          float z, uint32_t stencil) = 0;
  virtual GfxResult BeginScene() = 0;
  virtual GfxResult EndScene() = 0;

  virtual GfxResult SetRenderState(GfxRenderState state, uint32_t value) = 0;
  virtual GfxResult GetRenderState(GfxRenderState state, uint32_t* value) = 0;
  GfxResult SetRenderStateFloat(GfxRenderState state, float value) {
    return SetRenderState(state, GfxFloatBits(value));
  }
  virtual GfxResult SetTextureStageState(int stage, GfxStageState state, uint32_t value) = 0;
  virtual GfxResult GetTextureStageState(int stage, GfxStageState state, uint32_t* value) = 0;

  virtual GfxResult SetTransform(GfxTransform kind, const GfxMatrix& matrix) = 0;
  virtual GfxResult GetTransform(GfxTransform kind, GfxMatrix* matrix) = 0;

  // Lights are given in world space.
  virtual GfxResult SetLight(int index, const GfxLight& light) = 0;
  virtual GfxResult GetLight(int index, GfxLight* light) = 0;
  virtual GfxResult LightEnable(int index, bool enable) = 0;
  virtual GfxResult GetLightEnable(int index, bool* enabled) = 0;
  virtual GfxResult SetMaterial(const GfxMaterial& material) = 0;
  virtual GfxResult GetMaterial(GfxMaterial* material) = 0;

  // A viewport reaching outside the back buffer is refused (kGfxErrInvalidCall).
  virtual GfxResult SetViewport(const GfxViewport& viewport) = 0;
  virtual GfxResult GetViewport(GfxViewport* viewport) = 0;

  // `levels` 0 makes a full chain. Textures, surfaces and render-to-surface objects may
  // outlive the device; they are then inert.
  virtual GfxResult CreateTexture(int width, int height, int levels, uint32_t usage,
                                  GfxFormat format, GfxPool pool, GfxTexture** texture) = 0;
  // Binds a texture to a stage (null unbinds). The stage's filter and address states apply to
  // whichever texture is bound when a draw happens. The device does not hold a reference: a
  // texture released while bound is unbound.
  virtual GfxResult SetTexture(int stage, GfxTexture* texture) = 0;

  // The layout of the vertices of the following draws (kGfxFvf bits).
  virtual GfxResult SetFVF(uint32_t fvf) = 0;
  // Draws from user memory; counts are primitives, and a count below 1 is refused. Draws only
  // inside BeginScene / EndScene.
  virtual GfxResult DrawPrimitiveUP(GfxPrimitiveType type, int primitiveCount, const void* vertices,
                                    int stride) = 0;
  // Indices (kGfxFmtIndex16 or kGfxFmtIndex32) address vertices minVertexIndex ..
  // minVertexIndex + numVertices - 1 of `vertices`; a draw with an index outside them is
  // refused.
  virtual GfxResult DrawIndexedPrimitiveUP(GfxPrimitiveType type, int minVertexIndex,
                                           int numVertices, int primitiveCount, const void* indices,
                                           GfxFormat indexFormat, const void* vertices,
                                           int stride) = 0;
  // How many groups of GL state the draw-time flush has sent since the device was made (0 on
  // back ends without one). Tests use it to check that unchanged states cost nothing.
  virtual int StateChangeCount() { return 0; }

  // The surface of the back buffer; release it before a Reset.
  virtual GfxResult GetBackBuffer(GfxSurface** surface) = 0;
  // A lockable surface in system memory, the destination of read-backs.
  virtual GfxResult CreateImageSurface(int width, int height, GfxFormat format,
                                       GfxSurface** surface) = 0;
  // Copies rectangles of `source` (the back buffer) to `dest` (a texture level or an image
  // surface), each with its top-left corner at the matching point (the same
  // place when `points` is null). No rectangles copy the whole source. Both surfaces must
  // have the same format and every rectangle must lie inside both.
  virtual GfxResult CopyRects(GfxSurface* source, const GfxRect* rects, int rectCount,
                              GfxSurface* dest, const GfxPoint* points) = 0;
  // `depthStencil` must be false: only targets without a depth buffer are made.
  virtual GfxResult CreateRenderToSurface(int width, int height, GfxFormat format,
                                          bool depthStencil, GfxRenderToSurface** out) = 0;

  // Copies a rectangle of the back buffer as ARGB words, top row first, `width` words a row.
  // The alpha of a format without alpha reads 0xFF.
  virtual GfxResult ReadBackBuffer(int x, int y, int width, int height, GfxColor* out) = 0;
  // Depth values 0..1 of a rectangle of the depth buffer, top row first. Not available
  // without a depth buffer or while multisampled.
  virtual GfxResult ReadDepth(int x, int y, int width, int height, float* out) = 0;
  // The same from the picture Present puts on the window for the current back buffer:
  // window pixels, top row first. (Tests use it to check the turn at Present.)
  virtual GfxResult ReadPresented(int x, int y, int width, int height, GfxColor* out) = 0;
};

class GfxAdapter : public GfxObject {
 public:
  virtual int GetAdapterModeCount() = 0;
  virtual GfxResult EnumAdapterModes(int index, GfxDisplayMode* mode) = 0;
  // The desktop's current mode.
  virtual GfxResult GetAdapterDisplayMode(GfxDisplayMode* mode) = 0;
  virtual GfxResult GetDeviceCaps(GfxCaps* caps) = 0;
  // kGfxOk when `format` can be made with `usage` as `type` while the display runs in
  // `adapterFormat`, kGfxErrNotAvailable when not.
  virtual GfxResult CheckDeviceFormat(GfxFormat adapterFormat, uint32_t usage, GfxResourceType type,
                                      GfxFormat format) = 0;
  virtual GfxResult CheckDepthStencilMatch(GfxFormat adapterFormat, GfxFormat renderTargetFormat,
                                           GfxFormat depthFormat) = 0;
  virtual GfxResult CheckDeviceMultiSampleType(GfxFormat surfaceFormat, bool windowed,
                                               GfxMultisample type) = 0;
  virtual GfxResult CreateDevice(WindowHandle* window, GfxVertexProcessing processing,
                                 const GfxPresentParams& params, GfxDevice** device) = 0;
};

// Makes the adapter object; `sdkVersion` is the interface version the caller was built for and
// must be kGfxSdkVersion. Returns null when the back end cannot start (no display, too old GL).
inline constexpr int kGfxSdkVersion = 220;
GfxAdapter* CreateGfxAdapter(int sdkVersion);

// Tests replace the back end: the factory is called by CreateGfxAdapter instead of the GL one.
// A null factory restores the GL back end.
using GfxAdapterFactory = GfxAdapter* (*)(void* context);
void SetGfxAdapterFactory(GfxAdapterFactory factory, void* context);

// The GL back end itself (SDL window with an OpenGL 2.1 compatibility context).
GfxAdapter* CreateGlAdapter();

}  // namespace platform
