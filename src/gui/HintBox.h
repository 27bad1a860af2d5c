#pragma once
// The tooltip box of a screen: the hint text word-wrapped into lines of at most 400 pixels
// ("^" breaks a line), drawn on a half-transparent black box beside the pointer and kept
// inside the 800 x 600 interface. Rebuilt from its text every time it is drawn.

#include "core/MemoryManager.h"
#include "gui/TextMesh.h"

class HintBox : public EngineObject {
 public:
  static constexpr int kMaxLines = 20;
  static constexpr int kMaxLineWidth = 400;
  // "@" in a hint shows as this byte's glyph.
  static constexpr unsigned char kAtGlyph = 148;

  // Font 0 until a hints file or the screen sets another.
  void SetFont(int index) { font_ = index; }
  int FontIndex() const { return font_; }

  // Layout, then DrawBox at the pointer position.
  void Draw(int x, int y, char* text);
  // Replaces every "@" of `text` itself by byte 148, then wraps it into the lines.
  void Layout(char* text);
  // The box and its lines at the pointer position, right of and below it where they fit.
  void DrawBox(int x, int y);

  int LineCount() const { return lineCount_; }
  int LineHeight() const { return lineHeight_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Where DrawBox put the box last.
  int BoxX() const { return boxX_; }
  int BoxY() const { return boxY_; }
  const TextMesh& Line(int i) const { return lines_[i]; }

 private:
  TextMesh lines_[kMaxLines];
  int lineCount_ = 0;
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int font_ = 0;
  int lineHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  int boxX_ = 0;
  int boxY_ = 0;
};
