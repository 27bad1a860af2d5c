#pragma once
// The program's one renderer. It owns the graphics adapter and device, chooses and sets the
// display mode, carries the device and its resources over a loss, and speaks the engine's own
// small vocabulary of states (engine render states 0..18, compare functions 0..7, ...) on top
// of the device's.

#include <cstdint>

#include "RenderDX8/DeviceResource.h"
#include "core/DisplayDesc.h"
#include "core/Math.h"
#include "core/RefObject.h"
#include "platform/GfxDevice.h"

class Bitmap;
class RenderTarget;
class TextureDx8;

// A viewport rectangle in pixels of the back buffer.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// Engine render states (RenderDx8::SetRenderState).
enum EngineRenderState : int {
  kStateDepthTest = 0,
  kStateDepthWrite = 1,
  kStateDepthFunc = 2,  // compare 0..7
  kStateStencil = 3,
  kStateStencilFunc = 4,  // compare 0..7
  kStateStencilRef = 5,
  kStateStencilMask = 6,
  kStateStencilFail = 7,       // stencil operation 0..5
  kStateStencilPass = 8,       // stencil operation 0..5
  kStateStencilDepthFail = 9,  // stencil operation 0..5
  kStateAlphaTest = 10,
  kStateDither = 11,
  kStateAlphaBlend = 12,
  kStateLighting = 13,
  kStateAmbient = 14,    // a 32-bit colour
  kStateCullMode = 15,   // 0 none, 1 counter-clockwise, 2 clockwise
  kStateShadeMode = 16,  // 0 flat, 1 Gouraud, 2 Phong
  kStateFillMode = 17,   // 0 point, 1 wireframe, 2 solid
  kStateFog = 18,
  kEngineRenderStateCount = 19
};

// Compare functions 0..7 (depth, stencil and alpha tests).
enum EngineCompare : int {
  kCompareNever = 0,
  kCompareLess,
  kCompareEqual,
  kCompareLessEqual,
  kCompareGreater,
  kCompareNotEqual,
  kCompareGreaterEqual,
  kCompareAlways,
};

// Blend factors 0..9 (RenderDx8::SetBlendMode).
enum EngineBlend : int {
  kBlendZero = 0,
  kBlendOne,
  kBlendSrcAlpha,
  kBlendDestAlpha,
  kBlendSrcColor,
  kBlendDestColor,
  kBlendInvSrcAlpha,
  kBlendInvDestAlpha,
  kBlendInvSrcColor,
  kBlendInvDestColor,
};

// Primitive kinds 0..5 of the draws.
enum PrimitiveKind : int {
  kPrimPointList = 0,
  kPrimLineList,
  kPrimLineStrip,
  kPrimTriangleList,
  kPrimTriangleStrip,
  kPrimTriangleFan,
};

// Vertex-format flags; a vertex holds the parts in this order.
enum VertexFormatFlags : uint32_t {
  kVertexPosition = 0x1,   // 3 floats
  kVertexNormal = 0x2,     // 3 floats
  kVertexDiffuse = 0x4,    // one 32-bit colour (MakeColor), stored as bytes B, G, R, A
  kVertexTexCoord = 0x10,  // 2 floats
};

// Transform kinds of SetTransform and GetTransform.
enum TransformKind : int {
  kTransformProjection = 0,
  kTransformView = 1,
  kTransformWorld = 2,
};

// Sampler kinds of SetSamplerState.
enum SamplerKind : int {
  kSamplerFilter = 0,   // 0 point, 1 linear, 2 linear with linear mip levels
  kSamplerAddress = 1,  // 0 clamp, 1 wrap
};

// The colours and power of a lit surface.
struct MaterialRecord {
  ColorRgba diffuse;
  ColorRgba ambient;
  ColorRgba specular;
  ColorRgba emissive;
  float power = 0.0f;
};

// What the renderer needs of an engine light. Lights are given in world space.
struct LightRecord {
  int type = 1;  // 1 point, 2 spot, 3 directional
  Vector3 position;
  Vector3 direction;            // the way a directional light travels
  float range = 1.8446743e19f;  // not honoured: a point light reaches every distance
  float attenuation0 = 1.0f;
  float attenuation1 = 0.0f;
  float attenuation2 = 0.0f;
  float innerCone = 0.0f;  // spot lights only, radians
  float outerCone = 0.0f;
  ColorRgba diffuse;
  ColorRgba ambient;
  ColorRgba specular;
};

// Linear fog over eye depth, colour components 0..1.
struct FogSettings {
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 1.0f;
  float start = 0.0f;
  float end = 1.0f;
};

