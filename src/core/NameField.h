#pragma once
// Names inside engine files: a u16 length and that many bytes, no terminator.

#include "core/LittleEndian.h"
#include "core/Stream.h"

// Reads one name, keeping its first size - 1 bytes (terminated) and consuming the rest. False
// when the stream ends first.
inline bool ReadNameField(Stream& stream, char* out, int size) {
  unsigned char b[2];
  if (stream.Read(b, 2) != 2) return false;
  const int length = ReadU16(b);
  if (length > BytesLeft(stream)) return false;
  char chunk[256];
  int kept = 0;
  for (int done = 0; done < length;) {
    const int n = length - done < static_cast<int>(sizeof chunk) ? length - done
                                                                 : static_cast<int>(sizeof chunk);
    if (stream.Read(chunk, n) != n) return false;
    for (int i = 0; i < n && kept < size - 1; ++i) out[kept++] = chunk[i];
    done += n;
  }
  out[kept] = '\0';
  return true;
}
