// Documents block of a save file: any bytes read without a fault. A block that fails leaves
// the list as it was; one that loads holds at most 24 documents, none of whose folder and
// name leads out of a level's Globals folder, and writes back to the same bytes it was read
// from.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "SinkStream.h"
#include "world/GlobalDocs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlobalDocs docs;
  Check(docs.Add("level_03", "letter"));
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  MemoryStream block(bytes);
  if (!docs.LoadState(block)) {
    Check(docs.Count() == 1 && std::strcmp(docs[0].name, "letter") == 0);
    return 0;
  }
  Check(docs.Count() <= GlobalDocs::kCapacity);
  for (int i = 0; i < docs.Count(); ++i) {
    Check(std::strpbrk(docs[i].folder, "\\/") == nullptr);
    Check(std::strstr(docs[i].name, "..") == nullptr && docs[i].name[0] != '\\');
    Check(std::strcmp(docs[i].title, "Unknown") == 0);  // no file system: no file
  }
  SinkStream saved;
  Check(docs.Save(saved));
  Check(saved.bytes == bytes.substr(0, static_cast<size_t>(block.Tell())));
  return 0;
}
