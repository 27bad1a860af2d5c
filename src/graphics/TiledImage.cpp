/*
 * Loads, builds, uploads and draws a picture cut into tiles. Pixels travel from a stream through
 * the JPEG decoder into one Bitmap per tile, and from there into one texture per tile, after which
 * the Bitmaps may be dropped; movie targets skip the Bitmaps and are filled straight from a whole
 * frame. Tile info, Bitmaps and textures are parallel arrays sharing one index and one tile count,
 * which a mesh's quads follow as well. Drawing needs the textures in place, so Upload, or Create
 * with textures only, comes first.
 */
#include "graphics/TiledImage.h"

#include <cmath>
#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "core/ByteBuffer.h"
#include "core/DiskFile.h"
#include "core/LittleEndian.h"
#include "core/PackStream.h"
#include "core/Bitmap.h"
#include "core/Stream.h"
#include "graphics/JpegCodec.h"
#include "graphics/KimFormat.h"
#include "graphics/QuadMesh.h"
#include "graphics/ResourceManager.h"

namespace {

// The largest side a .kim file can state, and the most tiles it cuts into.
constexpr int kMaxSide = 0xFFFF;
// The longest side, 65535, splits into 127 pieces of 512 and a rest of 511, which takes 9 more
// (256, 128 and so on down to 1): 136 in all. Arrays of this size therefore hold any split of a
// permitted side.
constexpr int kMaxPieces = kMaxSide / kim::kMaxTileSize + 9;

bool ReadU32From(Stream& stream, uint32_t* value) {
  unsigned char b[4];
  if (stream.Read(b, 4) != 4) return false;
  *value = ReadU32(b);
  return true;
}

// Reads `size` bytes of JPEG and decodes them into `out`, at 32 bits per pixel (alpha 255) or
// 24; false when the stream holds fewer.
bool DecodeRecord(Stream& stream, uint32_t size, ByteBuffer& bytes, JpegCodec& codec, Bitmap& out,
                  int bits) {
  // Checked before the buffer is filled, so a damaged size ends the read instead of asking for a
  // huge block.
  if (size > static_cast<uint32_t>(BytesLeft(stream))) return false;
  if (!bytes.ReadFrom(stream, size)) return false;
  // The decoder's result is not looked at: the record's bytes are already consumed, so the stream
  // stands at the next record and one bad picture does not stop the others.
  if (bits == 32) {
    codec.Decode32(bytes.Data(), bytes.Size(), out);
  } else {
    codec.Decode(bytes.Data(), bytes.Size(), out);
  }
  return true;
}

}  // namespace

// The piece size only ever shrinks, because what remains after a halved piece is smaller than that
// piece. For 300 it falls from 512 to 256, leaving 44, then gives 32, 8 and 4. The count goes on
// past the capacity, so a call without an array just measures; a length of 0 or less gives 0.
int TiledImage::SplitTiles(int length, int* sizes, int capacity) {
  int count = 0;
  int piece = kim::kMaxTileSize;
  while (length > 0) {
    while (piece > length) piece /= 2;
    if (sizes != nullptr && count < capacity) sizes[count] = piece;
    ++count;
    length -= piece;
  }
  return count;
}

bool TiledImage::Load(const char* path) {
  PackStream stream;
  if (!stream.Open(path, kStreamRead)) return false;
  // The result of Read is dropped on purpose: the return value tells only whether the file was
  // opened, so a damaged file still gives true.
  Read(stream);
  return true;
}

bool TiledImage::LoadFromDisk(const char* path) {
  DiskFile file;
  if (!file.Open(path, kStreamRead)) return false;
  Read(file);
  return true;
}

bool TiledImage::ReadSize(const char* path, int* width, int* height) {
  return ReadHeaderSize(path, kim::kHeaderSize, width, height);
}

