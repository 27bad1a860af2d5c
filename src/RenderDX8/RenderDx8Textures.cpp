// Textures, render targets and copies out of the back buffer.

#include <algorithm>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RenderTarget.h"
#include "RenderDX8/TextureDx8.h"
#include "graphics/Bitmap.h"

using namespace platform;

namespace {

// Texel formats to try, best first, by alpha and by 32- or 16-bit preference.
const GfxFormat kAlpha32[] = {kGfxFmtA8R8G8B8, kGfxFmtA4R4G4B4, kGfxFmtA1R5G5B5, kGfxFmtX8R8G8B8,
                              kGfxFmtR5G6B5,   kGfxFmtX1R5G5B5, kGfxFmtX4R4G4B4, kGfxFmtR8G8B8};
// Holds only formats without an alpha channel.
const GfxFormat kOpaque32[] = {kGfxFmtX8R8G8B8, kGfxFmtR5G6B5, kGfxFmtX1R5G5B5, kGfxFmtX4R4G4B4,
                               kGfxFmtR8G8B8};
// The formats with alpha come first, even a 32-bit one, before those without it. If the device
// takes none of the first three, the texture is made without alpha rather than refused.
const GfxFormat kAlpha16[] = {kGfxFmtA4R4G4B4, kGfxFmtA8R8G8B8, kGfxFmtA1R5G5B5, kGfxFmtR5G6B5,
                              kGfxFmtX1R5G5B5, kGfxFmtX4R4G4B4, kGfxFmtR8G8B8,   kGfxFmtX8R8G8B8};
// The 16-bit formats come first, then 24 and 32 bits, so the preference for 16 bits is a wish and
// not a condition.
const GfxFormat kOpaque16[] = {kGfxFmtR5G6B5, kGfxFmtX1R5G5B5, kGfxFmtX4R4G4B4, kGfxFmtR8G8B8,
                               kGfxFmtX8R8G8B8};

// The order of the list decides: the first format the adapter takes for this usage wins.
// kGfxFmtUnknown means that none was taken.
template <size_t N>
GfxFormat FirstAccepted(GfxAdapter* adapter, GfxFormat display, uint32_t usage,
                        const GfxFormat (&list)[N]) {
  for (GfxFormat f : list) {
    if (adapter->CheckDeviceFormat(display, usage, kGfxResTexture, f) == kGfxOk) return f;
  }
  return kGfxFmtUnknown;
}

}  // namespace

// The texture may come out smaller than asked, or square, so a caller has to read the size from
// the result. *texture is written only on success. A limit of 0 or less counts as no limit.
bool RenderDx8::CreateTexture(TextureDx8** texture, int width, int height, uint32_t flags) {
  if (texture == nullptr || device_ == nullptr || adapter_ == nullptr || width < 1 || height < 1) {
    return false;
  }
  // 1. The device's limits.
  if (maxTextureWidth_ > 0) width = std::min(width, maxTextureWidth_);
  if (maxTextureHeight_ > 0) height = std::min(height, maxTextureHeight_);
  // The longer side wins: with both limits at 256, a request for 300 x 100 is first cut to 256 x
  // 100 and then becomes 256 x 256.
  if (squareOnly_) {
    int side = std::max(width, height);
    // Square, but never beyond either limit.
    if (maxTextureWidth_ > 0) side = std::min(side, maxTextureWidth_);
    if (maxTextureHeight_ > 0) side = std::min(side, maxTextureHeight_);
    width = height = side;
  }

  // 2.-4. The texel format.
  const bool renderTarget = (flags & kTextureRenderTarget) != 0;
  const uint32_t usage = renderTarget ? kGfxUsageRenderTarget : kGfxUsageNone;
  const bool alpha = (flags & kTextureAlpha) != 0;
  GfxFormat format;
  if (flags & kTexturePrefer16Bit) {
    format = alpha ? FirstAccepted(adapter_, backBufferFormat_, usage, kAlpha16)
                   : FirstAccepted(adapter_, backBufferFormat_, usage, kOpaque16);
  } else {
    format = alpha ? FirstAccepted(adapter_, backBufferFormat_, usage, kAlpha32)
                   : FirstAccepted(adapter_, backBufferFormat_, usage, kOpaque32);
  }
  // For a render target the search above only decides whether to go on, as the format it found is
  // then replaced.
  if (format == kGfxFmtUnknown) return false;
  // A render target draws like the back buffer: it takes the display's format.
  if (renderTarget) format = backBufferFormat_;

  // 5. The device texture.
  GfxTexture* made = nullptr;
  // A level count of 0 asks for the whole mip chain, 1 for the top level alone. Direct3D allows
  // render targets only in the default pool, whose contents do not survive a device reset; other
  // textures go into the managed pool.
  GfxResult r =
      device_->CreateTexture(width, height, (flags & kTextureMipChain) ? 0 : 1, usage, format,
                             renderTarget ? kGfxPoolDefault : kGfxPoolManaged, &made);
  if (r != kGfxOk) {
    SetErrorText(r);
    return false;
  }

  // 6. The engine's texture, registered for device resets.
  TextureDx8* t = new TextureDx8(made, width, height, flags);
  AddResource(t);
  *texture = t;
  return true;
}

