#pragma once
// A graphics back end without GPU or window, for tests. It is told which display modes,
// formats, sample counts and capabilities exist, when calls fail and when the device is lost;
// it logs every call in order and keeps a CPU back buffer that Clear fills, so renderer code
// can be checked pixel by pixel without a display.
//
// It is stricter than the GL back end where the device it stands in for is strict: a full
// screen mode must be one of the listed modes, a windowed back buffer must have the desktop's
// format, the depth format must be accepted, and Reset is refused while the device is lost.
//
// Use: make a RecordingGfx, set its config, Install() it; CreateGfxAdapter then hands out
// adapters over it until Uninstall() (or its destruction).

#include <deque>
#include <string>
#include <vector>

#include "platform/GfxDevice.h"
#include "platform/GfxStateBlock.h"
#include "platform/GfxSurfaceBase.h"

namespace platform {

enum RecordedCallKind : int32_t {
  kRecCreateDevice,
  kRecReset,
  kRecTestCooperativeLevel,
  kRecPresent,
  kRecClear,
  kRecBeginScene,
  kRecEndScene,
  kRecSetRenderState,
  kRecSetTextureStageState,
  kRecSetTransform,
  kRecSetLight,
  kRecLightEnable,
  kRecSetMaterial,
  kRecSetViewport,
  kRecCreateTexture,
  kRecSetTexture,
  kRecSetFvf,
  kRecDraw,               // value: index into RecordingGfx::draws
  kRecCopyRects,          // rect: the first source rectangle; index, subIndex: its destination
  kRecRenderTargetBegin,  // value: id of the target texture
  kRecRenderTargetEnd,
};

struct RecordedCall {
  explicit RecordedCall(RecordedCallKind k) : kind(k) {}
  RecordedCallKind kind;
  int32_t index = 0;     // state, stage, transform kind or light index
  int32_t subIndex = 0;  // stage state within a stage
  uint32_t value = 0;    // state value, clear flags, enable flag
  GfxResult result = kGfxOk;
  GfxColor color = 0;    // Clear
  float z = 0.0f;        // Clear
  uint32_t stencil = 0;  // Clear
  GfxRect rect;          // Clear (the first rectangle touched) or viewport as a rectangle
};

// One draw as the device saw it, with the state it drew under.
struct RecordedDraw {
  GfxPrimitiveType type = kGfxPrimTriangleList;
  int32_t primitiveCount = 0;
  int32_t vertexCount = 0;  // vertices read (indexed: the vertex range given)
  int32_t indexCount = 0;   // 0 for a draw without indices
  GfxFormat indexFormat = kGfxFmtUnknown;
  int32_t stride = 0;
  uint32_t fvf = 0;
  int32_t textureId = 0;  // stage 0; 0 when none is bound
  int32_t targetId = 0;   // texture drawn into; 0 for the back buffer
  uint32_t renderStates[kGfxRenderStateCount] = {};
  uint32_t stageStates[kGfxStageStateCount] = {};  // stage 0
  GfxMatrix transforms[kGfxTransformCount] = {};
  std::vector<uint8_t> vertices;  // the first kMaxCopied bytes
  std::vector<uint32_t> indices;  // the first kMaxCopied indices
  static constexpr size_t kMaxCopied = 4096;
};

// The entry points failures can be injected into.
enum RecordingEntry : int32_t {
  kRecEntryGetDeviceCaps,
  kRecEntryGetAdapterDisplayMode,
  kRecEntryCreateDevice,
  kRecEntryReset,
  kRecEntryPresent,
  kRecEntryCreateTexture,
  kRecEntryCopyRects,
  kRecEntryCreateRenderToSurface,
  kRecEntryCount
};

// Counted from when it is set: the next `skip` calls succeed, the `count` after them fail.
struct RecordingFailure {
  GfxResult result = kGfxOk;
  int skip = 0;
  int count = 0;  // -1: every later call fails
};

struct RecordingGfxConfig {
  std::vector<GfxDisplayMode> modes;  // in adapter order
  GfxDisplayMode desktopMode{1024, 768, 60, kGfxFmtX8R8G8B8};
  GfxCaps caps{2048, 2048, false, 4, true};
  // Accepted as depth-stencil surfaces; a listed format may still fail the match check.
  std::vector<GfxFormat> depthFormats{kGfxFmtD16, kGfxFmtD24X8, kGfxFmtD32, kGfxFmtD24S8};
  std::vector<GfxFormat> unmatchedDepthFormats;
  std::vector<GfxMultisample> multisampleTypes{2, 4};
  // Results TestCooperativeLevel returns, one per call, then kGfxOk. A lost or not-reset
  // device refuses to present; Reset is refused while lost.
  std::deque<GfxResult> cooperativeScript;
  RecordingFailure failures[kRecEntryCount];
};

class RecordingDevice;
class RecordingGfx;  // below
class RecordingTexture;

// The back buffer, a texture level or an image surface.
class RecordingSurface : public GfxSurfaceBase {
 public:
  RecordingSurface(RecordingGfx* owner, RecordingDevice* device, Kind kind,
                   const GfxSurfaceDesc& desc, RecordingTexture* texture, int level);
  ~RecordingSurface() override;

