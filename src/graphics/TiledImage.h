#pragma once
// A picture of any size held as a grid of tiles whose sides are powers of two up to 512, so that
// each tile fits one device texture: the engine's .kim images, the decoded frame of an animated
// image, panorama faces and the target of movie frames. It draws through a QuadMesh built from
// its tiles (QuadMesh::BuildFromImage), one textured quad per tile.
//
// Tile order everywhere (file, arrays, quads) is row by row from the top, left to right.

#include <cstdint>

#include "core/MemoryManager.h"
#include "core/Bitmap.h"

class QuadMesh;
class Stream;
class TextureDx8;

struct TileInfo {
  int width = 0;
  int height = 0;
  bool present = false;  // false: an empty tile, never drawn and given no texture
};

class TiledImage : public EngineObject {
 public:
  TiledImage() = default;
  ~TiledImage() { Free(); }
  TiledImage(const TiledImage&) = delete;
  TiledImage& operator=(const TiledImage&) = delete;

  // Cuts `length` from its start into pieces, each the largest power of two no larger than 512
  // and no larger than what remains: 800 = 512 + 256 + 32. Writes the first `capacity` piece
  // sizes to `sizes` (may be null) and returns the number of pieces.
  static int SplitTiles(int length, int* sizes = nullptr, int capacity = 0);

  // Through the file system; false only when the file is not found.
  bool Load(const char* path);
  // The same from a disk file opened on the path as given.
  bool LoadFromDisk(const char* path);
  // Parses a .kim stream from its current position. False, with the image unchanged, when the
  // magic does not match or the header counts more tiles than the rest of the stream can hold.
  // Otherwise true, whatever the tiles decode to: a tile or alpha size beyond the bytes left
  // ends the read there and leaves the remaining tiles as they were, and an alpha tile of
  // another size than its colour tile is dropped.
  bool Read(Stream& stream);
  // The header's width and height only, from the file system or a disk path as the resource
  // manager's packages flag says; the magic is not checked.
  static bool ReadSize(const char* path, int* width, int* height);

  // An image of that size cut by the split rule, with cleared 24-bit Bitmaps, or with
  // `texturesOnly` with textures and no Bitmaps (movie targets). A side above 65535, more than
  // a .kim file can state, changes nothing.
  void Create(int width, int height, bool texturesOnly);
  // Makes or refreshes each present tile's texture from its Bitmap; with `dropBitmaps` the
  // Bitmaps are freed afterwards. Existing textures are refilled, not made again.
  void Upload(bool dropBitmaps);
  // Copies the matching rectangle of one picture-sized Bitmap into each tile texture.
  void UploadFrom(const Bitmap& source);
  // The same from a Bitmap of twice the height, taking every second row (movie frames).
  void UploadFromInterlaced(const Bitmap& source);
  // Releases the textures; the tile count becomes 0, so the next Read lays the tiles out anew.
  void ReleaseTextures();
  void Free();

  // All present tiles, through the renderer, from the mesh's quads (four vertices a tile).
  void Draw(const QuadMesh& mesh);
  // Only what lies left of the vertical line `cut` pixels right of the mesh's first vertex.
  void DrawCut(const QuadMesh& mesh, float cut);

  int TileCount() const { return tileCount_; }
  int TilesAcross() const { return tilesAcross_; }
  int TilesDown() const { return tilesDown_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasAlpha() const { return alpha_; }
  // Added to the creation flags of every tile texture.
  uint32_t TextureFlags() const { return textureFlags_; }
  void SetTextureFlags(uint32_t flags) { textureFlags_ = flags; }
  // Null when the image holds no tile info, Bitmaps or textures (or i is out of range).
  const TileInfo* Tile(int i) const { return InRange(i) && tiles_ ? &tiles_[i] : nullptr; }
  const Bitmap* TileBitmap(int i) const { return InRange(i) && bitmaps_ ? &bitmaps_[i] : nullptr; }
  TextureDx8* TileTexture(int i) const { return InRange(i) && textures_ ? textures_[i] : nullptr; }

 private:
  bool InRange(int i) const { return i >= 0 && i < tileCount_; }
  // Drops tile info, Bitmaps and textures and makes room for `count` tiles.
  bool Allocate(int count, bool bitmaps, bool textures);
  void FreeBitmaps();
  void UploadRects(const Bitmap& source, bool interlaced);
  void SetDrawStates();

  int tileCount_ = 0;
  int tilesAcross_ = 0;
  int tilesDown_ = 0;
  int width_ = 0;
  int height_ = 0;
  Bitmap* bitmaps_ = nullptr;  // new[]: the count sits in front
  TextureDx8** textures_ = nullptr;
  TileInfo* tiles_ = nullptr;
  uint32_t textureFlags_ = 0;
  bool alpha_ = false;
};
