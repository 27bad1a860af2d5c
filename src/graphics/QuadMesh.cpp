/*
 * Lays the tiles of an image out as a grid of quads and then changes the vertices in place. A
 * build replaces the array through Reallocate, and the later operations work on whatever
 * coordinates the earlier ones left, so their order matters: Transform and Scale act about the
 * origin and also affect any offset already applied. An empty mesh passes through all of them
 * unharmed, because their loops run over a vertex count of 0.
 */
#include "graphics/QuadMesh.h"

#include <cmath>
#include <cstring>

#include "graphics/AnimatedImage.h"
#include "graphics/TiledImage.h"

namespace {

// The layout of RenderDx8::MakeColor, from components 0 to 1 rounded to the nearest step.
uint32_t PackColor(float r, float g, float b, float a) {
  // A half rounds away from zero: 0.5 gives 127.5 and so 128. The mask keeps a component outside 0
  // to 1 from spilling into its neighbours, but the value wraps instead of being clamped.
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)) & 0xFF; };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

// The old vertices are gone whatever the result. The count is set only after the allocation
// succeeded, so a failure leaves an empty mesh; a count of 0 or less is a success that also leaves
// it empty.
bool QuadMesh::Reallocate(int count) {
  MemoryManager::Free(vertices_);
  vertices_ = nullptr;
  vertexCount_ = 0;
  if (count <= 0) return true;
  vertices_ =
      static_cast<QuadVertex*>(MemoryManager::Alloc(count * sizeof(QuadVertex), "QuadMesh"));
  if (vertices_ == nullptr) return false;
  std::memset(static_cast<void*>(vertices_), 0, count * sizeof(QuadVertex));
  vertexCount_ = count;
  return true;
}

void QuadMesh::BuildFromImage(const TiledImage& image, bool flipY, float z, float r, float g,
                              float b, float a) {
  const uint32_t color = PackColor(r, g, b, a);
  width_ = image.Width();
  height_ = image.Height();
  // A tile count without tile info (textures released) lays out nothing.
  const int tiles = image.Tile(0) != nullptr ? image.TileCount() : 0;
  if (!Reallocate(tiles * 4)) return;
  const int across = image.TilesAcross();
  float y = 0.0f;
  for (int row = 0; row * across < tiles; ++row) {
    float x = 0.0f;
    const float rowHeight = static_cast<float>(image.Tile(row * across)->height);
    for (int column = 0; column < across; ++column) {
      const TileInfo& tile = *image.Tile(row * across + column);
      const float w = static_cast<float>(tile.width);
      const float h = static_cast<float>(tile.height);
      // Quads are stored in tile order, four vertices each, so the grid must have full rows. With
      // tiles 256 and 44 wide, the second quad of a row runs from x = 256 to 300.
      QuadVertex* q = vertices_ + 4 * (row * across + column);
      q[0] = {x, y, z, color, 0.0f, 0.0f};
      q[1] = {x + w, y, z, color, 1.0f, 0.0f};
      q[2] = {x + w, y + h, z, color, 1.0f, 1.0f};
      q[3] = {x, y + h, z, color, 0.0f, 1.0f};
      x += w;
    }
    y += rowHeight;
  }
  if (flipY) {
    // Only y changes sign; u and v stay, so the image is still upright in a y-up space, but each
    // quad now winds the other way.
    for (int k = 0; k < vertexCount_; ++k) vertices_[k].y = -vertices_[k].y;
  }
}

void QuadMesh::BuildFromAnimatedImage(AnimatedImage& image, bool flipY, float z, float r, float g,
                                      float b, float a) {
  if (image.CurrentFrame() < 0) image.DecodeFrame(0);
  BuildFromImage(image.Image(), flipY, z, r, g, b, a);
}

void QuadMesh::Transform(const Matrix4& matrix) {
  for (int i = 0; i < vertexCount_; ++i) {
    QuadVertex& v = vertices_[i];
    const Vector3 p = TransformDirection(matrix, {v.x, v.y, v.z});
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
  }
}

// The angle is in radians. Both offsets are taken before v.x is written, because the new y needs
// the old x. A quarter turn about (0, 0) takes (1, 0) to (0, 1).
void QuadMesh::Rotate2D(float angle, float cx, float cy) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (int i = 0; i < vertexCount_; ++i) {
    QuadVertex& v = vertices_[i];
    const float dx = v.x - cx;
    const float dy = v.y - cy;
    v.x = cx + dx * c - dy * s;
    v.y = cy + dx * s + dy * c;
  }
}

void QuadMesh::Translate(float dx, float dy, float dz) {
  for (int i = 0; i < vertexCount_; ++i) {
    vertices_[i].x += dx;
    vertices_[i].y += dy;
    vertices_[i].z += dz;
  }
}

void QuadMesh::MoveTo(float x, float y, float z) {
  if (vertexCount_ <= 0) return;
  Translate(x - vertices_[0].x, y - vertices_[0].y, z - vertices_[0].z);
}

void QuadMesh::Scale(float sx, float sy, float sz) {
  for (int i = 0; i < vertexCount_; ++i) {
    vertices_[i].x *= sx;
    vertices_[i].y *= sy;
    vertices_[i].z *= sz;
  }
  // The truncation adds up over repeated calls: a width of 101 scaled by 0.5 becomes 50, and
  // scaled by 2 after that becomes 100.
  width_ = static_cast<int>(sx * static_cast<float>(width_));
  height_ = static_cast<int>(sy * static_cast<float>(height_));
}

void QuadMesh::SetColor(uint32_t argb) {
  for (int i = 0; i < vertexCount_; ++i) vertices_[i].color = argb;
}

void QuadMesh::GetBounds(Box* box) const {
  *box = Box();
  if (vertexCount_ < 2) return;
  const QuadVertex& a = vertices_[0];
  // With four tiles there are 16 vertices and this is index 14, the third vertex of the last quad.
  // Two opposite corners span the mesh only while its sides run along the axes; fmin and fmax put
  // them in order after a flip or a negative scale.
  const QuadVertex& b = vertices_[vertexCount_ - 2];
  box->min = {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  box->max = {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

void QuadMesh::CopyFrom(const QuadMesh& other) {
  if (other.vertexCount_ != vertexCount_ && !Reallocate(other.vertexCount_)) return;
  if (vertexCount_ > 0)
    std::memcpy(static_cast<void*>(vertices_), other.vertices_, vertexCount_ * sizeof(QuadVertex));
}