// On failure some arrays may exist while others are null, with the count already set; callers
// answer false with Free, which clears them all. A count of 0 succeeds and leaves no arrays.
bool TiledImage::Allocate(int count, bool bitmaps, bool textures) {
  Free();
  if (count <= 0) return true;
  tiles_ = static_cast<TileInfo*>(MemoryManager::Alloc(count * sizeof(TileInfo), "TileInfo"));
  // Zeroed memory stands in for constructors here: it marks each tile as not present until it is
  // read or created.
  if (tiles_ != nullptr) std::memset(static_cast<void*>(tiles_), 0, count * sizeof(TileInfo));
  if (bitmaps) bitmaps_ = new Bitmap[count];
  if (textures) {
    textures_ =
        static_cast<TextureDx8**>(MemoryManager::Alloc(count * sizeof(TextureDx8*), "Textures"));
    // Null marks a texture not made yet. Upload tests for it, and ReleaseTextures walks every
    // slot, so none may hold garbage.
    if (textures_ != nullptr) std::memset(textures_, 0, count * sizeof(TextureDx8*));
  }
  tileCount_ = count;
  return tiles_ != nullptr && (!bitmaps || bitmaps_ != nullptr) &&
         (!textures || textures_ != nullptr);
}

bool TiledImage::Read(Stream& stream) {
  unsigned char header[kim::kHeaderSize];
  if (stream.Read(header, kim::kHeaderSize) != kim::kHeaderSize) return false;
  if (header[0] != kim::kMagicLetter || std::memcmp(header + 1, kim::kMagic, 4) != 0) return false;
  const int across = ReadU16(header + 9);
  const int down = ReadU16(header + 11);
  const bool alpha = header[13] != 0;
  // Every tile takes at least a few bytes, so a count the rest cannot hold is a damaged header.
  const long long count = static_cast<long long>(across) * down;
  // Worked out in 64 bits, since 65535 x 65535 tiles would overflow an int. Members are written
  // only after this test, which is what keeps the image unchanged when the header is refused.
  const long long least = count * (kim::kMinColourRecord + (alpha ? kim::kMinAlphaRecord : 0));
  if (least > BytesLeft(stream)) return false;

  width_ = ReadU16(header + 5);
  height_ = ReadU16(header + 7);
  tilesAcross_ = across;
  tilesDown_ = down;
  alpha_ = alpha;
  // With the same tile count and Bitmaps still held, the arrays are reused and the textures
  // survive, so a later Upload can refill them. Dropped Bitmaps or released textures lead to a
  // fresh allocation.
  if (count != tileCount_ || bitmaps_ == nullptr) {
    if (!Allocate(static_cast<int>(count), true, false)) {
      Free();
      return true;
    }
  }

  JpegCodec codec;
  ByteBuffer bytes;
  for (int i = 0; i < tileCount_; ++i) {
    uint32_t size = 0;
    if (!ReadU32From(stream, &size)) return true;
    if (size > 0) {
      // Colour tiles decode straight into the layout of 32-bit textures, blue, green, red and
      // an opaque fourth byte, so that the upload is a plain copy and an alpha tile needs no
      // widening.
      if (!DecodeRecord(stream, size, bytes, codec, bitmaps_[i], 32)) return true;
      // The size comes from the decoded picture, not from the split rule or the header.
      tiles_[i].width = bitmaps_[i].Width();
      tiles_[i].height = bitmaps_[i].Height();
      tiles_[i].present = true;
    } else {
      // A size of 0 marks an empty tile; its width and height follow in place of JPEG data and
      // must be read to reach the next record.
      unsigned char b[4];
      if (stream.Read(b, 4) != 4) return true;
      tiles_[i].width = ReadU16(b);
      tiles_[i].height = ReadU16(b + 2);
      tiles_[i].present = false;
    }
  }
  if (!alpha) return true;
  // Alpha records come after all colour records, in the same tile order, hence a second pass. Each
  // tile has a size field here too, with 0 meaning no alpha.
  Bitmap grey;
  for (int i = 0; i < tileCount_; ++i) {
    uint32_t size = 0;
    if (!ReadU32From(stream, &size)) return true;
    if (size == 0) continue;
    if (bitmaps_[i].IsEmpty()) {
      // Nothing to put the alpha on: step over it.
      if (size > static_cast<uint32_t>(BytesLeft(stream))) return true;
      stream.Seek(static_cast<int>(size), kSeekCur);
      continue;
    }
    if (!DecodeRecord(stream, size, bytes, codec, grey, 24)) return true;
    // Refuses a grey picture of another size than the tile, which keeps its colour only.
    bitmaps_[i].SetAlphaFromGrey(grey);
  }
  return true;
}