  Kind kind() const { return kind_; }
  RecordingTexture* texture() const { return texture_; }
  int level() const { return level_; }
  const GfxSurfaceDesc& desc() const { return desc_; }
  // Image surfaces: the bytes, rows `pitch` apart.
  std::vector<uint8_t>& bytes() { return bytes_; }
  int pitch() const { return pitch_; }

 private:
  friend class RecordingDevice;
  friend class RecordingRenderToSurface;
  RecordingGfx* owner_;
  RecordingDevice* device_;  // null once the device is gone
  RecordingTexture* texture_;  // holds a reference
};

class RecordingRenderToSurface : public GfxRenderToSurface {
 public:
  RecordingRenderToSurface(RecordingGfx* owner, RecordingDevice* device, int width, int height,
                           GfxFormat format);
  ~RecordingRenderToSurface() override;
  GfxResult BeginScene(GfxSurface* surface) override;
  GfxResult EndScene() override;

 private:
  friend class RecordingDevice;
  RecordingGfx* owner_;
  RecordingDevice* device_;
  int width_, height_;
  GfxFormat format_;
  RecordingSurface* target_ = nullptr;  // while drawing; holds a reference
  bool begunScene_ = false;
  GfxViewport savedViewport_;
};

// A texture in system memory; render targets too keep their texels here, so tests can read
// what was cleared or copied into them. Ids count from 1 in creation order.
class RecordingTexture : public GfxTextureBase {
 public:
  RecordingTexture(RecordingGfx* owner, RecordingDevice* device, int id, const GfxSurfaceDesc& desc,
                   int levels);
  ~RecordingTexture() override;

  GfxResult LockRect(int level, GfxLockedRect* locked) override;
  GfxResult UnlockRect(int level) override;
  GfxResult LockSubRect(int level, const GfxRect& rect, GfxLockedRect* locked) override;
  GfxResult GetSurfaceLevel(int level, GfxSurface** surface) override;

  int id() const { return id_; }
  int lockCount() const { return lockCount_; }
  // The rectangle of the last lock (the whole level for LockRect).
  const GfxRect& lastLockRect() const { return lastLockRect_; }
  const GfxSurfaceDesc& desc() const { return desc_; }
  // The texel at (x, y) of a level as ARGB (GfxDecodeColor).
  GfxColor Texel(int level, int x, int y) const;
  // The bytes of a level, rows `pitch` apart.
  const std::vector<uint8_t>& LevelBytes(int level) const { return levels_[level].bytes; }
  int LevelPitch(int level) const { return levels_[level].pitch; }

 private:
  friend class RecordingDevice;
  RecordingGfx* owner_;
  RecordingDevice* device_;  // null once the device is gone
  int id_;
  int lockCount_ = 0;
  GfxRect lastLockRect_;
};

class RecordingGfx {
 public:
  RecordingGfx();
  ~RecordingGfx();
  RecordingGfx(const RecordingGfx&) = delete;
  RecordingGfx& operator=(const RecordingGfx&) = delete;

  void Install();
  void Uninstall();

  RecordingGfxConfig config;
  std::vector<RecordedCall> log;
  std::vector<RecordedDraw> draws;
  // Parameters of the last CreateDevice or Reset that succeeded.
  GfxPresentParams lastParams;
  GfxVertexProcessing lastProcessing = kGfxSoftwareVertexProcessing;
  // Live objects, for leak checks.
  int liveAdapters = 0;
  int liveDevices = 0;
  int liveTextures = 0;
  int liveSurfaces = 0;
  int liveRenderToSurfaces = 0;
  // Objects in the default pool (render-target textures, render-to-surface objects, back
  // buffer surfaces); Reset is refused while any live.
  int liveDefaultPoolObjects = 0;

  // The live device, or null.
  RecordingDevice* device() const { return device_; }

  std::vector<RecordedCall> CallsOf(RecordedCallKind kind) const;
  int CountOf(RecordedCallKind kind) const;

