#pragma once
// The save blocks' tests spell out the bytes they expect: little-endian u32 values and save
// strings (a u16 length counting the NUL, the bytes, the NUL).

#include <cstdint>
#include <string>

inline std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

inline std::string SaveString(const std::string& text) {
  const size_t length = text.size() + 1;
  std::string s;
  s += static_cast<char>(length & 0xFF);
  s += static_cast<char>(length >> 8);
  return s + text + '\0';
}
