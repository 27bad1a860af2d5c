// The GL back end: an SDL window with an OpenGL 2.1 compatibility context, fixed function.
//
// Orientation: every framebuffer stores the image's top row at GL row 0, so viewports, scissors
// and read-backs take the device's y unchanged; the projection negates clip y to match, and
// Present flips the picture while blitting it to the window.
// Depth: the device's clip depth runs 0..w; the loaded projection maps it onto GL's -w..w
// (z' = 2z - w), so window depth and clipping equal the device's.

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/Clock.h"
#include "platform/GfxDevice.h"
#include "platform/GfxStateBlock.h"
#include "platform/GfxSurfaceBase.h"
#include "platform/WindowSdl.h"

namespace platform {
namespace {

// Framebuffer-object entry points, loaded through SDL once a context exists.
struct GlFbo {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;

  // The slot is written even when the lookup fails, so a missing function leaves null there and
  // the false return passes the failure up. Entry points can belong to the context that was
  // current when they were asked for, so the device's own context has to be current here.
  template <typename F>
  static bool Load(F* slot, const char* name) {
    *slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return *slot != nullptr;
  }

  // The chain stops at the first missing name and leaves the slots after it null, so the table may
  // be used only after a true return. CreateDevice runs ContextUsable first, because SDL can hand
  // back a non-null address for a function the driver does not support; a full table alone does
  // not prove support.
  bool LoadAll() {
    return Load(&GenFramebuffers, "glGenFramebuffers") &&
           Load(&DeleteFramebuffers, "glDeleteFramebuffers") &&
           Load(&BindFramebuffer, "glBindFramebuffer") &&
           Load(&CheckFramebufferStatus, "glCheckFramebufferStatus") &&
           Load(&FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Load(&GenRenderbuffers, "glGenRenderbuffers") &&
           Load(&DeleteRenderbuffers, "glDeleteRenderbuffers") &&
           Load(&BindRenderbuffer, "glBindRenderbuffer") &&
           Load(&RenderbufferStorage, "glRenderbufferStorage") &&
           Load(&RenderbufferStorageMultisample, "glRenderbufferStorageMultisample") &&
           Load(&BlitFramebuffer, "glBlitFramebuffer") &&
           Load(&FramebufferTexture2D, "glFramebufferTexture2D");
  }
};

// Asks about the context that is current, so one must exist before the call.
bool HasExtension(const char* name) { return SDL_GL_ExtensionSupported(name) == SDL_TRUE; }

// What the GL driver offers, probed once on a hidden window.
struct GlProbe {
  // Set before the probing starts, so a failed probe is remembered too. In that case `usable`
  // stays false and the limits stay 0, and callers read them as "not available" without trying
  // again.
  bool done = false;
  bool usable = false;
  GLint maxTextureSize = 0;
  GLint maxTextureUnits = 0;
  GLint maxSamples = 0;
};

// Judges the current context: version 2.1 or later, and framebuffer objects either from the core
// (3.0 and up) or from the ARB extension. A string such as "4.6.0 ..." parses to 4 and 6 and
// passes at once; "2.1 ..." passes only with the extension. An OpenGL ES string starts with words
// instead of digits, so the scan fails and the context is refused.
bool ContextUsable() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString gives null when no context is current.
  if (version == nullptr) return false;
  int major = 0, minor = 0;
  if (SDL_sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  if (major < 2 || (major == 2 && minor < 1)) return false;
  return major >= 3 || HasExtension("GL_ARB_framebuffer_object");
}

// Only the channel widths matter for a display mode, so the BGR orders map to the same format as
// the RGB ones, and a desktop format with alpha counts as one without. Unknown formats are left
// out of the mode list by ListModes, while GetAdapterDisplayMode reports them as X8R8G8B8.
GfxFormat FormatOfSdl(Uint32 sdlFormat) {
  switch (sdlFormat) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_BGR888:
      return kGfxFmtX8R8G8B8;
    case SDL_PIXELFORMAT_RGB565:
      return kGfxFmtR5G6B5;
    case SDL_PIXELFORMAT_RGB555:
      return kGfxFmtX1R5G5B5;
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24:
      return kGfxFmtR8G8B8;
    default:
      return kGfxFmtUnknown;
  }
}

// Storage for back-buffer renderbuffers; textures take theirs from TexelFormatOf. Formats not
// named here get eight bits per channel without alpha, which is why ReadBackBuffer fills in the
// alpha for everything but A8R8G8B8.
GLenum ColorStorage(GfxFormat format) {
  switch (format) {
    case kGfxFmtR5G6B5:
      return GL_RGB565;
    case kGfxFmtX1R5G5B5:
      return GL_RGB5;
    case kGfxFmtA8R8G8B8:
      return GL_RGBA8;
    default:
      return GL_RGB8;
  }
}

// Zero doubles as the answer "this format has no storage". The adapter's format checks and
// BuildFramebuffers both rely on that, so a depth format added here becomes available in all of
// them at once. One that carries stencil also needs the combined attachment point chosen in
// BuildFramebuffers.
GLenum DepthStorage(GfxFormat format) {
  switch (format) {
    case kGfxFmtD16:
      return GL_DEPTH_COMPONENT16;
    case kGfxFmtD24X8:
      return GL_DEPTH_COMPONENT24;
    case kGfxFmtD32:
      return GL_DEPTH_COMPONENT32;
    case kGfxFmtD24S8:
      return GL_DEPTH24_STENCIL8;
    default:
      return 0;
  }
}

class GlAdapter;
class GlDevice;

// GL storage and upload form of each texture format.
struct GlTexelFormat {
  GLenum internal = 0;
  GLenum format = 0;
  GLenum type = 0;
};

// The packed types with _REV put the last channel named in the highest bits, so GL_BGRA with
// 8_8_8_8_REV reads a word 0xAARRGGBB directly, which is the GfxColor layout. X formats are
// uploaded the same way as their A twins but stored without alpha, so their unused bits are
// dropped and alpha samples as 1. An `internal` of 0 marks a format that textures, image surfaces
// and render targets refuse.
GlTexelFormat TexelFormatOf(GfxFormat format) {
  switch (format) {
    case kGfxFmtA8R8G8B8:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case kGfxFmtX8R8G8B8:
      return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case kGfxFmtR8G8B8:
      return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
    case kGfxFmtR5G6B5:
      return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kGfxFmtA1R5G5B5:
      return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case kGfxFmtX1R5G5B5:
      return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case kGfxFmtA4R4G4B4:
      return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case kGfxFmtX4R4G4B4:
      return {GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    default:
      return {};
  }
}

// A GL texture with a system-memory copy of each level (managed pool) and the sampler values
// it was last given, so a draw sends only the ones that differ.
class GlTexture : public GfxTextureBase {
 public:
  GlTexture(GlDevice* device, GLuint name, const GfxSurfaceDesc& desc, int levels);
  ~GlTexture() override;

  GfxResult LockRect(int level, GfxLockedRect* locked) override;
  GfxResult UnlockRect(int level) override;
  GfxResult LockSubRect(int level, const GfxRect& rect, GfxLockedRect* locked) override;
  GfxResult GetSurfaceLevel(int level, GfxSurface** surface) override;

  GLuint name() const { return name_; }

 private:
  friend class GlDevice;
  friend class GlRenderToSurface;
  // The system-memory copy of a level, made on first use.
  Level& Copy(int level);
  // A plain back pointer without a reference. The device's destructor clears it, and the methods
  // that need the device test it first, so a texture may outlive its device and still be released.
  GlDevice* device_;  // null once the device is gone
  GLuint name_;
  // Sampler values the GL texture holds now.
  GLint magFilter_ = 0, minFilter_ = 0, wrapS_ = 0, wrapT_ = 0;
};

// The back buffer, a texture level or an image surface in system memory.
class GlSurface : public GfxSurfaceBase {
 public:
  GlSurface(GlDevice* device, Kind kind, const GfxSurfaceDesc& desc, GlTexture* texture, int level);
  ~GlSurface() override;

 private:
  friend class GlDevice;
  friend class GlRenderToSurface;
  GlDevice* device_;  // null once the device is gone
  // Null for the back buffer and image surfaces. For a texture level the reference keeps the
  // texture alive as long as the surface is, even after the caller has released the texture
  // itself.
  GlTexture* texture_;  // holds a reference
};

// Draws into a texture level through a framebuffer object of its own, without depth.
class GlRenderToSurface : public GfxRenderToSurface {
 public:
  GlRenderToSurface(GlDevice* device, GLuint fbo, int width, int height, GfxFormat format);
  ~GlRenderToSurface() override;
  GfxResult BeginScene(GfxSurface* surface) override;
  GfxResult EndScene() override;

 private:
  friend class GlDevice;
  // Cleared by the device's destructor, which also deletes `fbo_`, so neither the scene calls nor
  // the destructor may use the framebuffer object once this is null.
  GlDevice* device_;
  GLuint fbo_;
  int width_, height_;
  GfxFormat format_;
  GlSurface* target_ = nullptr;  // while drawing; holds a reference
  // What EnterTarget returned. It is handed back to LeaveTarget together with `savedViewport_`, so
  // the two calls must stay paired.
  bool begunScene_ = false;
  GfxViewport savedViewport_;
};

class GlDevice : public GfxDevice {
 public:
  GlDevice(GlAdapter* adapter, WindowHandle* window, SDL_GLContext context, const GlFbo& fbo);
  ~GlDevice() override;

  // Takes the parameters as already validated: CreateDevice checks them before it makes a device,
  // and Reset does its own check before it reaches Configure.
  GfxResult Init(const GfxPresentParams& params) { return Configure(params); }

  GfxResult TestCooperativeLevel() override { return kGfxOk; }
  GfxResult Reset(const GfxPresentParams& params) override;
  GfxResult Present() override;
  GfxResult Clear(int rectCount, const GfxRect* rects, uint32_t flags, GfxColor color, float z,
                  uint32_t stencil) override;
  GfxResult BeginScene() override { return state_.BeginScene(); }
  GfxResult EndScene() override { return state_.EndScene(); }
  // Nothing is sent to the GL here. The flag makes the next draw compare the stored states with
  // the ones the GL holds, so setting a state back and forth between two draws costs no GL call.
  GfxResult SetRenderState(GfxRenderState state, uint32_t value) override {
    GfxResult r = state_.SetRenderState(state, value);
    if (r == kGfxOk) renderStatesDirty_ = true;
    return r;
  }
  GfxResult GetRenderState(GfxRenderState state, uint32_t* value) override {
    return state_.GetRenderState(state, value);
  }
  GfxResult SetTextureStageState(int stage, GfxStageState state, uint32_t value) override {
    GfxResult r = state_.SetTextureStageState(stage, state, value);
    // Only stage 0 is ever drawn with, so the other stages are stored for GetTextureStageState but
    // never mark work. The flag concerns the combiner alone; filters and addressing are read
    // afresh by ApplyTexture on each textured draw.
    if (r == kGfxOk && stage == 0) stageDirty_ = true;
    return r;
  }
  GfxResult GetTextureStageState(int stage, GfxStageState state, uint32_t* value) override {
    return state_.GetTextureStageState(stage, state, value);
  }
  GfxResult SetTransform(GfxTransform kind, const GfxMatrix& matrix) override;
  GfxResult GetTransform(GfxTransform kind, GfxMatrix* matrix) override {
    return state_.GetTransform(kind, matrix);
  }
  GfxResult SetLight(int index, const GfxLight& light) override {
    GfxResult r = state_.SetLight(index, light);
    if (r == kGfxOk) lightsDirty_ = true;
    return r;
  }
  GfxResult GetLight(int index, GfxLight* light) override { return state_.GetLight(index, light); }
  GfxResult LightEnable(int index, bool enable) override {
    GfxResult r = state_.LightEnable(index, enable);
    if (r == kGfxOk) lightsDirty_ = true;
    return r;
  }
  GfxResult GetLightEnable(int index, bool* enabled) override {
    return state_.GetLightEnable(index, enabled);
  }
  GfxResult SetMaterial(const GfxMaterial& material) override {
    state_.material = material;
    materialDirty_ = true;
    return kGfxOk;
  }
  GfxResult GetMaterial(GfxMaterial* material) override {
    if (material == nullptr) return kGfxErrInvalidCall;
    *material = state_.material;
    return kGfxOk;
  }
  GfxResult SetViewport(const GfxViewport& viewport) override;
  GfxResult GetViewport(GfxViewport* viewport) override {
    if (viewport == nullptr) return kGfxErrInvalidCall;
    *viewport = state_.viewport;
    return kGfxOk;
  }
  GfxResult CreateTexture(int width, int height, int levels, uint32_t usage, GfxFormat format,
                          GfxPool pool, GfxTexture** texture) override;
  GfxResult SetTexture(int stage, GfxTexture* texture) override;
  // No dirty flag is needed: ApplyArrays compares the format with `appliedFvf_` on each draw, and
  // ApplyColorMaterial looks at it too.
  GfxResult SetFVF(uint32_t fvf) override {
    state_.fvf = fvf;
    return kGfxOk;
  }
  GfxResult DrawPrimitiveUP(GfxPrimitiveType type, int primitiveCount, const void* vertices,
                            int stride) override;
  GfxResult DrawIndexedPrimitiveUP(GfxPrimitiveType type, int minVertexIndex, int numVertices,
                                   int primitiveCount, const void* indices, GfxFormat indexFormat,
                                   const void* vertices, int stride) override;
  // A running total over the device's life, never set back, so a caller interested in one frame
  // takes the difference of two readings. A group of states sent in one go counts as one change.
  int StateChangeCount() override { return stateChanges_; }
  GfxResult ReadBackBuffer(int x, int y, int width, int height, GfxColor* out) override;
  GfxResult ReadPresented(int x, int y, int width, int height, GfxColor* out) override;
  GfxResult ReadDepth(int x, int y, int width, int height, float* out) override;
  GfxResult GetBackBuffer(GfxSurface** surface) override;
  GfxResult CreateImageSurface(int width, int height, GfxFormat format,
                               GfxSurface** surface) override;
  GfxResult CopyRects(GfxSurface* source, const GfxRect* rects, int rectCount, GfxSurface* dest,
                      const GfxPoint* points) override;
  GfxResult CreateRenderToSurface(int width, int height, GfxFormat format, bool depthStencil,
                                  GfxRenderToSurface** out) override;

  // Texture bookkeeping for GlTexture.
  void Upload(GlTexture* texture, int level, const GfxRect& rect);
  void Forget(GlTexture* texture);

 private:
  // Draw-time flush: sends the GL what changed since the last draw.
  void Flush(int vertexCount, const uint8_t* vertices, int stride);
  void ApplyRenderStates();
  void ApplyStage();
  void ApplyMatricesAndLights();
  void ApplyMaterial();
  void ApplyColorMaterial();
  void ApplyTexture();
  void ApplyArrays(int vertexCount, const uint8_t* vertices, int stride);
  void InvalidateGlState();
  GfxResult Configure(const GfxPresentParams& params);
  GfxResult BuildFramebuffers();
  void DestroyFramebuffers();
  void PlaceWindow();
  void Resolve();
  void BlitToWindow();
  void ApplyViewport();
  void ConfigurePacing();
  void PaceBeforeSwap();
  void CheckRefreshWait();
  GfxResult CheckGlError();
  GfxResult CopyToTexture(const GfxRect& rect, const GfxPoint& at, GlSurface* dest);
  GfxResult CopyToImage(const GfxRect& rect, const GfxPoint& at, GlSurface* dest);
  friend class GlSurface;
  friend class GlRenderToSurface;

  GlAdapter* adapter_;
  WindowHandle* window_;
  SDL_GLContext context_;
  GlFbo gl_;
  GfxPresentParams params_;
  GfxStateBlock state_;
  // The back buffer the device draws into; with multisampling, `drawFbo_` is the multisampled
  // one and `resolveFbo_` the single-sample copy that is read and presented.
  GLuint drawFbo_ = 0;
  GLuint resolveFbo_ = 0;
  GLuint colorRb_ = 0;
  GLuint depthRb_ = 0;
  // Functions that bind another framebuffer for a moment bind this one again before they return,
  // so draws and clears can rely on it being bound. It differs from `drawFbo_` exactly while a
  // render-to-surface scene is open.
  GLuint resolveColorRb_ = 0;
  // What draws go to: the back buffer's `drawFbo_`, or a render-to-surface object's.
  GLuint targetFbo_ = 0;
  GlRenderToSurface* activeTarget_ = nullptr;

  // What the GL holds, as device values; `force_` sends everything at the next flush.
  bool force_ = true;
  bool renderStatesDirty_ = true;
  bool stageDirty_ = true;
  bool projectionDirty_ = true;
  // Whether the loaded projection holds the point-filtered 2D pixel shift.
  bool pointShifted_ = false;
  bool viewDirty_ = true;
  bool worldDirty_ = true;
  bool lightsDirty_ = true;
  bool materialDirty_ = true;
  // Device values last sent to the GL, not GL enums. They mean nothing while `force_` is set,
  // which is why Clear checks that flag before it restores write masks from here.
  uint32_t appliedRs_[kGfxRenderStateCount] = {};
  uint32_t appliedStage_[kGfxStageStateCount] = {};
  GLenum appliedColorMaterial_ = 0;  // 0: off
  bool appliedTexturing_ = false;
  // The GL name bound to GL_TEXTURE_2D between calls. Code that binds a texture for an upload or a
  // copy binds this one again afterwards; otherwise ApplyTexture would skip a bind it needs.
  GLuint appliedTexture_ = 0;
  uint32_t appliedFvf_ = 0;
  int stateChanges_ = 0;
  bool bgraColors_ = false;  // vertex colours can be read as B, G, R, A bytes directly
  // Colour copy for drivers without BGRA arrays. It is a member because the GL reads the array
  // only when the draw call runs, after ApplyArrays has returned.
  std::vector<uint8_t> swizzled_;
  // Bindings without references: SetTexture adds none, and Forget clears the slots of a texture
  // that is being destroyed.
  GlTexture* textures_[kGfxMaxTextureStages] = {};
  // These lists hold no references either. They exist so that the device's destructor can cut the
  // objects that outlive it loose; each object takes itself out when it dies first.
  std::vector<GlTexture*> liveTextures_;
  std::vector<GlSurface*> liveSurfaces_;
  std::vector<GlRenderToSurface*> liveTargets_;

  // Pacing: `swapWaits_` while the driver's swap waits for the refresh (checked over the first
  // swaps, as some drivers accept a swap interval and ignore it); else, with a period, Present
  // sleeps until `nextPresent_`. Times in performance-counter counts.
  bool swapWaits_ = false;
  int64_t period_ = 0;
  int64_t nextPresent_ = 0;
  int checkedSwaps_ = 0;
  int64_t checkStart_ = 0;
};

class GlAdapter : public GfxAdapter {
 public:
  GlAdapter() = default;
  ~GlAdapter() override {
    // SDL counts subsystem starts, so the stop is made only where Start succeeded; an extra one
    // could end the video system for somebody else.
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start() {
    started_ = StartVideo();
    return started_;
  }

  int GetAdapterModeCount() override {
    ListModes();
    return static_cast<int>(modes_.size());
  }

  GfxResult EnumAdapterModes(int index, GfxDisplayMode* mode) override {
    ListModes();
    if (mode == nullptr || index < 0 || index >= static_cast<int>(modes_.size())) {
      return kGfxErrInvalidCall;
    }
    *mode = modes_[index];
    return kGfxOk;
  }

  GfxResult GetAdapterDisplayMode(GfxDisplayMode* mode) override {
    SDL_DisplayMode desktop;
    if (mode == nullptr) return kGfxErrInvalidCall;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return kGfxErrNotAvailable;
    GfxFormat format = FormatOfSdl(desktop.format);
    *mode = {desktop.w, desktop.h, desktop.refresh_rate,
             format == kGfxFmtUnknown ? kGfxFmtX8R8G8B8 : format};
    return kGfxOk;
  }

  GfxResult GetDeviceCaps(GfxCaps* caps) override {
    if (caps == nullptr) return kGfxErrInvalidCall;
    // The first call opens a hidden window and a context for the probe; later ones read the stored
    // result. Without a usable GL `caps` is left untouched.
    if (!Probe().usable) return kGfxErrNotAvailable;
    caps->maxTextureWidth = probe_.maxTextureSize;
    caps->maxTextureHeight = probe_.maxTextureSize;
    caps->squareOnlyTextures = false;
    caps->maxSimultaneousTextures = probe_.maxTextureUnits;
    caps->hardwareTransformAndLight = true;
    return kGfxOk;
  }

  GfxResult CheckDeviceFormat(GfxFormat adapterFormat, uint32_t usage, GfxResourceType type,
                              GfxFormat format) override {
    // Formats with a few stencil bits have no GL storage.
    return GfxCheckDeviceFormat(adapterFormat, usage, type, format, DepthStorage(format) != 0);
  }

  GfxResult CheckDepthStencilMatch(GfxFormat adapterFormat, GfxFormat renderTargetFormat,
                                   GfxFormat depthFormat) override {
    if (!GfxIsDisplayFormat(adapterFormat) || GfxFormatBytes(renderTargetFormat) == 0) {
      return kGfxErrInvalidCall;
    }
    // Any depth format that has storage goes with any colour format here, because the two are
    // separate renderbuffers. The colour format is therefore only checked for being a colour
    // format at all.
    return DepthStorage(depthFormat) != 0 ? kGfxOk : kGfxErrNotAvailable;
  }

  GfxResult CheckDeviceMultiSampleType(GfxFormat surfaceFormat, bool /*windowed*/,
                                       GfxMultisample type) override {
    if (GfxFormatBytes(surfaceFormat) == 0) return kGfxErrInvalidCall;
    // Zero means no multisampling and needs no probe, so it succeeds even where the GL turns out
    // to be unusable. A count of 1 is refused, and counts from 2 to 16 depend on the driver's
    // limit: with a maximum of 8, type 4 passes and type 16 does not.
    if (type == 0) return kGfxOk;
    if (type < 2 || type > 16) return kGfxErrNotAvailable;
    return Probe().usable && type <= probe_.maxSamples ? kGfxOk : kGfxErrNotAvailable;
  }

  GfxResult CreateDevice(WindowHandle* window, GfxVertexProcessing /*processing*/,
                         const GfxPresentParams& params, GfxDevice** device) override {
    if (device == nullptr || window == nullptr || window->sdl == nullptr) {
      return kGfxErrInvalidCall;
    }
    GfxResult r = GfxValidatePresentParams(params);
    if (r != kGfxOk) return r;
    // SDL can make a GL context only for a window created with the OpenGL flag, and that flag
    // cannot be added later, so a plain window is refused before anything is created.
    if ((SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL) == 0) return kGfxErrInvalidCall;
    // The attributes are set again right before the context is made because SDL reads them at that
    // moment and other code may have changed them since the window was created.
    SetGlWindowAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
    if (context == nullptr) return kGfxErrNotAvailable;
    GlFbo fbo;
    if (!ContextUsable() || !fbo.LoadAll()) {
      SDL_GL_DeleteContext(context);
      return kGfxErrNotAvailable;
    }
    // From here on the context belongs to the device, whose destructor deletes it. That is why the
    // failure path below releases only the device, while the one above deletes the context itself.
    // `*device` is written only on success.
    GlDevice* made = new GlDevice(this, window, context, fbo);
    r = made->Init(params);
    if (r != kGfxOk) {
      made->Release();
      return r;
    }
    *device = made;
    return kGfxOk;
  }

  // Finds a listed mode with this size (and rate, unless 0), for a real full-screen switch.
  bool FindSdlMode(int width, int height, int refresh, SDL_DisplayMode* out) {
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
      if (m.w == width && m.h == height && (refresh == 0 || m.refresh_rate == refresh)) {
        *out = m;
        return true;
      }
    }
    return false;
  }

 private:
  void ListModes() {
    if (listed_) return;
    // Marked before the work is done, so the list is built once and its indices stay valid between
    // GetAdapterModeCount and EnumAdapterModes. A display change afterwards is not picked up.
    listed_ = true;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
      GfxFormat format = FormatOfSdl(m.format);
      // A mode in a format this layer cannot name is skipped, not reported as unknown. SDL modes
      // that differ only in channel order become equal after the mapping, and Add then keeps just
      // one of them.
      if (format == kGfxFmtUnknown) continue;
      Add({m.w, m.h, m.refresh_rate, format});
    }
    // The game's own size is always offered: where the desktop has no such mode, full screen
    // becomes a desktop-sized window the picture is scaled into.
    GfxDisplayMode desktop;
    // The added mode takes the desktop's rate, or 60 when the desktop mode cannot be read. The
    // check before the addition ignores the rate: an 800 x 600 mode in X8R8G8B8 at any rate is
    // enough.
    int rate = GetAdapterDisplayMode(&desktop) == kGfxOk ? desktop.refreshRate : 60;
    bool has800 = std::any_of(modes_.begin(), modes_.end(), [](const GfxDisplayMode& m) {
      return m.width == 800 && m.height == 600 && m.format == kGfxFmtX8R8G8B8;
    });
    if (!has800) Add({800, 600, rate, kGfxFmtX8R8G8B8});
  }

  void Add(const GfxDisplayMode& mode) {
    for (const GfxDisplayMode& m : modes_) {
      if (m.width == mode.width && m.height == mode.height && m.refreshRate == mode.refreshRate &&
          m.format == mode.format) {
        return;
      }
    }
    modes_.push_back(mode);
  }

  const GlProbe& Probe() {
    if (probe_.done) return probe_;
    probe_.done = true;
    // Whatever context was current stays current afterwards.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    SetGlWindowAttributes();
    // A context needs a window, so a tiny hidden one is made just for the questions. It goes away
    // again with its context before the function returns.
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return probe_;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context != nullptr) {
      if (ContextUsable()) {
        probe_.usable = true;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &probe_.maxTextureSize);
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &probe_.maxTextureUnits);
        glGetIntegerv(GL_MAX_SAMPLES, &probe_.maxSamples);
        // A limit the driver does not know raises an error and leaves its field at 0. The errors
        // are emptied here, so the zero is the only trace.
        while (glGetError() != GL_NO_ERROR) {
        }
      }
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    // SDL_GL_CreateContext made the probe's context current. If a device already exists, its GL
    // calls assume that its own context is current, so that one has to come back before this
    // returns.
    if (previousContext != nullptr) SDL_GL_MakeCurrent(previousWindow, previousContext);
    return probe_;
  }

