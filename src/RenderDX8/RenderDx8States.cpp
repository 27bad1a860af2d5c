// The engine's state vocabulary and its translation to device states.

#include <algorithm>

#include "RenderDX8/RenderDx8.h"

using namespace platform;

namespace {

// Shared by the depth, stencil and alpha tests. The position is the engine's value, so 3 is less
// or equal and 7 is always; reordering would change the meaning of the defaults below.
const uint32_t kCompare[] = {kGfxCmpNever,   kGfxCmpLess,     kGfxCmpEqual,        kGfxCmpLessEqual,
                             kGfxCmpGreater, kGfxCmpNotEqual, kGfxCmpGreaterEqual, kGfxCmpAlways};
// The order is the engine's own, with invert ahead of the saturating steps, so an engine value
// cannot be handed to the device untranslated.
const uint32_t kStencilOp[] = {kGfxStencilKeep,   kGfxStencilZero,    kGfxStencilReplace,
                               kGfxStencilInvert, kGfxStencilIncrSat, kGfxStencilDecrSat};
const uint32_t kCull[] = {kGfxCullNone, kGfxCullCcw, kGfxCullCw};
const uint32_t kShade[] = {kGfxShadeFlat, kGfxShadeGouraud, kGfxShadePhong};
const uint32_t kFill[] = {kGfxFillPoint, kGfxFillWireframe, kGfxFillSolid};
const uint32_t kAddress[] = {kGfxAddressClamp, kGfxAddressWrap};

struct FilterTriple {
  uint32_t mag, min, mip;
};
// Chosen by SetSamplerState's value for kind 0: 0 takes the nearest texel, 1 blends within one mip
// level, 2 blends between mip levels too.
const FilterTriple kFilter[] = {{kGfxFilterPoint, kGfxFilterPoint, kGfxFilterNone},
                                {kGfxFilterLinear, kGfxFilterLinear, kGfxFilterNone},
                                {kGfxFilterLinear, kGfxFilterLinear, kGfxFilterLinear}};

enum class Table { kNone, kCompare, kStencil, kCull, kShade, kFill };

// One row per engine state: where it goes on the device, which table translates its value, and its
// default. The default is an engine value, not a device value, as SetDefaultRenderStates sends it
// through SetRenderState like any other.
struct EngineState {
  GfxRenderState deviceState;
  Table table;
  uint32_t defaultValue;
};

// Engine render states 0..18 in order. Fog enable (18) has no default: it is switched with
// the fog itself.
// clang-format off
const EngineState kEngineStates[] = {
    {kGfxRsZEnable,          Table::kNone,    0},            //  0
    {kGfxRsZWriteEnable,     Table::kNone,    0},            //  1
    {kGfxRsZFunc,            Table::kCompare, 3},            //  2 less or equal
    {kGfxRsStencilEnable,    Table::kNone,    0},            //  3
    {kGfxRsStencilFunc,      Table::kCompare, 7},            //  4 always
    {kGfxRsStencilRef,       Table::kNone,    0},            //  5
    {kGfxRsStencilMask,      Table::kNone,    0},            //  6
    {kGfxRsStencilFail,      Table::kStencil, 0},            //  7 keep
    {kGfxRsStencilPass,      Table::kStencil, 0},            //  8 keep
    {kGfxRsStencilZFail,     Table::kStencil, 0},            //  9 keep
    {kGfxRsAlphaTestEnable,  Table::kNone,    0},            // 10
    {kGfxRsDitherEnable,     Table::kNone,    1},            // 11
    {kGfxRsAlphaBlendEnable, Table::kNone,    0},            // 12
    {kGfxRsLighting,         Table::kNone,    0},            // 13
    {kGfxRsAmbient,          Table::kNone,    0xFFFFFFFFu},  // 14 white
    {kGfxRsCullMode,         Table::kCull,    0},            // 15 none
    {kGfxRsShadeMode,        Table::kShade,   1},            // 16 Gouraud
    {kGfxRsFillMode,         Table::kFill,    2},            // 17 solid
    {kGfxRsFogEnable,        Table::kNone,    0},            // 18
};
// clang-format on
constexpr int kEngineStateCount = sizeof kEngineStates / sizeof kEngineStates[0];
// Keeps the default loop short of fog enable, so restoring the defaults leaves fog on or off as it
// was.
constexpr int kStatesWithDefaults = 18;  // 0..17

// The table's length is deduced from its type, so the bound follows when an entry is added. On
// false *out is untouched.
template <size_t N>
bool Lookup(const uint32_t (&table)[N], uint32_t index, uint32_t* out) {
  if (index >= N) return false;
  *out = table[index];
  return true;
}

}  // namespace

