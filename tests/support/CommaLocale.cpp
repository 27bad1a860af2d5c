#include "CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "TempDir.h"

namespace {

constexpr const char* kLocaleName = "de_DE.UTF-8";

bool CommaIsDecimalPoint() {
  const std::lconv* conv = std::localeconv();
  return conv != nullptr && conv->decimal_point != nullptr &&
         std::string(conv->decimal_point) == ",";
}

// Made once per test program and removed when it ends.
std::unique_ptr<TempDir>& LocaleFolder() {
  static std::unique_ptr<TempDir> folder;
  return folder;
}

bool Switch() {
  if (std::setlocale(LC_ALL, kLocaleName) != nullptr) return CommaIsDecimalPoint();
  if (LocaleFolder() == nullptr) {
    LocaleFolder() = std::make_unique<TempDir>();
    const std::string command = "localedef -i de_DE -f UTF-8 '" + LocaleFolder()->File(kLocaleName) +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    setenv("LOCPATH", LocaleFolder()->Path().c_str(), 1);
  }
  return std::setlocale(LC_ALL, kLocaleName) != nullptr && CommaIsDecimalPoint();
}

}  // namespace

CommaLocale::CommaLocale() : active_(Switch()) {}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, "C"); }