  bool started_ = false;
  bool listed_ = false;
  std::vector<GfxDisplayMode> modes_;
  GlProbe probe_;
};

GlDevice::GlDevice(GlAdapter* adapter, WindowHandle* window, SDL_GLContext context,
                   const GlFbo& fbo)
    : adapter_(adapter), window_(window), context_(context), gl_(fbo) {
  // The device keeps its adapter, and with it the video subsystem, alive.
  adapter_->AddRef();
}

GlDevice::~GlDevice() {
  // The deletions below act on the current context, which might be another device's, so this must
  // come first.
  SDL_GL_MakeCurrent(window_->sdl, context_);
  // Textures may still be held by the caller. Their GL names are deleted while the context lives,
  // and the cleared back pointer keeps the texture's own destructor from calling Forget on a dead
  // device.
  for (GlTexture* t : liveTextures_) {
    glDeleteTextures(1, &t->name_);
    t->name_ = 0;
    t->device_ = nullptr;
  }
  for (GlSurface* s : liveSurfaces_) s->device_ = nullptr;
  for (GlRenderToSurface* r : liveTargets_) {
    gl_.DeleteFramebuffers(1, &r->fbo_);
    r->fbo_ = 0;
    r->device_ = nullptr;
  }
  DestroyFramebuffers();
  SDL_GL_DeleteContext(context_);
  // Last on purpose: this can be the final reference, and the adapter's destructor shuts down the
  // video subsystem that the context deletion above still needs.
  adapter_->Release();
}

