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

// Red, green, blue of the six faces of ColouredCube and of its door.
inline constexpr int kCubeColours[6][3] = {{200, 40, 40}, {40, 170, 60},  {40, 80, 200},
                                           {200, 170, 30}, {40, 170, 180}, {170, 60, 170}};
inline constexpr int kDoorColour[3] = {110, 70, 30};

// Six whole faces each of its colour, and the hidden overlay "door", 200 x 300 at (284, 234) of
// the north face.
inline KpnPanorama ColouredCube() {
  KpnPanorama file;
  KpnNode cube;
  cube.name = "cube";
  for (int f = 0; f < 6; ++f) {
    const int* c = kCubeColours[f];
    cube.faces[f] = FaceOf(SolidKim(768, 768, c[2], c[1], c[0]));
  }
  file.nodes.push_back(cube);
  const int* d = kDoorColour;
  file.nodes.push_back(
      OverlayNode("door", 0, FaceOf(SolidKim(200, 300, d[2], d[1], d[0]), 284, 234)));
  return file;
}

// A looping .kan of two 16 x 8 frames, red then green, at 10 a second.
inline std::string TwoFrameKan() {
  KanAnimation animation;
  animation.width = 16;
  animation.height = 8;
  animation.fps = 10;
  animation.loop = true;
  animation.frames = {SolidKim(16, 8, 0, 0, 255), SolidKim(16, 8, 0, 255, 0)};
  return WriteKan(animation);
}
