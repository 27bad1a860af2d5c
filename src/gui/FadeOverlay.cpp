/*
 * Draws a black quad of variable opacity over the interface. Its four vertices sit in a file-wide
 * array whose positions are set once; each draw rewrites only their colour, turns on alpha
 * blending and sends them as a strip.
 */
#include "gui/FadeOverlay.h"

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "gui/Gui.h"

namespace {

struct FadeVertex {
  float x, y, z;
  uint32_t colour;
};
static_assert(sizeof(FadeVertex) == 16, "position and colour, as the vertex format says");

// A triangle strip over the interface, in the strip's order.
FadeVertex g_fadeQuad[4];
bool g_fadeQuadBuilt = false;

void BuildFadeQuad() {
  const float w = static_cast<float>(Gui::kWidth);
  const float h = static_cast<float>(Gui::kHeight);
  // Top left, top right, bottom left, bottom right: a strip's triangles are 0-1-2 and 1-2-3, so
  // swapping the last two corners would leave part of the screen uncovered.
  g_fadeQuad[0] = {0.0f, 0.0f, 0.0f, 0};
  g_fadeQuad[1] = {w, 0.0f, 0.0f, 0};
  g_fadeQuad[2] = {0.0f, h, 0.0f, 0};
  g_fadeQuad[3] = {w, h, 0.0f, 0};
  g_fadeQuadBuilt = true;
}

}  // namespace

void BeginTranslucentQuad(uint32_t vertexFormat) {
  g_renderer->SetRenderState(kStateAlphaBlend, 1);
  g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  g_renderer->SetVertexFormat(vertexFormat);
}

void DrawFadeOverlay(float alpha) {
  if (g_renderer == nullptr) return;
  if (!g_fadeQuadBuilt) BuildFadeQuad();
  // Written so that NaN, which fails every comparison, ends at 0.
  if (alpha > 1.0f) alpha = 1.0f;
  if (!(alpha >= 0.0f)) alpha = 0.0f;
  // The cast cuts the fraction off: 0.5 gives 127, 1 gives 255.
  const uint32_t colour = g_renderer->MakeColor(0, 0, 0, static_cast<int>(alpha * 255.0f));
  for (FadeVertex& v : g_fadeQuad) v.colour = colour;
  BeginTranslucentQuad(kVertexPosition | kVertexDiffuse);
  g_renderer->SetTexture(nullptr);
  g_renderer->Draw(kPrimTriangleStrip, g_fadeQuad, 4);
}