// Shared by creation and Reset. The GL context is kept, so textures and their contents survive a
// Reset; device states, texture bindings and the back buffer's contents do not. If the
// framebuffers cannot be built it returns early, with the new parameters stored but the device
// state not yet reset.
GfxResult GlDevice::Configure(const GfxPresentParams& params) {
  params_ = params;
  if (params_.backBufferCount == 0) params_.backBufferCount = 1;
  SDL_GL_MakeCurrent(window_->sdl, context_);
  // The window changes first because the clear of the default framebuffer further down should
  // cover it at its new size.
  PlaceWindow();
  GfxResult r = BuildFramebuffers();
  if (r != kGfxOk) return r;
  state_.Reset(params_.backBufferWidth, params_.backBufferHeight, params_.enableAutoDepthStencil);
  // Scissor and masks limit glClear and may still hold values from before a Reset, so they are
  // opened up before the window is cleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(~0u);
  // The default framebuffer is only ever blitted to; clear it once so a scaled full screen
  // shows black around the picture.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  // A Reset drops back to the back buffer even when a render-to-surface scene was open, so target,
  // active object and viewport are all set anew together.
  targetFbo_ = drawFbo_;
  activeTarget_ = nullptr;
  ApplyViewport();
  // Everything is sent again at the next draw, because the state block now holds defaults while
  // the GL still has the values from before.
  InvalidateGlState();
  ConfigurePacing();
  return CheckGlError();
}

// Swaps the driver checks before it is trusted to wait for the refresh.
constexpr int kSwapsChecked = 30;
// The rate assumed where the display reports none (a virtual X server reports 0).
constexpr int kDefaultRefreshRate = 60;

// Starts the pacing from scratch after each Configure. It works on the current context, since a
// swap interval belongs to the context. Three outcomes are possible: no pacing (`period_` 0), the
// driver waits (`swapWaits_`), or Present sleeps (a period without `swapWaits_`).
void GlDevice::ConfigurePacing() {
  swapWaits_ = false;
  period_ = 0;
  nextPresent_ = 0;
  checkedSwaps_ = 0;
  if (params_.pacing == kGfxPaceNone) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  int rate = 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_->sdl);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0) rate = mode.refresh_rate;
  if (rate <= 0) rate = kDefaultRefreshRate;
  // The period in counter counts, rounded down: with 10,000,000 counts a second and 60 Hz it is
  // 166,666. It is computed even when the driver waits, because CheckRefreshWait measures against
  // it and may hand over to sleeping later.
  period_ = PerformanceFrequency() / rate;
  // A successful set is not enough: the interval is read back as well, and 0 means the driver
  // declined. Even then the wait is trusted only until CheckRefreshWait has measured it.
  swapWaits_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
  checkStart_ = PerformanceCounter();
}

// Keeps a schedule instead of sleeping a fixed time after each frame: `nextPresent_` moves on by
// one period per call, so the time spent drawing is taken off the sleep and rounding errors do not
// add up. On the first call it equals the present time and nothing is slept.
void GlDevice::PaceBeforeSwap() {
  if (period_ == 0 || swapWaits_) return;
  const int64_t now = PerformanceCounter();
  // Behind by more than a frame (a slow frame, a pause): start the beat again rather than
  // hurry to catch up.
  if (nextPresent_ == 0 || now - nextPresent_ > period_) nextPresent_ = now;
  const int64_t ahead = nextPresent_ - now;
  if (ahead > 0) {
    const int64_t countsPerMs = PerformanceFrequency() / 1000;
    // Counts become milliseconds, rounded to the nearest. With 10,000 counts per millisecond,
    // being 166,666 ahead gives (166,666 + 5,000) / 10,000 = 17 ms. The minimum caps a single
    // sleep at one period.
    SleepMs(static_cast<uint32_t>((std::min(ahead, period_) + countsPerMs / 2) / countsPerMs));
  }
  nextPresent_ += period_;
}

// Runs after each swap but decides only once, at the thirtieth; after that the early return ends
// it. Configure starts the count anew.
void GlDevice::CheckRefreshWait() {
  if (!swapWaits_ || checkedSwaps_ >= kSwapsChecked) return;
  if (++checkedSwaps_ < kSwapsChecked) return;
  // Swaps that waited for the refresh took a period each; far less means they did not wait.
  if (PerformanceCounter() - checkStart_ < kSwapsChecked * period_ / 2) {
    swapWaits_ = false;
    SDL_GL_SetSwapInterval(0);
  }
}

