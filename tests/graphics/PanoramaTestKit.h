#pragma once
// Panoramas for the .kpn tests, written by the same writer as kpnpack: whole faces and
// overlays of empty tiles (laid out but never drawn or decoded), or of one flat colour.

#include <string>

#include "../../tools/kpnpack/KpnWriter.h"
#include "ImageTestKit.h"
#include "graphics/PanoramaNodeSet.h"

// A .kim of the size cut by the split rule, every tile empty.
inline std::string EmptyKim(int width, int height) {
  KimImage image;
  image.width = width;
  image.height = height;
  const int across = TiledImage::SplitTiles(width);
  const int down = TiledImage::SplitTiles(height);
  std::vector<int> columns(across), rows(down);
  TiledImage::SplitTiles(width, columns.data(), across);
  TiledImage::SplitTiles(height, rows.data(), down);
  image.across = across;
  image.down = down;
  for (int h : rows)
    for (int w : columns) image.tiles.push_back(KimTile{"", w, h, ""});
  return WriteKim(image);
}

inline KpnFace FaceOf(std::string picture, int x = 0, int y = 0, bool animated = false) {
  return KpnFace{animated, x, y, std::move(picture)};
}

// Node 0 named `name` with all six faces.
inline KpnNode CubeNode(const std::string& name, const std::string& picture) {
  KpnNode node;
  node.name = name;
  for (auto& face : node.faces) face = FaceOf(picture);
  return node;
}

inline KpnNode OverlayNode(const std::string& name, int face, KpnFace picture) {
  KpnNode node;
  node.name = name;
  node.faces[face] = std::move(picture);
  return node;
}

inline ::testing::AssertionResult LoadPanorama(PanoramaNodeSet& set, const KpnPanorama& file) {
  TextStream stream(WriteKpn(file));
  if (!set.LoadFromStream(stream)) return ::testing::AssertionFailure() << "not read";
  return ::testing::AssertionSuccess();
}
