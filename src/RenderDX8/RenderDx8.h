#pragma once
// The program's one renderer. It owns the graphics adapter and device, chooses and sets the
// display mode, carries the device and its resources over a loss, and speaks the engine's own
// small vocabulary of states (engine render states 0..18, compare functions 0..7, ...) on top
// of the device's.

#include <cstdint>

#include "RenderDX8/DeviceResource.h"
#include "core/DisplayDesc.h"
#include "core/RefObject.h"
#include "platform/GfxDevice.h"

// A viewport rectangle in pixels of the back buffer.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

class RenderDx8 : public RefObject, public ResourceList {
 public:
  RenderDx8();
  // Releases the device, then the adapter.
  ~RenderDx8() override;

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
  // Engine render states 0..18 through the engine's value tables; anything else is ignored.
  virtual void SetRenderState(int state, uint32_t value);
  // Kind 0: the stage-0 filter (0 point, 1 linear, 2 linear with linear mip); kind 1: the
  // stage-0 address mode for u and v (0 clamp, 1 wrap).
  virtual void SetSamplerState(int kind, int value);
  // Call at the start of each frame: false when the device is gone for good.
  virtual bool CheckDevice();
  virtual void BeginScene();
  virtual void EndScene();
  // Each value truncated to an integer; depth range 0..1.
  virtual void SetViewport(const ViewportRect& rect);
  virtual void GetViewport(ViewportRect* rect);

  void AddResource(DeviceResource* resource) override;
  void RemoveResource(DeviceResource* resource) override;

  // The device, for the rest of the renderer (textures, render targets); null before the
  // first successful SetDisplay.
  platform::GfxDevice* device() const { return device_; }
  platform::GfxAdapter* adapter() const { return adapter_; }
  platform::GfxFormat backBufferFormat() const { return backBufferFormat_; }
  int displayBits() const { return displayBits_; }
  int displayWidth() const { return displayWidth_; }
  int displayHeight() const { return displayHeight_; }
  int maxTextureWidth() const { return maxTextureWidth_; }
  int maxTextureHeight() const { return maxTextureHeight_; }
  bool squareOnlyTextures() const { return squareOnly_; }
  int maxSimultaneousTextures() const { return maxSimultaneousTextures_; }

 private:
  friend void SetDefaultRenderStates(RenderDx8* renderer);

  void SetErrorText(platform::GfxResult result);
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
