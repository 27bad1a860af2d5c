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
#include <vector>

#include "platform/GfxDevice.h"
#include "platform/GfxStateBlock.h"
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

  template <typename F>
  static bool Load(F* slot, const char* name) {
    *slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return *slot != nullptr;
  }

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
           Load(&BlitFramebuffer, "glBlitFramebuffer");
  }
};

bool HasExtension(const char* name) { return SDL_GL_ExtensionSupported(name) == SDL_TRUE; }

// What the GL driver offers, probed once on a hidden window.
struct GlProbe {
  bool done = false;
  bool usable = false;
  GLint maxTextureSize = 0;
  GLint maxTextureUnits = 0;
  GLint maxSamples = 0;
};

bool ContextUsable() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) return false;
  int major = 0, minor = 0;
  if (SDL_sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  if (major < 2 || (major == 2 && minor < 1)) return false;
  return major >= 3 || HasExtension("GL_ARB_framebuffer_object");
}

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

bool IsDisplayFormat(GfxFormat f) {
  return f == kGfxFmtX8R8G8B8 || f == kGfxFmtR5G6B5 || f == kGfxFmtX1R5G5B5 || f == kGfxFmtR8G8B8 ||
         f == kGfxFmtA8R8G8B8;
}

class GlAdapter;

class GlDevice : public GfxDevice {
 public:
  GlDevice(GlAdapter* adapter, WindowHandle* window, SDL_GLContext context, const GlFbo& fbo);
  ~GlDevice() override;

  GfxResult Init(const GfxPresentParams& params) { return Configure(params); }

  GfxResult TestCooperativeLevel() override { return kGfxOk; }
  GfxResult Reset(const GfxPresentParams& params) override;
  GfxResult Present() override;
  GfxResult Clear(int rectCount, const GfxRect* rects, uint32_t flags, GfxColor color, float z,
                  uint32_t stencil) override;
  GfxResult BeginScene() override { return state_.BeginScene(); }
  GfxResult EndScene() override { return state_.EndScene(); }
  GfxResult SetRenderState(GfxRenderState state, uint32_t value) override {
    return state_.SetRenderState(state, value);
  }
  GfxResult GetRenderState(GfxRenderState state, uint32_t* value) override {
    return state_.GetRenderState(state, value);
  }
  GfxResult SetTextureStageState(int stage, GfxStageState state, uint32_t value) override {
    return state_.SetTextureStageState(stage, state, value);
  }
  GfxResult GetTextureStageState(int stage, GfxStageState state, uint32_t* value) override {
    return state_.GetTextureStageState(stage, state, value);
  }
  GfxResult SetTransform(GfxTransform kind, const GfxMatrix& matrix) override;
  GfxResult GetTransform(GfxTransform kind, GfxMatrix* matrix) override {
    return state_.GetTransform(kind, matrix);
  }
  GfxResult SetLight(int index, const GfxLight& light) override {
    return state_.SetLight(index, light);
  }
  GfxResult GetLight(int index, GfxLight* light) override { return state_.GetLight(index, light); }
  GfxResult LightEnable(int index, bool enable) override {
    return state_.LightEnable(index, enable);
  }
  GfxResult GetLightEnable(int index, bool* enabled) override {
    return state_.GetLightEnable(index, enabled);
  }
  GfxResult SetMaterial(const GfxMaterial& material) override {
    state_.material = material;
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
  GfxResult ReadBackBuffer(int x, int y, int width, int height, GfxColor* out) override;
  GfxResult ReadPresented(int x, int y, int width, int height, GfxColor* out) override;
  GfxResult ReadDepth(int x, int y, int width, int height, float* out) override;

 private:
  GfxResult Configure(const GfxPresentParams& params);
  GfxResult BuildFramebuffers();
  void DestroyFramebuffers();
  void PlaceWindow();
  void Resolve();
  void BlitToWindow();
  void LoadMatrices();
  void ApplyViewport();
  GfxResult CheckGlError();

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
  GLuint resolveColorRb_ = 0;
};

class GlAdapter : public GfxAdapter {
 public:
  GlAdapter() = default;
  ~GlAdapter() override {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start() {
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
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
    if (!IsDisplayFormat(adapterFormat)) return kGfxErrInvalidCall;
    if (usage & kGfxUsageDepthStencil) {
      if (type != kGfxResSurface && type != kGfxResTexture) return kGfxErrInvalidCall;
      // Formats with a few stencil bits have no GL storage.
      return DepthStorage(format) != 0 ? kGfxOk : kGfxErrNotAvailable;
    }
    if (GfxFormatBytes(format) == 0) return kGfxErrNotAvailable;
    if (usage & kGfxUsageRenderTarget) {
      bool ok = format == kGfxFmtX8R8G8B8 || format == kGfxFmtA8R8G8B8 || format == kGfxFmtR5G6B5;
      return ok ? kGfxOk : kGfxErrNotAvailable;
    }
    return kGfxOk;
  }

  GfxResult CheckDepthStencilMatch(GfxFormat adapterFormat, GfxFormat renderTargetFormat,
                                   GfxFormat depthFormat) override {
    if (!IsDisplayFormat(adapterFormat) || GfxFormatBytes(renderTargetFormat) == 0) {
      return kGfxErrInvalidCall;
    }
    return DepthStorage(depthFormat) != 0 ? kGfxOk : kGfxErrNotAvailable;
  }

  GfxResult CheckDeviceMultiSampleType(GfxFormat surfaceFormat, bool /*windowed*/,
                                       GfxMultisample type) override {
    if (GfxFormatBytes(surfaceFormat) == 0) return kGfxErrInvalidCall;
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
    if ((SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL) == 0) return kGfxErrInvalidCall;
    SetGlWindowAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
    if (context == nullptr) return kGfxErrNotAvailable;
    GlFbo fbo;
    if (!ContextUsable() || !fbo.LoadAll()) {
      SDL_GL_DeleteContext(context);
      return kGfxErrNotAvailable;
    }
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
    listed_ = true;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
      GfxFormat format = FormatOfSdl(m.format);
      if (format == kGfxFmtUnknown) continue;
      Add({m.w, m.h, m.refresh_rate, format});
    }
    // The game's own size is always offered: where the desktop has no such mode, full screen
    // becomes a desktop-sized window the picture is scaled into.
    GfxDisplayMode desktop;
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
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return probe_;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context != nullptr) {
      if (ContextUsable()) {
        probe_.usable = true;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &probe_.maxTextureSize);
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &probe_.maxTextureUnits);
        glGetIntegerv(GL_MAX_SAMPLES, &probe_.maxSamples);
        while (glGetError() != GL_NO_ERROR) {
        }
      }
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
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
  SDL_GL_MakeCurrent(window_->sdl, context_);
  DestroyFramebuffers();
  SDL_GL_DeleteContext(context_);
  adapter_->Release();
}

