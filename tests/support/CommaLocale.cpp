/*
 * Switches the whole process's locale, then asks localeconv for the decimal point in force, so a
 * locale that loads without a comma counts as inactive.
 */
#include "CommaLocale.h"

#include <clocale>
#include <string>

namespace {

constexpr const char* kLocaleName = "de_DE.UTF-8";

bool CommaIsDecimalPoint() {
  const std::lconv* conv = std::localeconv();
  return conv != nullptr && conv->decimal_point != nullptr &&
         std::string(conv->decimal_point) == ",";
}

}  // namespace

CommaLocale::CommaLocale()
    : active_(std::setlocale(LC_ALL, kLocaleName) != nullptr && CommaIsDecimalPoint()) {}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, "C"); }
