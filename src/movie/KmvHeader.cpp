/*
 * Reads the whole header in one piece, then checks the values the player later divides by, sizes
 * pictures with and seeks to. The fields are filled before the checks, so after a false return
 * they may hold refused values.
 */
#include "movie/KmvHeader.h"

#include <cstring>

#include "core/Bitmap.h"
#include "core/LittleEndian.h"
#include "core/Stream.h"

bool KmvHeader::Read(Stream& file) {
  unsigned char bytes[kmv::kHeaderSize];
  if (file.Seek(0, kSeekSet) != 0) return false;
  if (file.Read(bytes, kmv::kHeaderSize) != kmv::kHeaderSize) return false;
  if (bytes[0] != kmv::kMagicLetter || std::memcmp(bytes + 1, kmv::kMagic, 4) != 0) return false;
  width = ReadU16(bytes + 5);
  height = ReadU16(bytes + 7);
  frameCount = ReadI32(bytes + 11);
  fps = ReadI32(bytes + 15);
  framesPerBlock = ReadI32(bytes + 19);
  audioOffset = ReadI32(bytes + 23);
  if (width <= 0 || width >= Bitmap::kMaxSize || height <= 0 || height >= Bitmap::kMaxSize) {
    return false;
  }
  if (frameCount <= 0 || fps <= 0 || framesPerBlock <= 0) return false;
  // An offset equal to the file size passes: the soundtrack is then empty.
  return audioOffset >= kmv::kHeaderSize && audioOffset <= file.Size();
}
