// Seam: the screens of stand nodes. The GUI is reached only through the game's screen sets; a
// node's own screen, made from its layers element and reporting to the node, has no way in
// yet. Such a screen never loads, so every call below but the first gets null and does
// nothing.

#include "world/MissingPiece.h"
#include "world/StandNode.h"

namespace {

constexpr const char* kPiece = "stand node screens";

}  // namespace

Screen* LoadNodeScreen(StandNode& /*node*/, XmlElement /*element*/, const char* /*folder*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

void DeleteScreen(Screen* /*screen*/) {}

void OpenScreen(Screen* /*screen*/) {}

void CloseScreen(Screen* /*screen*/) {}

void DrawScreen(Screen* /*screen*/) {}

void ShowScreenControl(Screen* /*screen*/, int /*control*/, bool /*visible*/) {}

void ScreenMouseDown(Screen* /*screen*/, int /*button*/, int /*x*/, int /*y*/) {}

void ScreenMouseUp(Screen* /*screen*/, int /*x*/, int /*y*/) {}

void ScreenMouseMove(Screen* /*screen*/, int /*x*/, int /*y*/) {}

void ScreenMouseDrag(Screen* /*screen*/, int /*x*/, int /*y*/) {}

void ScreenChar(Screen* /*screen*/, int /*code*/) {}

void ScreenKey(Screen* /*screen*/, int /*key*/) {}

void UpdateScreen(Screen* /*screen*/) {}

void GuiBegin2D() { ReportMissingPiece(kPiece); }
