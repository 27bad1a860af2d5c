// ksapack <skeleton text> <output .ksa>
// Turns the text form of bones, keys and skin records (see KsaWriter.h) into the engine's .ksa
// skeleton file.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "KsaWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ksapack <skeleton text> <output .ksa>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ksapack: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  KsaFile file;
  std::string error;
  if (!KsaFromText(text.str(), file, &error)) {
    std::fprintf(stderr, "ksapack: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WriteFileBytes(argv[2], WriteKsa(file))) {
    std::fprintf(stderr, "ksapack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
