// TGA decoding of arbitrary data: no crash, no read or write outside the data and the
// bitmap; whatever decodes survives an encode and a second decode unchanged.

#include <cstddef>
#include <cstdint>

#include "LosslessRoundTrip.h"
#include "graphics/TgaCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TgaCodec codec;
  return FuzzLosslessRoundTrip(codec, data, size);
}
