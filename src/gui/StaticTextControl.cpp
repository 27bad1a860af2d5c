/*
 * Keeps a string in text_ and turns it into one mesh per line. Load and command 0 both end in
 * Layout, which rebuilds the lines from scratch and drops a running scroll. firstLine_ counts the
 * lines already scrolled away; Draw moves it on by the game clock once command 3 has started a
 * scroll. Font, colour and rotation have to be set before Layout, because PlaceLine bakes them
 * into the meshes.
 */
#include "gui/StaticTextControl.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/CopyCut.h"
#include "core/GameClock.h"
#include "core/Math.h"
#include "gui/Controller.h"
#include "gui/Font.h"
#include "gui/FontManager.h"
#include "gui/WidgetColor.h"
#include "platform/AsciiCase.h"

namespace {

// The bytes the character at `text` takes: a listed sequence or one byte.
int CharLength(const Font& font, const char* text) {
  if (font.IsThreeByteGlyph(text)) return 3;
  if (font.IsTwoByteGlyph(text)) return 2;
  return 1;
}

}  // namespace

StaticTextControl::StaticTextControl(int x, int y, int width, int height, int id,
                                     Controller* controller)
    : Control(x, y, width, height, id, controller) {}

void StaticTextControl::Load(XmlElement element, const char* /*folder*/) {
  text_[0] = '\0';
  font_ = 0;
  rotation_ = 0.0f;
  wordWrap_ = false;
  align_ = kLeft;
  for (XmlElement child = element.FirstChild("properties"); child;
       child = child.Next("properties")) {
    ReadProperties(child);
  }
  // Done once after the loop, so that several properties children cannot convert the same angle
  // from degrees more than once.
  rotation_ *= kRadiansPerDegree;
  Layout();
}

void StaticTextControl::ReadProperties(XmlElement properties) {
  // Cut like command 0's text, so that a long text from the file cannot pass the buffer.
  if (const char* text = ElementAttribute(properties, "text")) CopyCut(text_, sizeof text_, text);
  ReadIntAttribute(properties, "font", font_);
  if (const char* wrap = ElementAttribute(properties, "word_wrap")) {
    wordWrap_ = platform::EqualNoCase(wrap, "true");
  }
  ReadFloatAttribute(properties, "rotate", rotation_);
  if (const char* align = ElementAttribute(properties, "align")) {
    if (platform::EqualNoCase(align, "left")) align_ = kLeft;
    if (platform::EqualNoCase(align, "right")) align_ = kRight;
    if (platform::EqualNoCase(align, "center")) align_ = kCentre;
  }
  ReadRgba(properties, color_);
}

int StaticTextControl::Command(int code, int a, intptr_t b) {
  switch (code) {
    case 0: {
      // An a of 0 keeps the present alignment, so new text can be sent without knowing it.
      if (a != 0) align_ = a;
      const char* text = reinterpret_cast<const char*>(b);
      CopyCut(text_, sizeof text_, text != nullptr ? text : "");
      Layout();
      return 0;
    }
    case 2:
      return lineCount_ - firstLine_;
    case 3:
      scrolling_ = true;
      // One command 3 scrolls one line away; sent again during a scroll, it restarts the second
      // for the same line.
      scrollStart_ = g_gameClock != nullptr ? g_gameClock->GetTicks() : 0;
      return 0;
    case 4: {
      if (lineCount_ == 0) return 0;
      const int lineHeight = LineHeight();
      // Three lines of 20 in a height of 100 start 20 below top. Lines already scrolled away still
      // count here.
      const int y0 = top + (height - lineHeight * lineCount_) / 2;
      for (int i = 0; i < lineCount_; ++i) {
        // MoveTo sets both coordinates, so the line's own x is passed back to keep its alignment.
        const float x = lines_[i].VertexCount() > 0 ? lines_[i].Vertices()[0].x
                                                    : static_cast<float>(left);
        lines_[i].MoveTo(x, static_cast<float>(y0 + i * lineHeight));
      }
      return 0;
    }
    default:
      return 0;
  }
}

void StaticTextControl::Relayout() {
  const int lineHeight = LineHeight();
  for (int i = 0; i < lineCount_; ++i) {
    lines_[i].MoveTo(static_cast<float>(left), static_cast<float>(top + i * lineHeight));
  }
}