// A colour component from 0 to 1 as a byte: times 255, truncated; below 0 (and NaN) gives 0,
// 1 and above 255.
uint8_t ColorByte(float component);

class RenderDx8 : public RefObject, public ResourceList {
 public:
  RenderDx8();
  // Releases the device, then the adapter.
  ~RenderDx8() override;

  // The virtual operations keep their slot order.

  // (a << 24) | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF).
  virtual uint32_t MakeColor(int r, int g, int b, int a);
  // Bit n - 1 set when n-sample multisampling works for the current back buffer.
  virtual uint16_t GetMultisampleMask();
  // Keeps the window and makes the adapter; false when no graphics back end can start.
  virtual bool Init(platform::WindowHandle* window);
  // Creates the device, or resets the existing one, for the request. False with the error
  // text set when the mode cannot be set; throws the engine exception (IException*) when the
  // device capabilities cannot be read.
  virtual bool SetDisplay(const DisplayDesc& desc);
  // Replaces the request's width, height, refresh rate and bits with the nearest adapter mode
  // (the first listed wins a tie); with `sameSizeOnly`, only modes of exactly that size count.
  virtual bool FindDisplayMode(DisplayDesc* desc, bool sameSizeOnly);
  virtual const char* GetLastErrorText();
  virtual void Present();
  // Each component times 255, truncated; alpha 255.
  virtual void ClearColor(float r, float g, float b);
  virtual void ClearDepth(float z);
  virtual void ClearStencil(uint32_t value);
  virtual void Unused1(int, int, int) {}
  // Makes a texture of TextureFlags in the first texel format the device takes for them
  // (render targets: the display's format), registered so that it survives a device reset.
  // The size is cut to the device's maximum, and made square on a square-only device; the
  // texture's width() and height() tell what was made. Sets *texture only on success.
  virtual bool CreateTexture(TextureDx8** texture, int width, int height, uint32_t flags);
  // Binds the texture to stage 0; null unbinds it (draws then show the vertex colours).
  virtual void SetTexture(TextureDx8* texture);
  // A render target drawing into the texture's top level (made with kTextureRenderTarget),
  // registered so that it survives a device reset. Sets *target only on success.
  virtual bool CreateRenderTarget(RenderTarget** target, TextureDx8* texture);
  // Copies the back buffer's rectangle into the texture's top level at its origin. A negative
  // x or y moves the destination right or down by as much and shortens the rectangle; it is
  // cut at the display's and at the texture's edges, and an empty rectangle copies nothing.
  // The texture must have the display's format (a render-target texture has).
  virtual void CopyBackBufferRect(int x, int y, int width, int height, TextureDx8* texture);
  // Reads the back buffer's rectangle into a 24-bit bitmap of its size (screenshots, save
  // thumbnails). False, leaving the bitmap as it was, when the rectangle is empty or not
  // inside the display, or the display's format is not one of the four it knows.
  virtual bool ReadBackBuffer(int x, int y, int width, int height, Bitmap* bitmap);
  virtual void SetMaterial(const MaterialRecord& material);
  // Null disables the light slot; otherwise the light is copied in and the slot enabled.
  virtual void SetLight(int index, const LightRecord* light);
  // Engine state 14 = MakeColor of each component times 255 (truncated).
  virtual void SetAmbientColor(const ColorRgba& color);
  // Linear vertex fog in the record's colour from its start to its end; engine state 18
  // switches it on and off.
  virtual void SetFog(const FogSettings& fog);
  // Engine render states 0..18 through the engine's value tables; anything else is ignored.
  virtual void SetRenderState(int state, uint32_t value);
  // Kind 0: the stage-0 filter (0 point, 1 linear, 2 linear with linear mip); kind 1: the
  // stage-0 address mode for u and v (0 clamp, 1 wrap).
  virtual void SetSamplerState(int kind, int value);
  // Compare 0..7 and a reference 0..255; a compare outside the table changes nothing.
  virtual void SetAlphaTest(int compare, uint32_t reference);
  // Blend factors 0..9; a factor outside the table changes nothing.
  virtual void SetBlendMode(int source, int destination);
  // Call at the start of each frame: false when the device is gone for good.
  virtual bool CheckDevice();
  virtual void Unused2() {}
  virtual void BeginScene();
  virtual void EndScene();
  // Each value truncated to an integer; depth range 0..1.
  virtual void SetViewport(const ViewportRect& rect);
  virtual void GetViewport(ViewportRect* rect);
  // Kinds 0 projection, 1 view, 2 world; other kinds are ignored.
  virtual void SetTransform(int kind, const Matrix4& matrix);
  virtual void GetTransform(int kind, Matrix4* matrix);
  // VertexFormatFlags; the stride of the following draws is the sum of the parts.
  virtual void SetVertexFormat(uint32_t flags);
  // Draws from user memory; primitives are counted from the index count (the indexed draws)
  // or the vertex count. Too few for one primitive, or a kind outside 0..5, draws nothing.
  // Indexed draws address vertices 0 .. vertexCount - 1.
  virtual void DrawIndexed32(int kind, const void* vertices, int vertexCount,
                             const uint32_t* indices, int indexCount);
  virtual void DrawIndexed16(int kind, const void* vertices, int vertexCount,
                             const uint16_t* indices, int indexCount);
  virtual void Draw(int kind, const void* vertices, int vertexCount);

