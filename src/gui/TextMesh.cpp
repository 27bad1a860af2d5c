/*
 * Builds the vertices and indices of one text line in memory and hands them to the renderer at
 * each Draw. SetFont has to come before SetText, which makes the quads; MoveTo, SetColor and
 * Rotate then change the finished vertices in place without going back to the font. A vertexCount_
 * of 0 marks an empty line, which these methods and Draw pass over.
 */
#include "gui/TextMesh.h"

#include <cmath>
#include <cstring>
#include <string>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/Math.h"
#include "gui/Font.h"
#include "gui/FontManager.h"

namespace {

// Rounds to nearest, halves upward for positive values: 0.5 gives 127.5 and so 128.
int Channel(float value) { return static_cast<int>(std::lround(value * 255.0f)); }

}  // namespace

uint32_t TextColor(float r, float g, float b, float a) {
  if (g_renderer != nullptr) {
    return g_renderer->MakeColor(Channel(r), Channel(g), Channel(b), Channel(a));
  }
  // Without a renderer the colour is packed here: (1, 0.5, 0, 1) gives 0xFFFF8000. Alpha needs no
  // mask, as the shift pushes its higher bits out.
  return static_cast<uint32_t>(Channel(a)) << 24 | (static_cast<uint32_t>(Channel(r)) & 0xFF) << 16 |
         (static_cast<uint32_t>(Channel(g)) & 0xFF) << 8 | (static_cast<uint32_t>(Channel(b)) & 0xFF);
}

TextMesh::~TextMesh() {
  MemoryManager::Free(vertices_);
  MemoryManager::Free(indices_);
}

// Quads already built keep the old font's texture coordinates, so a change of font needs a new
// SetText before the next Draw.
void TextMesh::SetFont(int index) {
  font_ = g_fontManager != nullptr ? g_fontManager->GetFont(index) : nullptr;
}

bool TextMesh::Reserve(int bytes) {
  if (bytes == bytes_ && vertices_ != nullptr) return true;
  MemoryManager::Free(vertices_);
  MemoryManager::Free(indices_);
  vertices_ = static_cast<QuadVertex*>(MemoryManager::Alloc(sizeof(QuadVertex) * 4 * bytes));
  indices_ = static_cast<uint16_t*>(MemoryManager::Alloc(sizeof(uint16_t) * 6 * bytes));
  // If either allocation fails both are given up, so the buffers are held together or not at all.
  // The old line is gone by then, which is why SetText sets the counts to 0.
  if (vertices_ == nullptr || indices_ == nullptr) {
    MemoryManager::Free(vertices_);
    MemoryManager::Free(indices_);
    vertices_ = nullptr;
    indices_ = nullptr;
    bytes_ = 0;
    return false;
  }
  bytes_ = bytes;
  return true;
}

void TextMesh::SetText(const char* text, float r, float g, float b, float a, float x, float y) {
  if (font_ == nullptr || text == nullptr || !font_->EnsureLoaded()) return;
  const int length = static_cast<int>(strnlen(text, kMaxBytes));
  if (length == 0) {
    vertexCount_ = 0;
    indexCount_ = 0;
    return;
  }
  if (!Reserve(length)) {
    vertexCount_ = 0;
    indexCount_ = 0;
    return;
  }
  // Longer text is cut at kMaxBytes, and no sequence may reach past the cut.
  std::string cut;
  const char* line = text;
  if (text[length] != '\0') {
    cut.assign(text, static_cast<size_t>(length));
    line = cut.c_str();
  }
  const uint32_t color = TextColor(r, g, b, a);
  float pen = x;
  int quad = 0;
  // i counts bytes and quad counts glyphs: an "a" and a two-byte character are three bytes but two
  // quads.
  for (int i = 0; i < length; ++quad) {
    const Glyph* glyph = nullptr;
    i += font_->SelectGlyph(line + i, true, &glyph);
    const float right = pen + static_cast<float>(glyph->width - 1);
    const float bottom = y + static_cast<float>(glyph->height - 1);
    QuadVertex* v = vertices_ + 4 * quad;
    v[0] = {pen, y, 0.0f, color, glyph->left, glyph->top};
    v[1] = {right, y, 0.0f, color, glyph->right, glyph->top};
    v[2] = {right, bottom, 0.0f, color, glyph->right, glyph->bottom};
    v[3] = {pen, bottom, 0.0f, color, glyph->left, glyph->bottom};
    // A glyph 10 wide at pen 100 ends at 109, and the next one starts there.
    pen = right;
  }
  // The counts below cover a quad for every byte, so the unused ones are zeroed; with all corners
  // at one point they draw nothing, even after a move or a turn.
  for (int i = 4 * quad; i < 4 * length; ++i) vertices_[i] = QuadVertex{};
  for (int q = 0; q < length; ++q) {
    const uint16_t k = static_cast<uint16_t>(4 * q);
    uint16_t* index = indices_ + 6 * q;
    // Corners run top-left, top-right, bottom-right, bottom-left; the two triangles, 0-1-3 and
    // 1-2-3, share the diagonal from 1 to 3.
    index[0] = k;
    index[1] = static_cast<uint16_t>(k + 1);
    index[2] = static_cast<uint16_t>(k + 3);
    index[3] = static_cast<uint16_t>(k + 1);
    index[4] = static_cast<uint16_t>(k + 2);
    index[5] = static_cast<uint16_t>(k + 3);
  }
  vertexCount_ = 4 * length;
  indexCount_ = 6 * length;
}

void TextMesh::MoveTo(float x, float y) {
  if (vertexCount_ == 0) return;
  // Everything shifts by the first vertex's offset, so the line keeps its shape and any rotation.
  const float dx = x - vertices_[0].x;
  const float dy = y - vertices_[0].y;
  for (int i = 0; i < vertexCount_; ++i) {
    vertices_[i].x += dx;
    vertices_[i].y += dy;
  }
}

void TextMesh::SetColor(float r, float g, float b, float a) {
  const uint32_t color = TextColor(r, g, b, a);
  for (int i = 0; i < vertexCount_; ++i) vertices_[i].color = color;
}

void TextMesh::Rotate(float angle) {
  if (vertexCount_ < 4) return;
  // Vertex 3 is the first quad's bottom-left corner. As y grows downward, a positive angle turns
  // the line clockwise on screen.
  const float cx = vertices_[3].x;
  const float cy = vertices_[3].y;
  const float s = FloatSin(angle);
  const float c = FloatCos(angle);
  for (int i = 0; i < vertexCount_; ++i) {
    const float dx = vertices_[i].x - cx;
    const float dy = vertices_[i].y - cy;
    vertices_[i].x = cx + dx * c - dy * s;
    vertices_[i].y = cy + dx * s + dy * c;
  }
}

void TextMesh::Draw() {
  if (vertexCount_ == 0 || g_renderer == nullptr || font_ == nullptr) return;
  g_renderer->SetSamplerState(kSamplerAddress, 0);
  g_renderer->SetRenderState(kStateAlphaBlend, 1);
  // This blending makes the alpha of the vertex colour count, which a fade through SetColor relies
  // on.
  g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  g_renderer->SetSamplerState(kSamplerFilter, 0);
  g_renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
  g_renderer->SetTexture(font_->Texture());
  g_renderer->DrawIndexed16(kPrimTriangleList, vertices_, vertexCount_, indices_, indexCount_);
}