// A texture can have one render target at a time: target_ is set by the RenderTarget constructor
// and refused here while it is in use. *target is written only on success.
bool RenderDx8::CreateRenderTarget(RenderTarget** target, TextureDx8* texture) {
  if (target == nullptr || texture == nullptr || device_ == nullptr ||
      texture->deviceTexture() == nullptr || texture->target_ != nullptr) {
    return false;
  }
  GfxSurface* surface = nullptr;
  GfxResult r = texture->deviceTexture()->GetSurfaceLevel(0, &surface);
  if (r != kGfxOk) {
    SetErrorText(r);
    return false;
  }
  GfxSurfaceDesc desc;
  GfxRenderToSurface* renderToSurface = nullptr;
  r = surface->GetDesc(&desc);
  // Only a render-target texture can be drawn into.
  if (r == kGfxOk && (desc.usage & kGfxUsageRenderTarget) == 0) r = kGfxErrInvalidCall;
  if (r == kGfxOk) {
    r = device_->CreateRenderToSurface(desc.width, desc.height, desc.format, false,
                                       &renderToSurface);
  }
  // No RenderTarget has taken over the surface yet, so the reference from GetSurfaceLevel has to
  // be given back here.
  if (r != kGfxOk) {
    surface->Release();
    SetErrorText(r);
    return false;
  }
  // From here on the new object owns both references and releases them itself.
  RenderTarget* made = new RenderTarget(texture, surface, renderToSurface);
  AddResource(made);
  *target = made;
  return true;
}

// Copies a part of the back buffer to the same size in the texture's top level, without scaling.
// What lies outside the display or the texture is cut off, and a rectangle cut to nothing is no
// error.
void RenderDx8::CopyBackBufferRect(int x, int y, int width, int height, TextureDx8* texture) {
  if (texture == nullptr || device_ == nullptr || texture->deviceTexture() == nullptr) return;
  // A negative corner moves the destination by as much and shortens the rectangle.
  int64_t dx = 0, dy = 0;
  // The sums are done in 64 bits, so negating the smallest int or adding large sizes cannot
  // overflow.
  int64_t left = x, top = y, w = width, h = height;
  if (left < 0) {
    // With x = -10 and width = 100, dx becomes 10, w 90 and left 0: display column 0 lands in
    // texture column 10.
    dx = -left;
    w += left;
    left = 0;
  }
  if (top < 0) {
    dy = -top;
    h += top;
    top = 0;
  }
  // Cut at the display and at the texture.
  w = std::min(w, static_cast<int64_t>(displayWidth_) - left);
  h = std::min(h, static_cast<int64_t>(displayHeight_) - top);
  w = std::min(w, static_cast<int64_t>(texture->width()) - dx);
  h = std::min(h, static_cast<int64_t>(texture->height()) - dy);
  if (w <= 0 || h <= 0) return;

  GfxSurface* backBuffer = nullptr;
  GfxSurface* level = nullptr;
  GfxResult r = device_->GetBackBuffer(&backBuffer);
  if (r == kGfxOk) r = texture->deviceTexture()->GetSurfaceLevel(0, &level);
  if (r == kGfxOk) {
    const GfxRect rect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                       static_cast<int32_t>(left + w), static_cast<int32_t>(top + h)};
    const GfxPoint point{static_cast<int32_t>(dx), static_cast<int32_t>(dy)};
    r = device_->CopyRects(backBuffer, &rect, 1, level, &point);
  }
  if (r != kGfxOk) SetErrorText(r);
  // Both pointers start as null, so this releases just what was obtained, whichever step failed.
  if (level != nullptr) level->Release();
  if (backBuffer != nullptr) backBuffer->Release();
}

