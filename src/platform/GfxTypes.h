#pragma once
// Vocabulary of the graphics device layer. It keeps the behaviour of the fixed-function device
// the renderer was written against (result codes, formats, states, row-vector matrices, clip
// depth 0..w, top-left image origin), so renderer code reads the same on either back end.
// Enum values are our own; only their meaning is shared with that device.

#include <cstdint>

namespace platform {

enum GfxResult : int32_t {
  kGfxOk = 0,
  kGfxErrOutOfMemory,  // the system's generic out-of-memory code
  kGfxErrOutOfVideoMemory,
  kGfxErrWrongTextureFormat,
  kGfxErrUnsupportedColorOperation,
  kGfxErrUnsupportedColorArg,
  kGfxErrUnsupportedAlphaOperation,
  kGfxErrUnsupportedAlphaArg,
  kGfxErrTooManyOperations,
  kGfxErrConflictingTextureFilter,
  kGfxErrUnsupportedFactorValue,
  kGfxErrConflictingRenderState,
  kGfxErrUnsupportedTextureFilter,
  kGfxErrConflictingTexturePalette,
  kGfxErrDriverInternalError,
  kGfxErrNotFound,
  kGfxErrMoreData,
  kGfxErrDeviceLost,
  kGfxErrDeviceNotReset,
  kGfxErrNotAvailable,
  kGfxErrInvalidDevice,
  kGfxErrInvalidCall,
  kGfxErrDriverInvalidCall,
  kGfxErrGeneric,  // anything without a code of its own
};

inline bool GfxFailed(GfxResult r) { return r != kGfxOk; }

// The user-facing text of a result, the published name for the device's own codes.
const char* GfxResultText(GfxResult result);

enum GfxFormat : int32_t {
  kGfxFmtUnknown = 0,
  kGfxFmtR8G8B8,
  kGfxFmtA8R8G8B8,
  kGfxFmtX8R8G8B8,
  kGfxFmtR5G6B5,
  kGfxFmtX1R5G5B5,
  kGfxFmtA1R5G5B5,
  kGfxFmtA4R4G4B4,
  kGfxFmtX4R4G4B4,
  kGfxFmtD16,
  kGfxFmtD24X8,
  kGfxFmtD32,
  kGfxFmtD15S1,
  kGfxFmtD24X4S4,
  kGfxFmtD24S8,
  kGfxFmtIndex16,
  kGfxFmtIndex32,
};

// Bytes per pixel of a colour format (0 for depth, index and unknown formats).
int GfxFormatBytes(GfxFormat format);
bool GfxIsDepthFormat(GfxFormat format);
bool GfxDepthHasStencil(GfxFormat format);

enum GfxUsage : uint32_t {
  kGfxUsageNone = 0,
  kGfxUsageRenderTarget = 1,
  kGfxUsageDepthStencil = 2,
};

enum GfxResourceType : int32_t {
  kGfxResSurface = 1,
  kGfxResTexture = 2,
};

enum GfxPool : int32_t {
  kGfxPoolDefault = 0,
  kGfxPoolManaged = 1,
  kGfxPoolSystemMem = 2,
};

enum GfxSwapEffect : int32_t {
  kGfxSwapDiscard = 1,
};

// Sample counts: 0 none, 2..16 that many samples. 1 exists in the numbering but no adapter
// offers it.
using GfxMultisample = int32_t;

enum GfxVertexProcessing : int32_t {
  kGfxSoftwareVertexProcessing = 1,
  kGfxHardwareVertexProcessing = 2,
};

struct GfxDisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t refreshRate = 0;  // Hz, 0 = adapter default
  GfxFormat format = kGfxFmtUnknown;
};

struct GfxCaps {
  int32_t maxTextureWidth = 0;
  int32_t maxTextureHeight = 0;
  bool squareOnlyTextures = false;
  int32_t maxSimultaneousTextures = 0;
  bool hardwareTransformAndLight = false;
};

struct WindowHandle;  // platform/Window.h

// Whether Present holds frames to the display's refresh. Paced, the device waits for the
// refresh where the driver offers that, and otherwise sleeps to the display mode's rate, so a
// screen that changes little costs little. Benchmarks and tests that count frames ask for none.
enum GfxPresentPacing : int32_t { kGfxPaceRefresh = 0, kGfxPaceNone = 1 };

struct GfxPresentParams {
  int32_t backBufferWidth = 0;
  int32_t backBufferHeight = 0;
  GfxFormat backBufferFormat = kGfxFmtUnknown;
  int32_t backBufferCount = 0;  // 0 reads as 1
  GfxMultisample multiSampleType = 0;
  GfxSwapEffect swapEffect = kGfxSwapDiscard;
  WindowHandle* deviceWindow = nullptr;  // null: the window given at creation
  bool windowed = false;
  bool enableAutoDepthStencil = false;
  GfxFormat autoDepthStencilFormat = kGfxFmtUnknown;
  int32_t fullScreenRefreshRate = 0;
  GfxPresentPacing pacing = kGfxPaceRefresh;
};