void GlDevice::PlaceWindow() {
  SDL_Window* w = window_->sdl;
  if (params_.windowed) {
    // Full screen is left before the size is set, so that the size applies to the ordinary window.
    SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowSize(w, params_.backBufferWidth, params_.backBufferHeight);
    return;
  }
  SDL_DisplayMode mode;
  if (adapter_->FindSdlMode(params_.backBufferWidth, params_.backBufferHeight,
                            params_.fullScreenRefreshRate, &mode)) {
    // SDL switches to the mode stored in the window when real full screen is entered, so it has to
    // be set first.
    SDL_SetWindowDisplayMode(w, &mode);
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
  } else {
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

// Builds the back buffer as renderbuffers, plus a single-sample copy when multisampling is on. Any
// return with an error leaves the objects made so far in the members, where DestroyFramebuffers
// finds them on the next attempt or in the destructor; no clean-up is needed at the exits.
GfxResult GlDevice::BuildFramebuffers() {
  DestroyFramebuffers();
  // Old errors are thrown away, so the ones read at the end stem from this build.
  while (glGetError() != GL_NO_ERROR) {
  }
  const int w = params_.backBufferWidth;
  const int h = params_.backBufferHeight;
  const int samples = params_.multiSampleType;
  const GLenum colour = ColorStorage(params_.backBufferFormat);

  gl_.GenFramebuffers(1, &drawFbo_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  gl_.GenRenderbuffers(1, &colorRb_);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  // A sample count of 0 makes this the same as plain single-sample storage, so one call serves
  // both cases. Colour and depth must get the same count, or the framebuffer is incomplete.
  gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colour, w, h);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  if (params_.enableAutoDepthStencil) {
    GLenum depth = DepthStorage(params_.autoDepthStencilFormat);
    if (depth == 0) return kGfxErrNotAvailable;
    gl_.GenRenderbuffers(1, &depthRb_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depth, w, h);
    gl_.FramebufferRenderbuffer(
        GL_FRAMEBUFFER,
        depth == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
        GL_RENDERBUFFER, depthRb_);
  }
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    return glGetError() == GL_OUT_OF_MEMORY ? kGfxErrOutOfVideoMemory : kGfxErrNotAvailable;
  }
  if (samples > 0) {
    gl_.GenFramebuffers(1, &resolveFbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    gl_.GenRenderbuffers(1, &resolveColorRb_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, resolveColorRb_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, colour, w, h);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                resolveColorRb_);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      return kGfxErrNotAvailable;
    }
  } else {
    // Without multisampling both names stand for one object. Resolve takes the equality as
    // "nothing to do", and DestroyFramebuffers uses it to avoid deleting the object twice.
    resolveFbo_ = drawFbo_;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  return CheckGlError();
}

void GlDevice::DestroyFramebuffers() {
  if (resolveFbo_ != 0 && resolveFbo_ != drawFbo_) gl_.DeleteFramebuffers(1, &resolveFbo_);
  if (drawFbo_ != 0) gl_.DeleteFramebuffers(1, &drawFbo_);
  GLuint rbs[3] = {colorRb_, depthRb_, resolveColorRb_};
  for (GLuint rb : rbs) {
    if (rb != 0) gl_.DeleteRenderbuffers(1, &rb);
  }
  // Zeroed so that a second call, or a build that fails half-way, never deletes a name the GL may
  // have given out again.
  drawFbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveColorRb_ = 0;
}

// Empties the GL's error queue and reports the first error in it. Taking only one would leave the
// rest to be blamed on a later, innocent call.
GfxResult GlDevice::CheckGlError() {
  GLenum error = glGetError();
  GfxResult r = kGfxOk;
  while (error != GL_NO_ERROR) {
    if (r == kGfxOk) r = error == GL_OUT_OF_MEMORY ? kGfxErrOutOfVideoMemory : kGfxErrInvalidCall;
    error = glGetError();
  }
  return r;
}

// Invalid parameters are refused before anything is touched, so the device goes on with its old
// configuration.
GfxResult GlDevice::Reset(const GfxPresentParams& params) {
  GfxResult r = GfxValidatePresentParams(params);
  if (r != kGfxOk) return r;
  return Configure(params);
}

// Brings the single-sample copy up to date. Each path that reads or shows the back buffer's colour
// calls it first, since a multisampled framebuffer cannot be read with glReadPixels.
void GlDevice::Resolve() {
  if (resolveFbo_ == drawFbo_) return;
  const int w = params_.backBufferWidth, h = params_.backBufferHeight;
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glDisable(GL_SCISSOR_TEST);
  // A blit that resolves samples needs source and destination rectangles of equal size, so scaling
  // to the window has to be a separate, second blit.
  gl_.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
}

// Shared by Present and ReadPresented, so the latter sees the same scaling and flip as the screen.
void GlDevice::BlitToWindow() {
  Resolve();
  const int w = params_.backBufferWidth, h = params_.backBufferHeight;
  // The drawable size is asked for rather than the window size, because on high-density displays
  // the two differ and the GL counts in pixels.
  int dw = w, dh = h;
  SDL_GL_GetDrawableSize(window_->sdl, &dw, &dh);
  // Keep the picture's shape in a scaled full screen: fit it and centre it.
  int outW = dw, outH = dh;
  // Compares the two shapes by cross-multiplying, in 64 bits. For 800 x 600 in 1920 x 1080, 1920 *
  // 600 is more than 1080 * 800, so the window is wider: the height stays 1080, the width becomes
  // 1080 * 800 / 600 = 1440, and the bars are (1920 - 1440) / 2 = 240 pixels each.
  if (static_cast<int64_t>(dw) * h > static_cast<int64_t>(dh) * w) {
    outW = static_cast<int>(static_cast<int64_t>(dh) * w / h);
  } else {
    outH = static_cast<int>(static_cast<int64_t>(dw) * h / w);
  }
  const int x0 = (dw - outW) / 2, y0 = (dh - outH) / 2;
  glDisable(GL_SCISSOR_TEST);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Row 0 of the back buffer is the top of the picture; the window's row 0 is its bottom.
  gl_.BlitFramebuffer(0, 0, w, h, x0, y0 + outH, x0 + outW, y0, GL_COLOR_BUFFER_BIT,
                      outW == w && outH == h ? GL_NEAREST : GL_LINEAR);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
}

GfxResult GlDevice::Present() {
  // Presenting inside an open scene is refused, and no swap takes place.
  if (state_.sceneDepth != 0) return kGfxErrInvalidCall;
  BlitToWindow();
  // The sleep comes after the blit and right before the swap, so the time needed for drawing and
  // scaling is already inside the beat.
  PaceBeforeSwap();
  SDL_GL_SwapWindow(window_->sdl);
  CheckRefreshWait();
  return CheckGlError();
}

// All refusals come before any GL call, so a rejected clear changes nothing, not even the colour
// part of a combined request. Flags that ask for nothing, or rectangles of which nothing is left,
// count as success.
GfxResult GlDevice::Clear(int rectCount, const GfxRect* rects, uint32_t flags, GfxColor color,
                          float z, uint32_t stencil) {
  // A render target has no depth or stencil buffer of its own.
  if ((flags & kGfxClearZBuffer) && (!params_.enableAutoDepthStencil || activeTarget_ != nullptr)) {
    return kGfxErrInvalidCall;
  }
  if ((flags & kGfxClearStencil) && activeTarget_ != nullptr) return kGfxErrInvalidCall;
  if ((flags & kGfxClearStencil) &&
      !(params_.enableAutoDepthStencil && GfxDepthHasStencil(params_.autoDepthStencilFormat))) {
    return kGfxErrInvalidCall;
  }
  if (rectCount < 0 || (rectCount > 0 && rects == nullptr)) return kGfxErrInvalidCall;
  // At least one entry even for a count of 0, as the call below then still needs room for a
  // rectangle to clear.
  std::vector<GfxRect> cut(std::max(rectCount, 1));
  int n = state_.ClearRects(rectCount, rects, cut.data(), static_cast<int>(cut.size()));
  GLbitfield bits = 0;
  if (flags & kGfxClearTarget) bits |= GL_COLOR_BUFFER_BIT;
  if (flags & kGfxClearZBuffer) bits |= GL_DEPTH_BUFFER_BIT;
  if (flags & kGfxClearStencil) bits |= GL_STENCIL_BUFFER_BIT;
  if (bits == 0 || n == 0) return kGfxOk;

  // Takes the channels out of the packed colour: 0xFF336699 becomes red 0.2, green 0.4, blue 0.6
  // and alpha 1.
  glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
               (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
  glClearDepth(std::clamp(z, 0.0f, 1.0f));
  glClearStencil(static_cast<GLint>(stencil));
  // A clear writes whatever the write masks say.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(~0u);
  // glClear ignores the viewport and heeds only the scissor, so each rectangle is cleared through
  // a scissor of its own. The y values need no flip because the framebuffers store the top row
  // first.
  glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < n; ++i) {
    glScissor(cut[i].left, cut[i].top, cut[i].right - cut[i].left, cut[i].bottom - cut[i].top);
    glClear(bits);
  }
  glDisable(GL_SCISSOR_TEST);
  // Back to what the state cache believes the GL holds.
  glDepthMask(force_ || appliedRs_[kGfxRsZWriteEnable] ? GL_TRUE : GL_FALSE);
  glStencilMask(force_ ? ~0u : appliedRs_[kGfxRsStencilWriteMask]);
  return CheckGlError();
}

GfxResult GlDevice::SetTransform(GfxTransform kind, const GfxMatrix& matrix) {
  GfxResult r = state_.SetTransform(kind, matrix);
  if (r != kGfxOk) return r;
  // Separate flags keep the common case cheap: a new world matrix reloads only the modelview,
  // while a new view also has to send the lights again.
  if (kind == kGfxTransformProjection) projectionDirty_ = true;
  if (kind == kGfxTransformView) viewDirty_ = true;
  if (kind == kGfxTransformWorld) worldDirty_ = true;
  return r;
}

GfxResult GlDevice::SetViewport(const GfxViewport& viewport) {
  GfxResult r = state_.SetViewport(viewport);
  if (r == kGfxOk) ApplyViewport();
  return r;
}

// Goes to the GL at once rather than at the next draw. The render-to-surface calls use it as well,
// after they have switched the state block to another viewport.
void GlDevice::ApplyViewport() {
  const GfxViewport& v = state_.viewport;
  glViewport(v.x, v.y, v.width, v.height);
  glDepthRange(v.minZ, v.maxZ);
  // The 2D pixel shift depends on the viewport's size.
  projectionDirty_ = true;
}

GfxResult GlDevice::ReadBackBuffer(int x, int y, int width, int height, GfxColor* out) {
  if (out == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
      static_cast<int64_t>(x) + width > params_.backBufferWidth ||
      static_cast<int64_t>(y) + height > params_.backBufferHeight) {
    return kGfxErrInvalidCall;
  }
  Resolve();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // Rows come back top first, as they are stored.
  glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  // Back buffers without alpha are given an opaque one, so callers can compare colours without
  // knowing the format.
  if (params_.backBufferFormat != kGfxFmtA8R8G8B8) {
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) out[i] |= 0xFF000000u;
  }
  return CheckGlError();
}

GfxResult GlDevice::ReadDepth(int x, int y, int width, int height, float* out) {
  // Only colour has a single-sample copy, and depth cannot be read straight from a multisampled
  // framebuffer, so multisampling makes this unavailable.
  if (!params_.enableAutoDepthStencil || params_.multiSampleType != 0) return kGfxErrNotAvailable;
  if (out == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
      static_cast<int64_t>(x) + width > params_.backBufferWidth ||
      static_cast<int64_t>(y) + height > params_.backBufferHeight) {
    return kGfxErrInvalidCall;
  }
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The values are window depths from 0 to 1, after the viewport's depth range has been applied.
  glReadPixels(x, y, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, out);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  return CheckGlError();
}

GfxResult GlDevice::ReadPresented(int x, int y, int width, int height, GfxColor* out) {
  int dw = 0, dh = 0;
  // The bounds here are those of the window's drawable area, which can be larger than the back
  // buffer; the black bars can be read too.
  SDL_GL_GetDrawableSize(window_->sdl, &dw, &dh);
  if (out == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
      static_cast<int64_t>(x) + width > dw || static_cast<int64_t>(y) + height > dh) {
    return kGfxErrInvalidCall;
  }
  // A window's front buffer cannot be read back reliably (an X server without a window
  // manager returns nothing), so the picture is put into the window's back buffer the way
  // Present does it and read from there.
  BlitToWindow();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  std::vector<GfxColor> rows(static_cast<size_t>(width) * height);
  // Turns a y counted from the top into GL's count from the bottom. In a window 600 high, y = 10
  // with height 20 starts at GL row 570. The loop below then reverses the rows, so the first
  // output row is the last of the twenty read.
  glReadPixels(x, dh - y - height, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               rows.data());
  gl_.BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  // The window stores its bottom row first.
  for (int row = 0; row < height; ++row) {
    const GfxColor* src = rows.data() + static_cast<size_t>(height - 1 - row) * width;
    for (int i = 0; i < width; ++i)
      out[static_cast<size_t>(row) * width + i] = src[i] | 0xFF000000u;
  }
  return CheckGlError();
}

