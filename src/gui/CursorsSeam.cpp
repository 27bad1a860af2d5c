// Seam: the cursor manager, as screens use it. Until it exists the mouse counts as active (a
// new manager's flag is set) and cursor changes show nothing.

#include "gui/Screen.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "cursors";

}  // namespace

bool Screen::MouseActive() { return true; }

void Screen::SetCursor(int /*cursor*/) { ReportMissingPiece(kPiece); }
