#pragma once
// Writes the engine's font files: the glyph cells of one image, a rectangle for each byte from
// 32 to 255 and for each listed UTF-8 sequence, the sequences' codes and the image as a 24-bit
// BMP (grey on black). A cell is stored as the rectangle x0 = left + 1, y0 = top - 1, x1 =
// left + width, y1 = top + height, which the reader turns back into the cell. Used by the
// fontpack command, the tests and the fuzz corpus.

#include <cstdint>
#include <string>
#include <vector>

#include "../kimpack/KimWriter.h"
#include "core/Bitmap.h"
#include "core/ByteBuffer.h"
#include "graphics/BmpCodec.h"

struct FontCell {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A font as it goes into the file; tests change it to build damaged files.
struct FontSource {
  std::vector<FontCell> cells;   // 224 for the bytes 32 to 255, then one per code
  std::vector<uint32_t> codes;   // the listed sequences, bytes packed from bit 0 up
  std::string image;             // the BMP file's bytes
};

// The code of a UTF-8 sequence of two or three bytes, as the font lists it.
inline uint32_t PackedCode(const char* sequence) {
  uint32_t code = 0;
  for (int i = 0; i < 3 && sequence[i] != '\0'; ++i) {
    code |= static_cast<uint32_t>(static_cast<unsigned char>(sequence[i])) << (8 * i);
  }
  return code;
}

// The UTF-8 sequence of a code point below 0x10000.
inline std::string Utf8Of(uint32_t point) {
  std::string out;
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | point >> 6);
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | point >> 12);
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
  return out;
}

// A 24-bit picture as BMP bytes; empty when it cannot be encoded.
inline std::string BmpOf(const Bitmap& picture) {
  ByteBuffer buffer;
  BmpCodec codec;
  if (!codec.Encode(buffer, picture)) return std::string();
  return kimwriter::ToString(buffer);
}

// The file's bytes: header, rectangles, codes, image, exactly as the source states them.
inline std::string EncodeFont(const FontSource& font) {
  std::string out = "KFN11";
  kimwriter::PutU32(out, static_cast<uint32_t>(font.image.size()));
  kimwriter::PutU16(out, static_cast<uint32_t>(font.codes.size()));
  for (const FontCell& cell : font.cells) {
    kimwriter::PutU32(out, static_cast<uint32_t>(cell.left + 1));
    kimwriter::PutU32(out, static_cast<uint32_t>(cell.top - 1));
    kimwriter::PutU32(out, static_cast<uint32_t>(cell.left + cell.width));
    kimwriter::PutU32(out, static_cast<uint32_t>(cell.top + cell.height));
  }
  for (uint32_t code : font.codes) kimwriter::PutU32(out, code);
  out += font.image;
  return out;
}