// ---- Textures ----

GlTexture::GlTexture(GlDevice* device, GLuint name, const GfxSurfaceDesc& desc, int levels)
    : GfxTextureBase(desc, levels), device_(device), name_(name) {}

GlTexture::~GlTexture() {
  if (device_ != nullptr) device_->Forget(this);
}

GfxResult GlTexture::LockRect(int level, GfxLockedRect* locked) {
  if (locked == nullptr || !HasLevel(level) || device_ == nullptr) return kGfxErrInvalidCall;
  Level& l = levels_[level];
  // Render targets live only in the device and have no copy to lock. A level also takes one lock
  // at a time, because only one locked rectangle is remembered for the unlock.
  if (desc_.pool == kGfxPoolDefault || l.locked) return kGfxErrInvalidCall;
  Lock(Copy(level), GfxRect{0, 0, l.width, l.height}, locked);
  return kGfxOk;
}

// Starts out as zeros, so a first lock never shows stray memory. The buffer is sized by the padded
// pitch, and callers may take pointers into it because it is not resized again.
GlTexture::Level& GlTexture::Copy(int level) {
  // The copy is made on first use and kept: it is what a later lock hands out again.
  Level& l = levels_[level];
  if (l.bytes.empty()) l.bytes.assign(static_cast<size_t>(l.pitch) * l.height, 0);
  return l;
}

GfxResult GlTexture::LockSubRect(int level, const GfxRect& rect, GfxLockedRect* locked) {
  if (locked == nullptr || !HasLevel(level) || device_ == nullptr) return kGfxErrInvalidCall;
  Level& l = levels_[level];
  if (desc_.pool == kGfxPoolDefault || l.locked || !GfxRectInside(rect, l.width, l.height)) {
    return kGfxErrInvalidCall;
  }
  Lock(Copy(level), rect, locked);
  return kGfxOk;
}

GfxResult GlTexture::UnlockRect(int level) {
  if (!HasLevel(level) || !levels_[level].locked) return kGfxErrInvalidCall;
  levels_[level].locked = false;
  // Only what the lock covered goes to the device.
  if (device_ != nullptr) device_->Upload(this, level, levels_[level].lockedRect);
  return kGfxOk;
}

GfxResult GlTexture::GetSurfaceLevel(int level, GfxSurface** surface) {
  if (surface == nullptr || !HasLevel(level) || device_ == nullptr) return kGfxErrInvalidCall;
  *surface = new GlSurface(device_, GlSurface::kTextureLevel, LevelDesc(level), this, level);
  return kGfxOk;
}

GfxResult GlDevice::CreateTexture(int width, int height, int levels, uint32_t usage,
                                  GfxFormat format, GfxPool pool, GfxTexture** texture) {
  const GlTexelFormat f = TexelFormatOf(format);
  if (texture == nullptr || width < 1 || height < 1 || levels < 0 || f.internal == 0 ||
      ((usage & kGfxUsageRenderTarget) != 0) != (pool == kGfxPoolDefault)) {
    return kGfxErrInvalidCall;
  }
  const int full = GfxFullChainLevels(width, height);
  // Zero asks for the full chain, and too large a request is cut to it. For 8 x 2 the chain is
  // 8x2, 4x1, 2x1, 1x1, so 4 levels.
  if (levels == 0 || levels > full) levels = full;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  int w = width, h = height;
  // A render target starts black; other textures are filled before they are seen.
  std::vector<uint8_t> black;
  if (usage & kGfxUsageRenderTarget) {
    // Sized for the largest level and used for all the smaller ones, which read only its
    // beginning.
    black.assign(static_cast<size_t>(GfxLevelPitch(format, width)) * height, 0);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  for (int l = 0; l < levels; ++l) {
    glTexImage2D(GL_TEXTURE_2D, l, f.internal, w, h, 0, f.format, f.type,
                 black.empty() ? nullptr : black.data());
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  // Only the levels that exist count, so a one-level texture is complete under a mip filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  GlTexture* t =
      new GlTexture(this, name, GfxSurfaceDesc{format, usage, pool, width, height}, levels);
  // GL's own starting values; the first draw with the texture replaces them.
  t->magFilter_ = GL_LINEAR;
  t->minFilter_ = GL_NEAREST_MIPMAP_LINEAR;
  t->wrapS_ = t->wrapT_ = GL_REPEAT;
  // The new texture was bound only to be set up; the binding the cache knows about comes back.
  glBindTexture(GL_TEXTURE_2D, appliedTexture_);
  GfxResult r = CheckGlError();
  if (r != kGfxOk) {
    // The texture is not in the live list yet. Its destructor still goes through Forget, which
    // deletes the GL name and finds nothing to take off the list.
    t->Release();
    return r;
  }
  liveTextures_.push_back(t);
  *texture = t;
  return kGfxOk;
}

void GlDevice::Upload(GlTexture* t, int level, const GfxRect& rect) {
  const GlTexture::Level& l = t->levels_[level];
  const GlTexelFormat f = TexelFormatOf(t->desc_.format);
  glBindTexture(GL_TEXTURE_2D, t->name_);
  // Rows of the copy are padded to 4 bytes, which is GL's unpack alignment; with the level's
  // width as the row length GL steps through them as they are.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, l.width);
  // The skips make the GL find the rectangle inside the full copy. In a 32-bit level 64 wide, a
  // rectangle at left 16, top 8 starts at byte 8 * 256 + 16 * 4 = 2112, although the pointer
  // passed is the start of the buffer.
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, rect.left);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, rect.top);
  glTexSubImage2D(GL_TEXTURE_2D, level, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, f.format, f.type, l.bytes.data());
  // Set back to 0, because other uploads pass tightly laid out data and leave these alone.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glBindTexture(GL_TEXTURE_2D, appliedTexture_);
}

// Called from the texture's destructor. Because bindings hold no reference, a texture released
// while still set simply becomes unset, and the next draw goes untextured.
void GlDevice::Forget(GlTexture* t) {
  for (GlTexture*& bound : textures_) {
    if (bound == t) bound = nullptr;
  }
  if (appliedTexture_ == t->name_) {
    glBindTexture(GL_TEXTURE_2D, 0);
    // The GL may give the deleted name to the next texture. If the cache kept it, ApplyTexture
    // would take the new texture for bound already.
    appliedTexture_ = 0;
  }
  glDeleteTextures(1, &t->name_);
  liveTextures_.erase(std::remove(liveTextures_.begin(), liveTextures_.end(), t),
                      liveTextures_.end());
}

GfxResult GlDevice::SetTexture(int stage, GfxTexture* texture) {
  if (stage < 0 || stage >= kGfxMaxTextureStages) return kGfxErrInvalidCall;
  GlTexture* t = static_cast<GlTexture*>(texture);
  // Refuses textures of another device as well as those whose device is gone. Null is allowed and
  // turns texturing off for the stage.
  if (t != nullptr && t->device_ != this) return kGfxErrInvalidCall;
  textures_[stage] = t;
  return kGfxOk;
}

// ---- Surfaces, copies and render targets ----

GlSurface::GlSurface(GlDevice* device, Kind kind, const GfxSurfaceDesc& desc, GlTexture* texture,
                     int level)
    : GfxSurfaceBase(kind, desc, level), device_(device), texture_(texture) {
  // The reference is taken here and given back in the destructor, whoever creates the surface.
  if (texture_ != nullptr) texture_->AddRef();
  if (device_ != nullptr) device_->liveSurfaces_.push_back(this);
}

GlSurface::~GlSurface() {
  if (device_ != nullptr) {
    std::vector<GlSurface*>& live = device_->liveSurfaces_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }
  if (texture_ != nullptr) texture_->Release();
}

GfxResult GlDevice::GetBackBuffer(GfxSurface** surface) {
  if (surface == nullptr) return kGfxErrInvalidCall;
  GfxSurfaceDesc desc{params_.backBufferFormat, kGfxUsageRenderTarget, kGfxPoolDefault,
                      params_.backBufferWidth, params_.backBufferHeight};
  *surface = new GlSurface(this, GlSurface::kBackBuffer, desc, nullptr, 0);
  return kGfxOk;
}

GfxResult GlDevice::CreateImageSurface(int width, int height, GfxFormat format,
                                       GfxSurface** surface) {
  if (surface == nullptr || width < 1 || height < 1 || TexelFormatOf(format).internal == 0) {
    return kGfxErrInvalidCall;
  }
  GfxSurfaceDesc desc{format, kGfxUsageNone, kGfxPoolSystemMem, width, height};
  *surface = new GlSurface(this, GlSurface::kImage, desc, nullptr, 0);
  return kGfxOk;
}