void StaticTextControl::Draw() {
  if (scrolling_) {
    // Without a game clock there is no time to animate over: the scroll ends at once.
    double t = 1.0;
    if (g_gameClock != nullptr && g_gameClock->Frequency() > 0) {
      // Ticks over ticks per second give the seconds since the start, so t reaches 1 after one
      // second.
      t = static_cast<double>(g_gameClock->GetTicks() - scrollStart_) /
          static_cast<double>(g_gameClock->Frequency());
    }
    if (t >= 1.0) {
      scrolling_ = false;
      // Lines past the last are never counted as shown.
      if (firstLine_ < lineCount_) ++firstLine_;
    } else if (firstLine_ < lineCount_) {
      const float h = static_cast<float>(1.0 - t);
      const int lineHeight = LineHeight();
      TextMesh& fading = lines_[firstLine_];
      fading.SetColor(color_[0], color_[1], color_[2], color_[3] * h);
      fading.Draw();
      const int y0 = top + static_cast<int>(h * static_cast<float>(lineHeight));
      for (int i = firstLine_ + 1; i < lineCount_; ++i) {
        lines_[i].MoveTo(static_cast<float>(left),
                         static_cast<float>(y0 + (i - firstLine_ - 1) * lineHeight));
        lines_[i].Draw();
      }
      return;
    }
  }
  for (int i = firstLine_; i < lineCount_; ++i) lines_[i].Draw();
}

void StaticTextControl::OnClick() {
  if (id != -1 && controller != nullptr) controller->OnCommand(id, 0);
}

int StaticTextControl::LineHeight() {
  Font* font = LoadedFont(font_);
  // The height of the space glyph stands for every line, whatever characters it holds.
  return font != nullptr ? font->GlyphForByte(' ').height : 0;
}

void StaticTextControl::Layout() {
  scrolling_ = false;
  firstLine_ = 0;
  lineCount_ = 0;
  // SetText does nothing on a mesh without a font, so the meshes get theirs before PlaceLine fills
  // them.
  for (TextMesh& line : lines_) line.SetFont(font_);
  Font* font = LoadedFont(font_);
  const int length = static_cast<int>(std::strlen(text_));
  // A missing font counts as width 0, so in a control of width 0 or more the one-line branch
  // returns before font is used unchecked below.
  const int textWidth = font != nullptr ? font->TextWidth(text_) : 0;
  if (textWidth <= width) {
    PlaceLine(text_, length, top);
    return;
  }
  if (!wordWrap_) {
    // The full length is known not to fit, so the search starts one byte shorter; it stops at 0,
    // which places an empty line.
    int cut = length - 1;
    while (cut > 0 && font->MeasureText(text_, cut) > width) --cut;
    PlaceLine(text_, cut, top);
    return;
  }
  const int lineHeight = LineHeight();
  const char* start = text_;
  int y = top;
  // Only lines that fit whole are placed: a height of 50 with lines of 20 takes two, and the rest
  // of the text is dropped.
  while (*start != '\0' && y + lineHeight <= bottom && lineCount_ < kMaxLines) {
    int p = 0;
    int lastSpace = -1;
    bool newline = false;
    bool overflow = false;
    while (start[p] != '\0') {
      if (start[p] == '\n') {
        newline = true;
        break;
      }
      // A space is remembered before it is measured: one that overflows still ends the line.
      if (start[p] == ' ' && p > 0) lastSpace = p;
      // Going by whole characters keeps a line break from falling inside a multi-byte sequence.
      const int step = CharLength(*font, start + p);
      if (font->MeasureText(start, p + step) > width) {
        overflow = true;
        break;
      }
      p += step;
    }
    int end = p;
    int next = p;
    if (newline) {
      // The newline is skipped and not drawn; one at the very start of a line gives an empty line
      // that still takes its height.
      next = p + 1;
    } else if (overflow) {
      // If "one two" overflows at the "w", p is 5 and lastSpace 3: the line is "one" and the next
      // starts at 4, past the space. Without a space the line ends at p, and the overflowing
      // character begins the next.
      if (lastSpace > 0) {
        end = lastSpace;
        next = lastSpace + 1;
      } else if (p == 0) {
        // A glyph wider than the control still takes its line, so that every line moves on.
        end = next = CharLength(*font, start);
      }
    }
    PlaceLine(start, end, y);
    start += next;
    y += lineHeight;
  }
}

void StaticTextControl::PlaceLine(const char* start, int length, int y) {
  if (lineCount_ >= kMaxLines) return;
  TextMesh& mesh = lines_[lineCount_++];
  // The line is a stretch inside text_ with no NUL at its end, so it is copied before it is
  // measured and drawn as a C string.
  const std::string line(start, static_cast<size_t>(length));
  Font* font = LoadedFont(font_);
  const int w = font != nullptr ? font->TextWidth(line.c_str()) : 0;
  int x = left;
  if (align_ == kRight) x = left + width - w;
  if (align_ == kCentre) x = left + (width - w) / 2;
  mesh.SetText(line.c_str(), color_[0], color_[1], color_[2], color_[3], static_cast<float>(x),
               static_cast<float>(y));
  // SetText writes upright quads, so the turn is applied again after each one; every line turns
  // about its own corner.
  if (rotation_ != 0.0f) mesh.Rotate(rotation_);
}

Control* MakeStaticTextControl(int x, int y, int width, int height, int id,
                               Controller* controller) {
  return new StaticTextControl(x, y, width, height, id, controller);
}
