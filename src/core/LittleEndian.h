/*
 * Builds each value from single bytes in a fixed order, so the result depends on neither the
 * host's byte order nor the pointer's alignment.
 */
#pragma once
// Fields of little-endian file headers, read and written byte by byte.

#include <cstdint>
#include <cstring>

inline uint16_t ReadU16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t ReadU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t ReadI32(const unsigned char* p) { return static_cast<int32_t>(ReadU32(p)); }
inline float ReadF32(const unsigned char* p) {
  const uint32_t bits = ReadU32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Keeps only the low 16 bits of v; WriteU32 relies on this when it passes the whole value for the
// lower half.
inline void WriteU16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void WriteU32(unsigned char* p, uint32_t v) {
  WriteU16(p, v);
  WriteU16(p + 2, v >> 16);
}