GfxResult GlDevice::CopyRects(GfxSurface* source, const GfxRect* rects, int rectCount,
                              GfxSurface* dest, const GfxPoint* points) {
  GlSurface* from = static_cast<GlSurface*>(source);
  GlSurface* to = static_cast<GlSurface*>(dest);
  // The source must be the back buffer and the destination must not be: this copies what was drawn
  // out to a texture or into system memory, and in no other direction.
  if (from == nullptr || to == nullptr || from->device_ != this || to->device_ != this ||
      from->kind_ != GlSurface::kBackBuffer || to->kind_ == GlSurface::kBackBuffer ||
      rectCount < 0 || (rectCount > 0 && rects == nullptr)) {
    return kGfxErrInvalidCall;
  }
  const GfxRect whole{0, 0, params_.backBufferWidth, params_.backBufferHeight};
  const int n = rectCount == 0 ? 1 : rectCount;
  // A first pass checks the whole list before a second one copies, so one bad rectangle in the
  // middle leaves the destination untouched. Without points each rectangle lands at its own
  // coordinates. Nothing is clipped or scaled.
  for (int i = 0; i < n; ++i) {
    const GfxRect r = rectCount == 0 ? whole : rects[i];
    const GfxPoint p = points != nullptr ? points[i] : GfxPoint{r.left, r.top};
    const int64_t w = static_cast<int64_t>(r.right) - r.left;
    const int64_t h = static_cast<int64_t>(r.bottom) - r.top;
    if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || r.right > whole.right ||
        r.bottom > whole.bottom || p.x < 0 || p.y < 0 || p.x + w > to->desc_.width ||
        p.y + h > to->desc_.height) {
      return kGfxErrInvalidCall;
    }
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  Resolve();
  // Both copy helpers read from whatever is bound for reading, so this binding has to hold until
  // the loop ends, and the errors in the loop must put the old one back too.
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  for (int i = 0; i < n; ++i) {
    const GfxRect r = rectCount == 0 ? whole : rects[i];
    const GfxPoint p = points != nullptr ? points[i] : GfxPoint{r.left, r.top};
    GfxResult res =
        to->kind_ == GlSurface::kImage ? CopyToImage(r, p, to) : CopyToTexture(r, p, to);
    if (res != kGfxOk) {
      gl_.BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
      return res;
    }
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  return CheckGlError();
}

GfxResult GlDevice::CopyToTexture(const GfxRect& r, const GfxPoint& p, GlSurface* dest) {
  GlTexture* t = dest->texture_;
  if (t == nullptr || t->device_ != this) return kGfxErrInvalidCall;
  glBindTexture(GL_TEXTURE_2D, t->name_);
  // The framebuffers hold the picture top row first, as textures do: no turn needed.
  glCopyTexSubImage2D(GL_TEXTURE_2D, dest->level_, p.x, p.y, r.left, r.top, r.right - r.left,
                      r.bottom - r.top);
  // Render targets keep no copy, so only textures that can be locked pay for the read-back, which
  // makes the CPU wait for the device.
  if (t->desc_.pool != kGfxPoolDefault) {
    // A later lock must hand out what the device holds now.
    GlTexture::Level& l = t->Copy(dest->level_);
    const GlTexelFormat f = TexelFormatOf(t->desc_.format);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Fetches the whole level and not only the copied rectangle, so the buffer from Copy must have
    // its full size before this runs. It matches the GL's rows because the level's pitch is padded
    // to 4 bytes as well.
    glGetTexImage(GL_TEXTURE_2D, dest->level_, f.format, f.type, l.bytes.data());
  }
  glBindTexture(GL_TEXTURE_2D, appliedTexture_);
  return kGfxOk;
}

GfxResult GlDevice::CopyToImage(const GfxRect& r, const GfxPoint& p, GlSurface* dest) {
  const GlTexelFormat f = TexelFormatOf(dest->desc_.format);
  // Rows padded to 4 bytes with the surface's width as the row length: GL's packing then
  // steps through the surface's rows as they are.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, dest->desc_.width);
  glPixelStorei(GL_PACK_SKIP_PIXELS, p.x);
  glPixelStorei(GL_PACK_SKIP_ROWS, p.y);
  // The pointer is the start of the surface; the skips set above move the write to the destination
  // point. They are set back afterwards, because the other read-backs leave them alone and would
  // otherwise write at an offset.
  glReadPixels(r.left, r.top, r.right - r.left, r.bottom - r.top, f.format, f.type,
               dest->bytes_.data());
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  return kGfxOk;
}

GfxResult GlDevice::CreateRenderToSurface(int width, int height, GfxFormat format,
                                          bool depthStencil, GfxRenderToSurface** out) {
  if (out == nullptr || width < 1 || height < 1 || TexelFormatOf(format).internal == 0) {
    return kGfxErrInvalidCall;
  }
  // The objects made here have no depth buffer, so a request for one is turned down instead of
  // being quietly ignored.
  if (depthStencil) return kGfxErrNotAvailable;
  GLuint fbo = 0;
  gl_.GenFramebuffers(1, &fbo);
  if (fbo == 0) return kGfxErrOutOfVideoMemory;
  *out = new GlRenderToSurface(this, fbo, width, height, format);
  return kGfxOk;
}

GlRenderToSurface::GlRenderToSurface(GlDevice* device, GLuint fbo, int width, int height,
                                     GfxFormat format)
    : device_(device), fbo_(fbo), width_(width), height_(height), format_(format) {
  device_->liveTargets_.push_back(this);
}

GlRenderToSurface::~GlRenderToSurface() {
  // An open scene is closed first. Otherwise the device would keep drawing into a framebuffer that
  // is about to be deleted, and would refuse any other target because `activeTarget_` still
  // pointed here.
  if (target_ != nullptr) EndScene();
  if (device_ != nullptr) {
    std::vector<GlRenderToSurface*>& live = device_->liveTargets_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    device_->gl_.DeleteFramebuffers(1, &fbo_);
  }
  if (target_ != nullptr) target_->Release();
}

// Opens drawing into one texture level. The level must match the size and format given at
// creation, and only one such scene can be open per device. The attachment is made anew each time,
// so one object can serve many textures.
GfxResult GlRenderToSurface::BeginScene(GfxSurface* surface) {
  GlSurface* s = static_cast<GlSurface*>(surface);
  if (device_ == nullptr || s == nullptr || s->device_ != device_ ||
      !s->IsTargetLevel(width_, height_, format_) || target_ != nullptr ||
      device_->activeTarget_ != nullptr || s->texture_->device_ == nullptr) {
    return kGfxErrInvalidCall;
  }
  GlDevice* d = device_;
  d->gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  d->gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                              s->texture_->name_, s->level_);
  if (d->gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // The failed attachment is undone and the previous target bound again; nothing else has been
    // changed yet, so the device carries on as before.
    d->gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    d->gl_.BindFramebuffer(GL_FRAMEBUFFER, d->targetFbo_);
    return kGfxErrNotAvailable;
  }
  target_ = s;
  // The caller may release the surface while the scene is open; this reference keeps it, and
  // through it the texture, alive until EndScene.
  target_->AddRef();
  d->targetFbo_ = fbo_;
  d->activeTarget_ = this;
  begunScene_ = d->state_.EnterTarget(width_, height_, &savedViewport_);
  d->ApplyViewport();
  return kGfxOk;
}

GfxResult GlRenderToSurface::EndScene() {
  if (target_ == nullptr) return kGfxErrInvalidCall;
  if (device_ != nullptr) {
    GlDevice* d = device_;
    d->gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The texture is detached before the reference goes, as the release below may destroy it.
    // Afterwards the level can also be sampled without being attached anywhere.
    d->gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    d->targetFbo_ = d->drawFbo_;
    d->activeTarget_ = nullptr;
    d->gl_.BindFramebuffer(GL_FRAMEBUFFER, d->drawFbo_);
    d->state_.LeaveTarget(d->params_.backBufferWidth, d->params_.backBufferHeight, savedViewport_,
                          begunScene_);
    d->ApplyViewport();
  }
  // Reached with the device gone as well: then there is nothing to restore, and only the reference
  // to the surface has to be given back.
  begunScene_ = false;
  target_->Release();
  target_ = nullptr;
  return kGfxOk;
}

// ---- Draw-time flush ----

