#pragma once
// Renders into a texture (shadows, mirrors, ocean surf, the save thumbnail): between Begin and
// End every draw lands in the texture's top level, with the whole level as the viewport.
// Made by RenderDx8::CreateRenderTarget for a texture made with kTextureRenderTarget; it is
// carried over a device reset like the texture, and comes back with the texture empty.
//
// The render target does not own its texture: release the render target first. Should the
// texture go first anyway, the render target stops drawing (Begin returns false).

#include "RenderDX8/DeviceResource.h"
#include "core/RefObject.h"
#include "platform/GfxDevice.h"

class TextureDx8;

class RenderTarget : public RefObject, public DeviceResource {
 public:
  // Takes over the device objects (one reference each); they may be null until the next reset.
  RenderTarget(TextureDx8* texture, platform::GfxSurface* surface,
               platform::GfxRenderToSurface* renderToSurface);
  // Unregisters from the renderer and releases the surface and the render-to-surface object.
  ~RenderTarget() override;

  // Starts drawing into the texture; false when that cannot be done now.
  virtual bool Begin();
  // Ends it: the back buffer and its viewport are the target again.
  virtual void End();

  void OnDeviceLost() override;
  // Makes sure the texture exists again first, then remakes what drawing into it needs.
  void OnDeviceReset() override;

  TextureDx8* texture() const { return texture_; }

 private:
  friend class TextureDx8;
  void ReleaseDeviceObjects();
  // The texture is being destroyed.
  void DropTexture();

  TextureDx8* texture_;
  platform::GfxSurface* surface_;
  platform::GfxRenderToSurface* renderToSurface_;
  bool drawing_ = false;
};
