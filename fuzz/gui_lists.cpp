// The GUI's list files on arbitrary bytes: the first byte chooses a cursor list ("c") or a
// font list (anything else), the rest is the XML. Images and fonts named in it are not found
// (no file system), which the managers must take quietly; every cursor is then chosen and
// drawn and every font slot measured.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/support/TextStream.h"
#include "gui/CursorManager.h"
#include "gui/FontManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string xml(reinterpret_cast<const char*>(data) + 1, size - 1);
  TextStream stream(xml);
  if (data[0] == 'c') {
    CursorManager cursors;
    if (!cursors.Load(stream, "cursors\\")) return 0;
    for (int i = -1; i <= cursors.CursorCount(); ++i) {
      cursors.SetCursor(i);
      cursors.Draw(400, 300);
    }
    return 0;
  }
  FontManager fonts;
  if (!fonts.Load(stream, "fonts\\")) return 0;
  for (int i = -1; i <= fonts.Count(); ++i) {
    Font* font = fonts.GetFont(i);
    if (font != nullptr) font->MeasureText("text \xC3\xA9", 7);
  }
  return 0;
}