void TiledImage::Create(int width, int height, bool texturesOnly) {
  int columns[kMaxPieces];
  int rows[kMaxPieces];
  // Larger sides are refused before anything changes; beyond this limit a split could have more
  // pieces than the two arrays hold.
  if (width > kMaxSide || height > kMaxSide) return;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  const int across = SplitTiles(width, columns, kMaxPieces);
  const int down = SplitTiles(height, rows, kMaxPieces);
  width_ = width;
  height_ = height;
  tilesAcross_ = across;
  tilesDown_ = down;
  alpha_ = false;
  const int count = across * down;
  // Textures are always made anew: a tile of the old layout may have another size.
  if (texturesOnly || count != tileCount_ || bitmaps_ == nullptr) {
    if (!Allocate(count, !texturesOnly, texturesOnly)) {
      Free();
      return;
    }
  }
  for (int r = 0; r < down; ++r) {
    for (int c = 0; c < across; ++c) {
      // Row by row numbering, the same the quads of a mesh use: with 3 tiles across, row 1 column
      // 2 is tile 5.
      const int i = r * across + c;
      if (texturesOnly) {
        if (g_renderer != nullptr)
          g_renderer->CreateTexture(&textures_[i], columns[c], rows[r], textureFlags_);
      } else {
        bitmaps_[i].Create(columns[c], rows[r], 24);
        bitmaps_[i].Clear();
      }
      tiles_[i] = {columns[c], rows[r], true};
    }
  }
}

void TiledImage::Upload(bool dropBitmaps) {
  if (tileCount_ <= 0) return;
  if (textures_ == nullptr) {
    textures_ =
        static_cast<TextureDx8**>(MemoryManager::Alloc(tileCount_ * sizeof(TextureDx8*), "Textures"));
    if (textures_ == nullptr) return;
    std::memset(textures_, 0, tileCount_ * sizeof(TextureDx8*));
  }
  if (bitmaps_ != nullptr) {
    // The flags matter only for textures made below; one that already exists keeps those it was
    // created with.
    const uint32_t flags = (alpha_ ? static_cast<uint32_t>(kTextureAlpha) : 0u) | textureFlags_;
    for (int i = 0; i < tileCount_; ++i) {
      // A tile whose JPEG did not decode has no pixels to give.
      if (!tiles_[i].present || bitmaps_[i].IsEmpty()) continue;
      if (textures_[i] != nullptr) {
        textures_[i]->Upload(bitmaps_[i]);
      } else if (g_resourceManager != nullptr) {
        textures_[i] = g_resourceManager->CreateTexture(bitmaps_[i], flags);
      }
    }
  }
  if (dropBitmaps) FreeBitmaps();
}

void TiledImage::UploadRects(const Bitmap& source, bool interlaced) {
  if (textures_ == nullptr) return;
  int columns[kMaxPieces];
  int rows[kMaxPieces];
  const int capacity = kMaxPieces;
  const int across = SplitTiles(width_, columns, capacity);
  const int down = SplitTiles(height_, rows, capacity);
  // The pixel origins follow the split rule; tiles beyond it (a header that disagrees) start
  // where the picture ends.
  int y = 0;
  for (int r = 0; r < tilesDown_; ++r) {
    int x = 0;
    for (int c = 0; c < tilesAcross_; ++c) {
      const int i = r * tilesAcross_ + c;
      if (i < tileCount_ && textures_[i] != nullptr)
        textures_[i]->UploadRect(x, interlaced ? 2 * y : y, source, interlaced);
      if (c < across && c < capacity) x += columns[c];
    }
    if (r < down && r < capacity) y += rows[r];
  }
}

