// Frames per second of 2,000 small textured, vertex-coloured quads a frame, each its own draw
// from user memory as the 2D passes do it, through the renderer. Baseline: a plain GL loop
// drawing the same quads from the same memory into the same back buffer, measured in the same
// run, with its state set once a frame. Both frames clear and present through the renderer.
// Target: the renderer at least 0.9 of the plain loop.

#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "RenderDX8/TextureDx8.h"
#include "RendererWindow.h"

namespace {

constexpr int kQuads = 2000;
constexpr int kTextureSize = 64;

struct Vertex {
  float x, y, z;
  uint32_t color;  // B, G, R, A bytes
  float u, v;
};

// 50 columns by 40 rows of quads, 14 x 13 pixels each with a gap, over the 800 x 600 frame.
std::vector<Vertex> MakeQuads() {
  std::vector<Vertex> v;
  for (int i = 0; i < kQuads; ++i) {
    const float x0 = (i % 50) * 16.0f, y0 = (i / 50) * 15.0f;
    const float l = x0 / 400.0f - 1.0f, r = (x0 + 14.0f) / 400.0f - 1.0f;
    const float t = 1.0f - y0 / 300.0f, b = 1.0f - (y0 + 13.0f) / 300.0f;
    const uint32_t c = 0x80000000u | ((i * 37u & 0xFF) << 16) | ((i * 11u & 0xFF) << 8) | 0xC0u;
    v.push_back({l, t, 0.5f, c, 0, 0});
    v.push_back({r, t, 0.5f, c, 1, 0});
    v.push_back({l, b, 0.5f, c, 0, 1});
    v.push_back({r, b, 0.5f, c, 1, 1});
  }
  return v;
}

std::vector<uint32_t> MakeTexels() {
  std::vector<uint32_t> texels(kTextureSize * kTextureSize);
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      texels[y * kTextureSize + x] = ((x ^ y) & 8) ? 0xFFFFFFFFu : 0xC0808080u;
    }
  }
  return texels;
}

template <typename DrawQuads>
double FramesPerSecond(RenderDx8* renderer, DrawQuads drawQuads, double seconds) {
  for (int i = 0; i < 5; ++i) {
    renderer->BeginScene();
    drawQuads();
    renderer->EndScene();
    renderer->Present();
  }
  return TimedFramesPerSecond(renderer, seconds, [&](int) {
    renderer->ClearColor(0.1f, 0.2f, 0.3f);
    renderer->ClearDepth(1.0f);
    drawQuads();
  });
}

}  // namespace

int main() {
  if (!platform::VideoAvailable()) {
    std::printf("render_quads: no display; run it under xvfb-run\n");
    return 0;
  }
  DisplayDesc display;  // windowed 800 x 600 with a depth buffer
  RendererWindow screen;
  if (!screen.Open(display, RendererWindow::kUnpaced)) {
    std::printf("render_quads: %s\n", screen.error.c_str());
    return 1;
  }
  RenderDx8* renderer = screen.renderer;
  const std::vector<Vertex> quads = MakeQuads();
  const std::vector<uint32_t> texels = MakeTexels();

  platform::GfxTexture* deviceTexture = nullptr;
  platform::GfxLockedRect locked;
  if (renderer->device()->CreateTexture(kTextureSize, kTextureSize, 1, platform::kGfxUsageNone,
                                        platform::kGfxFmtA8R8G8B8, platform::kGfxPoolManaged,
                                        &deviceTexture) != platform::kGfxOk ||
      deviceTexture->LockRect(0, &locked) != platform::kGfxOk) {
    std::printf("render_quads: no texture\n");
    return 1;
  }
  for (int y = 0; y < kTextureSize; ++y) {
    std::copy(texels.begin() + y * kTextureSize, texels.begin() + (y + 1) * kTextureSize,
              reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch));
  }
  deviceTexture->UnlockRect(0);
  TextureDx8* texture = new TextureDx8(deviceTexture, kTextureSize, kTextureSize, kTextureAlpha);

  // The renderer as a 2D pass uses it: states once, then one draw per quad.
  auto throughRenderer = [&]() {
    renderer->SetRenderState(kStateDepthTest, 0);
    renderer->SetRenderState(kStateAlphaBlend, 1);
    renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
    renderer->SetRenderState(kStateLighting, 0);
    renderer->SetTexture(texture);
    renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
    for (int i = 0; i < kQuads; ++i) renderer->Draw(kPrimTriangleStrip, &quads[i * 4], 4);
  };

  // The same in plain GL on the renderer's context and back buffer.
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_BGRA, GL_UNSIGNED_BYTE,
               texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  auto plainGl = [&]() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(1.0f, -1.0f, 1.0f);  // the back buffer holds the top row first
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (int i = 0; i < kQuads; ++i) {
      const Vertex* v = &quads[i * 4];
      glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &v->x);
      glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->color);
      glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
  };

  // Four rounds each, alternating, so load from elsewhere on the machine hits both alike; a display
  // reset before each renderer round puts the GL back in the state the renderer's cache expects
  // after the plain loop changed it behind its back.
  double rendererFps = 0.0, plainFps = 0.0;
  for (int round = 0; round < 4; ++round) {
    renderer->SetDisplay(display);
    SetStartupRenderStates(renderer);
    rendererFps += FramesPerSecond(renderer, throughRenderer, 1.5) / 4.0;
    plainFps += FramesPerSecond(renderer, plainGl, 1.5) / 4.0;
  }
  std::printf("plain GL loop (baseline):  %8.1f frames/s  (%.2f ms a frame)\n", plainFps,
              1000.0 / plainFps);
  std::printf("through the renderer:      %8.1f frames/s  (%.2f ms a frame)\n", rendererFps,
              1000.0 / rendererFps);
  std::printf("ratio to baseline:         %8.3f  (target >= 0.9)\n", rendererFps / plainFps);

  glDeleteTextures(1, &name);
  texture->Release();
  return 0;
}
