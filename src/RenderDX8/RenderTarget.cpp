/*
 * Draws into a texture through two device objects, a surface for its top level and a
 * render-to-surface object, and holds one reference to each. Texture and render target point at
 * each other; the link is made in the constructor and undone by whichever of the two is destroyed
 * first. Begin and End enclose one scene, with drawing_ telling whether it is open. A lost device
 * costs both objects, and OnDeviceReset builds them again from the remade texture.
 */
#include "RenderDX8/RenderTarget.h"

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/TextureDx8.h"

using namespace platform;

RenderTarget::RenderTarget(TextureDx8* texture, GfxSurface* surface,
                           GfxRenderToSurface* renderToSurface)
    : texture_(texture), surface_(surface), renderToSurface_(renderToSurface) {
  if (texture_ != nullptr) texture_->target_ = this;
}

RenderTarget::~RenderTarget() {
  // An open scene has to end while the render-to-surface object still exists.
  if (drawing_) End();
  if (resourceOwner() != nullptr) resourceOwner()->RemoveResource(this);
  ReleaseDeviceObjects();
  if (texture_ != nullptr) texture_->target_ = nullptr;
}

// Clearing the pointers makes a second call do nothing and makes Begin return false until the
// objects are remade.
void RenderTarget::ReleaseDeviceObjects() {
  if (renderToSurface_ != nullptr) renderToSurface_->Release();
  if (surface_ != nullptr) surface_->Release();
  renderToSurface_ = nullptr;
  surface_ = nullptr;
}

void RenderTarget::DropTexture() {
  if (drawing_) End();
  ReleaseDeviceObjects();
  // Keeps the destructor from writing to a texture that is gone.
  texture_ = nullptr;
}

bool RenderTarget::Begin() {
  if (drawing_ || surface_ == nullptr || renderToSurface_ == nullptr) return false;
  drawing_ = renderToSurface_->BeginScene(surface_) == kGfxOk;
  return drawing_;
}

void RenderTarget::End() {
  if (!drawing_) return;
  drawing_ = false;
  if (renderToSurface_ != nullptr) renderToSurface_->EndScene();
}

void RenderTarget::OnDeviceLost() {
  if (drawing_) End();
  ReleaseDeviceObjects();
}

void RenderTarget::OnDeviceReset() {
  if (texture_ == nullptr) return;
  // The texture may be told of the reset before or after this object. Its own handler returns at
  // once when nothing is saved, so calling it here as well does no harm.
  texture_->OnDeviceReset();
  RenderDx8* renderer = dynamic_cast<RenderDx8*>(resourceOwner());
  GfxDevice* device = renderer != nullptr ? renderer->device() : nullptr;
  GfxTexture* texture = texture_->deviceTexture();
  if (device == nullptr || texture == nullptr) return;
  ReleaseDeviceObjects();
  GfxSurfaceDesc desc;
  if (texture->GetSurfaceLevel(0, &surface_) != kGfxOk) {
    surface_ = nullptr;
    return;
  }
  if (surface_->GetDesc(&desc) != kGfxOk ||
      device->CreateRenderToSurface(desc.width, desc.height, desc.format, false,
                                    &renderToSurface_) != kGfxOk) {
    // With this pointer null, the call below releases only the surface, and Begin stays refused
    // until a later reset succeeds.
    renderToSurface_ = nullptr;
    ReleaseDeviceObjects();
  }
}