GfxResult GlDevice::Configure(const GfxPresentParams& params) {
  params_ = params;
  if (params_.backBufferCount == 0) params_.backBufferCount = 1;
  SDL_GL_MakeCurrent(window_->sdl, context_);
  PlaceWindow();
  GfxResult r = BuildFramebuffers();
  if (r != kGfxOk) return r;
  state_.Reset(params_.backBufferWidth, params_.backBufferHeight, params_.enableAutoDepthStencil);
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
  ApplyViewport();
  LoadMatrices();
  SDL_GL_SetSwapInterval(params_.windowed ? 0 : 1);
  return CheckGlError();
}

void GlDevice::PlaceWindow() {
  SDL_Window* w = window_->sdl;
  if (params_.windowed) {
    SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowSize(w, params_.backBufferWidth, params_.backBufferHeight);
    return;
  }
  SDL_DisplayMode mode;
  if (adapter_->FindSdlMode(params_.backBufferWidth, params_.backBufferHeight,
                            params_.fullScreenRefreshRate, &mode)) {
    SDL_SetWindowDisplayMode(w, &mode);
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
  } else {
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

GfxResult GlDevice::BuildFramebuffers() {
  DestroyFramebuffers();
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
  drawFbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveColorRb_ = 0;
}

GfxResult GlDevice::CheckGlError() {
  GLenum error = glGetError();
  GfxResult r = kGfxOk;
  while (error != GL_NO_ERROR) {
    if (r == kGfxOk) r = error == GL_OUT_OF_MEMORY ? kGfxErrOutOfVideoMemory : kGfxErrInvalidCall;
    error = glGetError();
  }
  return r;
}

GfxResult GlDevice::Reset(const GfxPresentParams& params) {
  GfxResult r = GfxValidatePresentParams(params);
  if (r != kGfxOk) return r;
  return Configure(params);
}

void GlDevice::Resolve() {
  if (resolveFbo_ == drawFbo_) return;
  const int w = params_.backBufferWidth, h = params_.backBufferHeight;
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glDisable(GL_SCISSOR_TEST);
  gl_.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

void GlDevice::BlitToWindow() {
  Resolve();
  const int w = params_.backBufferWidth, h = params_.backBufferHeight;
  int dw = w, dh = h;
  SDL_GL_GetDrawableSize(window_->sdl, &dw, &dh);
  // Keep the picture's shape in a scaled full screen: fit it and centre it.
  int outW = dw, outH = dh;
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
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

GfxResult GlDevice::Present() {
  if (state_.sceneDepth != 0) return kGfxErrInvalidCall;
  BlitToWindow();
  SDL_GL_SwapWindow(window_->sdl);
  return CheckGlError();
}

GfxResult GlDevice::Clear(int rectCount, const GfxRect* rects, uint32_t flags, GfxColor color,
                          float z, uint32_t stencil) {
  if ((flags & kGfxClearZBuffer) && !params_.enableAutoDepthStencil) return kGfxErrInvalidCall;
  if ((flags & kGfxClearStencil) &&
      !(params_.enableAutoDepthStencil && GfxDepthHasStencil(params_.autoDepthStencilFormat))) {
    return kGfxErrInvalidCall;
  }
  if (rectCount < 0 || (rectCount > 0 && rects == nullptr)) return kGfxErrInvalidCall;
  std::vector<GfxRect> cut(std::max(rectCount, 1));
  int n = state_.ClearRects(rectCount, rects, cut.data(), static_cast<int>(cut.size()));
  GLbitfield bits = 0;
  if (flags & kGfxClearTarget) bits |= GL_COLOR_BUFFER_BIT;
  if (flags & kGfxClearZBuffer) bits |= GL_DEPTH_BUFFER_BIT;
  if (flags & kGfxClearStencil) bits |= GL_STENCIL_BUFFER_BIT;
  if (bits == 0 || n == 0) return kGfxOk;

  glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
               (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
  glClearDepth(std::clamp(z, 0.0f, 1.0f));
  glClearStencil(static_cast<GLint>(stencil));
  // A clear writes whatever the write masks say.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(~0u);
  glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < n; ++i) {
    glScissor(cut[i].left, cut[i].top, cut[i].right - cut[i].left, cut[i].bottom - cut[i].top);
    glClear(bits);
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(state_.renderStates[kGfxRsZWriteEnable] ? GL_TRUE : GL_FALSE);
  glStencilMask(state_.renderStates[kGfxRsStencilWriteMask]);
  return CheckGlError();
}

GfxResult GlDevice::SetTransform(GfxTransform kind, const GfxMatrix& matrix) {
  GfxResult r = state_.SetTransform(kind, matrix);
  if (r == kGfxOk) LoadMatrices();
  return r;
}

void GlDevice::LoadMatrices() {
  // Row-major row-vector matrices have the memory of GL's column-major column-vector ones.
  GfxMatrix modelView =
      GfxMultiply(state_.transforms[kGfxTransformWorld], state_.transforms[kGfxTransformView]);
  // Projection times F, F = diag(1, -1, 2, 1) with -1 in row 3, column 2: y' = -y for the
  // top-down framebuffers, z' = 2z - w for GL's clip depth.
  GfxMatrix p = state_.transforms[kGfxTransformProjection];
  for (int r = 0; r < 4; ++r) {
    float* row = p.m + r * 4;
    row[1] = -row[1];
    row[2] = 2.0f * row[2] - row[3];
  }
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(p.m);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(modelView.m);
}

GfxResult GlDevice::SetViewport(const GfxViewport& viewport) {
  GfxResult r = state_.SetViewport(viewport);
  if (r == kGfxOk) ApplyViewport();
  return r;
}

void GlDevice::ApplyViewport() {
  const GfxViewport& v = state_.viewport;
  glViewport(v.x, v.y, v.width, v.height);
  glDepthRange(v.minZ, v.maxZ);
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
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  if (params_.backBufferFormat != kGfxFmtA8R8G8B8) {
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) out[i] |= 0xFF000000u;
  }
  return CheckGlError();
}

GfxResult GlDevice::ReadDepth(int x, int y, int width, int height, float* out) {
  if (!params_.enableAutoDepthStencil || params_.multiSampleType != 0) return kGfxErrNotAvailable;
  if (out == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
      static_cast<int64_t>(x) + width > params_.backBufferWidth ||
      static_cast<int64_t>(y) + height > params_.backBufferHeight) {
    return kGfxErrInvalidCall;
  }
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, out);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  return CheckGlError();
}

GfxResult GlDevice::ReadPresented(int x, int y, int width, int height, GfxColor* out) {
  int dw = 0, dh = 0;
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
  glReadPixels(x, dh - y - height, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               rows.data());
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  // The window stores its bottom row first.
  for (int row = 0; row < height; ++row) {
    const GfxColor* src = rows.data() + static_cast<size_t>(height - 1 - row) * width;
    for (int i = 0; i < width; ++i)
      out[static_cast<size_t>(row) * width + i] = src[i] | 0xFF000000u;
  }
  return CheckGlError();
}

}  // namespace

GfxAdapter* CreateGlAdapter() {
  GlAdapter* adapter = new GlAdapter;
  if (!adapter->Start()) {
    adapter->Release();
    return nullptr;
  }
  return adapter;
}

}  // namespace platform
