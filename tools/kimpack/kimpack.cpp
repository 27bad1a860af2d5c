// kimpack [-q quality] [-alpha <grey picture>] <picture> <output .kim>
// Cuts a JPEG, TGA or BMP picture into the engine's tiles and writes it as a .kim image. A
// 32-bit TGA keeps its alpha channel; a grey picture of the same size given with -alpha
// becomes the alpha channel. Other formats (PNG, say) are converted first. Quality 1 to 100,
// 95 by default.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KimWriter.h"

int main(int argc, char** argv) {
  int quality = 95;
  std::string alpha;
  int arg = 1;
  for (; arg + 1 < argc; arg += 2) {
    if (std::strcmp(argv[arg], "-q") == 0) {
      quality = std::atoi(argv[arg + 1]);
    } else if (std::strcmp(argv[arg], "-alpha") == 0) {
      alpha = argv[arg + 1];
    } else {
      break;
    }
  }
  if (argc - arg != 2) {
    std::fprintf(stderr,
                 "usage: kimpack [-q quality] [-alpha <grey picture>] <picture> <output .kim>\n");
    return 2;
  }
  std::string error;
  Bitmap picture;
  std::string bytes;
  if (!ReadPictureWithAlpha(argv[arg], alpha, picture, &error) ||
      !EncodeKim(picture, quality, bytes, &error)) {
    std::fprintf(stderr, "kimpack: %s\n", error.c_str());
    return 1;
  }
  if (!WriteFileBytes(argv[arg + 1], bytes)) {
    std::fprintf(stderr, "kimpack: cannot write %s\n", argv[arg + 1]);
    return 1;
  }
  return 0;
}
