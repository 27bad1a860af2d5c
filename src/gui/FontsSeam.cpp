// Seam: fonts and the hint box. Until they exist no font is loaded and no hint is drawn.

#include "gui/Gui.h"
#include "gui/Screen.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "fonts and hint boxes";

}  // namespace

bool Gui::LoadFonts(const char* /*path*/) {
  ReportMissingPiece(kPiece);
  return false;
}

void Screen::DrawHint(const char* /*text*/) { ReportMissingPiece(kPiece); }

void Screen::SetHintFont(int /*font*/) { ReportMissingPiece(kPiece); }
