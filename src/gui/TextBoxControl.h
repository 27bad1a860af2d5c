#pragma once
// A scrolling text area of styled lines (a font and a colour each, from the "fonts" child)
// under a scroll bar. Command 50 adds text b in style a, word-wrapped to the row width,
// and keeps the newest line in view; 51 empties it; 52 scrolls back to the top. The lines go
// when the screen closes. It reports nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/ScrolledRowsControl.h"

class Font;

class TextBoxControl : public ScrolledRowsControl {
 public:
  struct Style {
    int font = 0;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  };
  struct Line {
    std::string text;
    int style = 0;
  };

  TextBoxControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;

  // The text cut into lines no wider than `rowWidth` in the font: a line ends before the last
  // space when there is one, else before the byte ahead of the one that overflowed; every line
  // takes at least one byte, and a width of 0 or less does not wrap.
  static std::vector<std::string> Wrap(Font& font, const char* text, int rowWidth);

  int StyleCount() const { return static_cast<int>(styles_.size()); }
  const Style& StyleAt(int index) const { return styles_[static_cast<size_t>(index)]; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const Line& LineAt(int index) const { return lines_[static_cast<size_t>(index)]; }
  int FirstLine() const { return first_; }

 protected:
  int EntryCount() const override { return LineCount(); }
  void ClearEntries() override { lines_.clear(); }
  void RefreshRows() override;

 private:
  // The line's style, or the default one for an index no style has.
  const Style& StyleOf(const Line& line) const;
  void AddText(int style, const char* text);

  std::vector<Style> styles_;
  std::vector<Line> lines_;
};

Control* MakeTextBoxControl(int x, int y, int width, int height, int id, Controller* controller);
