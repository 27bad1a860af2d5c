// kpnpack [-q quality] <output .kpn> <north> <west> <south> <east> <top> <bottom>
//         [-node <name> <face>:<x>,<y>:<picture> ...]...
// Writes a panorama: node 0 from the six whole-face pictures (768 x 768, faces 0 to 5), then
// one overlay node per -node with its pictures placed at pixel (x, y) of faces 0 to 5. Each
// picture is a .kim or .kan file taken as it is, or a JPEG, TGA or BMP picture packed into a
// .kim on the way at the quality given (95 by default, as kimpack's).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "KpnWriter.h"
#include "platform/AsciiCase.h"

namespace {

bool EndsWith(const std::string& text, const char* ending) {
  const size_t n = std::strlen(ending);
  return text.size() >= n && platform::LowerAscii(text.substr(text.size() - n)) == ending;
}

bool ReadFace(const std::string& path, int quality, KpnFace& face, std::string* error) {
  face.animated = EndsWith(path, ".kan");
  if (face.animated || EndsWith(path, ".kim")) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      *error = "cannot read " + path;
      return false;
    }
    face.picture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  Bitmap picture;
  return ReadPicture(path, picture, error) && EncodeKim(picture, quality, face.picture, error);
}

// "<face>:<x>,<y>:<picture>", the face 0 to 5 and the position on the 768 x 768 face.
bool ParsePlacement(const std::string& text, int* face, int* x, int* y, std::string* path) {
  int used = 0;
  if (std::sscanf(text.c_str(), "%d:%d,%d:%n", face, x, y, &used) != 3 || used == 0) return false;
  *path = text.substr(static_cast<size_t>(used));
  return *face >= 0 && *face < kpn::kFaces && *x >= 0 && *x <= 0xFFFF && *y >= 0 &&
         *y <= 0xFFFF && !path->empty();
}

int Usage() {
  std::fprintf(stderr,
               "usage: kpnpack [-q quality] <output .kpn> <north> <west> <south> <east> <top> "
               "<bottom> [-node <name> <face>:<x>,<y>:<picture> ...]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int quality = 95;
  int arg = 1;
  if (arg + 1 < argc && std::strcmp(argv[arg], "-q") == 0) {
    quality = std::atoi(argv[arg + 1]);
    arg += 2;
  }
  if (argc - arg < 1 + kpn::kFaces || quality < 1 || quality > 100) return Usage();
  const char* output = argv[arg++];
  KpnPanorama panorama;
  panorama.nodes.emplace_back();
  std::string error;
  for (int f = 0; f < kpn::kFaces; ++f, ++arg) {
    KpnFace face;
    if (!ReadFace(argv[arg], quality, face, &error)) {
      std::fprintf(stderr, "kpnpack: %s\n", error.c_str());
      return 1;
    }
    panorama.nodes[0].faces[f] = std::move(face);
  }
  while (arg < argc) {
    if (std::strcmp(argv[arg], "-node") != 0 || arg + 1 >= argc) return Usage();
    KpnNode node;
    node.name = argv[arg + 1];
    if (node.name.size() > 0xFFFF) return Usage();
    for (arg += 2; arg < argc && std::strcmp(argv[arg], "-node") != 0; ++arg) {
      int f = 0;
      KpnFace face;
      std::string path;
      if (!ParsePlacement(argv[arg], &f, &face.x, &face.y, &path)) {
        std::fprintf(stderr, "kpnpack: %s is not <face 0-5>:<x>,<y>:<picture>\n", argv[arg]);
        return 2;
      }
      if (!ReadFace(path, quality, face, &error)) {
        std::fprintf(stderr, "kpnpack: %s\n", error.c_str());
        return 1;
      }
      node.faces[f] = std::move(face);
    }
    panorama.nodes.push_back(std::move(node));
  }
  if (panorama.nodes.size() > 0xFFFF) return Usage();
  if (!WriteFileBytes(output, WriteKpn(panorama))) {
    std::fprintf(stderr, "kpnpack: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
