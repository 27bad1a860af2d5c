#pragma once
// Filling the fixed-size character buffers that settings and XML values are read into.

#include <cstddef>
#include <cstring>

// Copies `text` into `out` (of `size` bytes), cut to size - 1 characters and terminated;
// nothing happens without a buffer.
inline void CopyCut(char* out, size_t size, const char* text) {
  if (out == nullptr || size == 0) return;
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(out, text, n);
  out[n] = '\0';
}