// The row in kEngineStates picks the device state and the table for the value. State 2 with value
// 3 becomes kGfxRsZFunc with kGfxCmpLessEqual, while state 2 with value 8 is dropped because
// kCompare ends at 7. An unknown state is ignored without an error.
void RenderDx8::SetRenderState(int state, uint32_t value) {
  if (device_ == nullptr || state < 0 || state >= kEngineStateCount) return;
  const EngineState& e = kEngineStates[state];
  uint32_t deviceValue = value;
  bool known = true;
  switch (e.table) {
    // Switches, masks, reference values and colours mean the same on both sides and pass through
    // unchanged.
    case Table::kNone:
      break;
    case Table::kCompare:
      known = Lookup(kCompare, value, &deviceValue);
      break;
    case Table::kStencil:
      known = Lookup(kStencilOp, value, &deviceValue);
      break;
    case Table::kCull:
      known = Lookup(kCull, value, &deviceValue);
      break;
    case Table::kShade:
      known = Lookup(kShade, value, &deviceValue);
      break;
    case Table::kFill:
      known = Lookup(kFill, value, &deviceValue);
      break;
  }
  // A value outside its table has no device meaning; the state keeps what it had.
  if (!known) return;
  device_->SetRenderState(e.deviceState, deviceValue);
}

// Kind 0 picks a filter triple and kind 1 an address mode for both texture axes; other kinds are
// ignored. Only stage 0 is touched.
void RenderDx8::SetSamplerState(int kind, int value) {
  if (device_ == nullptr || value < 0) return;
  if (kind == 0) {
    // The 3 is the number of rows in kFilter and has to grow with it.
    if (value >= 3) return;
    const FilterTriple& f = kFilter[value];
    device_->SetTextureStageState(0, kGfxTssMagFilter, f.mag);
    device_->SetTextureStageState(0, kGfxTssMinFilter, f.min);
    device_->SetTextureStageState(0, kGfxTssMipFilter, f.mip);
  } else if (kind == 1) {
    uint32_t address;
    // Negative values were turned away above, so the cast to unsigned cannot wrap.
    if (!Lookup(kAddress, static_cast<uint32_t>(value), &address)) return;
    device_->SetTextureStageState(0, kGfxTssAddressU, address);
    device_->SetTextureStageState(0, kGfxTssAddressV, address);
  }
}

namespace {
// Used for source and destination alike. Source 2 with destination 6 is the usual transparency:
// source alpha against inverse source alpha.
const uint32_t kBlend[] = {kGfxBlendZero,        kGfxBlendOne,          kGfxBlendSrcAlpha,
                           kGfxBlendDestAlpha,   kGfxBlendSrcColor,     kGfxBlendDestColor,
                           kGfxBlendInvSrcAlpha, kGfxBlendInvDestAlpha, kGfxBlendInvSrcColor,
                           kGfxBlendInvDestColor};
}  // namespace

// Sets only the comparison and its reference value; the test itself is switched by engine state
// 10.
void RenderDx8::SetAlphaTest(int compare, uint32_t reference) {
  uint32_t func;
  if (device_ == nullptr || compare < 0 ||
      !Lookup(kCompare, static_cast<uint32_t>(compare), &func)) {
    return;
  }
  device_->SetRenderState(kGfxRsAlphaFunc, func);
  device_->SetRenderState(kGfxRsAlphaRef, reference);
}

// Both factors are looked up before either is sent, so one bad value leaves the old pair whole
// instead of half changed. Blending itself is switched by engine state 12.
void RenderDx8::SetBlendMode(int source, int destination) {
  uint32_t src, dst;
  if (device_ == nullptr || source < 0 || destination < 0 ||
      !Lookup(kBlend, static_cast<uint32_t>(source), &src) ||
      !Lookup(kBlend, static_cast<uint32_t>(destination), &dst)) {
    return;
  }
  device_->SetRenderState(kGfxRsSrcBlend, src);
  device_->SetRenderState(kGfxRsDestBlend, dst);
}

void RenderDx8::SetIdentityTransforms() {
  if (device_ == nullptr) return;
  const GfxMatrix identity = GfxIdentityMatrix();
  device_->SetTransform(kGfxTransformProjection, identity);
  device_->SetTransform(kGfxTransformView, identity);
  device_->SetTransform(kGfxTransformWorld, identity);
}

// Brings the renderer to a known start: states 0 to 17 from the table, point filtering, clamped
// addressing and identity matrices. Alpha function, blend factors and fog are not part of it and
// keep their values.
void SetDefaultRenderStates(RenderDx8* renderer) {
  if (renderer == nullptr) return;
  for (int state = 0; state < kStatesWithDefaults; ++state) {
    renderer->SetRenderState(state, kEngineStates[state].defaultValue);
  }
  renderer->SetSamplerState(0, 0);
  renderer->SetSamplerState(1, 0);
  renderer->SetIdentityTransforms();
}

// The defaults have to go first, because the lines after them replace some of what they set. On a
// 640 x 480 display the viewport is 640 x 480; on 1024 x 768 it is 800 x 600.
void SetStartupRenderStates(RenderDx8* renderer) {
  if (renderer == nullptr) return;
  SetDefaultRenderStates(renderer);
  // The interface frame is 800 x 600; a smaller display gets what fits.
  renderer->SetViewport(ViewportRect{0.0f, 0.0f,
                                     static_cast<float>(std::min(800, renderer->displayWidth())),
                                     static_cast<float>(std::min(600, renderer->displayHeight()))});
  // Replaces the default point filter with linear filtering that also blends mip levels.
  renderer->SetSamplerState(0, 2);
  // Ambient light goes from the default white to 0, so it adds nothing to lit surfaces.
  renderer->SetRenderState(14, 0);
  renderer->SetRenderState(2, 3);
}
