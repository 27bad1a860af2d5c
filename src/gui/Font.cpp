/*
 * Parses a font file into glyph cells, a code list and an image, then tells which glyph a text
 * starts with and how wide a text is. Load stores the path; EnsureLoaded does the one reading
 * attempt, and the two measuring functions call it themselves. The glyph lookups do not: before
 * loading they yield an empty glyph. SelectGlyph is the forward step through text that both
 * measuring functions share, and PrevChar applies the same sequence tests backwards.
 */
#include "gui/Font.h"

#include <cstring>
#include <utility>

#include "RenderDX8/TextureDx8.h"
#include "core/CopyCut.h"
#include "core/FileSystem.h"
#include "core/LittleEndian.h"
#include "core/RefObject.h"
#include "graphics/BmpCodec.h"
#include "graphics/ResourceManager.h"

namespace {

constexpr size_t kHeaderSize = 11;
constexpr size_t kRectSize = 16;
// Packed with the first character in the lowest byte, to match what ReadU32 makes of the four
// bytes after the "K".
constexpr uint32_t kMagic = 'F' | 'N' << 8 | '1' << 16 | static_cast<uint32_t>('1') << 24;
constexpr unsigned char kInvertedQuestion = 0xBF;
constexpr unsigned char kInvertedExclamation = 0xA1;

const Glyph kNoGlyph;

bool HasTopBit(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }
unsigned char Byte(const char* text, int i) { return static_cast<unsigned char>(text[i]); }

}  // namespace

bool ParseFontFile(const unsigned char* data, size_t size, FontFile& out) {
  out.glyphs.clear();
  out.codes.clear();
  out.image.Free();
  if (data == nullptr || size < kHeaderSize || data[0] != 'K' || ReadU32(data + 1) != kMagic) {
    return false;
  }
  const size_t imageSize = ReadU32(data + 5);
  const size_t count = ReadU16(data + 9);
  const size_t glyphs = FontFile::kByteGlyphs + count;
  // The size is at least 11 here, and the image size is compared only once the tables are known to
  // fit, so neither unsigned subtraction can wrap. With N = 2 the tables take 226 * 16 + 2 * 4 =
  // 3624 bytes.
  const size_t left = size - kHeaderSize;
  const size_t tables = glyphs * kRectSize + count * 4;
  if (tables > left || imageSize > left - tables) return false;
  const unsigned char* image = data + kHeaderSize + tables;
  BmpCodec codec;
  if (!codec.Decode(image, imageSize, out.image) || out.image.Width() <= 0 ||
      out.image.Height() <= 0) {
    out.image.Free();
    return false;
  }
  const float width = static_cast<float>(out.image.Width());
  const float height = static_cast<float>(out.image.Height());
  // The tables are filled only after the last check, so a refused file leaves glyphs and codes
  // empty.
  out.glyphs.resize(glyphs);
  const unsigned char* rect = data + kHeaderSize;
  for (size_t i = 0; i < glyphs; ++i, rect += kRectSize) {
    // The stored rectangle sits one pixel right of and above its cell's corner.
    const int x0 = ReadI32(rect) - 1;
    const int y0 = ReadI32(rect + 4) + 1;
    const int x1 = ReadI32(rect + 8);
    const int y1 = ReadI32(rect + 12);
    Glyph& g = out.glyphs[i];
    // A stored rectangle 11, 4, 20, 20 becomes a cell from (10, 5) to (20, 20), 10 wide and 15
    // high.
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.left = static_cast<float>(x0) / width;
    g.top = static_cast<float>(y0) / height;
    g.right = static_cast<float>(x1) / width;
    g.bottom = static_cast<float>(y1) / height;
  }
  out.codes.resize(count);
  // The loop above left rect just past the last rectangle, which is where the codes begin.
  for (size_t i = 0; i < count; ++i, rect += 4) out.codes[i] = ReadU32(rect);
  return true;
}

Font::~Font() { Clear(); }

void Font::Clear() {
  if (texture_ != nullptr) texture_->Release();
  texture_ = nullptr;
  glyphs_.clear();
  codes_.clear();
}

bool Font::Load(const char* path, bool loadNow) {
  Clear();
  CopyCut(path_, sizeof(path_), path != nullptr ? path : "");
  // Without this reset EnsureLoaded would only repeat the answer of the earlier attempt and never
  // read the new path.
  tried_ = false;
  return loadNow ? EnsureLoaded() : true;
}

bool Font::EnsureLoaded() {
  if (tried_) return texture_ != nullptr;
  // Set before any of the work, so that each failure below is final and a missing file is not
  // opened again whenever text is measured.
  tried_ = true;
  if (g_FileSystem == nullptr) return false;
  InputStream* stream = g_FileSystem->Open(path_);
  if (stream == nullptr) return false;
  std::vector<unsigned char> bytes(static_cast<size_t>(stream->Size() > 0 ? stream->Size() : 0));
  const int read = bytes.empty() ? 0 : stream->Read(bytes.data(), static_cast<int>(bytes.size()));
  g_FileSystem->Close(stream);
  FontFile file;
  // A short read fails like a bad file. A stream of no size leaves the buffer empty, and the
  // parser refuses fewer than 11 bytes.
  if (read != static_cast<int>(bytes.size()) || !ParseFontFile(bytes.data(), bytes.size(), file)) {
    return false;
  }
  if (g_resourceManager != nullptr) {
    texture_ = g_resourceManager->CreateTexture(file.image, kTextureAlpha | kTextureGreyToAlpha);
  }
  if (texture_ == nullptr) return false;
  // Taken over only once the texture exists, so a font that failed to load has no glyphs either.
  glyphs_ = std::move(file.glyphs);
  codes_ = std::move(file.codes);
  return true;
}