GLenum CompareGl(uint32_t f) {
  static const GLenum kMap[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return f >= kGfxCmpNever && f <= kGfxCmpAlways ? kMap[f - kGfxCmpNever] : GL_ALWAYS;
}

// Indexed like CompareGl, so a new blend value belongs at the end of both the enum and the table,
// with the upper bound moved along. Unknown values become GL_ONE.
GLenum BlendGl(uint32_t b) {
  static const GLenum kMap[] = {GL_ZERO,      GL_ONE,
                                GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
  return b >= kGfxBlendZero && b <= kGfxBlendInvDestColor ? kMap[b - kGfxBlendZero] : GL_ONE;
}

// GL_INCR and GL_DECR stop at the ends of the range, as the saturating operations ask; the
// wrapping ones have other names in the GL.
GLenum StencilOpGl(uint32_t op) {
  static const GLenum kMap[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
  return op >= kGfxStencilKeep && op <= kGfxStencilInvert ? kMap[op - kGfxStencilKeep] : GL_KEEP;
}

void SetEnabled(GLenum cap, bool on) {
  if (on) {
    glEnable(cap);
  } else {
    glDisable(cap);
  }
}

// Splits the packed colour into GL's red, green, blue, alpha order, each from 0 to 1. The overload
// for GfxColorValue only reorders nothing and clamps nothing, so values above 1 reach the GL as
// they are.
void ColorOf(GfxColor c, GLfloat out[4]) {
  out[0] = ((c >> 16) & 0xFF) / 255.0f;
  out[1] = ((c >> 8) & 0xFF) / 255.0f;
  out[2] = (c & 0xFF) / 255.0f;
  out[3] = (c >> 24) / 255.0f;
}

void ColorOf(const GfxColorValue& c, GLfloat out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Puts the GL and the cache into one known state together. What is set by hand here must agree
// with the `applied` fields next to it, because later draws send only differences from them.
// Texture bindings are dropped, so the caller has to set its textures again after a Reset.
void GlDevice::InvalidateGlState() {
  force_ = true;
  renderStatesDirty_ = stageDirty_ = projectionDirty_ = viewDirty_ = worldDirty_ = true;
  lightsDirty_ = materialDirty_ = true;
  for (GlTexture*& t : textures_) t = nullptr;
  // Settings no device state controls, made once.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glHint(GL_FOG_HINT, GL_NICEST);
  glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  glDisable(GL_COLOR_MATERIAL);
  appliedColorMaterial_ = 0;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  appliedTexturing_ = false;
  appliedTexture_ = 0;
  // Each vertex format has a position, so this array stays on for good. The other arrays start
  // off, which matches the position-only format noted as applied below.
  glEnableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glNormal3f(0.0f, 0.0f, 0.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glTexCoord2f(0.0f, 0.0f);
  appliedFvf_ = kGfxFvfXyz;
  glFrontFace(GL_CCW);
  // The device shades a flat triangle with its first vertex's colour, GL with its last one's
  // unless told otherwise.
  using ProvokingVertexFn = void(APIENTRY*)(GLenum);
  auto provoking = reinterpret_cast<ProvokingVertexFn>(SDL_GL_GetProcAddress("glProvokingVertex"));
  // The function is core in newer GLs and an extension in older ones. Where neither exists, flat
  // shading keeps GL's own choice of vertex.
  if (provoking == nullptr) {
    provoking = reinterpret_cast<ProvokingVertexFn>(SDL_GL_GetProcAddress("glProvokingVertexEXT"));
  }
  if (provoking != nullptr) provoking(0x8E4D);  // GL_FIRST_VERTEX_CONVENTION
  bgraColors_ =
      HasExtension("GL_ARB_vertex_array_bgra") || HasExtension("GL_EXT_vertex_array_bgra");
}

void GlDevice::ApplyRenderStates() {
  const uint32_t* rs = state_.renderStates;
  uint32_t* had = appliedRs_;
  // A group of states that go to the GL in one call; true when one of them changed.
  auto changed = [&](std::initializer_list<GfxRenderState> group) {
    bool any = force_;
    for (GfxRenderState s : group) any = any || rs[s] != had[s];
    if (!any) return false;
    for (GfxRenderState s : group) had[s] = rs[s];
    ++stateChanges_;
    return true;
  };
  if (changed({kGfxRsZEnable})) SetEnabled(GL_DEPTH_TEST, rs[kGfxRsZEnable] != 0);
  if (changed({kGfxRsZWriteEnable})) glDepthMask(rs[kGfxRsZWriteEnable] ? GL_TRUE : GL_FALSE);
  if (changed({kGfxRsZFunc})) glDepthFunc(CompareGl(rs[kGfxRsZFunc]));
  if (changed({kGfxRsStencilEnable})) SetEnabled(GL_STENCIL_TEST, rs[kGfxRsStencilEnable] != 0);
  if (changed({kGfxRsStencilFunc, kGfxRsStencilRef, kGfxRsStencilMask})) {
    glStencilFunc(CompareGl(rs[kGfxRsStencilFunc]), static_cast<GLint>(rs[kGfxRsStencilRef]),
                  rs[kGfxRsStencilMask]);
  }
  if (changed({kGfxRsStencilFail, kGfxRsStencilZFail, kGfxRsStencilPass})) {
    glStencilOp(StencilOpGl(rs[kGfxRsStencilFail]), StencilOpGl(rs[kGfxRsStencilZFail]),
                StencilOpGl(rs[kGfxRsStencilPass]));
  }
  if (changed({kGfxRsStencilWriteMask})) glStencilMask(rs[kGfxRsStencilWriteMask]);
  if (changed({kGfxRsAlphaTestEnable})) {
    SetEnabled(GL_ALPHA_TEST, rs[kGfxRsAlphaTestEnable] != 0);
  }
  if (changed({kGfxRsAlphaFunc, kGfxRsAlphaRef})) {
    // The reference is a byte on the device and a fraction in the GL: 0x80 becomes 128 / 255,
    // about 0.502. Higher bits are masked away.
    glAlphaFunc(CompareGl(rs[kGfxRsAlphaFunc]), (rs[kGfxRsAlphaRef] & 0xFF) / 255.0f);
  }
  if (changed({kGfxRsDitherEnable})) SetEnabled(GL_DITHER, rs[kGfxRsDitherEnable] != 0);
  if (changed({kGfxRsAlphaBlendEnable})) SetEnabled(GL_BLEND, rs[kGfxRsAlphaBlendEnable] != 0);
  if (changed({kGfxRsSrcBlend, kGfxRsDestBlend})) {
    glBlendFunc(BlendGl(rs[kGfxRsSrcBlend]), BlendGl(rs[kGfxRsDestBlend]));
  }
  if (changed({kGfxRsLighting})) SetEnabled(GL_LIGHTING, rs[kGfxRsLighting] != 0);
  if (changed({kGfxRsAmbient})) {
    GLfloat c[4];
    // Packed colour states are unpacked only when they change, not on each draw.
    ColorOf(rs[kGfxRsAmbient], c);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
  }
  if (changed({kGfxRsCullMode})) {
    // The framebuffers hold the picture upside down for GL, so a winding that looks
    // counter-clockwise on the screen is clockwise to GL: dropping the screen's
    // counter-clockwise faces drops GL's back faces.
    const uint32_t cull = rs[kGfxRsCullMode];
    SetEnabled(GL_CULL_FACE, cull == kGfxCullCcw || cull == kGfxCullCw);
    if (cull == kGfxCullCcw) glCullFace(GL_BACK);
    if (cull == kGfxCullCw) glCullFace(GL_FRONT);
  }
  if (changed({kGfxRsShadeMode})) {
    glShadeModel(rs[kGfxRsShadeMode] == kGfxShadeFlat ? GL_FLAT : GL_SMOOTH);
  }
  if (changed({kGfxRsFillMode})) {
    const uint32_t fill = rs[kGfxRsFillMode];
    glPolygonMode(GL_FRONT_AND_BACK, fill == kGfxFillPoint       ? GL_POINT
                                     : fill == kGfxFillWireframe ? GL_LINE
                                                                 : GL_FILL);
  }
  if (changed({kGfxRsFogEnable})) SetEnabled(GL_FOG, rs[kGfxRsFogEnable] != 0);
  if (changed({kGfxRsFogColor})) {
    GLfloat c[4];
    ColorOf(rs[kGfxRsFogColor], c);
    glFogfv(GL_FOG_COLOR, c);
  }
  if (changed({kGfxRsFogTableMode, kGfxRsFogVertexMode})) {
    // Only one ramp exists here; a table mode wins, as it does on the device.
    uint32_t mode =
        rs[kGfxRsFogTableMode] != kGfxFogNone ? rs[kGfxRsFogTableMode] : rs[kGfxRsFogVertexMode];
    glFogi(GL_FOG_MODE, mode == kGfxFogExp ? GL_EXP : mode == kGfxFogExp2 ? GL_EXP2 : GL_LINEAR);
  }
  if (changed({kGfxRsFogStart, kGfxRsFogEnd})) {
    // These two states carry floats in their 32 bits, so the bits are reinterpreted; a numeric
    // conversion would turn 1.0 into 1065353216.
    glFogf(GL_FOG_START, GfxBitsFloat(rs[kGfxRsFogStart]));
    glFogf(GL_FOG_END, GfxBitsFloat(rs[kGfxRsFogEnd]));
  }
  if (changed({kGfxRsSpecularEnable})) {
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                  rs[kGfxRsSpecularEnable] ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    // ApplyMaterial runs later in the same flush, so the change takes effect for this very draw.
    materialDirty_ = true;  // the material's specular colour counts only while this is on
  }
  if (changed({kGfxRsLocalViewer})) {
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[kGfxRsLocalViewer] ? GL_TRUE : GL_FALSE);
  }
  if (changed({kGfxRsNormalizeNormals})) {
    SetEnabled(GL_NORMALIZE, rs[kGfxRsNormalizeNormals] != 0);
  }
}

// Stage 0's colour and alpha operations as a GL combiner; the current colour of stage 0 is
// the diffuse colour.
void GlDevice::ApplyStage() {
  const uint32_t* ts = state_.stageStates[0];
  // The dirty flag is also raised by a change of filter or addressing, so the six combiner states
  // are compared before anything is sent. The loops rely on these six being the first, in one run,
  // in GfxStageState.
  bool any = force_;
  for (int s = kGfxTssColorOp; s <= kGfxTssAlphaArg2; ++s) any = any || ts[s] != appliedStage_[s];
  if (!any) return;
  for (int s = kGfxTssColorOp; s <= kGfxTssAlphaArg2; ++s) appliedStage_[s] = ts[s];
  ++stateChanges_;
  // Anything but the texture reads the vertex or lighting colour, because the "current" colour of
  // the first stage is the diffuse one.
  auto source = [](uint32_t arg) -> GLenum {
    return arg == kGfxTaTexture ? GL_TEXTURE : GL_PRIMARY_COLOR;
  };
  struct Combine {
    GLenum op, src0, src1;
  };
  // Turns one operation into a GL function with two sources. The replace function uses only the
  // first source, so the second is filled with the same value just to be defined. A disabled
  // operation passes the diffuse colour through. Whatever is not listed multiplies, so a new
  // GfxTextureOp needs a case of its own.
  auto combine = [&](uint32_t op, uint32_t arg1, uint32_t arg2) {
    switch (op) {
      case kGfxTopSelectArg1:
        return Combine{GL_REPLACE, source(arg1), source(arg1)};
      case kGfxTopSelectArg2:
        return Combine{GL_REPLACE, source(arg2), source(arg2)};
      case kGfxTopDisable:
        return Combine{GL_REPLACE, GLenum(GL_PRIMARY_COLOR), GLenum(GL_PRIMARY_COLOR)};
      default:
        return Combine{GL_MODULATE, source(arg1), source(arg2)};
    }
  };
  const Combine rgb = combine(ts[kGfxTssColorOp], ts[kGfxTssColorArg1], ts[kGfxTssColorArg2]);
  const Combine alpha = combine(ts[kGfxTssAlphaOp], ts[kGfxTssAlphaArg1], ts[kGfxTssAlphaArg2]);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, rgb.op);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, rgb.src0);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, rgb.src1);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, alpha.op);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, alpha.src0);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, alpha.src1);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

