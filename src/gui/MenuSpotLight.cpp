/*
 * Draws a tinted, textured square centred on the pointer, with an alpha that follows a fade level.
 * Start resets the level and the timer, SetOn just picks the direction, and Draw moves the level
 * before it draws. The quad, the texture and the count of started lights are shared by all
 * instances, and that count decides when the texture is loaded and released. Sharing the quad
 * works because Draw rewrites its colours before each use.
 */
#include "gui/MenuSpotLight.h"

#include <cstdint>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "core/InputDevice.h"
#include "core/Math.h"
#include "graphics/ResourceManager.h"
#include "gui/FadeOverlay.h"

namespace {

struct SpotVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(SpotVertex) == 24, "position, colour and one uv set, as the format says");

constexpr float kSpotColourScale = 44.8f;  // alpha at full level: 44 of 255
constexpr int kRed = 241, kGreen = 222, kBlue = 118;

// The quad from the origin; each frame moves it under the pointer with the world transform.
SpotVertex g_spotQuad[4];
// Two triangles that share the diagonal from corner 0 to corner 2.
const uint16_t kSpotIndices[6] = {0, 1, 2, 0, 2, 3};
bool g_spotQuadBuilt = false;

TextureDx8* g_spotTexture = nullptr;
int g_startedSpots = 0;

void BuildSpotQuad() {
  const float s = static_cast<float>(MenuSpotLight::kSize);
  g_spotQuad[0] = {0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f};
  g_spotQuad[1] = {s, 0.0f, 0.0f, 0, 1.0f, 0.0f};
  g_spotQuad[2] = {s, s, 0.0f, 0, 1.0f, 1.0f};
  g_spotQuad[3] = {0.0f, s, 0.0f, 0, 0.0f, 1.0f};
  g_spotQuadBuilt = true;
}

}  // namespace

TextureDx8* MenuSpotLight::SharedTexture() { return g_spotTexture; }
int MenuSpotLight::StartedCount() { return g_startedSpots; }

void MenuSpotLight::Start() {
  // A repeated start must not be counted twice, since one Stop takes back one count.
  if (started_) return;
  on_ = false;
  level_ = 0.0f;
  started_ = true;
  // The first frame's step counts from here, not from whenever the screen was last open.
  frameTimer_.Start();
  if (g_startedSpots == 0 && g_resourceManager != nullptr) {
    g_spotTexture = g_resourceManager->LoadTexture(kTexturePath, kTextureAlpha | kTextureGreyToAlpha);
  }
  // Counted even when no texture was loaded, so that Stop stays in step.
  ++g_startedSpots;
}

void MenuSpotLight::Stop() {
  if (!started_) return;
  started_ = false;
  if (--g_startedSpots > 0) return;
  g_startedSpots = 0;
  if (g_spotTexture != nullptr) g_spotTexture->Release();
  g_spotTexture = nullptr;
}

void MenuSpotLight::SetOn(int value) { on_ = value == 1; }

void MenuSpotLight::Draw() {
  // The time is taken and the timer restarted before the early returns, so frames that draw
  // nothing do not add up to one large step later.
  const float dt = static_cast<float>(frameTimer_.Elapsed());
  frameTimer_.Restart();
  if (on_) {
    level_ = level_ + dt < 1.0f ? level_ + dt : 1.0f;
  } else {
    level_ = level_ - dt > 0.0f ? level_ - dt : 0.0f;
  }
  if (!on_ && level_ <= 0.0f) return;
  if (g_renderer == nullptr) return;
  if (!g_spotQuadBuilt) BuildSpotQuad();

  int x = 0, y = 0;
  if (g_inputDevice != nullptr) g_inputDevice->GetMousePos(x, y);
  // The fraction is dropped: level 0.5 gives 22.4, so alpha 22.
  const int alpha = static_cast<int>(kSpotColourScale * level_);
  const uint32_t colour = g_renderer->MakeColor(kRed, kGreen, kBlue, alpha);
  for (SpotVertex& v : g_spotQuad) v.colour = colour;

  BeginTranslucentQuad(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
  g_renderer->SetTexture(g_spotTexture);
  const float half = static_cast<float>(kSize / 2);
  Matrix4 moved;
  // With the pointer at (400, 300) the quad's corner goes to (355, 255).
  MatrixSetTranslation(moved, Vector3{static_cast<float>(x) - half, static_cast<float>(y) - half, 0.0f});
  g_renderer->SetTransform(kTransformWorld, moved);
  g_renderer->DrawIndexed16(kPrimTriangleList, g_spotQuad, 4, kSpotIndices, 6);
  // Later drawing would be shifted by the pointer position if the translation stayed set.
  const Matrix4 identity;
  g_renderer->SetTransform(kTransformWorld, identity);
}