const Glyph& Font::GlyphForByte(unsigned char byte) const {
  if (glyphs_.empty()) return kNoGlyph;
  // Byte 32 maps to glyph 0 and byte 255 to 223. The parser makes at least 224 glyphs, so no byte
  // runs past the table.
  return glyphs_[byte < 32 ? 0 : byte - 32];
}

const Glyph& Font::GlyphForCode(uint32_t code) const {
  for (size_t i = 0; i < codes_.size(); ++i) {
    // Codes and extra glyphs share one order: code i belongs to glyph 224 + i. If a code is listed
    // twice, the first one counts.
    if (codes_[i] == code) return glyphs_[FontFile::kByteGlyphs + i];
  }
  return GlyphForByte(' ');
}

bool Font::IsListed(uint32_t code) const {
  for (uint32_t listed : codes_) {
    if (listed == code) return true;
  }
  return false;
}

bool Font::IsTwoByteGlyph(const char* text) const {
  if (Byte(text, 0) < 0xC0 || !HasTopBit(text[1])) return false;
  // The first byte goes lowest, as in the file's codes: 0xC3 0xA9 is looked up as 0xA9C3.
  return IsListed(Byte(text, 0) | Byte(text, 1) << 8);
}

bool Font::IsThreeByteGlyph(const char* text) const {
  // The terminator has no top bit, so the tests stop at it before the byte behind it is read;
  // their order matters.
  if (Byte(text, 0) < 0xE0 || !HasTopBit(text[1]) || !HasTopBit(text[2])) return false;
  return IsListed(Byte(text, 0) | Byte(text, 1) << 8 | static_cast<uint32_t>(Byte(text, 2)) << 16);
}

int Font::SelectGlyph(const char* text, bool markRule, const Glyph** glyph) const {
  const unsigned char b = Byte(text, 0);
  // Pairs are tried first, so a listed pair wins over a listed triple that begins with it. Each
  // path returns at least 1, which keeps the callers' loops moving.
  if (IsTwoByteGlyph(text)) {
    *glyph = &GlyphForCode(b | Byte(text, 1) << 8);
    return 2;
  }
  if (IsThreeByteGlyph(text)) {
    *glyph = &GlyphForCode(b | Byte(text, 1) << 8 | static_cast<uint32_t>(Byte(text, 2)) << 16);
    return 3;
  }
  // Reached only when no listed sequence matched. An unlisted 0xC2 0xBF then shows the glyph of
  // 0xBF alone, and the lead byte gets no cell of its own.
  if (markRule && b >= 0xC0 &&
      (Byte(text, 1) == kInvertedQuestion || Byte(text, 1) == kInvertedExclamation)) {
    *glyph = &GlyphForByte(Byte(text, 1));
    return 2;
  }
  *glyph = &GlyphForByte(b);
  return 1;
}

int Font::TextWidth(const char* text) {
  if (text == nullptr || !EnsureLoaded()) return 0;
  int width = 0;
  for (int i = 0; text[i] != '\0';) {
    const Glyph* glyph = nullptr;
    i += SelectGlyph(text + i, false, &glyph);
    width += glyph->width - 1;
  }
  return width;
}

int Font::MeasureText(const char* text, int n) {
  if (text == nullptr || !EnsureLoaded()) return 0;
  int width = 0;
  for (int i = 0; i < n && text[i] != '\0';) {
    const Glyph* glyph = nullptr;
    const int used = SelectGlyph(text + i, false, &glyph);
    if (i + used > n) break;
    width += glyph->width - 1;
    i += used;
  }
  return width;
}

// Tries the pair before the triple, as SelectGlyph does. The position must not lie beyond the end
// of the text, since the bytes before it are read without looking for the terminator.
int Font::PrevChar(const char* text, int position) const {
  if (text == nullptr || position <= 0) return 0;
  if (position >= 2 && Byte(text, position - 2) >= 0xC0 && HasTopBit(text[position - 1]) &&
      IsListed(Byte(text, position - 2) | Byte(text, position - 1) << 8)) {
    return position - 2;
  }
  if (position > 2 && Byte(text, position - 3) >= 0xE0 && HasTopBit(text[position - 2]) &&
      HasTopBit(text[position - 1]) &&
      IsListed(Byte(text, position - 3) | Byte(text, position - 2) << 8 |
               static_cast<uint32_t>(Byte(text, position - 1)) << 16)) {
    return position - 3;
  }
  return position - 1;
}
