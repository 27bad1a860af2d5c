/*
 * Edits one line of text and shows the stretch of it that fits the control's width. caret_ is an
 * insertion index into text_, and shownStart_ and shownEnd_ bound the visible stretch, the end
 * excluded. Load, command 11 and the key handlers change these and then call Layout, which repairs
 * the stretch, rebuilds the text mesh and places the caret line. Draw only submits what Layout
 * prepared, so a change to text or caret shows up only after Layout.
 */
#include "gui/EditControl.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "gui/ControlHost.h"
#include "gui/Font.h"
#include "gui/FontManager.h"
#include "gui/WidgetColor.h"
#include "platform/AsciiCase.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kKeyEnd = 0x23;
constexpr int kKeyHome = 0x24;
constexpr int kKeyLeft = 0x25;
constexpr int kKeyRight = 0x27;
constexpr int kKeyDelete = 0x2E;

bool IsTrue(const char* value) { return value != nullptr && platform::EqualNoCase(value, "true"); }

}  // namespace

EditControl::EditControl(int x, int y, int width, int height, int id, Controller* controller)
    : Control(x, y, width, height, id, controller) {
  focusable = true;
}

void EditControl::Load(XmlElement element, const char* /*folder*/) {
  text_.clear();
  caret_ = shownStart_ = shownEnd_ = 0;
  for (XmlElement p = element.FirstChild("properties"); p; p = p.Next("properties")) {
    ReadIntAttribute(p, "len", maxLength_);
    ReadIntAttribute(p, "font", font_);
    // An absent attribute keeps the present setting; a present one with any value but "true" turns
    // it off.
    if (HasAttribute(p, "upper")) upper_ = IsTrue(ElementAttribute(p, "upper"));
    if (HasAttribute(p, "password")) password_ = IsTrue(ElementAttribute(p, "password"));
    ReadRgba(p, color_);
  }
  // A negative length would leave the buffer no room at all.
  if (maxLength_ < 0) maxLength_ = 0;
  mesh_.SetFont(font_);
  const uint32_t caretColor = TextColor(color_[0], color_[1], color_[2], color_[3]);
  // Layout moves these vertices but never colours them, so the colour is set here.
  for (LineVertex& v : caretLine_) v.color = caretColor;
  Layout();
}

int EditControl::Command(int code, int a, intptr_t b) {
  if (code == 11) {
    const char* text = reinterpret_cast<const char*>(b);
    text_.assign(text != nullptr ? text : "");
    if (static_cast<int>(text_.size()) > maxLength_) text_.resize(static_cast<size_t>(maxLength_));
    // With the caret at the end, Layout trims from the left and the tail of a long text is what
    // shows.
    caret_ = shownEnd_ = static_cast<int>(text_.size());
    if (shownStart_ > shownEnd_) shownStart_ = shownEnd_;
    Layout();
  } else if (code == 12) {
    char* out = reinterpret_cast<char*>(b);
    // a counts characters without the terminator, so the buffer needs a + 1 bytes: with a = 5,
    // "abcdefg" writes five letters and a zero.
    if (out != nullptr && a >= 0) {
      const size_t n = std::min(text_.size(), static_cast<size_t>(a));
      std::memcpy(out, text_.data(), n);
      out[n] = '\0';
    }
  } else if (code == 10) {
    // Cleared before the tab is injected, so whoever handles it already finds this control not
    // focusable.
    focusable = false;
    if (focused_ && parent != nullptr) parent->InjectChar(kTab);
  }
  return 0;
}

void EditControl::Draw() {
  mesh_.Draw();
  if (!focused_ || g_renderer == nullptr) return;
  // The caret's vertices carry only position and colour, so no texture may stay bound.
  g_renderer->SetTexture(nullptr);
  g_renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse);
  g_renderer->Draw(kPrimLineList, caretLine_, 2);
}

