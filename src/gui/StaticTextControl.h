#pragma once
// A text label: one font and colour, aligned left, right or centred, cut to the width or
// wrapped into at most 20 lines within the rectangle, optionally rotated. Command 0 sets new
// text (b points to it; a, when not 0, the alignment), 2 answers how many lines are still
// shown, 3 starts the scroll-up (the top line fades out while the rest slide up over one
// second), 4 centres the lines vertically. A click reports 0.

#include <cstdint>

#include "gui/Control.h"
#include "gui/TextMesh.h"

class StaticTextControl : public Control {
 public:
  static constexpr int kMaxLines = 20;
  static constexpr int kTextSize = 1024;  // 1023 bytes and the NUL
  enum Align { kLeft = 1, kRight = 2, kCentre = 3 };

  StaticTextControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void Relayout() override;
  void Draw() override;
  void OnClick() override;

  int LineCount() const { return lineCount_; }
  int FirstLine() const { return firstLine_; }
  const TextMesh& Line(int index) const { return lines_[index]; }
  const char* Text() const { return text_; }
  int AlignMode() const { return align_; }
  float Rotation() const { return rotation_; }
  bool WordWrap() const { return wordWrap_; }
  const float* Color() const { return color_; }

 private:
  void ReadProperties(XmlElement properties);
  void Layout();
  // The bytes [start, start + length) as one line at y, placed by the alignment.
  void PlaceLine(const char* start, int length, int y);
  int LineHeight();

  TextMesh lines_[kMaxLines];
  int lineCount_ = 0;
  int firstLine_ = 0;
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int align_ = kLeft;
  char text_[kTextSize] = {};
  int font_ = 0;
  float rotation_ = 0.0f;
  bool wordWrap_ = false;
  bool scrolling_ = false;
  int64_t scrollStart_ = 0;
};

Control* MakeStaticTextControl(int x, int y, int width, int height, int id,
                               Controller* controller);
