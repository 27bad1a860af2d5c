#pragma once
// A bitmap font of the engine's own format: one texture of glyph cells, a glyph for each byte
// from 32 to 255 and extra glyphs for a list of two- and three-byte UTF-8 sequences. Text is
// byte text: a byte is a character of its own unless it begins a sequence the font lists.
// Fonts load on their first use and are never retried.
//
// File (little-endian): "K", "FN11", image size (u32), N (u16); 224 + N rectangles x0, y0, x1,
// y1 (i32 each), first the bytes 32 to 255, then one per listed code; N codes (u32, the
// sequence's bytes packed from bit 0 up); the image, a 24-bit BMP whose grey level is the
// texture's alpha.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Bitmap.h"
#include "core/MemoryManager.h"

class TextureDx8;

struct Glyph {
  int width = 0;
  int height = 0;
  float left = 0.0f;  // texture coordinates of the top-left and bottom-right corners
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// What a font file holds, parsed and checked.
struct FontFile {
  static constexpr int kByteGlyphs = 224;  // bytes 32 to 255

  std::vector<Glyph> glyphs;   // 224 + N
  std::vector<uint32_t> codes;  // N
  Bitmap image;
};

// False when the magic does not match, the counts or the image size claim more than the bytes
// hold, or the image is no 24-bit BMP of at least one pixel (the glyphs' texture coordinates
// divide by its size).
bool ParseFontFile(const unsigned char* data, size_t size, FontFile& out);

class Font : public EngineObject {
 public:
  static constexpr int kPathSize = 260;

  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Stores the path and forgets an earlier attempt; with `loadNow` loads at once and answers
  // whether it worked, else true.
  bool Load(const char* path, bool loadNow);
  // The first call reads the file through the file system and makes the texture; every call
  // answers whether the texture exists.
  bool EnsureLoaded();

  // The glyph of a byte; bytes below 32 show as a space.
  const Glyph& GlyphForByte(unsigned char byte) const;
  // The extra glyph of a listed code, else the space.
  const Glyph& GlyphForCode(uint32_t code) const;
  bool IsListed(uint32_t code) const;
  // Whether the text starts with a listed sequence of two (three) bytes. `text` ends at its
  // NUL; nothing past it is read.
  bool IsTwoByteGlyph(const char* text) const;
  bool IsThreeByteGlyph(const char* text) const;

  // The glyph the text starts with and the bytes it takes, with the inverted question and
  // exclamation marks shown by their own byte's glyph when `markRule` is set (how lines are
  // laid out; measuring leaves that rule out). `text` ends at its NUL.
  int SelectGlyph(const char* text, bool markRule, const Glyph** glyph) const;

  // Sum of (glyph width - 1) over the text; 0 when the font does not load.
  int TextWidth(const char* text);
  // The same over the first n bytes; a sequence cut by n counts nothing.
  int MeasureText(const char* text, int n);
  // Where the character before `position` starts: over a listed two- or three-byte sequence,
  // else one byte back; 0 at the start.
  int PrevChar(const char* text, int position) const;

  TextureDx8* Texture() const { return texture_; }
  const char* Path() const { return path_; }
  int ExtraCount() const { return static_cast<int>(codes_.size()); }

 private:
  void Clear();

  char path_[kPathSize] = {};
  bool tried_ = false;
  std::vector<Glyph> glyphs_;
  std::vector<uint32_t> codes_;
  TextureDx8* texture_ = nullptr;
};
