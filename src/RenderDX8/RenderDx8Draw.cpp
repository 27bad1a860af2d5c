// Transforms, lights, material, fog and the draws from user memory.

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/TextureDx8.h"

using namespace platform;

namespace {

// Indexed by the engine's primitive kind, so the order here has to follow the kinds' numbers. Draw
// and DrawIndexed do no range check of their own: PrimitiveCount gives 0 for a kind it does not
// know, and they return on 0 before they reach this table.
const GfxPrimitiveType kPrimitive[] = {kGfxPrimPointList,     kGfxPrimLineList,
                                       kGfxPrimLineStrip,     kGfxPrimTriangleList,
                                       kGfxPrimTriangleStrip, kGfxPrimTriangleFan};
constexpr int kPrimitiveKinds = sizeof kPrimitive / sizeof kPrimitive[0];

GfxColorValue ColorValueOf(const ColorRgba& c) { return GfxColorValue{c.r, c.g, c.b, c.a}; }

GfxMatrix MatrixOf(const Matrix4& m) {
  GfxMatrix out;
  for (int i = 0; i < 16; ++i) out.m[i] = m.m[i];
  return out;
}

// Leaves *out unwritten when it returns false, so a caller has to test the result before it uses
// the transform.
bool TransformOf(int kind, GfxTransform* out) {
  switch (kind) {
    case kTransformProjection:
      *out = kGfxTransformProjection;
      return true;
    case kTransformView:
      *out = kGfxTransformView;
      return true;
    case kTransformWorld:
      *out = kGfxTransformWorld;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Turns a count of vertices, or of indices for an indexed draw, into whole primitives; a remainder
// is dropped. A count of 7 gives 3 lines as a line list, 2 triangles as a triangle list and 5
// triangles as a strip or fan. A negative count or an unknown kind gives 0, which the draws take
// as nothing to do.
int PrimitiveCount(int kind, int n) {
  if (n < 0) return 0;
  switch (kind) {
    case kPrimPointList:
      return n;
    case kPrimLineList:
      return n / 2;
    case kPrimLineStrip:
      return n - 1 > 0 ? n - 1 : 0;
    case kPrimTriangleList:
      return n / 3;
    case kPrimTriangleStrip:
    case kPrimTriangleFan:
      return n - 2 > 0 ? n - 2 : 0;
    default:
      return 0;
  }
}

// Works on stage 0 alone, the stage SetSamplerState also sets. A null texture is passed on as a
// null device texture.
void RenderDx8::SetTexture(TextureDx8* texture) {
  if (device_ == nullptr) return;
  device_->SetTexture(0, texture != nullptr ? texture->deviceTexture() : nullptr);
}

void RenderDx8::SetMaterial(const MaterialRecord& m) {
  if (device_ == nullptr) return;
  GfxMaterial material;
  material.diffuse = ColorValueOf(m.diffuse);
  material.ambient = ColorValueOf(m.ambient);
  material.specular = ColorValueOf(m.specular);
  material.emissive = ColorValueOf(m.emissive);
  material.power = m.power;
  device_->SetMaterial(material);
}

// A null record switches the light off and leaves its stored settings alone. A record of an
// unknown type changes nothing, so a light that was on stays on.
void RenderDx8::SetLight(int index, const LightRecord* light) {
  if (device_ == nullptr || index < 0 || index >= kGfxMaxLights) return;
  if (light == nullptr) {
    device_->LightEnable(index, false);
    return;
  }
  GfxLight l;
  switch (light->type) {
    case 1:
      l.type = kGfxLightPoint;
      break;
    case 2:
      l.type = kGfxLightSpot;
      break;
    case 3:
      l.type = kGfxLightDirectional;
      break;
    default:
      return;  // no such light
  }
  l.diffuse = ColorValueOf(light->diffuse);
  l.ambient = ColorValueOf(light->ambient);
  l.specular = ColorValueOf(light->specular);
  // A directional light has no place, only a direction, so its position is not filled in.
  if (l.type == kGfxLightDirectional) {
    l.direction = {light->direction.x, light->direction.y, light->direction.z};
  } else {
    l.position = {light->position.x, light->position.y, light->position.z};
    l.direction = {light->direction.x, light->direction.y, light->direction.z};
  }
  l.range = light->range;
  l.attenuation0 = light->attenuation0;
  l.attenuation1 = light->attenuation1;
  l.attenuation2 = light->attenuation2;
  l.theta = light->innerCone;
  l.phi = light->outerCone;
  GfxResult r = device_->SetLight(index, l);
  // The light is enabled only once the device has accepted its settings; after a refusal its on or
  // off state is what it was.
  if (r != kGfxOk) {
    SetErrorText(r);
    return;
  }
  device_->LightEnable(index, true);
}

// Components are taken as 0 to 1 and cut, not rounded, to bytes: 0.5 gives 127. SetRenderState
// does the device check.
void RenderDx8::SetAmbientColor(const ColorRgba& c) {
  SetRenderState(kStateAmbient,
                 MakeColor(static_cast<int>(c.r * 255.0f), static_cast<int>(c.g * 255.0f),
                           static_cast<int>(c.b * 255.0f), static_cast<int>(c.a * 255.0f)));
}

// Sets how fog looks but does not switch it on; that is engine state 18 in SetRenderState.
void RenderDx8::SetFog(const FogSettings& fog) {
  if (device_ == nullptr) return;
  device_->SetRenderState(
      kGfxRsFogColor,
      MakeColor(static_cast<int>(fog.red * 255.0f), static_cast<int>(fog.green * 255.0f),
                static_cast<int>(fog.blue * 255.0f), static_cast<int>(fog.alpha * 255.0f)));
  // Fog is worked out per vertex and grows linearly from start to end, so the per-pixel table mode
  // is turned off.
  device_->SetRenderState(kGfxRsFogTableMode, kGfxFogNone);
  device_->SetRenderState(kGfxRsFogVertexMode, kGfxFogLinear);
  // With range fog off, the depth of a vertex counts rather than its true distance from the eye.
  device_->SetRenderState(kGfxRsRangeFogEnable, 0);
  device_->SetRenderStateFloat(kGfxRsFogStart, fog.start);
  device_->SetRenderStateFloat(kGfxRsFogEnd, fog.end);
}

void RenderDx8::SetTransform(int kind, const Matrix4& matrix) {
  GfxTransform t;
  if (device_ == nullptr || !TransformOf(kind, &t)) return;
  device_->SetTransform(t, MatrixOf(matrix));
}

// On any failure the caller's matrix keeps its old contents, and no error text is set.
void RenderDx8::GetTransform(int kind, Matrix4* matrix) {
  GfxTransform t;
  GfxMatrix m;
  if (matrix == nullptr || device_ == nullptr || !TransformOf(kind, &t) ||
      device_->GetTransform(t, &m) != kGfxOk) {
    return;
  }
  for (int i = 0; i < 16; ++i) matrix->m[i] = m.m[i];
}

// The stride kept here is the one Draw and DrawIndexed pass with their vertices, so this has to be
// called with the matching flags before a draw whose vertex layout differs from the last. The
// stride is stored even without a device.
void RenderDx8::SetVertexFormat(uint32_t flags) {
  uint32_t fvf = 0;
  if (flags & kVertexPosition) fvf |= kGfxFvfXyz;
  if (flags & kVertexNormal) fvf |= kGfxFvfNormal;
  if (flags & kVertexDiffuse) fvf |= kGfxFvfDiffuse;
  if (flags & kVertexTexCoord) fvf |= kGfxFvfTex1;
  vertexStride_ = GfxFvfStride(fvf);
  if (device_ != nullptr) device_->SetFVF(fvf);
}

// The vertices are read straight from the caller's memory, vertexStride_ bytes apart, so their
// layout has to match the last SetVertexFormat.
void RenderDx8::Draw(int kind, const void* vertices, int vertexCount) {
  const int primitives = PrimitiveCount(kind, vertexCount);
  // Too few vertices for one primitive draw nothing, as a count of 0 would be refused.
  if (device_ == nullptr || primitives < 1 || vertices == nullptr) return;
  GfxResult r = device_->DrawPrimitiveUP(kPrimitive[kind], primitives, vertices, vertexStride_);
  if (r != kGfxOk) SetErrorText(r);
}

void RenderDx8::DrawIndexed16(int kind, const void* vertices, int vertexCount,
                              const uint16_t* indices, int indexCount) {
  DrawIndexed(kind, vertices, vertexCount, indices, kGfxFmtIndex16, indexCount);
}

void RenderDx8::DrawIndexed32(int kind, const void* vertices, int vertexCount,
                              const uint32_t* indices, int indexCount) {
  DrawIndexed(kind, vertices, vertexCount, indices, kGfxFmtIndex32, indexCount);
}

// Primitives are counted from the indices, not the vertices: 4 vertices with 6 indices make 2
// triangles as a triangle list. The 0 and vertexCount handed to the device give the range the
// indices may refer to, so each index has to be below vertexCount.
void RenderDx8::DrawIndexed(int kind, const void* vertices, int vertexCount, const void* indices,
                            GfxFormat indexFormat, int indexCount) {
  const int primitives = PrimitiveCount(kind, indexCount);
  if (device_ == nullptr || primitives < 1 || vertexCount < 1 || vertices == nullptr ||
      indices == nullptr) {
    return;
  }
  GfxResult r = device_->DrawIndexedPrimitiveUP(kPrimitive[kind], 0, vertexCount, primitives,
                                                indices, indexFormat, vertices, vertexStride_);
  if (r != kGfxOk) SetErrorText(r);
}

// Stops the build if the table and the six kinds of PrimitiveCount drift apart in number; it does
// not check their order.
static_assert(kPrimitiveKinds == 6, "primitive kinds 0..5");
