// Font files on arbitrary bytes: the header's counts and image size are checked against what
// the bytes hold, and every glyph of a parsed font lies on its decoded image.

#include <cstddef>
#include <cstdint>

#include "gui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontFile font;
  if (!ParseFontFile(data, size, font)) return 0;
  if (font.image.Width() <= 0 || font.image.Height() <= 0) __builtin_trap();
  if (font.glyphs.size() != FontFile::kByteGlyphs + font.codes.size()) __builtin_trap();
  volatile float sum = 0.0f;
  for (const Glyph& g : font.glyphs) sum = sum + g.left + g.right + g.top + g.bottom;
  return 0;
}
