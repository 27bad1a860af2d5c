#pragma once
// Letter case as engine names and keys know it: only A to Z and a to z pair up, whatever
// language the user's system speaks. Paths, package members, settings keys, texture names and
// file endings all compare this way.

#include <cstddef>
#include <string>

namespace platform {

inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with A to Z lowered.
std::string LowerAscii(std::string text);

// Compares at most `count` characters, ASCII letters in any case; true when they are equal
// (both texts ending at the same place within the count counts as equal). Two nulls are equal,
// a null and a text are not.
bool EqualNoCase(const char* a, const char* b, size_t count = static_cast<size_t>(-1));

}  // namespace platform