// The checks every back end makes on presentation parameters before using them: a sane size,
// a colour back-buffer format, a depth format when an automatic depth buffer is asked for,
// and no one-sample multisampling.
GfxResult GfxValidatePresentParams(const GfxPresentParams& params);

// A format an adapter can show on the desktop and so take as its adapter format.
bool GfxIsDisplayFormat(GfxFormat format);

// The answer every back end gives to a format query. Only whether a depth format has storage
// differs between them, so the caller says that in `depthAvailable`.
GfxResult GfxCheckDeviceFormat(GfxFormat adapterFormat, uint32_t usage, GfxResourceType type,
                               GfxFormat format, bool depthAvailable);

// Rectangle and depth range in pixels of the current target, y downwards from the top row.
struct GfxViewport {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

struct GfxRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// A rectangle of at least one pixel inside a width x height level: the only kind a lock of part
// of a texture level takes.
bool GfxRectInside(const GfxRect& rect, int width, int height);

struct GfxPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// 32-bit colour, alpha in the top byte, then red, green, blue.
using GfxColor = uint32_t;

// Row-major, used with row vectors (point times matrix); m[row * 4 + column].
struct GfxMatrix {
  float m[16];
};
GfxMatrix GfxIdentityMatrix();

enum GfxTransform : int32_t {
  kGfxTransformView = 0,
  kGfxTransformProjection = 1,
  kGfxTransformWorld = 2,
  kGfxTransformCount
};

struct GfxColorValue {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct GfxVector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

enum GfxLightType : int32_t {
  kGfxLightPoint = 1,
  kGfxLightSpot = 2,
  kGfxLightDirectional = 3,
};

struct GfxLight {
  GfxLightType type = kGfxLightDirectional;
  GfxColorValue diffuse;
  GfxColorValue specular;
  GfxColorValue ambient;
  GfxVector3 position;
  GfxVector3 direction;  // the way the light travels
  float range = 0.0f;
  float falloff = 0.0f;
  float attenuation0 = 0.0f;
  float attenuation1 = 0.0f;
  float attenuation2 = 0.0f;
  float theta = 0.0f;
  float phi = 0.0f;
};

struct GfxMaterial {
  GfxColorValue diffuse;
  GfxColorValue ambient;
  GfxColorValue specular;
  GfxColorValue emissive;
  float power = 0.0f;
};

inline constexpr int kGfxMaxLights = 8;
inline constexpr int kGfxMaxTextureStages = 8;

// Render states. Values are 32-bit; FogStart and FogEnd hold floats (set them through
// SetRenderStateFloat).
enum GfxRenderState : int32_t {
  kGfxRsZEnable = 0,
  kGfxRsZWriteEnable,
  kGfxRsZFunc,
  kGfxRsStencilEnable,
  kGfxRsStencilFunc,
  kGfxRsStencilRef,
  kGfxRsStencilMask,
  kGfxRsStencilFail,
  kGfxRsStencilZFail,
  kGfxRsStencilPass,
  kGfxRsStencilWriteMask,
  kGfxRsAlphaTestEnable,
  kGfxRsAlphaFunc,
  kGfxRsAlphaRef,
  kGfxRsDitherEnable,
  kGfxRsAlphaBlendEnable,
  kGfxRsSrcBlend,
  kGfxRsDestBlend,
  kGfxRsLighting,
  kGfxRsAmbient,
  kGfxRsCullMode,
  kGfxRsShadeMode,
  kGfxRsFillMode,
  kGfxRsFogEnable,
  kGfxRsFogColor,
  kGfxRsFogTableMode,
  kGfxRsFogVertexMode,
  kGfxRsFogStart,
  kGfxRsFogEnd,
  kGfxRsRangeFogEnable,
  kGfxRsSpecularEnable,
  kGfxRsLocalViewer,
  kGfxRsColorVertex,
  kGfxRsDiffuseMaterialSource,
  kGfxRsSpecularMaterialSource,
  kGfxRsAmbientMaterialSource,
  kGfxRsEmissiveMaterialSource,
  kGfxRsNormalizeNormals,
  kGfxRenderStateCount
};

enum GfxCompare : uint32_t {
  kGfxCmpNever = 1,
  kGfxCmpLess,
  kGfxCmpEqual,
  kGfxCmpLessEqual,
  kGfxCmpGreater,
  kGfxCmpNotEqual,
  kGfxCmpGreaterEqual,
  kGfxCmpAlways,
};

enum GfxBlend : uint32_t {
  kGfxBlendZero = 1,
  kGfxBlendOne,
  kGfxBlendSrcColor,
  kGfxBlendInvSrcColor,
  kGfxBlendSrcAlpha,
  kGfxBlendInvSrcAlpha,
  kGfxBlendDestAlpha,
  kGfxBlendInvDestAlpha,
  kGfxBlendDestColor,
  kGfxBlendInvDestColor,
};

enum GfxStencilOp : uint32_t {
  kGfxStencilKeep = 1,
  kGfxStencilZero,
  kGfxStencilReplace,
  kGfxStencilIncrSat,
  kGfxStencilDecrSat,
  kGfxStencilInvert,
};

// Culling names the on-screen winding of the faces that are dropped.
enum GfxCull : uint32_t {
  kGfxCullNone = 1,
  kGfxCullCw,
  kGfxCullCcw,
};

enum GfxShade : uint32_t {
  kGfxShadeFlat = 1,
  kGfxShadeGouraud,
  kGfxShadePhong,
};

enum GfxFill : uint32_t {
  kGfxFillPoint = 1,
  kGfxFillWireframe,
  kGfxFillSolid,
};

enum GfxFogMode : uint32_t {
  kGfxFogNone = 0,
  kGfxFogExp,
  kGfxFogExp2,
  kGfxFogLinear,
};

enum GfxMaterialSource : uint32_t {
  kGfxMcsMaterial = 0,
  kGfxMcsColor1,
  kGfxMcsColor2,
};

enum GfxStageState : int32_t {
  kGfxTssColorOp = 0,
  kGfxTssColorArg1,
  kGfxTssColorArg2,
  kGfxTssAlphaOp,
  kGfxTssAlphaArg1,
  kGfxTssAlphaArg2,
  kGfxTssMagFilter,
  kGfxTssMinFilter,
  kGfxTssMipFilter,
  kGfxTssAddressU,
  kGfxTssAddressV,
  kGfxStageStateCount
};

enum GfxTextureOp : uint32_t {
  kGfxTopDisable = 1,
  kGfxTopSelectArg1,
  kGfxTopSelectArg2,
  kGfxTopModulate,
};

enum GfxTextureArg : uint32_t {
  kGfxTaDiffuse = 0,
  kGfxTaCurrent,
  kGfxTaTexture,
};

enum GfxTextureFilter : uint32_t {
  kGfxFilterNone = 0,
  kGfxFilterPoint,
  kGfxFilterLinear,
};

enum GfxTextureAddress : uint32_t {
  kGfxAddressWrap = 1,
  kGfxAddressClamp = 3,
};

enum GfxClearFlags : uint32_t {
  kGfxClearTarget = 1,
  kGfxClearZBuffer = 2,
  kGfxClearStencil = 4,
};

enum GfxPrimitiveType : int32_t {
  kGfxPrimPointList = 1,
  kGfxPrimLineList,
  kGfxPrimLineStrip,
  kGfxPrimTriangleList,
  kGfxPrimTriangleStrip,
  kGfxPrimTriangleFan,
};

// How many vertices (or indices) a draw of `primitiveCount` primitives reads; 0 for a count
// below 1 or an unknown type.
int GfxVerticesOf(GfxPrimitiveType type, int primitiveCount);

// Flexible vertex format bits; the layout is in bit order: position, normal, diffuse colour
// (B, G, R, A bytes, as GfxColor in memory), one texture-coordinate pair.
enum GfxFvfBits : uint32_t {
  kGfxFvfXyz = 0x002,
  kGfxFvfNormal = 0x010,
  kGfxFvfDiffuse = 0x040,
  kGfxFvfTex1 = 0x100,
};
// Bytes of one vertex of the format (bits outside the four above count nothing).
int GfxFvfStride(uint32_t fvf);

struct GfxSurfaceDesc {
  GfxFormat format = kGfxFmtUnknown;
  uint32_t usage = kGfxUsageNone;
  GfxPool pool = kGfxPoolManaged;
  int32_t width = 0;
  int32_t height = 0;
};

// A locked texture level: `bits` points at the top row, rows are `pitch` bytes apart.
struct GfxLockedRect {
  int32_t pitch = 0;
  void* bits = nullptr;
};

// An ARGB colour as a texel of a colour format (little-endian, GfxFormatBytes bytes), and back;
// channels a format lacks are dropped, and read back as 0xFF for alpha.
uint32_t GfxEncodeColor(GfxFormat format, GfxColor color);
GfxColor GfxDecodeColor(GfxFormat format, uint32_t texel);

// Row pitch of a locked level: width times bytes per texel, rounded up to 4 bytes.
int GfxLevelPitch(GfxFormat format, int width);
// Levels of a full chain down to 1 x 1.
int GfxFullChainLevels(int width, int height);

// The values a fresh or reset device starts with; both back ends apply this one table.
uint32_t GfxDefaultRenderState(GfxRenderState state);
uint32_t GfxDefaultStageState(int stage, GfxStageState state);
// The material a fresh or reset device starts with: white diffuse and ambient, no specular or
// emission. No pass of the engine sets a material, so lit models show this one: their own
// colour comes from the texture, shaded by the lights and the scene's ambient colour.
GfxMaterial GfxDefaultMaterial();
// The light a slot holds before any SetLight: white directional along +z.
GfxLight GfxDefaultLight();

// Reads and writes float-valued render states (fog start and end) as their bit patterns.
uint32_t GfxFloatBits(float value);
float GfxBitsFloat(uint32_t bits);

}  // namespace platform
