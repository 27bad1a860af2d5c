// varblock <variables.xml> <output block> [name=value ...]
// Writes the variables block a save file holds for a level with that variables file: its
// defaults, or the values given. Seeds and fixtures of the save readers.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/DiskFile.h"
#include "world/VariableStore.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: varblock <variables.xml> <output block> [name=value ...]\n");
    return 2;
  }
  DiskFile in;
  VariableStore store;
  if (!in.OpenHostPath(argv[1], kStreamRead) || !store.Load(in)) {
    std::fprintf(stderr, "varblock: cannot read %s\n", argv[1]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const std::string assignment = argv[i];
    const size_t equals = assignment.find('=');
    Variable* variable =
        equals != std::string::npos ? store.Find(assignment.substr(0, equals).c_str()) : nullptr;
    if (variable == nullptr) {
      std::fprintf(stderr, "varblock: no variable for %s\n", argv[i]);
      return 1;
    }
    variable->value = std::atoi(assignment.c_str() + equals + 1);
  }
  DiskFile out;
  if (!out.OpenHostPath(argv[2], kStreamCreate) || !store.Save(out)) {
    std::fprintf(stderr, "varblock: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
