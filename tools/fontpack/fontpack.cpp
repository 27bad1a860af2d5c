// fontpack <TrueType font> <pixel size> <output font>
// Renders a bitmap font for the engine with FreeType: the bytes 32 to 255 as code page 1252
// (the characters the input queue hands out), and extra glyphs for the Latin-1 letters as
// two-byte UTF-8 sequences and for the euro sign, the en dash and the ellipsis as three-byte
// ones. Every cell is the full line height with one baseline, so quads placed at the pen's y
// line up; a cell is its glyph's advance plus one pixel wide. A quad is one pixel narrower and
// shorter than its cell, so each cell's last column and row stay empty. Cells are packed with
// a pixel between them into a power-of-two image, grey on black.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FontWriter.h"

namespace {

// Code page 1252 from 0x80 to 0x9F; 0 where it defines no character.
constexpr uint32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t CodePointOfByte(int byte) {
  if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
  if (byte == 0x7F) return 0;
  return static_cast<uint32_t>(byte);
}

// The code points of the listed sequences, in file order.
std::vector<uint32_t> ExtraCodePoints() {
  std::vector<uint32_t> points;
  for (uint32_t p = 0xC0; p <= 0xFF; ++p) {
    if (p != 0xD7 && p != 0xF7) points.push_back(p);
  }
  points.push_back(0x20AC);  // euro sign
  points.push_back(0x2013);  // en dash
  points.push_back(0x2026);  // ellipsis
  return points;
}

struct Rendered {
  int advance = 0;
  int left = 0;  // bitmap offset from the pen
  int top = 0;   // bitmap rows above the baseline
  int width = 0;
  int rows = 0;
  std::vector<unsigned char> grey;
};

bool Render(FT_Face face, uint32_t point, Rendered& out) {
  out = Rendered();
  if (point == 0) return true;
  if (FT_Load_Char(face, point, FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.width = static_cast<int>(slot->bitmap.width);
  out.rows = static_cast<int>(slot->bitmap.rows);
  out.grey.resize(static_cast<size_t>(out.width) * out.rows);
  for (int y = 0; y < out.rows; ++y) {
    const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
    std::copy(row, row + out.width, out.grey.begin() + static_cast<size_t>(y) * out.width);
  }
  return true;
}

// Lays the cells out in rows of `side` pixels; false when they need more than `side` rows.
bool Place(const std::vector<Rendered>& glyphs, int lineHeight, int side,
           std::vector<FontCell>& cells, int& usedHeight) {
  cells.clear();
  int x = 0;
  int y = 0;
  for (const Rendered& g : glyphs) {
    FontCell cell;
    cell.width = g.advance + 1;
    cell.height = lineHeight + 1;
    if (x + cell.width > side) {
      x = 0;
      y += cell.height + 1;
    }
    if (cell.width > side) return false;
    cell.left = x;
    cell.top = y;
    x += cell.width + 1;
    cells.push_back(cell);
  }
  usedHeight = y + lineHeight + 1;
  return usedHeight <= side;
}

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontpack <TrueType font> <pixel size> <output font>\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 4 || size > 200) {
    std::fprintf(stderr, "fontpack: pixel size %s out of 4 to 200\n", argv[2]);
    return 2;
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
    std::fprintf(stderr, "fontpack: cannot open %s\n", argv[1]);
    return 1;
  }
  const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
  const int lineHeight = ascender + descender;

  FontSource font;
  std::vector<Rendered> glyphs;
  for (int byte = 32; byte < 256; ++byte) {
    glyphs.emplace_back();
    if (!Render(face, CodePointOfByte(byte), glyphs.back())) glyphs.back() = Rendered();
  }
  for (uint32_t point : ExtraCodePoints()) {
    glyphs.emplace_back();
    if (!Render(face, point, glyphs.back())) glyphs.back() = Rendered();
    font.codes.push_back(PackedCode(Utf8Of(point).c_str()));
  }

  int side = 128;
  int usedHeight = 0;
  while (!Place(glyphs, lineHeight, side, font.cells, usedHeight)) side *= 2;
  Bitmap image;
  if (!image.Create(side, PowerOfTwoAtLeast(usedHeight), 24)) {
    std::fprintf(stderr, "fontpack: out of memory\n");
    return 1;
  }
  image.Clear();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Rendered& g = glyphs[i];
    const FontCell& cell = font.cells[i];
    for (int y = 0; y < g.rows; ++y) {
      // Within the cell, leaving its last row and column empty.
      const int row = ascender - g.top + y;
      if (row < 0 || row >= cell.height - 1) continue;
      for (int x = 0; x < g.width; ++x) {
        const int column = g.left + x;
        if (column < 0 || column >= cell.width - 1) continue;
        const unsigned char grey = g.grey[static_cast<size_t>(y) * g.width + x];
        unsigned char* p = image.Row(cell.top + row) + 3 * (cell.left + column);
        p[0] = p[1] = p[2] = std::max(p[0], grey);
      }
    }
  }
  font.image = BmpOf(image);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (font.image.empty()) {
    std::fprintf(stderr, "fontpack: cannot encode the image\n");
    return 1;
  }
  const std::string bytes = EncodeFont(font);
  std::ofstream out(argv[3], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "fontpack: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
