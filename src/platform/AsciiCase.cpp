/*
 * Builds both functions on the single-character LowerAscii, so the two agree on what counts as a
 * letter.
 */
#include "platform/AsciiCase.h"

namespace platform {

std::string LowerAscii(std::string text) {
  for (char& c : text) c = LowerAscii(c);
  return text;
}

bool EqualNoCase(const char* a, const char* b, size_t count) {
  if (a == nullptr || b == nullptr) return a == b;
  for (size_t i = 0; i < count; ++i) {
    const char ca = LowerAscii(a[i]);
    if (ca != LowerAscii(b[i])) return false;
    // The characters matched, so both texts end here; going on would read past them.
    if (ca == '\0') return true;
  }
  return true;
}

}  // namespace platform