void TiledImage::UploadFrom(const Bitmap& source) { UploadRects(source, false); }

void TiledImage::UploadFromInterlaced(const Bitmap& source) { UploadRects(source, true); }

void TiledImage::ReleaseTextures() {
  if (textures_ != nullptr) {
    for (int i = 0; i < tileCount_; ++i) ReleaseRenderer(textures_[i]);
    MemoryManager::Free(textures_);
    textures_ = nullptr;
  }
  // Tile info and Bitmaps stay allocated, but with a count of 0 Upload and drawing do nothing
  // until the image is laid out again.
  tileCount_ = 0;
}

void TiledImage::FreeBitmaps() {
  delete[] bitmaps_;
  bitmaps_ = nullptr;
}

void TiledImage::Free() {
  // Has to run while the tile count is still valid, as it is the loop bound for releasing the
  // textures.
  ReleaseTextures();
  FreeBitmaps();
  MemoryManager::Free(tiles_);
  tiles_ = nullptr;
  tileCount_ = 0;
}

// Callers check the renderer first. An opaque picture leaves the blend state as it finds it.
void TiledImage::SetDrawStates() {
  g_renderer->SetSamplerState(kSamplerAddress, 0);
  g_renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
  if (alpha_) {
    g_renderer->SetRenderState(kStateAlphaBlend, 1);
    g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  }
}

void TiledImage::Draw(const QuadMesh& mesh) {
  if (g_renderer == nullptr || tiles_ == nullptr) return;
  SetDrawStates();
  const QuadVertex* v = mesh.Vertices();
  // A mesh made for another image may have fewer quads than this image has tiles.
  const int quads = mesh.VertexCount() / 4;
  for (int i = 0; i < tileCount_ && i < quads; ++i) {
    // A skipped tile still uses up its index, so later tiles keep their own quads.
    if (!tiles_[i].present) continue;
    g_renderer->SetTexture(TileTexture(i));
    g_renderer->Draw(kPrimTriangleFan, v + 4 * i, 4);
  }
}

void TiledImage::DrawCut(const QuadMesh& mesh, float cut) {
  if (g_renderer == nullptr || tiles_ == nullptr || mesh.VertexCount() < 4) return;
  SetDrawStates();
  const QuadVertex* v = mesh.Vertices();
  const float line = v[0].x + cut;
  const int quads = mesh.VertexCount() / 4;
  for (int i = 0; i < tileCount_ && i < quads; ++i) {
    const QuadVertex* quad = v + 4 * i;
    // Tiles starting at or beyond the line are left out whole; those ending at or before it are
    // drawn unchanged below.
    if (!tiles_[i].present || !(quad[0].x < line)) continue;
    g_renderer->SetTexture(TileTexture(i));
    if (line < quad[1].x) {
      // The mesh is const and shared between draws, so the crossed quad is shortened in a copy.
      // Vertices 1 and 2 are its right corners, and u becomes the share of the tile left of the
      // line: for a quad from 0 to 512 and a line at 128 it is 0.25.
      QuadVertex part[4] = {quad[0], quad[1], quad[2], quad[3]};
      const float u = std::fabs((line - quad[0].x) / (quad[1].x - quad[0].x));
      part[1].x = part[2].x = line - 1.0f;
      part[1].u = part[2].u = u;
      g_renderer->Draw(kPrimTriangleFan, part, 4);
    } else {
      g_renderer->Draw(kPrimTriangleFan, quad, 4);
    }
  }
}
