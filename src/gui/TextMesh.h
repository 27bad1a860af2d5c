#pragma once
// One line of text in one font, one textured quad per glyph from the pen position, glyphs
// overlapping by one pixel column. The buffers hold a quad for every byte of the text, so a
// line of the same byte length is rebuilt in place; quads of bytes that start no glyph (the
// rest of a UTF-8 sequence) stay empty.

#include <cstdint>

#include "core/MemoryManager.h"
#include "graphics/QuadMesh.h"

class Font;

class TextMesh : public EngineObject {
 public:
  // 16-bit indices reach 65536 vertices, four a byte: longer text is cut there.
  static constexpr int kMaxBytes = 16384;

  TextMesh() = default;
  ~TextMesh();
  TextMesh(const TextMesh&) = delete;
  TextMesh& operator=(const TextMesh&) = delete;

  // The font of the font manager at that index; none outside its list.
  void SetFont(int index);
  void SetFont(Font* font) { font_ = font; }
  // Nothing when the font does not load. Colour components 0 to 1; (x, y) is the pen's start,
  // the glyphs' top edge.
  void SetText(const char* text, float r, float g, float b, float a, float x, float y);
  // Moves the line so that its first vertex lies at (x, y).
  void MoveTo(float x, float y);
  void SetColor(float r, float g, float b, float a);
  // About the lower-left corner of the first glyph.
  void Rotate(float angle);
  void Draw();

  Font* GetFont() const { return font_; }
  const QuadVertex* Vertices() const { return vertices_; }
  const uint16_t* Indices() const { return indices_; }
  int VertexCount() const { return vertexCount_; }
  int IndexCount() const { return indexCount_; }

 private:
  bool Reserve(int bytes);

  Font* font_ = nullptr;
  QuadVertex* vertices_ = nullptr;
  uint16_t* indices_ = nullptr;
  int bytes_ = 0;  // what the buffers hold room for
  int vertexCount_ = 0;
  int indexCount_ = 0;
};

// ARGB of colour components 0 to 1, each times 255 rounded, through the renderer.
uint32_t TextColor(float r, float g, float b, float a);
