/*
 * Wraps a hint into text meshes and draws them over a translucent box. Layout measures the text,
 * fills one mesh per line and leaves line count, line height and box size in the members. DrawBox
 * reads those members, so a layout must come first; after that it can be called again at other
 * positions without measuring. During layout the meshes are stacked from zero, and drawing moves
 * them to the box.
 */
#include "gui/HintBox.h"

#include <string>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "gui/Font.h"
#include "gui/FontManager.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

struct BoxVertex {
  float x, y, z;
  uint32_t color;
};

}  // namespace

void HintBox::Draw(int x, int y, char* text) {
  Layout(text);
  DrawBox(x, y);
}

void HintBox::Layout(char* text) {
  lineCount_ = 0;
  width_ = 0;
  height_ = 0;
  lineHeight_ = 0;
  if (text == nullptr) return;
  for (char* p = text; *p != '\0'; ++p) {
    if (*p == '@') *p = static_cast<char>(kAtGlyph);
  }
  Font* font = g_fontManager != nullptr ? g_fontManager->GetFont(font_) : nullptr;
  const bool loads = font != nullptr && font->EnsureLoaded();
  if (loads) lineHeight_ = font->GlyphForByte(' ').height;
  std::string line;
  const char* start = text;
  while (lineCount_ < kMaxLines && *start != '\0') {
    TextMesh& mesh = lines_[lineCount_];
    mesh.SetFont(font);
    int p = 0;
    int lastSpace = -1;
    // Without a loaded font nothing is measured, so just "^" and the end of the text end a line.
    while (start[p] != '\0' && start[p] != '^' &&
           !(loads && font->MeasureText(start, p) > kMaxLineWidth)) {
      if (start[p] == ' ') lastSpace = p;
      ++p;
    }
    int end = p;
    bool skip = start[p] == '^';
    // Stopped by the width: the line goes back to its last space. If "aaa bbb" stops at p = 6,
    // lastSpace is 3, this line is "aaa" and the next starts at "bbb".
    if (start[p] != '\0' && start[p] != '^') {
      if (lastSpace >= 0) {
        end = lastSpace;
        skip = true;
      }
    }
    // A line too narrow for even one glyph would make no progress.
    if (end == 0 && !skip) end = 1;
    line.assign(start, static_cast<size_t>(end));
    mesh.SetText(line.c_str(), color_[0], color_[1], color_[2], color_[3], 0.0f,
                 static_cast<float>(lineCount_ * lineHeight_));
    if (loads) {
      const int width = font->MeasureText(line.c_str(), end);
      if (width > width_) width_ = width;
    }
    ++lineCount_;
    start += end;
    // Steps over the "^" or space that ended the line. "a^^b" gives "a", an empty line and "b".
    if (skip && *start != '\0') ++start;
  }
  // Four pixels of margin on each side, matching the offset of 4 that DrawBox gives the text.
  width_ += 8;
  height_ = lineCount_ * lineHeight_ + 8;
}

void HintBox::DrawBox(int x, int y) {
  // A box 200 wide at x = 700 would reach 916, past 800, so it starts at 600 and ends on the
  // screen edge.
  boxX_ = x + width_ + 16 > kScreenWidth ? kScreenWidth - width_ : x + 16;
  boxY_ = y + height_ + 32 > kScreenHeight ? kScreenHeight - height_ : y + 32;
  if (g_renderer != nullptr) {
    const float left = static_cast<float>(boxX_);
    const float top = static_cast<float>(boxY_);
    const float right = static_cast<float>(boxX_ + width_);
    const float bottom = static_cast<float>(boxY_ + height_);
    const uint32_t black = g_renderer->MakeColor(0, 0, 0, 128);
    const BoxVertex box[4] = {{left, top, 0.0f, black},
                              {right, top, 0.0f, black},
                              {left, bottom, 0.0f, black},
                              {right, bottom, 0.0f, black}};
    // The box is half transparent whatever the drawing before it left switched on.
    g_renderer->SetRenderState(kStateAlphaBlend, 1);
    g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
    g_renderer->SetTexture(nullptr);
    g_renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse);
    g_renderer->Draw(kPrimTriangleStrip, box, 4);
  }
  for (int i = 0; i < lineCount_; ++i) {
    lines_[i].MoveTo(static_cast<float>(boxX_ + 4), static_cast<float>(boxY_ + 4 + i * lineHeight_));
    lines_[i].Draw();
  }
}
