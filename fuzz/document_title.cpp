// A collected document's title: any bytes as the document file, read through the file system
// without a fault; the title is the root's id cut to fit, or "Unknown".
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "core/FileSystem.h"
#include "platform/Paths.h"
#include "world/GlobalDocs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FileSystem* fileSystem = [] {
    const std::string data = FuzzTempFolder("document_title") + "/Data";
    platform::CreateDirectories(data + "/level_03/Globals", false);
    return new FileSystem((data + "\\").c_str());
  }();
  g_FileSystem = fileSystem;
  {
    std::ofstream file(FuzzTempFolder("document_title") + "/Data/level_03/Globals/letter.xml",
                       std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::InvalidatePathCache();
  GlobalDocs docs;
  Check(docs.Add("level_03", "letter"));
  Check(std::strlen(docs[0].title) < sizeof(docs[0].title));
  g_FileSystem = nullptr;
  return 0;
}
