/*
 * Stores text as wrapped, styled lines and shows a window of them in the rows of the base class.
 * AddText wraps with the font of the chosen style, appends the pieces to lines_, moves first_ and
 * tells the scroll bar. RefreshRows then writes the lines from first_ on into the row meshes. A
 * style is named by its position among the "font" children, so their order in the file matters.
 */
#include "gui/TextBoxControl.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/CopyCut.h"
#include "gui/Font.h"
#include "gui/FontManager.h"
#include "gui/WidgetColor.h"

namespace {

constexpr int kAddText = 50;
constexpr int kClear = 51;
constexpr int kToTop = 52;

// StyleOf returns a reference, so the fallback has to outlive the call.
const TextBoxControl::Style kDefaultStyle;

}  // namespace

TextBoxControl::TextBoxControl(int x, int y, int width, int height, int id, Controller* controller)
    : ScrolledRowsControl(x, y, width, height, id, controller) {}

void TextBoxControl::Load(XmlElement element, const char* folder) {
  CopyCut(folder_, sizeof folder_, folder != nullptr ? folder : "");
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    const std::string_view name = child.Name();
    if (name == "fonts") {
      for (XmlElement font = child.FirstChild("font"); font; font = font.Next("font")) {
        // A fresh Style for each font keeps one entry's values from carrying over into the next.
        Style style;
        ReadIntAttribute(font, "id", style.font);
        ReadRgba(font, style.color);
        styles_.push_back(style);
      }
    } else if (name == "properties") {
      ReadIntAttribute(child, "roww", rowWidth_);
      ReadIntAttribute(child, "rowh", rowHeight_);
    } else if (name == "scroll") {
      CreateScrollChild(kScrollId, child);
    }
  }
  // Runs after the loop because "properties" may stand anywhere among the children.
  LayOutRows();
}

std::vector<std::string> TextBoxControl::Wrap(Font& font, const char* text, int rowWidth) {
  std::vector<std::string> out;
  const int length = static_cast<int>(std::strlen(text));
  if (rowWidth <= 0) {
    out.emplace_back(text);
    return out;
  }
  int start = 0;
  int space = -1;
  for (int i = 0; i < length; ++i) {
    if (text[i] == ' ') {
      // Spaces are noted but not measured, so a space alone never overflows a line.
      space = i;
      continue;
    }
    if (font.MeasureText(text + start, i - start + 1) <= rowWidth) continue;
    // With room for five bytes of equal width, "abcd efgh" overflows at the "e" and gives "abcd"
    // and "efgh", the space dropped; "abcdefgh" overflows at i = 5 and is cut at 4, giving the
    // same two lines.
    if (space < 0) {
      // A long word breaks before the byte ahead of the overflow, which begins the next line;
      // a line still takes one byte, so a glyph wider than the row cannot stall the wrap.
      const int end = std::max(i - 1, start + 1);
      out.emplace_back(text + start, static_cast<size_t>(end - start));
      start = end;
    } else {
      out.emplace_back(text + start, static_cast<size_t>(space - start));
      start = space + 1;
      // The old space now lies before start; kept, it would give the next line a negative length.
      space = -1;
    }
  }
  // A last byte that took a line of its own leaves no rest.
  if (start < length || out.empty())
    out.emplace_back(text + start, static_cast<size_t>(length - start));
  return out;
}

int TextBoxControl::Command(int code, int a, intptr_t b) {
  switch (code) {
    case kAddText: {
      const char* text = reinterpret_cast<const char*>(b);
      AddText(a, text != nullptr ? text : "");
      return 0;
    }
    case kClear:
      lines_.clear();
      first_ = 0;
      SendToScroll(30, 0, 0);
      SendToScroll(32, 0, 0);
      RefreshRows();
      return 0;
    case kToTop:
      first_ = 0;
      SendToScroll(30, 0, 0);
      RefreshRows();
      return 0;
    default:
      return 0;
  }
}

void TextBoxControl::AddText(int style, const char* text) {
  Line probe;
  probe.style = style;
  // The probe line lets StyleOf apply its range check, so text is wrapped in the same font that
  // RefreshRows will draw it in.
  Font* font = LoadedFont(StyleOf(probe).font);
  std::vector<std::string> pieces;
  if (font != nullptr) {
    pieces = Wrap(*font, text, rowWidth_);
  } else {
    pieces.emplace_back(text);
  }
  for (std::string& piece : pieces) {
    lines_.push_back({std::move(piece), style});
    if (LineCount() > visibleRows_) ++first_;
  }
  SendToScroll(30, 0, first_);
  SendToScroll(32, 0, LineCount());
  RefreshRows();
}

const TextBoxControl::Style& TextBoxControl::StyleOf(const Line& line) const {
  if (line.style < 0 || line.style >= StyleCount()) return kDefaultStyle;
  return styles_[static_cast<size_t>(line.style)];
}

void TextBoxControl::RefreshRows() {
  const int firstRowY = FirstRowY();
  // ShownRows stops at the last entry, which keeps first_ + i inside lines_.
  for (int i = 0; i < ShownRows(); ++i) {
    const Line& line = lines_[static_cast<size_t>(first_ + i)];
    const Style& style = StyleOf(line);
    TextMesh& row = rows_.At(i);
    // The font comes first, since SetText builds its quads from the font set at that moment.
    row.SetFont(style.font);
    row.SetText(line.text.c_str(), style.color[0], style.color[1], style.color[2], style.color[3],
                static_cast<float>(left), static_cast<float>(firstRowY + i * rowHeight_));
  }
}

Control* MakeTextBoxControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new TextBoxControl(x, y, width, height, id, controller);
}
