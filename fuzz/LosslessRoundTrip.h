#pragma once
// The check of a lossless image codec's fuzz target: decoding arbitrary data neither crashes
// nor reads or writes outside the data and the bitmap, and whatever decodes survives an encode
// and a second decode unchanged. A broken round trip traps, so the fuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/ByteBuffer.h"
#include "core/Bitmap.h"
#include "graphics/ImageCodec.h"

inline int FuzzLosslessRoundTrip(ImageCodec& codec, const uint8_t* data, size_t size) {
  Bitmap first;
  if (!codec.Decode(data, size, first)) return 0;
  ByteBuffer file;
  Bitmap second;
  if (!codec.Encode(file, first) || !codec.Decode(file.Data(), file.Size(), second))
    __builtin_trap();
  if (second.Width() != first.Width() || second.Height() != first.Height() ||
      second.Bits() != first.Bits())
    __builtin_trap();
  size_t row = static_cast<size_t>(first.Width()) * (first.Bits() / 8);
  for (int y = 0; y < first.Height(); ++y)
    if (std::memcmp(first.Row(y), second.Row(y), row) != 0) __builtin_trap();
  return 0;
}
