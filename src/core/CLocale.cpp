/*
 * Reads numbers through one C locale object, made on first use and kept from then on, and formats
 * them with std::to_chars, which ignores locales.
 */
#include "core/CLocale.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <climits>

namespace {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

int CAtoi(const char* text) {
  if (text == nullptr) return 0;
  long long v = strtoll_l(text, nullptr, 10, CLocale());
  // Parsing in 64 bits first lets 3000000000 be recognised as too large and become 2147483647.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double CAtof(const char* text) {
  if (text == nullptr) return 0.0;
  return strtod_l(text, nullptr, CLocale());
}

std::string CFormatFixed(double value) {
  // The largest double needs a sign, 309 digits, a point and six decimals: 317 characters.
  char buf[400];
  auto result = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return "0.000000";
  return std::string(buf, result.ptr);
}
