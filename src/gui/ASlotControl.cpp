/*
 * Shows a saved game's lines and picture, laid out by the Look that the constructor stores.
 * Activate marks the slot empty, so command 0 has to follow each opening; it measures and places
 * the lines, uploads the picture and lets Draw show them. Placement uses the control's rectangle
 * as it stands at that moment. Pointer events afterwards recolour the lines through SetHover, and
 * some also play a sound or report.
 */
#include "gui/ASlotControl.h"

#include <string>
#include <string_view>

#include "core/Bitmap.h"
#include "gui/Controller.h"
#include "gui/Font.h"
#include "gui/FontManager.h"
#include "platform/AsciiCase.h"

namespace {

constexpr ASlotControl::Look kSlotLook = {-1, -1, 110, true, {88, 70, 35, 255}, {151, 57, 34, 255}};

float Channel(int value) { return static_cast<float>(value) / 255.0f; }

// The text shortened one character at a time from its end, with the ellipsis after what is
// left, until it fits the width or nothing is left before the ellipsis.
std::string CutWithEllipsis(Font& font, const char* text, int width) {
  std::string shown = text;
  if (font.TextWidth(shown.c_str()) <= width) return shown;
  std::string kept = shown;
  while (!kept.empty()) {
    // PrevChar finds where the last character begins, so a whole character goes each time. "ABCD"
    // is tried as "ABC", "AB", "A" and then nothing, each followed by the ellipsis; the ellipsis
    // alone is returned even if it is still too wide.
    kept.resize(static_cast<size_t>(font.PrevChar(kept.c_str(), static_cast<int>(kept.size()))));
    shown = kept + static_cast<char>(ASlotControl::kEllipsis);
    if (font.TextWidth(shown.c_str()) <= width) break;
  }
  return shown;
}

}  // namespace

ASlotControl::ASlotControl(int x, int y, int width, int height, int id, Controller* controller)
    : ASlotControl(x, y, width, height, id, controller, kSlotLook) {}

ASlotControl::ASlotControl(int x, int y, int width, int height, int id, Controller* controller,
                           const Look& look)
    : Control(x, y, width, height, id, controller), look_(look) {}

void ASlotControl::Load(XmlElement element, const char* folder) {
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    const std::string_view name = child.Name();
    if (name == "image") {
      if (const char* src = ElementAttribute(child, "src")) LoadFrame(src, folder);
    } else if (name == "sound") {
      const char* type = ElementAttribute(child, "type");
      if (type != nullptr && platform::EqualNoCase(type, "focus")) {
        ReadIntAttribute(child, "id", focusSound_);
      }
    }
  }
}

int ASlotControl::Command(int code, int /*a*/, intptr_t b) {
  const auto* record = reinterpret_cast<const SlotRecord*>(b);
  if (code != 0 || record == nullptr) return 0;
  empty_ = false;
  for (int i = 0; i < kLines; ++i) SetLine(i, record->lines[i] != nullptr ? record->lines[i] : "");
  // Dropped before the new record's picture is looked at, so a record without one does not go on
  // showing the previous thumbnail.
  thumbnail_.Free();
  hasThumbnail_ = false;
  if (const Bitmap* picture = record->picture) {
    thumbnail_.Create(picture->Width(), picture->Height(), true);
    thumbnail_.UploadFrom(*picture);
    thumbnailQuad_.BuildFromImage(thumbnail_, false, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    thumbnailQuad_.MoveTo(static_cast<float>(left + look_.thumbX),
                          static_cast<float>(top + look_.thumbY), 0.0f);
    hasThumbnail_ = true;
  }
  return 0;
}

void ASlotControl::SetLine(int index, const char* text) {
  TextMesh& line = lines_[index];
  line.SetFont(kFont);
  Font* font = LoadedFont(kFont);
  if (font == nullptr) return;
  const std::string shown =
      index == 0 && look_.ellipsis ? CutWithEllipsis(*font, text, width) : std::string(text);
  const int lineHeight = font->GlyphForByte(' ').height;
  const int x = left + (width - font->TextWidth(shown.c_str())) / 2;
  const int y = top + look_.firstLineTop + index * lineHeight;
  const int* c = look_.normal;
  line.SetText(shown.c_str(), Channel(c[0]), Channel(c[1]), Channel(c[2]), Channel(c[3]),
               static_cast<float>(x), static_cast<float>(y));
}

void ASlotControl::Activate() {
  empty_ = true;
  hover_ = false;
}

void ASlotControl::Deactivate() {
  // The lines keep their text, but the next Activate sets empty_, which stops Draw from showing
  // them until a new record arrives.
  thumbnail_.Free();
  hasThumbnail_ = false;
}

void ASlotControl::Draw() {
  if (empty_) return;
  if (hasThumbnail_) thumbnail_.Draw(thumbnailQuad_);
  for (TextMesh& line : lines_) line.Draw();
}

void ASlotControl::SetHover(bool hover) {
  hover_ = hover;
  const int* c = hover ? look_.hover : look_.normal;
  for (TextMesh& line : lines_)
    line.SetColor(Channel(c[0]), Channel(c[1]), Channel(c[2]), Channel(c[3]));
}

// The normal colours while pressed act as feedback; OnClick brings the hover colours back.
void ASlotControl::OnPress() { SetHover(false); }

void ASlotControl::Reserved8() { SetHover(false); }

void ASlotControl::OnClick() {
  SetHover(true);
  if (controller != nullptr) controller->OnCommand(id, 0);
}

void ASlotControl::OnMouseEnter() {
  SetHover(true);
  // A focusSound_ of -1 means that no sound was set, so entering is silent.
  if (focusSound_ != -1 && controller != nullptr) controller->PlaySound(focusSound_);
}

void ASlotControl::OnMouseLeave() { SetHover(false); }

Control* MakeASlotControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new ASlotControl(x, y, width, height, id, controller);
}
