#pragma once
// A flat list of textured quads, four vertices a quad, laid out once in pixel units from the
// tiles of an image and then moved, scaled, rotated or recoloured in place each frame. The
// image draws its tiles from it (TiledImage::Draw). Nearly all 2D drawing goes through these.

#include <cstdint>

#include "core/Math.h"
#include "core/MemoryManager.h"

class AnimatedImage;
class TiledImage;

// The renderer's position + colour + one uv set layout.
struct QuadVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  uint32_t color = 0;  // ARGB as RenderDx8::MakeColor makes it
  float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(QuadVertex) == 24, "the renderer reads 24-byte vertices");

class QuadMesh : public EngineObject {
 public:
  QuadMesh() = default;
  ~QuadMesh() { MemoryManager::Free(vertices_); }
  QuadMesh(const QuadMesh&) = delete;
  QuadMesh& operator=(const QuadMesh&) = delete;

  // One quad per tile, rows from the top: top-left (u 0, v 0), top-right, bottom-right,
  // bottom-left, drawn as a fan. Each row is as high as its first tile. With `flipY` the image
  // extends downward from 0 in a y-up space. Colour components 0 to 1.
  void BuildFromImage(const TiledImage& image, bool flipY, float z, float r, float g, float b,
                      float a);
  // The same for the animated image's frame on show, decoding frame 0 when none is yet.
  void BuildFromAnimatedImage(AnimatedImage& image, bool flipY, float z, float r, float g,
                              float b, float a);

  // Rotation and scale of the matrix only; its translation row is not applied.
  void Transform(const Matrix4& matrix);
  void Rotate2D(float angle, float cx, float cy);
  void Translate(float dx, float dy, float dz);
  // Moves the mesh so that its first vertex lies at the point; an empty mesh stays empty.
  void MoveTo(float x, float y, float z);
  // Width and height follow, truncated.
  void Scale(float sx, float sy, float sz);
  void SetColor(uint32_t argb);
  // The box spanned by the first vertex and the one before the last (the bottom-right corner of
  // the last quad); an empty mesh gives the empty box.
  void GetBounds(Box* box) const;
  // Copies the vertices; the array is made again only when the counts differ. Width and height
  // stay.
  void CopyFrom(const QuadMesh& other);

  const QuadVertex* Vertices() const { return vertices_; }
  QuadVertex* Vertices() { return vertices_; }
  int VertexCount() const { return vertexCount_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  bool Reallocate(int count);

  QuadVertex* vertices_ = nullptr;
  int vertexCount_ = 0;
  int width_ = 0;
  int height_ = 0;
};
