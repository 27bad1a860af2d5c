/*
 * Holds the device state as plain values and decides which calls are refused; nothing here reaches
 * the graphics hardware. Reset has to run first, because it fills the arrays and the target size
 * that the getters and the viewport check rely on. Setters check the index but store the value as
 * given, except for the viewport, which is checked against the current target. Draw validation
 * reads the scene flag and vertex format from the same block, so both must be set before a draw is
 * accepted.
 */
#include "platform/GfxStateBlock.h"

#include <algorithm>

namespace platform {

void GfxStateBlock::Reset(int width, int height, bool hasDepthBuffer) {
  for (int s = 0; s < kGfxRenderStateCount; ++s) {
    renderStates[s] = GfxDefaultRenderState(static_cast<GfxRenderState>(s));
  }
  // Has to follow the loop above, which has just written the table's value of 1 here.
  renderStates[kGfxRsZEnable] = hasDepthBuffer ? 1 : 0;
  for (int stage = 0; stage < kGfxMaxTextureStages; ++stage) {
    for (int s = 0; s < kGfxStageStateCount; ++s) {
      stageStates[stage][s] = GfxDefaultStageState(stage, static_cast<GfxStageState>(s));
    }
  }
  for (GfxMatrix& m : transforms) m = GfxIdentityMatrix();
  for (int i = 0; i < kGfxMaxLights; ++i) {
    lights[i] = GfxDefaultLight();
    // The slot holds a default light but counts as unset, so GetLight refuses it until SetLight or
    // LightEnable has touched it.
    lightSet[i] = false;
    lightEnabled[i] = false;
  }
  material = GfxDefaultMaterial();
  fvf = 0;
  targetWidth = width;
  targetHeight = height;
  viewport = GfxViewport{0, 0, width, height, 0.0f, 1.0f};
  // Also closes a scene that was open before the reset, so the next BeginScene is accepted.
  sceneDepth = 0;
}

GfxResult GfxStateBlock::SetRenderState(GfxRenderState state, uint32_t value) {
  if (state < 0 || state >= kGfxRenderStateCount) return kGfxErrInvalidCall;
  renderStates[state] = value;
  return kGfxOk;
}

GfxResult GfxStateBlock::GetRenderState(GfxRenderState state, uint32_t* value) const {
  if (state < 0 || state >= kGfxRenderStateCount || value == nullptr) return kGfxErrInvalidCall;
  *value = renderStates[state];
  return kGfxOk;
}

GfxResult GfxStateBlock::SetTextureStageState(int stage, GfxStageState state, uint32_t value) {
  if (stage < 0 || stage >= kGfxMaxTextureStages || state < 0 || state >= kGfxStageStateCount) {
    return kGfxErrInvalidCall;
  }
  stageStates[stage][state] = value;
  return kGfxOk;
}

GfxResult GfxStateBlock::GetTextureStageState(int stage, GfxStageState state,
                                              uint32_t* value) const {
  if (stage < 0 || stage >= kGfxMaxTextureStages || state < 0 || state >= kGfxStageStateCount ||
      value == nullptr) {
    return kGfxErrInvalidCall;
  }
  *value = stageStates[stage][state];
  return kGfxOk;
}

GfxResult GfxStateBlock::SetTransform(GfxTransform kind, const GfxMatrix& matrix) {
  if (kind < 0 || kind >= kGfxTransformCount) return kGfxErrInvalidCall;
  transforms[kind] = matrix;
  return kGfxOk;
}

GfxResult GfxStateBlock::GetTransform(GfxTransform kind, GfxMatrix* matrix) const {
  if (kind < 0 || kind >= kGfxTransformCount || matrix == nullptr) return kGfxErrInvalidCall;
  *matrix = transforms[kind];
  return kGfxOk;
}

GfxResult GfxStateBlock::SetLight(int index, const GfxLight& light) {
  if (index < 0 || index >= kGfxMaxLights) return kGfxErrInvalidCall;
  lights[index] = light;
  lightSet[index] = true;
  return kGfxOk;
}

GfxResult GfxStateBlock::GetLight(int index, GfxLight* light) const {
  if (index < 0 || index >= kGfxMaxLights || light == nullptr || !lightSet[index]) {
    return kGfxErrInvalidCall;
  }
  *light = lights[index];
  return kGfxOk;
}

// Disabling marks the slot as set too: after LightEnable(0, false) on a fresh block, GetLight(0)
// succeeds and returns the default light.
GfxResult GfxStateBlock::LightEnable(int index, bool enable) {
  if (index < 0 || index >= kGfxMaxLights) return kGfxErrInvalidCall;
  // Enabling a slot that was never set gives it the default light.
  lightSet[index] = true;
  lightEnabled[index] = enable;
  return kGfxOk;
}

GfxResult GfxStateBlock::GetLightEnable(int index, bool* enabled) const {
  if (index < 0 || index >= kGfxMaxLights || enabled == nullptr) return kGfxErrInvalidCall;
  *enabled = lightEnabled[index];
  return kGfxOk;
}

GfxResult GfxStateBlock::SetViewport(const GfxViewport& v) {
  // The sums are made in 64 bits so that a huge x plus width cannot wrap and pass. The depth tests
  // are negated so that NaN, which fails every ordered comparison, is refused. On a 640-wide
  // target, x 600 with width 40 just fits and width 41 is refused. A refused viewport leaves the
  // old one in force.
  if (v.x < 0 || v.y < 0 || v.width <= 0 || v.height <= 0 ||
      static_cast<int64_t>(v.x) + v.width > targetWidth ||
      static_cast<int64_t>(v.y) + v.height > targetHeight || !(v.minZ >= 0.0f) ||
      !(v.maxZ <= 1.0f) || v.minZ > v.maxZ) {
    return kGfxErrInvalidCall;
  }
  viewport = v;
  return kGfxOk;
}

GfxResult GfxStateBlock::BeginScene() {
  // Scenes do not nest: sceneDepth is 0 or 1, and a second BeginScene is refused without
  // disturbing the open scene.
  if (sceneDepth != 0) return kGfxErrInvalidCall;
  sceneDepth = 1;
  return kGfxOk;
}

GfxResult GfxStateBlock::EndScene() {
  if (sceneDepth != 1) return kGfxErrInvalidCall;
  sceneDepth = 0;
  return kGfxOk;
}

bool GfxStateBlock::EnterTarget(int width, int height, GfxViewport* saved) {
  *saved = viewport;
  // The new size must be in place before SetViewport, which measures against it: entering a
  // 1024-wide target from a 640-wide back buffer would otherwise be refused.
  targetWidth = width;
  targetHeight = height;
  GfxViewport whole;
  whole.width = width;
  whole.height = height;
  SetViewport(whole);
  // A scene that is already open carries on into the target; the returned flag keeps LeaveTarget
  // from ending a scene the caller began.
  const bool begin = sceneDepth == 0;
  if (begin) BeginScene();
  return begin;
}

void GfxStateBlock::LeaveTarget(int width, int height, const GfxViewport& saved,
                                bool begunScene) {
  if (begunScene) EndScene();
  targetWidth = width;
  targetHeight = height;
  // Put back without a check, so the width and height given must be those of the target the
  // viewport was saved from.
  viewport = saved;
}

// The result can be 0 even when rectangles were given, if all lie outside the viewport; that means
// nothing to clear, not the whole viewport. Rectangles beyond `capacity` are dropped.
int GfxStateBlock::ClearRects(int rectCount, const GfxRect* rects, GfxRect* out,
                              int capacity) const {
  const GfxRect view{viewport.x, viewport.y, viewport.x + viewport.width,
                     viewport.y + viewport.height};
  if (rectCount <= 0 || rects == nullptr) {
    if (capacity < 1) return 0;
    out[0] = view;
    return 1;
  }
  int n = 0;
  for (int i = 0; i < rectCount && n < capacity; ++i) {
    GfxRect r{std::max(rects[i].left, view.left), std::max(rects[i].top, view.top),
              std::min(rects[i].right, view.right), std::min(rects[i].bottom, view.bottom)};
    // With a viewport spanning 0 to 640, a rectangle from 600 to 700 is cut to 600..640, while one
    // from 700 to 800 becomes 700..640 and is skipped as empty.
    if (r.left < r.right && r.top < r.bottom) out[n++] = r;
  }
  return n;
}

GfxResult GfxValidateDraw(const GfxStateBlock& state, GfxPrimitiveType type, int primitiveCount,
                          const void* vertices, int stride) {
  if (state.sceneDepth == 0) return kGfxErrInvalidCall;
  // GfxVerticesOf gives 0 for a count below 1 and for an unknown type, so one test refuses both.
  if (GfxVerticesOf(type, primitiveCount) == 0 || vertices == nullptr) return kGfxErrInvalidCall;
  // A stride wider than the format is accepted. Position plus diffuse needs 16 bytes, so 24 passes
  // and 12 is refused.
  if ((state.fvf & kGfxFvfXyz) == 0 || stride < GfxFvfStride(state.fvf)) return kGfxErrInvalidCall;
  return kGfxOk;
}

namespace {
// Indices are compared as 64-bit values, so a 32-bit index above the int range stays a large
// positive number and is refused.
template <typename Index>
bool IndicesInside(const void* indices, int count, int64_t first, int64_t end) {
  const Index* p = static_cast<const Index*>(indices);
  for (int i = 0; i < count; ++i) {
    if (p[i] < first || p[i] >= end) return false;
  }
  return true;
}
}  // namespace

GfxResult GfxValidateIndexedDraw(const GfxStateBlock& state, GfxPrimitiveType type,
                                 int minVertexIndex, int numVertices, int primitiveCount,
                                 const void* indices, GfxFormat indexFormat, const void* vertices,
                                 int stride) {
  GfxResult r = GfxValidateDraw(state, type, primitiveCount, vertices, stride);
  if (r != kGfxOk) return r;
  if (indices == nullptr || minVertexIndex < 0 || numVertices < 1) return kGfxErrInvalidCall;
  const int count = GfxVerticesOf(type, primitiveCount);
  // One past the last allowed index, in 64 bits so the sum cannot overflow: minimum 10 with 4
  // vertices admits 10 to 13.
  const int64_t end = static_cast<int64_t>(minVertexIndex) + numVertices;
  if (indexFormat == kGfxFmtIndex16) {
    return IndicesInside<uint16_t>(indices, count, minVertexIndex, end) ? kGfxOk
                                                                        : kGfxErrInvalidCall;
  }
  if (indexFormat == kGfxFmtIndex32) {
    return IndicesInside<uint32_t>(indices, count, minVertexIndex, end) ? kGfxOk
                                                                        : kGfxErrInvalidCall;
  }
  return kGfxErrInvalidCall;
}

// With row vectors the product applies `a` first and `b` second. The sum is built in a local, so
// the result may be assigned to either operand.
GfxMatrix GfxMultiply(const GfxMatrix& a, const GfxMatrix& b) {
  GfxMatrix c{};
  for (int r = 0; r < 4; ++r) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[r * 4 + k] * b.m[k * 4 + col];
      c.m[r * 4 + col] = sum;
    }
  }
  return c;
}

}  // namespace platform