void EditControl::OnChar(int ch) {
  const int length = static_cast<int>(text_.size());
  if (ch == kBackspace) {
    if (caret_ != 0 && length != 0) {
      // Taken before the erase changes the range. If the only visible character goes, the view
      // steps back to show the one before it: "abc" showing just "c" (2 to 3) becomes "ab" showing
      // "b" (1 to 2).
      const bool oneShown = shownEnd_ - shownStart_ == 1;
      text_.erase(static_cast<size_t>(caret_ - 1), 1);
      --caret_;
      if (shownEnd_ > 0) --shownEnd_;
      if (oneShown && !text_.empty() && shownStart_ > 0) --shownStart_;
    }
  } else if (ch < 32 || length >= maxLength_) {
    // Backspace was handled above, so it still works when the text is full.
    return;
  } else {
    char c = static_cast<char>(ch);
    // The unsigned cast matters because toupper is undefined for negative values other than EOF.
    if (upper_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text_.insert(static_cast<size_t>(caret_), 1, c);
    ++caret_;
    ++shownEnd_;
  }
  Layout();
}

void EditControl::OnKey(int virtualKey) {
  // In a password field the caret moves only by typing, erasing or command 11.
  if (password_) return;
  const int length = static_cast<int>(text_.size());
  switch (virtualKey) {
    case kKeyEnd:
      caret_ = length;
      break;
    case kKeyHome:
      caret_ = 0;
      break;
    case kKeyLeft:
      if (caret_ > 0) --caret_;
      break;
    case kKeyRight:
      if (caret_ < length) ++caret_;
      break;
    case kKeyDelete:
      if (caret_ < length) {
        text_.erase(static_cast<size_t>(caret_), 1);
        if (shownEnd_ > 0) --shownEnd_;
      }
      break;
    default:
      return;
  }
  Layout();
}

void EditControl::Layout() {
  const int length = static_cast<int>(text_.size());
  // The mask is as long as the text, so the same indexes serve both.
  if (password_) mask_.assign(text_.size(), '*');
  const std::string& shown = password_ ? mask_ : text_;
  // The order counts: the end is clamped to the text, the start to the end, and then the stretch
  // widens to take in the caret, giving start <= caret <= end.
  if (shownEnd_ > length) shownEnd_ = length;
  if (shownStart_ > shownEnd_) shownStart_ = shownEnd_;
  if (caret_ < shownStart_) shownStart_ = caret_;
  if (caret_ > shownEnd_) shownEnd_ = caret_;
  Font* font = g_fontManager != nullptr ? g_fontManager->GetFont(font_) : nullptr;
  if (font != nullptr && !font->EnsureLoaded()) font = nullptr;
  // The loops below trim the right side first, to no nearer than one character past the caret,
  // then the left, to no nearer than one before it, so the caret stays inside even a very narrow
  // control. With ten equal characters, the caret at 10 and room for six, the right loop does
  // nothing and the start moves to 4. Without a font nothing is trimmed.
  auto tooWide = [&] {
    return font != nullptr &&
           font->MeasureText(shown.c_str() + shownStart_, shownEnd_ - shownStart_) > width - 1;
  };
  while (tooWide() && caret_ < shownEnd_ - 1) --shownEnd_;
  while (tooWide() && shownStart_ < caret_ - 1) ++shownStart_;
  const std::string part = shown.substr(static_cast<size_t>(shownStart_),
                                        static_cast<size_t>(shownEnd_ - shownStart_));
  mesh_.SetText(part.c_str(), color_[0], color_[1], color_[2], color_[3],
                static_cast<float>(left), static_cast<float>(top));
  int x = left;
  int spaceHeight = 0;
  // The caret stands after the glyphs before it: three of width 8 with left at 100 put it at x
  // 124. The space glyph supplies the height, so an empty text has a caret too.
  if (font != nullptr) {
    for (int i = shownStart_; i < caret_; ++i) {
      x += font->GlyphForByte(static_cast<unsigned char>(shown[static_cast<size_t>(i)])).width;
    }
    spaceHeight = font->GlyphForByte(' ').height;
  }
  caretLine_[0].x = caretLine_[1].x = static_cast<float>(x);
  caretLine_[0].y = static_cast<float>(top + 2);
  caretLine_[1].y = static_cast<float>(top + spaceHeight - 2);
}

Control* MakeEditControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new EditControl(x, y, width, height, id, controller);
}
