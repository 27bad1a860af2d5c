#pragma once
// Writes .kim images and reads the pictures they are made from. A picture is cut by the
// engine's split rule into tiles of at most 512 pixels a side, each stored as a JPEG, with a
// grey JPEG of its alpha when the picture has an alpha channel. Used by the kimpack and kanpack
// commands, by the tests that build images, by the benchmark and by the fuzz corpus.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/Bitmap.h"
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/KimFormat.h"
#include "graphics/TgaCodec.h"
#include "graphics/TiledImage.h"

// One tile record as it goes into the file: `colour` empty makes an empty tile of width x
// height; `alpha` empty writes an alpha record of size 0.
struct KimTile {
  std::string colour;
  int width = 0;
  int height = 0;
  std::string alpha;
};

// What a .kim file says, record for record; tests change it to build damaged files.
struct KimImage {
  int width = 0;
  int height = 0;
  int across = 0;
  int down = 0;
  bool alpha = false;
  std::vector<KimTile> tiles;
};

namespace kimwriter {

inline void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

inline std::string ToString(const ByteBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

// The rectangle (x, y, width, height) of a 24- or 32-bit picture as a 24-bit bitmap; with
// `alpha`, the alpha channel as grey.
inline bool CopyRect(const Bitmap& picture, int x, int y, int width, int height, bool alpha,
                     Bitmap& out) {
  if (!out.Create(width, height, 24)) return false;
  const int bpp = picture.Bits() / 8;
  for (int row = 0; row < height; ++row) {
    const unsigned char* s = picture.Row(y + row) + x * bpp;
    unsigned char* d = out.Row(row);
    for (int col = 0; col < width; ++col, s += bpp, d += 3) {
      if (alpha) {
        d[0] = d[1] = d[2] = s[3];
      } else {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
  return true;
}

inline bool Opaque(const Bitmap& grey) {
  for (int row = 0; row < grey.Height(); ++row) {
    const unsigned char* p = grey.Row(row);
    for (int col = 0; col < grey.Width(); ++col)
      if (p[3 * col] != 255) return false;
  }
  return true;
}

}  // namespace kimwriter

// The bytes of the file, exactly as the records say.
inline std::string WriteKim(const KimImage& image) {
  using namespace kimwriter;
  std::string out;
  out += kim::kMagicLetter;
  out.append(kim::kMagic, 4);
  PutU16(out, static_cast<uint32_t>(image.width));
  PutU16(out, static_cast<uint32_t>(image.height));
  PutU16(out, static_cast<uint32_t>(image.across));
  PutU16(out, static_cast<uint32_t>(image.down));
  out += static_cast<char>(image.alpha ? 1 : 0);
  for (const KimTile& tile : image.tiles) {
    PutU32(out, static_cast<uint32_t>(tile.colour.size()));
    if (tile.colour.empty()) {
      PutU16(out, static_cast<uint32_t>(tile.width));
      PutU16(out, static_cast<uint32_t>(tile.height));
    } else {
      out += tile.colour;
    }
  }
  if (image.alpha) {
    for (const KimTile& tile : image.tiles) {
      PutU32(out, static_cast<uint32_t>(tile.alpha.size()));
      out += tile.alpha;
    }
  }
  return out;
}

// Cuts a 24- or 32-bit picture into JPEG tiles at `quality` (1 to 100). A 32-bit picture gets
// alpha tiles; a tile whose alpha is 255 throughout gets an alpha record of size 0.
inline bool MakeKim(const Bitmap& picture, int quality, KimImage& out, std::string* error) {
  if (picture.IsEmpty() || picture.Width() > 0xFFFF || picture.Height() > 0xFFFF) {
    if (error != nullptr) *error = "no picture, or one larger than 65535 pixels";
    return false;
  }
  std::vector<int> columns(TiledImage::SplitTiles(picture.Width()));
  std::vector<int> rows(TiledImage::SplitTiles(picture.Height()));
  TiledImage::SplitTiles(picture.Width(), columns.data(), static_cast<int>(columns.size()));
  TiledImage::SplitTiles(picture.Height(), rows.data(), static_cast<int>(rows.size()));
  out = KimImage();
  out.width = picture.Width();
  out.height = picture.Height();
  out.across = static_cast<int>(columns.size());
  out.down = static_cast<int>(rows.size());
  out.alpha = picture.Bits() == 32;
  JpegCodec codec;
  codec.SetQuality(quality);
  Bitmap tile;
  ByteBuffer jpeg;
  int y = 0;
  for (int h : rows) {
    int x = 0;
    for (int w : columns) {
      KimTile record;
      if (!kimwriter::CopyRect(picture, x, y, w, h, false, tile) || !codec.Encode(jpeg, tile)) {
        if (error != nullptr) *error = "cannot encode a tile as JPEG";
        return false;
      }
      record.colour = kimwriter::ToString(jpeg);
      if (out.alpha) {
        if (!kimwriter::CopyRect(picture, x, y, w, h, true, tile)) return false;
        if (!kimwriter::Opaque(tile)) {
          if (!codec.Encode(jpeg, tile)) {
            if (error != nullptr) *error = "cannot encode an alpha tile as JPEG";
            return false;
          }
          record.alpha = kimwriter::ToString(jpeg);
        }
      }
      out.tiles.push_back(std::move(record));
      x += w;
    }
    y += h;
  }
  return true;
}

inline bool EncodeKim(const Bitmap& picture, int quality, std::string& out,
                      std::string* error = nullptr) {
  KimImage image;
  if (!MakeKim(picture, quality, image, error)) return false;
  out = WriteKim(image);
  return true;
}

// Reads a JPEG (".jpg", ".jpeg"), TGA or BMP file from a host path through the engine's codecs.
inline bool ReadPicture(const std::string& path, Bitmap& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    if (error != nullptr) *error = "cannot read " + path;
    return false;
  }
  std::string ending = path.substr(path.find_last_of('.') == std::string::npos
                                       ? path.size()
                                       : path.find_last_of('.'));
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  bool ok = false;
  if (ending == ".jpg" || ending == ".jpeg") {
    JpegCodec codec;
    ok = codec.Decode(data, bytes.size(), out);
  } else if (ending == ".tga") {
    TgaCodec codec;
    ok = codec.Decode(data, bytes.size(), out);
  } else if (ending == ".bmp") {
    BmpCodec codec;
    ok = codec.Decode(data, bytes.size(), out);
  } else {
    if (error != nullptr) *error = path + ": not a JPEG, TGA or BMP file";
    return false;
  }
  if (!ok && error != nullptr) *error = "cannot decode " + path;
  return ok;
}

// Reads a picture and, when `alphaPath` is not empty, a grey picture of the same size whose
// level becomes the picture's alpha channel (image tools disagree on the row order of 32-bit
// TGA files; a colour and a grey BMP mean the same everywhere).
inline bool ReadPictureWithAlpha(const std::string& path, const std::string& alphaPath,
                                 Bitmap& out, std::string* error) {
  if (!ReadPicture(path, out, error)) return false;
  if (alphaPath.empty()) return true;
  Bitmap grey;
  if (!ReadPicture(alphaPath, grey, error)) return false;
  if (grey.Bits() != 24 || !out.SetAlphaFromGrey(grey)) {
    if (error != nullptr) *error = alphaPath + " is not a 24-bit picture of the size of " + path;
    return false;
  }
  return true;
}

inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}