// Reads a part of the back buffer into a 24-bit bitmap. Unlike CopyBackBufferRect it does not
// clip: a rectangle that is not wholly on the display is refused. Only the five formats tested
// below can be unpacked.
bool RenderDx8::ReadBackBuffer(int x, int y, int width, int height, Bitmap* bitmap) {
  if (bitmap == nullptr || device_ == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
      static_cast<int64_t>(x) + width > displayWidth_ ||
      static_cast<int64_t>(y) + height > displayHeight_) {
    return false;
  }
  const GfxFormat format = backBufferFormat_;
  if (format != kGfxFmtX8R8G8B8 && format != kGfxFmtA8R8G8B8 && format != kGfxFmtR8G8B8 &&
      format != kGfxFmtR5G6B5 && format != kGfxFmtX1R5G5B5) {
    return false;
  }
  GfxSurface* image = nullptr;
  GfxSurface* backBuffer = nullptr;
  // The pixels go through an image surface of the back buffer's own format, which can be locked
  // and read without locking the back buffer.
  GfxResult r = device_->CreateImageSurface(width, height, format, &image);
  if (r == kGfxOk) r = device_->GetBackBuffer(&backBuffer);
  if (r == kGfxOk) {
    const GfxRect rect{x, y, x + width, y + height};
    const GfxPoint origin{0, 0};
    r = device_->CopyRects(backBuffer, &rect, 1, image, &origin);
  }
  GfxLockedRect locked;
  if (r == kGfxOk) r = image->LockRect(&locked);
  bool ok = false;
  if (r == kGfxOk) {
    // If the bitmap cannot be made the result is false, but no error text is set, as the device
    // calls themselves succeeded. The surface is still unlocked below.
    if (bitmap->Create(width, height, 24)) {
      ok = true;
      for (int row = 0; row < height; ++row) {
        // Rows are found by the pitch, which may be larger than the width times the pixel size.
        const uint8_t* in =
            static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch;
        unsigned char* out = bitmap->Row(row);
        // Each output pixel is three bytes: blue, green, red.
        for (int i = 0; i < width; ++i, out += 3) {
          if (format == kGfxFmtR8G8B8) {
            out[0] = in[3 * i];
            out[1] = in[3 * i + 1];
            out[2] = in[3 * i + 2];
          } else if (format == kGfxFmtX8R8G8B8 || format == kGfxFmtA8R8G8B8) {
            // The fourth byte, alpha or unused, is left behind.
            out[0] = in[4 * i];
            out[1] = in[4 * i + 1];
            out[2] = in[4 * i + 2];
          } else {
            // A 16-bit pixel is stored low byte first.
            const unsigned v = in[2 * i] | (in[2 * i + 1] << 8);
            if (format == kGfxFmtR5G6B5) {
              // Each channel is moved to the top of its byte and the low bits stay 0, so full red,
              // 0xF800, gives 0xF8 and not 0xFF. Green has six bits and keeps them with the mask
              // 0xFC.
              out[0] = static_cast<unsigned char>(v << 3);
              out[1] = static_cast<unsigned char>((v >> 3) & 0xFC);
              out[2] = static_cast<unsigned char>((v >> 8) & 0xF8);
            } else {
              // All channels have five bits here: green sits in bits 5 to 9 and red in bits 10 to
              // 14, so shifts of 2 and 7 bring them to bits 3 to 7. The top bit is masked away.
              out[0] = static_cast<unsigned char>(v << 3);
              out[1] = static_cast<unsigned char>((v >> 2) & 0xF8);
              out[2] = static_cast<unsigned char>((v >> 7) & 0xF8);
            }
          }
        }
      }
    }
    image->UnlockRect();
  }
  if (r != kGfxOk) SetErrorText(r);
  if (backBuffer != nullptr) backBuffer->Release();
  if (image != nullptr) image->Release();
  return ok;
}