  void AddResource(DeviceResource* resource) override;
  void RemoveResource(DeviceResource* resource) override;

  // The device, for the rest of the renderer (textures, render targets); null before the
  // first successful SetDisplay.
  platform::GfxDevice* device() const { return device_; }
  platform::GfxAdapter* adapter() const { return adapter_; }
  // The window Init was given.
  platform::WindowHandle* window() const { return window_; }
  platform::GfxFormat backBufferFormat() const { return backBufferFormat_; }
  int displayBits() const { return displayBits_; }
  int displayWidth() const { return displayWidth_; }
  int displayHeight() const { return displayHeight_; }
  int maxTextureWidth() const { return maxTextureWidth_; }
  int maxTextureHeight() const { return maxTextureHeight_; }
  bool squareOnlyTextures() const { return squareOnly_; }
  int maxSimultaneousTextures() const { return maxSimultaneousTextures_; }
  // Bytes per vertex of the current vertex format.
  int vertexStride() const { return vertexStride_; }

  // Whether Present holds frames to the display's refresh (the game's way, and the start
  // value). Benchmarks and tests that count frames turn it off before SetDisplay; it takes
  // effect at the next SetDisplay.
  void SetFramePacing(bool paced) { framePacing_ = paced; }
  bool framePacing() const { return framePacing_; }

 private:
  friend void SetDefaultRenderStates(RenderDx8* renderer);

  void SetErrorText(platform::GfxResult result);
  // Both indexed draws, with indices of either width.
  void DrawIndexed(int kind, const void* vertices, int vertexCount, const void* indices,
                   platform::GfxFormat indexFormat, int indexCount);
  void SaveDeviceState();
  void RestoreDeviceState();
  void SetIdentityTransforms();

  int displayBits_ = 0;
  int displayWidth_ = 0;
  int displayHeight_ = 0;
  int maxTextureWidth_ = 0;
  int maxTextureHeight_ = 0;
  bool squareOnly_ = true;
  int maxSimultaneousTextures_ = 0;
  uint16_t multisampleMask_ = 0;
  platform::WindowHandle* window_ = nullptr;
  platform::GfxAdapter* adapter_ = nullptr;
  platform::GfxDevice* device_ = nullptr;
  platform::GfxFormat backBufferFormat_ = platform::kGfxFmtUnknown;
  DisplayDesc lastDesc_;
  const char* lastError_ = "Unknown Error";
  DeviceResource* resources_ = nullptr;  // newest first
  int vertexStride_ = 0;
  bool framePacing_ = true;

  struct SavedLight {
    bool enabled = false;
    platform::GfxLight light;
  };
  SavedLight savedLights_[platform::kGfxMaxLights];
  platform::GfxMaterial savedMaterial_;
  uint32_t savedAmbient_ = 0;
};

// Makes the renderer; the name is not examined (there is one renderer, "RenderDX8").
bool CreateRenderer(RenderDx8** renderer, const char* name);

// Engine states 0..17 to their defaults, sampler filter and address 0, identity transforms.
void SetDefaultRenderStates(RenderDx8* renderer);

// What the shell sets once the display is up: the defaults above, the 800 x 600 viewport,
// filter 2, ambient 0 and depth compare 3. A device reset applies it again, since the reset
// returns every device state to its default.
void SetStartupRenderStates(RenderDx8* renderer);

// Primitives that `count` vertices (or indices) make as the kind: point list n, line list
// n / 2, line strip n - 1, triangle list n / 3, strip and fan n - 2; 0 for a kind outside
// 0..5 or a negative count.
int PrimitiveCount(int kind, int count);