void GlDevice::ApplyMatricesAndLights() {
  const uint32_t* stage = state_.stageStates[0];
  // Drawing counts as point-filtered only when neither filter is linear. When that changes, the
  // projection has to be loaded again although its matrix is the same, because the pixel shift
  // depends on it.
  const bool pointFiltered =
      stage[kGfxTssMinFilter] != kGfxFilterLinear && stage[kGfxTssMagFilter] != kGfxFilterLinear;
  if (pointFiltered != pointShifted_) projectionDirty_ = true;
  if (projectionDirty_) {
    // Projection times F, F = diag(1, -1, 2, 1) with -1 in row 3, column 2: y' = -y for the
    // top-down framebuffers, z' = 2z - w for GL's clip depth. Row-major row-vector matrices
    // have the memory of GL's column-major column-vector ones.
    GfxMatrix p = state_.transforms[kGfxTransformProjection];
    for (int r = 0; r < 4; ++r) {
      // Works on a copy, so GetTransform still returns what the caller set. A row (a, b, c, d)
      // becomes (a, -b, 2c - d, d). A point at the near plane, z = 0 and w = 1, gets z' = -1, and
      // one at the far plane, z = w = 1, gets z' = 1.
      float* row = p.m + r * 4;
      row[1] = -row[1];
      row[2] = 2.0f * row[2] - row[3];
    }
    // The device samples pixels at their integer corners, GL at their centres. Point-filtered
    // 2D (an orthographic projection) is laid out for the device's rule: glyph quads one pixel
    // short of their cells drop the cells' last column and row. So there the picture moves by
    // almost half a pixel right and down, and a quad covers the same pixels and shows the same
    // texels as on the device; "almost" keeps the samples off the texel seams, where rounding
    // would pick either neighbour. Filtered draws keep GL's centres, sharper than the device's
    // half-texel blur.
    pointShifted_ = pointFiltered;
    // The last column decides w. Zeros in its first three rows mean that w is m[15] for each
    // point, which is what makes the projection orthographic and lets a constant be added to the
    // translation row.
    if (pointFiltered && p.m[3] == 0.0f && p.m[7] == 0.0f && p.m[11] == 0.0f &&
        p.m[15] != 0.0f && state_.viewport.width > 0 && state_.viewport.height > 0) {
      constexpr float kShift = 0.5f - 1.0f / 64.0f;
      // Clip space is 2 units wide, so one pixel is 2 / width. At width 800 and w = 1 this adds 2
      // * 0.484375 / 800, about 0.00121, or 0.484 of a pixel. The factor m[15] cancels the later
      // division by w, and adding to y moves down because y was negated above.
      p.m[12] += p.m[15] * 2.0f * kShift / static_cast<float>(state_.viewport.width);
      p.m[13] += p.m[15] * 2.0f * kShift / static_cast<float>(state_.viewport.height);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(p.m);
    glMatrixMode(GL_MODELVIEW);
    projectionDirty_ = false;
    ++stateChanges_;
  }
  // The GL stores light positions and directions in eye space at the time of the call, so a moved
  // camera makes all of them stale even when no light changed.
  if (viewDirty_ || lightsDirty_) {
    // Lights are given in world space and GL takes them through the current modelview, so
    // they are specified under the view alone.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(state_.transforms[kGfxTransformView].m);
    for (int i = 0; i < kGfxMaxLights; ++i) {
      const GLenum id = GL_LIGHT0 + i;
      SetEnabled(id, state_.lightEnabled[i]);
      // Values of a disabled light are not sent. Enabling it marks the lights dirty, and then they
      // go out.
      if (!state_.lightEnabled[i]) continue;
      const GfxLight& l = state_.lights[i];
      GLfloat c[4];
      ColorOf(l.diffuse, c);
      glLightfv(id, GL_DIFFUSE, c);
      ColorOf(l.ambient, c);
      glLightfv(id, GL_AMBIENT, c);
      ColorOf(l.specular, c);
      glLightfv(id, GL_SPECULAR, c);
      if (l.type == kGfxLightDirectional) {
        // The device gives the way the light travels; GL wants the way towards the light.
        const GLfloat towards[4] = {-l.direction.x, -l.direction.y, -l.direction.z, 0.0f};
        glLightfv(id, GL_POSITION, towards);
        // A cutoff of 180 degrees switches the cone off. It is sent explicitly, because the slot
        // may have held a spot light before. The 0 in the position's last component marks a
        // direction, and the GL applies no attenuation to those.
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
      } else {
        const GLfloat at[4] = {l.position.x, l.position.y, l.position.z, 1.0f};
        glLightfv(id, GL_POSITION, at);
        // The range has no GL counterpart: a point light reaches every distance here.
        float a0 = std::max(l.attenuation0, 0.0f), a1 = std::max(l.attenuation1, 0.0f),
              a2 = std::max(l.attenuation2, 0.0f);
        // The GL divides by the sum of the attenuation terms, so all zeros would divide by zero; a
        // constant 1 means no fading. Negative factors were raised to 0 before this because the GL
        // rejects them.
        if (a0 == 0.0f && a1 == 0.0f && a2 == 0.0f) a0 = 1.0f;
        glLightf(id, GL_CONSTANT_ATTENUATION, a0);
        glLightf(id, GL_LINEAR_ATTENUATION, a1);
        glLightf(id, GL_QUADRATIC_ATTENUATION, a2);
        if (l.type == kGfxLightSpot) {
          const GLfloat dir[3] = {l.direction.x, l.direction.y, l.direction.z};
          glLightfv(id, GL_SPOT_DIRECTION, dir);
          // The device's angle is the full cone in radians, the GL's is half of it in degrees, so
          // the factor is 180 / pi / 2. A cone of pi / 2 gives 45 degrees. The clamp keeps to what
          // the GL accepts for a cone, at most 90.
          glLightf(id, GL_SPOT_CUTOFF, std::clamp(l.phi * 28.6478898f, 0.0f, 90.0f));
          glLightf(id, GL_SPOT_EXPONENT, std::clamp(l.falloff, 0.0f, 128.0f));
        } else {
          glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
      }
    }
    viewDirty_ = lightsDirty_ = false;
    // The modelview now holds the view alone, so the combined matrix must be loaded below even if
    // the world did not change.
    worldDirty_ = true;
    ++stateChanges_;
  }
  if (worldDirty_) {
    GfxMatrix modelView =
        GfxMultiply(state_.transforms[kGfxTransformWorld], state_.transforms[kGfxTransformView]);
    glLoadMatrixf(modelView.m);
    worldDirty_ = false;
    ++stateChanges_;
  }
}

void GlDevice::ApplyColorMaterial() {
  // Vertex colours stand in for the material's diffuse (and ambient) colour only when the
  // vertices have one.
  const uint32_t* rs = state_.renderStates;
  GLenum want = 0;
  if (rs[kGfxRsColorVertex] && (state_.fvf & kGfxFvfDiffuse)) {
    const bool diffuse = rs[kGfxRsDiffuseMaterialSource] == kGfxMcsColor1;
    const bool ambient = rs[kGfxRsAmbientMaterialSource] == kGfxMcsColor1;
    // With one source naming the first vertex colour and the other not, only that one follows the
    // vertices. Other sources, including the second colour, leave the material's own value in use.
    want = diffuse && ambient ? GL_AMBIENT_AND_DIFFUSE
           : diffuse          ? GL_DIFFUSE
           : ambient          ? GL_AMBIENT
                              : 0;
  }
  if (want == appliedColorMaterial_) return;
  ++stateChanges_;
  if (want != 0) {
    // The tracked property is chosen before tracking is switched on, since the GL copies the
    // current colour into the material at that moment and would otherwise overwrite the wrong
    // property.
    glColorMaterial(GL_FRONT_AND_BACK, want);
    glEnable(GL_COLOR_MATERIAL);
  } else {
    glDisable(GL_COLOR_MATERIAL);
  }
  // While tracking, GL wrote vertex colours into the material; put the real one back.
  materialDirty_ = true;
  appliedColorMaterial_ = want;
}

void GlDevice::ApplyMaterial() {
  if (!materialDirty_) return;
  materialDirty_ = false;
  ++stateChanges_;
  const GfxMaterial& m = state_.material;
  GLfloat c[4];
  ColorOf(m.diffuse, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
  ColorOf(m.ambient, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
  // A black specular colour stands in while the state is off, so highlights vanish without
  // touching the material GetMaterial returns.
  ColorOf(state_.renderStates[kGfxRsSpecularEnable] ? m.specular : GfxColorValue{}, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
  ColorOf(m.emissive, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  // The GL refuses a shininess outside 0 to 128, and a refused call would leave the previous
  // material's value in place.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
}

// Textures are looked at on each draw, so SetTexture needs no flag. A disabled colour operation
// turns texturing off for the whole stage, alpha included.
void GlDevice::ApplyTexture() {
  GlTexture* t = textures_[0];
  const uint32_t* ts = state_.stageStates[0];
  const bool texturing = t != nullptr && ts[kGfxTssColorOp] != kGfxTopDisable;
  if (texturing != appliedTexturing_ || force_) {
    SetEnabled(GL_TEXTURE_2D, texturing);
    appliedTexturing_ = texturing;
    ++stateChanges_;
  }
  // The old texture stays bound while texturing is off, so switching back to it costs one enable
  // and no bind.
  if (!texturing) return;
  if (t->name_ != appliedTexture_) {
    glBindTexture(GL_TEXTURE_2D, t->name_);
    appliedTexture_ = t->name_;
    ++stateChanges_;
  }
  // The stage's sampler goes to whichever texture is bound, and only where it differs.
  const bool linearMin = ts[kGfxTssMinFilter] == kGfxFilterLinear;
  GLint min = linearMin ? GL_LINEAR : GL_NEAREST;
  // The mip filter picks between and within levels in one GL value. Without one, only the base
  // level is used, whatever levels the texture has.
  if (ts[kGfxTssMipFilter] == kGfxFilterPoint) {
    min = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  } else if (ts[kGfxTssMipFilter] == kGfxFilterLinear) {
    min = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  }
  const GLint mag = ts[kGfxTssMagFilter] == kGfxFilterLinear ? GL_LINEAR : GL_NEAREST;
  auto wrap = [](uint32_t a) { return a == kGfxAddressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; };
  const GLint s = wrap(ts[kGfxTssAddressU]), tw = wrap(ts[kGfxTssAddressV]);
  if (min != t->minFilter_ || mag != t->magFilter_ || s != t->wrapS_ || tw != t->wrapT_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, tw);
    t->minFilter_ = min;
    t->magFilter_ = mag;
    t->wrapS_ = s;
    t->wrapT_ = tw;
    ++stateChanges_;
  }
}

void GlDevice::ApplyArrays(int vertexCount, const uint8_t* v, int stride) {
  const uint32_t fvf = state_.fvf;
  // Only the difference between the old and new formats is switched, and the fallback values are
  // set again with it: after a draw that used an array, the GL's current value for that attribute
  // is undefined.
  if (fvf != appliedFvf_) {
    const uint32_t had = appliedFvf_;
    appliedFvf_ = fvf;
    ++stateChanges_;
    auto arrays = [&](uint32_t bit, GLenum array) {
      if ((fvf & bit) != (had & bit)) {
        if (fvf & bit) {
          glEnableClientState(array);
        } else {
          glDisableClientState(array);
        }
      }
    };
    arrays(kGfxFvfNormal, GL_NORMAL_ARRAY);
    arrays(kGfxFvfDiffuse, GL_COLOR_ARRAY);
    arrays(kGfxFvfTex1, GL_TEXTURE_COORD_ARRAY);
    // What the device uses for parts the vertices lack: no normal, white, texel (0, 0).
    if (!(fvf & kGfxFvfNormal)) glNormal3f(0.0f, 0.0f, 0.0f);
    if (!(fvf & kGfxFvfDiffuse)) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (!(fvf & kGfxFvfTex1)) glTexCoord2f(0.0f, 0.0f);
  }
  // Walks the layout in bit order, each part moving the next one on. With position, normal, colour
  // and texture coordinates the offsets are 0, 12, 24 and 28, and the vertex is 36 bytes. Without
  // the normal the colour sits at 12 and the coordinates at 16.
  int offset = 12;
  // The pointers lead into the caller's memory and may differ each time, so they are set on each
  // draw. The data has to stay in place only until the draw call returns.
  glVertexPointer(3, GL_FLOAT, stride, v);
  if (fvf & kGfxFvfNormal) {
    glNormalPointer(GL_FLOAT, stride, v + offset);
    offset += 12;
  }
  if (fvf & kGfxFvfDiffuse) {
    if (bgraColors_) {
      glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, v + offset);
    } else {
      // Colours are B, G, R, A bytes; without BGRA arrays they go through an R, G, B, A copy.
      swizzled_.resize(static_cast<size_t>(vertexCount) * 4);
      for (int i = 0; i < vertexCount; ++i) {
        const uint8_t* c = v + static_cast<size_t>(i) * stride + offset;
        uint8_t* out = swizzled_.data() + static_cast<size_t>(i) * 4;
        out[0] = c[2];
        out[1] = c[1];
        out[2] = c[0];
        out[3] = c[3];
      }
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, swizzled_.data());
    }
    offset += 4;
  }
  if (fvf & kGfxFvfTex1) glTexCoordPointer(2, GL_FLOAT, stride, v + offset);
}

// The order matters. Render states and colour tracking can both mark the material dirty, so
// ApplyMaterial follows them. `force_` is cleared only after ApplyTexture, the last step that
// reads it. The arrays come last because they depend on nothing but the vertex format and this
// draw's data.
void GlDevice::Flush(int vertexCount, const uint8_t* vertices, int stride) {
  if (renderStatesDirty_ || force_) ApplyRenderStates();
  if (stageDirty_ || force_) ApplyStage();
  renderStatesDirty_ = stageDirty_ = false;
  ApplyMatricesAndLights();
  ApplyColorMaterial();
  ApplyMaterial();
  ApplyTexture();
  force_ = false;
  ApplyArrays(vertexCount, vertices, stride);
}

// Six types map one to one; anything that is not one of the first five draws as a fan.
GLenum PrimitiveGl(GfxPrimitiveType type) {
  switch (type) {
    case kGfxPrimPointList:
      return GL_POINTS;
    case kGfxPrimLineList:
      return GL_LINES;
    case kGfxPrimLineStrip:
      return GL_LINE_STRIP;
    case kGfxPrimTriangleList:
      return GL_TRIANGLES;
    case kGfxPrimTriangleStrip:
      return GL_TRIANGLE_STRIP;
    default:
      return GL_TRIANGLE_FAN;
  }
}

// The arguments are checked before the flush, so a refused draw sends nothing and leaves the dirty
// flags for the next one. A GL error from the draw itself is not collected here, which spares a
// query per draw; the return value speaks only of the checks.
GfxResult GlDevice::DrawPrimitiveUP(GfxPrimitiveType type, int primitiveCount, const void* vertices,
                                    int stride) {
  GfxResult r = GfxValidateDraw(state_, type, primitiveCount, vertices, stride);
  if (r != kGfxOk) return r;
  const int count = GfxVerticesOf(type, primitiveCount);
  Flush(count, static_cast<const uint8_t*>(vertices), stride);
  glDrawArrays(PrimitiveGl(type), 0, count);
  return kGfxOk;
}

GfxResult GlDevice::DrawIndexedPrimitiveUP(GfxPrimitiveType type, int minVertexIndex,
                                           int numVertices, int primitiveCount, const void* indices,
                                           GfxFormat indexFormat, const void* vertices,
                                           int stride) {
  GfxResult r = GfxValidateIndexedDraw(state_, type, minVertexIndex, numVertices, primitiveCount,
                                       indices, indexFormat, vertices, stride);
  if (r != kGfxOk) return r;
  // Indices count from the start of `vertices`, not from `minVertexIndex`, so the colour copy must
  // reach up to the last vertex used: with a minimum of 10 and 20 vertices it covers 30, including
  // the 10 in front.
  Flush(minVertexIndex + numVertices, static_cast<const uint8_t*>(vertices), stride);
  glDrawElements(PrimitiveGl(type), GfxVerticesOf(type, primitiveCount),
                 indexFormat == kGfxFmtIndex16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, indices);
  return kGfxOk;
}

}  // namespace

// Returns null when the video system cannot start, so the caller can try something else. The GL
// itself is not tested here; that happens at the first query that needs it or in CreateDevice. The
// caller owns the reference it receives.
GfxAdapter* CreateGlAdapter() {
  GlAdapter* adapter = new GlAdapter;
  if (!adapter->Start()) {
    adapter->Release();
    return nullptr;
  }
  return adapter;
}

}  // namespace platform
