// kimpack [-q quality] <picture> <output .kim>
// Cuts a JPEG, TGA or BMP picture into the engine's tiles and writes it as a .kim image; a
// 32-bit TGA keeps its alpha channel. Other formats (PNG, say) are converted to TGA first.
// Quality 1 to 100, 95 by default.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KimWriter.h"

int main(int argc, char** argv) {
  int quality = 95;
  int arg = 1;
  if (arg + 1 < argc && std::strcmp(argv[arg], "-q") == 0) {
    quality = std::atoi(argv[arg + 1]);
    arg += 2;
  }
  if (argc - arg != 2) {
    std::fprintf(stderr, "usage: kimpack [-q quality] <picture> <output .kim>\n");
    return 2;
  }
  std::string error;
  Bitmap picture;
  std::string bytes;
  if (!ReadPicture(argv[arg], picture, &error) || !EncodeKim(picture, quality, bytes, &error)) {
    std::fprintf(stderr, "kimpack: %s\n", error.c_str());
    return 1;
  }
  if (!WriteFileBytes(argv[arg + 1], bytes)) {
    std::fprintf(stderr, "kimpack: cannot write %s\n", argv[arg + 1]);
    return 1;
  }
  return 0;
}
