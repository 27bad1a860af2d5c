/*
 * Answers questions about formats, default states, vertex sizes and colours from plain values,
 * keeping no state of its own, so the functions can be called in any order. An enum value without
 * an entry gets a neutral answer such as 0 or false, and callers build on that: a byte size of 0
 * marks a format that cannot hold colour pixels, and a vertex count of 0 makes a draw invalid. The
 * colour functions share one table of channel positions, so encoding and decoding agree on the
 * layout.
 */
#include "platform/GfxTypes.h"

#include <cstring>

namespace platform {

const char* GfxResultText(GfxResult result) {
  switch (result) {
    case kGfxErrOutOfMemory:
      return "Not enough memory.";
    case kGfxErrOutOfVideoMemory:
      return "Not enough video memory.";
    case kGfxErrWrongTextureFormat:
      return "D3DERR_WRONGTEXTUREFORMAT";
    case kGfxErrUnsupportedColorOperation:
      return "D3DERR_UNSUPPORTEDCOLOROPERATION";
    case kGfxErrUnsupportedColorArg:
      return "D3DERR_UNSUPPORTEDCOLORARG";
    case kGfxErrUnsupportedAlphaOperation:
      return "D3DERR_UNSUPPORTEDALPHAOPERATION";
    case kGfxErrUnsupportedAlphaArg:
      return "D3DERR_UNSUPPORTEDALPHAARG";
    case kGfxErrTooManyOperations:
      return "D3DERR_TOOMANYOPERATIONS";
    case kGfxErrConflictingTextureFilter:
      return "D3DERR_CONFLICTINGTEXTUREFILTER";
    case kGfxErrUnsupportedFactorValue:
      return "D3DERR_UNSUPPORTEDFACTORVALUE";
    case kGfxErrConflictingRenderState:
      return "D3DERR_CONFLICTINGRENDERSTATE";
    case kGfxErrUnsupportedTextureFilter:
      return "D3DERR_UNSUPPORTEDTEXTUREFILTER";
    case kGfxErrConflictingTexturePalette:
      return "D3DERR_CONFLICTINGTEXTUREPALETTE";
    case kGfxErrDriverInternalError:
      return "D3DERR_DRIVERINTERNALERROR";
    case kGfxErrNotFound:
      return "D3DERR_NOTFOUND";
    case kGfxErrMoreData:
      return "D3DERR_MOREDATA";
    case kGfxErrDeviceLost:
      return "D3DERR_DEVICELOST";
    case kGfxErrDeviceNotReset:
      return "D3DERR_DEVICENOTRESET";
    case kGfxErrNotAvailable:
      return "D3DERR_NOTAVAILABLE";
    case kGfxErrInvalidDevice:
      return "D3DERR_INVALIDDEVICE";
    case kGfxErrInvalidCall:
      return "D3DERR_INVALIDCALL";
    case kGfxErrDriverInvalidCall:
      return "D3DERR_DRIVERINVALIDCALL";
    // kGfxOk has no case and would also get this text, so ask only about results that are
    // failures.
    default:
      return "Generic application error.";
  }
}

// Depth and index formats give 0, which is how GfxValidatePresentParams and GfxCheckDeviceFormat
// recognise a format that is not a colour format.
int GfxFormatBytes(GfxFormat format) {
  switch (format) {
    case kGfxFmtR8G8B8:
      return 3;
    case kGfxFmtA8R8G8B8:
    case kGfxFmtX8R8G8B8:
      return 4;
    case kGfxFmtR5G6B5:
    case kGfxFmtX1R5G5B5:
    case kGfxFmtA1R5G5B5:
    case kGfxFmtA4R4G4B4:
    case kGfxFmtX4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

bool GfxIsDepthFormat(GfxFormat format) {
  switch (format) {
    case kGfxFmtD16:
    case kGfxFmtD24X8:
    case kGfxFmtD32:
    case kGfxFmtD15S1:
    case kGfxFmtD24X4S4:
    case kGfxFmtD24S8:
      return true;
    default:
      return false;
  }
}

bool GfxDepthHasStencil(GfxFormat format) {
  return format == kGfxFmtD15S1 || format == kGfxFmtD24X4S4 || format == kGfxFmtD24S8;
}

GfxResult GfxValidatePresentParams(const GfxPresentParams& p) {
  // Sides of 1 to 16384 pass. At the limit a four-byte format takes 65536 bytes a row and 2^30
  // bytes in all, which still fits an int.
  if (p.backBufferWidth <= 0 || p.backBufferHeight <= 0 || p.backBufferWidth > 16384 ||
      p.backBufferHeight > 16384) {
    return kGfxErrInvalidCall;
  }
  if (GfxFormatBytes(p.backBufferFormat) == 0) return kGfxErrInvalidCall;
  // The depth format is looked at only when a depth buffer is asked for; otherwise it may hold
  // anything.
  if (p.enableAutoDepthStencil && !GfxIsDepthFormat(p.autoDepthStencilFormat)) {
    return kGfxErrInvalidCall;
  }
  // Lets through 0 and 2 to 16; the value 1 is refused on its own.
  if (p.multiSampleType < 0 || p.multiSampleType == 1 || p.multiSampleType > 16) {
    return kGfxErrInvalidCall;
  }
  if (p.backBufferCount < 0 || p.backBufferCount > 3) return kGfxErrInvalidCall;
  if (p.pacing != kGfxPaceRefresh && p.pacing != kGfxPaceNone) return kGfxErrInvalidCall;
  return kGfxOk;
}

bool GfxIsDisplayFormat(GfxFormat f) {
  return f == kGfxFmtX8R8G8B8 || f == kGfxFmtR5G6B5 || f == kGfxFmtX1R5G5B5 || f == kGfxFmtR8G8B8 ||
         f == kGfxFmtA8R8G8B8;
}

// Two kinds of refusal: kGfxErrInvalidCall means the question itself was malformed,
// kGfxErrNotAvailable means it was valid and the answer is no.
GfxResult GfxCheckDeviceFormat(GfxFormat adapterFormat, uint32_t usage, GfxResourceType type,
                               GfxFormat format, bool depthAvailable) {
  if (!GfxIsDisplayFormat(adapterFormat)) return kGfxErrInvalidCall;
  // Has to come before the byte-size test, because depth formats have a size of 0 and would be
  // turned away there. `format` plays no part in this answer, so the caller settles through
  // `depthAvailable` whether it can be made.
  if (usage & kGfxUsageDepthStencil) {
    if (type != kGfxResSurface && type != kGfxResTexture) return kGfxErrInvalidCall;
    return depthAvailable ? kGfxOk : kGfxErrNotAvailable;
  }
  if (GfxFormatBytes(format) == 0) return kGfxErrNotAvailable;
  if (usage & kGfxUsageRenderTarget) {
    // Fewer formats can be drawn into than can be sampled: A4R4G4B4 passes as an ordinary texture
    // but not as a render target.
    bool ok = format == kGfxFmtX8R8G8B8 || format == kGfxFmtA8R8G8B8 || format == kGfxFmtR5G6B5;
    return ok ? kGfxOk : kGfxErrNotAvailable;
  }
  return kGfxOk;
}

GfxMatrix GfxIdentityMatrix() {
  GfxMatrix m{};
  // The diagonal of a row-major 4 x 4 matrix, r * 4 + r, in the layout GfxMultiply reads.
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
  return m;
}

// Copies the bit pattern rather than converting the number, so 1.0f becomes 0x3F800000, not 1.
// memcpy avoids the undefined behaviour of reading a float through an integer pointer.
uint32_t GfxFloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float GfxBitsFloat(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// GfxStateBlock::Reset asks for each index from 0 up, so a state without a case still needs a
// value and gets 0.
uint32_t GfxDefaultRenderState(GfxRenderState state) {
  switch (state) {
    case kGfxRsZEnable:
      return 1;  // a device without a depth buffer turns it off
    case kGfxRsZWriteEnable:
      return 1;
    case kGfxRsZFunc:
      return kGfxCmpLessEqual;
    case kGfxRsStencilEnable:
      return 0;
    case kGfxRsStencilFunc:
      return kGfxCmpAlways;
    case kGfxRsStencilRef:
      return 0;
    case kGfxRsStencilMask:
      return 0xFFFFFFFFu;
    case kGfxRsStencilFail:
    case kGfxRsStencilZFail:
    case kGfxRsStencilPass:
      return kGfxStencilKeep;
    case kGfxRsStencilWriteMask:
      return 0xFFFFFFFFu;
    case kGfxRsAlphaTestEnable:
      return 0;
    case kGfxRsAlphaFunc:
      return kGfxCmpAlways;
    case kGfxRsAlphaRef:
      return 0;
    case kGfxRsDitherEnable:
      return 0;
    case kGfxRsAlphaBlendEnable:
      return 0;
    case kGfxRsSrcBlend:
      // Together with a destination factor of zero this gives source * 1 + destination * 0, so
      // switching blending on without choosing factors still draws opaque.
      return kGfxBlendOne;
    case kGfxRsDestBlend:
      return kGfxBlendZero;
    case kGfxRsLighting:
      return 1;
    case kGfxRsAmbient:
      return 0;
    case kGfxRsCullMode:
      return kGfxCullCcw;
    case kGfxRsShadeMode:
      return kGfxShadeGouraud;
    case kGfxRsFillMode:
      return kGfxFillSolid;
    case kGfxRsFogEnable:
      return 0;
    case kGfxRsFogColor:
      return 0;
    case kGfxRsFogTableMode:
      return kGfxFogNone;
    case kGfxRsFogVertexMode:
      return kGfxFogNone;
    case kGfxRsFogStart:
      return GfxFloatBits(0.0f);
    case kGfxRsFogEnd:
      // Fog distances are kept as float bits in the integer state array; a plain 1 here would read
      // back as a tiny number close to zero.
      return GfxFloatBits(1.0f);
    case kGfxRsRangeFogEnable:
      return 0;
    case kGfxRsSpecularEnable:
      return 0;
    case kGfxRsLocalViewer:
      return 1;
    case kGfxRsColorVertex:
      return 1;
    case kGfxRsDiffuseMaterialSource:
      return kGfxMcsColor1;
    case kGfxRsSpecularMaterialSource:
      return kGfxMcsColor2;
    case kGfxRsAmbientMaterialSource:
      return kGfxMcsMaterial;
    case kGfxRsEmissiveMaterialSource:
      return kGfxMcsMaterial;
    case kGfxRsNormalizeNormals:
      return 0;
    default:
      return 0;
  }
}

uint32_t GfxDefaultStageState(int stage, GfxStageState state) {
  switch (state) {
    case kGfxTssColorOp:
      // Only stage 0 starts active. A further stage needs its operations set before it
      // contributes, because it starts disabled.
      return stage == 0 ? kGfxTopModulate : kGfxTopDisable;
    case kGfxTssAlphaOp:
      return stage == 0 ? kGfxTopSelectArg1 : kGfxTopDisable;
    case kGfxTssColorArg1:
    case kGfxTssAlphaArg1:
      return kGfxTaTexture;
    case kGfxTssColorArg2:
    case kGfxTssAlphaArg2:
      return kGfxTaCurrent;
    case kGfxTssMagFilter:
    case kGfxTssMinFilter:
      return kGfxFilterPoint;
    case kGfxTssMipFilter:
      return kGfxFilterNone;
    case kGfxTssAddressU:
    case kGfxTssAddressV:
      return kGfxAddressWrap;
    default:
      return 0;
  }
}

GfxMaterial GfxDefaultMaterial() {
  GfxMaterial m;
  m.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  m.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  return m;
}

// Lists spend fresh vertices on each primitive while strips and fans share them: four triangles
// take 12 vertices as a list but 6 as a strip or fan, and four lines take 8 or 5.
int GfxVerticesOf(GfxPrimitiveType type, int n) {
  if (n < 1) return 0;
  switch (type) {
    case kGfxPrimPointList:
      return n;
    case kGfxPrimLineList:
      return 2 * n;
    case kGfxPrimLineStrip:
      return n + 1;
    case kGfxPrimTriangleList:
      return 3 * n;
    case kGfxPrimTriangleStrip:
    case kGfxPrimTriangleFan:
      return n + 2;
    default:
      return 0;
  }
}

// Three floats each for position and normal, one four-byte colour and two floats of texture
// coordinates, 36 bytes with everything present. GfxValidateDraw uses the sum as the smallest
// stride it accepts.
int GfxFvfStride(uint32_t fvf) {
  int stride = 0;
  if (fvf & kGfxFvfXyz) stride += 12;
  if (fvf & kGfxFvfNormal) stride += 12;
  if (fvf & kGfxFvfDiffuse) stride += 4;
  if (fvf & kGfxFvfTex1) stride += 8;
  return stride;
}

namespace {
// Shifts count from the lowest bit of the texel. A width of 0 marks a channel the format does not
// have.
struct ChannelBits {
  int redBits, redShift, greenBits, greenShift, blueBits, blueShift, alphaBits, alphaShift;
};

bool ChannelsOf(GfxFormat format, ChannelBits* c) {
  switch (format) {
    // The three-byte format shares the layout of the four-byte one, so its texel is handled as the
    // low 24 bits of a word.
    case kGfxFmtR8G8B8:
    case kGfxFmtX8R8G8B8:
      *c = {8, 16, 8, 8, 8, 0, 0, 0};
      return true;
    case kGfxFmtA8R8G8B8:
      *c = {8, 16, 8, 8, 8, 0, 8, 24};
      return true;
    case kGfxFmtR5G6B5:
      *c = {5, 11, 6, 5, 5, 0, 0, 0};
      return true;
    case kGfxFmtX1R5G5B5:
      *c = {5, 10, 5, 5, 5, 0, 0, 0};
      return true;
    case kGfxFmtA1R5G5B5:
      *c = {5, 10, 5, 5, 5, 0, 1, 15};
      return true;
    case kGfxFmtA4R4G4B4:
      *c = {4, 8, 4, 4, 4, 0, 4, 12};
      return true;
    case kGfxFmtX4R4G4B4:
      *c = {4, 8, 4, 4, 4, 0, 0, 0};
      return true;
    default:
      return false;
  }
}

// Keeps the top bits and drops the rest without rounding: 0x87 in five bits becomes 0x87 >> 3 =
// 16.
uint32_t Pack(uint32_t value8, int bits, int shift) {
  return bits == 0 ? 0 : (value8 >> (8 - bits)) << shift;
}

uint32_t Unpack(uint32_t texel, int bits, int shift) {
  // A missing channel reads as full scale, which makes a format without alpha decode as opaque.
  if (bits == 0) return 0xFF;
  uint32_t v = (texel >> shift) & ((1u << bits) - 1);
  // Widen by repeating the top bits, so that full scale stays full scale.
  uint32_t out = v << (8 - bits);
  // Each pass fills the next lower group of bits from the one above. Five-bit 16 starts as 128,
  // gains 128 >> 5 = 4 and ends as 132; a single bit of 1 is copied down seven times and ends as
  // 255.
  for (int have = bits; have < 8; have += bits) out |= out >> bits;
  return out & 0xFF;
}
}  // namespace

// In R5G6B5, 0xFFFF8000 packs red 31 into 0xF800 and green 32 into 0x0400, giving 0xFC00; the
// alpha is lost. A format without colour channels gives 0, which is also a valid texel, so the
// caller must know the format is a colour one.
uint32_t GfxEncodeColor(GfxFormat format, GfxColor color) {
  ChannelBits c;
  if (!ChannelsOf(format, &c)) return 0;
  return Pack((color >> 16) & 0xFF, c.redBits, c.redShift) |
         Pack((color >> 8) & 0xFF, c.greenBits, c.greenShift) |
         Pack(color & 0xFF, c.blueBits, c.blueShift) | Pack(color >> 24, c.alphaBits, c.alphaShift);
}

// A round trip is not exact for narrow channels: the 0xFC00 of R5G6B5 decodes to 0xFFFF8200,
// because green 32 of 63 widens to 0x82.
GfxColor GfxDecodeColor(GfxFormat format, uint32_t texel) {
  ChannelBits c;
  if (!ChannelsOf(format, &c)) return 0;
  return (Unpack(texel, c.alphaBits, c.alphaShift) << 24) |
         (Unpack(texel, c.redBits, c.redShift) << 16) |
         (Unpack(texel, c.greenBits, c.greenShift) << 8) | Unpack(texel, c.blueBits, c.blueShift);
}

// Rounds the row up to a multiple of four bytes: five texels of three bytes take 15 bytes and get
// a pitch of 16.
int GfxLevelPitch(GfxFormat format, int width) { return (width * GfxFormatBytes(format) + 3) & ~3; }

// Right and bottom are exclusive, so a rectangle of the full width and height passes. An empty or
// reversed one is refused.
bool GfxRectInside(const GfxRect& rect, int width, int height) {
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         rect.right <= width && rect.bottom <= height;
}

// The longer side decides the count: 256 x 64 gives 9 levels. The halving matches the
// GfxTextureBase constructor, so a chain of this length ends exactly at 1 x 1.
int GfxFullChainLevels(int width, int height) {
  int levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    ++levels;
  }
  return levels;
}

// Reset stores this in each slot, so enabling a slot that was never set gives a white light
// shining along +z.
GfxLight GfxDefaultLight() {
  GfxLight light;
  light.type = kGfxLightDirectional;
  light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.direction = {0.0f, 0.0f, 1.0f};
  return light;
}

}  // namespace platform
