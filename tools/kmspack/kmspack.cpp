// kmspack <model.obj> <output .kms>
// Converts a Wavefront OBJ model into the engine's .kms model: one mesh per object or group,
// one material slot per "usemtl" name (bound to a material library by name at run time).

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "KmsWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kmspack <model.obj> <output .kms>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kmspack: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  KmsModel model;
  std::string error;
  if (!ObjToKms(text.str(), model, &error)) {
    std::fprintf(stderr, "kmspack: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WriteFileBytes(argv[2], WriteKms(model))) {
    std::fprintf(stderr, "kmspack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
