// saveblock notebook <notebook.xml> <output block> [note id ...]
// saveblock documents <output block> [folder\name ...]
// saveblock inventory <items.xml> <output block> [item name ...]
// Writes the notebook block a save file holds with those notes unlocked (value 1, in the
// order given), the documents block with those documents collected, or the inventory block of
// the level's start with those items taken into the next free slots. Seeds and fixtures of the
// save readers.

#include <cstdio>
#include <cstring>
#include <string>

#include "core/DiskFile.h"
#include "world/GlobalDocs.h"
#include "world/Inventory.h"
#include "world/Notebook.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: saveblock notebook <notebook.xml> <output block> [note id ...]\n"
               "       saveblock documents <output block> [folder\\name ...]\n"
               "       saveblock inventory <items.xml> <output block> [item name ...]\n");
  return 2;
}

bool Write(const char* path, const Notebook* notebook, const GlobalDocs* docs) {
  DiskFile out;
  if (!out.OpenHostPath(path, kStreamCreate)) return false;
  return notebook != nullptr ? notebook->Save(out) : docs->Save(out);
}

int WriteInventory(int argc, char** argv) {
  DiskFile in;
  if (!in.OpenHostPath(argv[2], kStreamRead)) {
    std::fprintf(stderr, "saveblock: cannot read %s\n", argv[2]);
    return 1;
  }
  Inventory inventory;
  inventory.Load("", in);
  inventory.Reset();
  for (int i = 4; i < argc; ++i) {
    Item* item = inventory.FindItem(argv[i]);
    if (item == nullptr) {
      std::fprintf(stderr, "saveblock: no item %s\n", argv[i]);
      return 1;
    }
    inventory.AddItem(item);
  }
  DiskFile out;
  if (!out.OpenHostPath(argv[3], kStreamCreate)) {
    std::fprintf(stderr, "saveblock: cannot write %s\n", argv[3]);
    return 1;
  }
  inventory.Save(out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "notebook") == 0) {
    DiskFile in;
    if (!in.OpenHostPath(argv[2], kStreamRead)) {
      std::fprintf(stderr, "saveblock: cannot read %s\n", argv[2]);
      return 1;
    }
    Notebook notebook;
    notebook.Load(in, "");
    for (int i = 4; i < argc; ++i) notebook.UnlockById(argv[i], 1);
    if (!Write(argv[3], &notebook, nullptr)) {
      std::fprintf(stderr, "saveblock: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "documents") == 0) {
    GlobalDocs docs;
    for (int i = 3; i < argc; ++i) {
      const std::string entry = argv[i];
      const size_t split = entry.find('\\');
      if (split == std::string::npos ||
          !docs.Add(entry.substr(0, split).c_str(), entry.substr(split + 1).c_str())) {
        std::fprintf(stderr, "saveblock: cannot collect %s\n", argv[i]);
        return 1;
      }
    }
    if (!Write(argv[2], nullptr, &docs)) {
      std::fprintf(stderr, "saveblock: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "inventory") == 0) return WriteInventory(argc, argv);
  return Usage();
}
