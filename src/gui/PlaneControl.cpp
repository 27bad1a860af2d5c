/*
 * Holds a rectangle as four coloured vertices and draws them as one blended strip. Load writes
 * corners and colour, Command 0 replaces the colour alone, and Draw passes the array on as it
 * stands. Until a "color" element is loaded the vertices are all zero and the strip covers no
 * area.
 */
#include "gui/PlaneControl.h"

#include <cstdio>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"

namespace {

// "r,g,b,a", integers 0 to 255; what is missing stays 0.
uint32_t ColorOf(const char* rgba) {
  // A missing alpha is 0 too, so "255,0,0" gives a plane that blends to nothing.
  int c[4] = {0, 0, 0, 0};
  if (rgba != nullptr) std::sscanf(rgba, "%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3]);
  if (g_renderer == nullptr) return 0;
  return g_renderer->MakeColor(c[0], c[1], c[2], c[3]);
}

}  // namespace

PlaneControl::PlaneControl(int x, int y, int width, int height, int id, Controller* controller)
    : Control(x, y, width, height, id, controller) {}

void PlaneControl::Load(XmlElement element, const char* /*folder*/) {
  // Each "color" element overwrites the same four vertices, so the last one counts.
  for (XmlElement child = element.FirstChild("color"); child; child = child.Next("color")) {
    const uint32_t color = ColorOf(ElementAttribute(child, "rgba"));
    const float l = static_cast<float>(left);
    const float t = static_cast<float>(top);
    const float r = static_cast<float>(right);
    const float b = static_cast<float>(bottom);
    vertices_[0] = {l, t, 0.0f, color};
    vertices_[1] = {r, t, 0.0f, color};
    vertices_[2] = {l, b, 0.0f, color};
    vertices_[3] = {r, b, 0.0f, color};
  }
}

int PlaneControl::Command(int code, int /*a*/, intptr_t b) {
  if (code == 0) {
    // The low 32 bits of b are taken as a colour that is already packed.
    for (Vertex& v : vertices_) v.color = static_cast<uint32_t>(b);
  }
  return 0;
}

void PlaneControl::Draw() {
  if (g_renderer == nullptr) return;
  g_renderer->SetRenderState(kStateAlphaBlend, 1);
  g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  g_renderer->SetTexture(nullptr);
  g_renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse);
  g_renderer->Draw(kPrimTriangleStrip, vertices_, 4);
}

Control* MakePlaneControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new PlaneControl(x, y, width, height, id, controller);
}