  // Whether the injected failure for `entry` hits this call (uses it up).
  bool FailsNow(RecordingEntry entry);

 private:
  friend class RecordingDevice;
  RecordingDevice* device_ = nullptr;
};

class RecordingDevice : public GfxDevice {
 public:
  RecordingDevice(RecordingGfx* owner, const GfxPresentParams& params);
  ~RecordingDevice() override;

  GfxResult TestCooperativeLevel() override;
  GfxResult Reset(const GfxPresentParams& params) override;
  GfxResult Present() override;
  GfxResult Clear(int rectCount, const GfxRect* rects, uint32_t flags, GfxColor color, float z,
                  uint32_t stencil) override;
  GfxResult BeginScene() override;
  GfxResult EndScene() override;
  GfxResult SetRenderState(GfxRenderState state, uint32_t value) override;
  GfxResult GetRenderState(GfxRenderState state, uint32_t* value) override;
  GfxResult SetTextureStageState(int stage, GfxStageState state, uint32_t value) override;
  GfxResult GetTextureStageState(int stage, GfxStageState state, uint32_t* value) override;
  GfxResult SetTransform(GfxTransform kind, const GfxMatrix& matrix) override;
  GfxResult GetTransform(GfxTransform kind, GfxMatrix* matrix) override;
  GfxResult SetLight(int index, const GfxLight& light) override;
  GfxResult GetLight(int index, GfxLight* light) override;
  GfxResult LightEnable(int index, bool enable) override;
  GfxResult GetLightEnable(int index, bool* enabled) override;
  GfxResult SetMaterial(const GfxMaterial& material) override;
  GfxResult GetMaterial(GfxMaterial* material) override;
  GfxResult SetViewport(const GfxViewport& viewport) override;
  GfxResult GetViewport(GfxViewport* viewport) override;
  GfxResult CreateTexture(int width, int height, int levels, uint32_t usage, GfxFormat format,
                          GfxPool pool, GfxTexture** texture) override;
  GfxResult SetTexture(int stage, GfxTexture* texture) override;
  GfxResult SetFVF(uint32_t fvf) override;
  GfxResult DrawPrimitiveUP(GfxPrimitiveType type, int primitiveCount, const void* vertices,
                            int stride) override;
  GfxResult DrawIndexedPrimitiveUP(GfxPrimitiveType type, int minVertexIndex, int numVertices,
                                   int primitiveCount, const void* indices, GfxFormat indexFormat,
                                   const void* vertices, int stride) override;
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

  const GfxStateBlock& state() const { return state_; }
  const GfxPresentParams& params() const { return params_; }
  int width() const { return params_.backBufferWidth; }
  int height() const { return params_.backBufferHeight; }
  // Back buffer as ARGB, top row first.
  GfxColor Pixel(int x, int y) const { return backBuffer_[Index(x, y)]; }
  void PaintPixel(int x, int y, GfxColor color) { backBuffer_[Index(x, y)] = color; }
  float Depth(int x, int y) const { return depth_[Index(x, y)]; }
  uint32_t Stencil(int x, int y) const { return stencil_[Index(x, y)]; }
  int presentCount() const { return presentCount_; }
  RecordingTexture* texture(int stage) const { return textures_[stage]; }
  // The render-target level being drawn into, or null for the back buffer.
  RecordingSurface* target() const { return target_; }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width() + x; }
  void Allocate();
  GfxResult Log(RecordedCall call);
  void RecordDraw(GfxPrimitiveType type, int primitiveCount, int vertexCount, const void* vertices,
                  int stride, const void* indices, GfxFormat indexFormat);
  friend class RecordingTexture;
  friend class RecordingSurface;
  friend class RecordingRenderToSurface;
  GfxResult Copy(RecordingSurface* source, const GfxRect* rects, int rectCount,
                 RecordingSurface* dest, const GfxPoint* points, RecordedCall* call);

  RecordingGfx* owner_;
  GfxPresentParams params_;
  GfxStateBlock state_;
  GfxResult cooperative_ = kGfxOk;
  std::vector<GfxColor> backBuffer_;
  std::vector<float> depth_;
  std::vector<uint32_t> stencil_;
  int presentCount_ = 0;
  RecordingTexture* textures_[kGfxMaxTextureStages] = {};
  std::vector<RecordingTexture*> liveTextures_;
  std::vector<RecordingSurface*> liveSurfaces_;
  std::vector<RecordingRenderToSurface*> liveRenderToSurfaces_;
  RecordingSurface* target_ = nullptr;
  int nextTextureId_ = 1;
};

}  // namespace platform
