// The .kim size reader on arbitrary bytes, through both ways it finds a file: a disk path (the
// resource manager's packages flag clear) and the file system's loose files (flag set).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzTempFolder.h"
#include "core/FileSystem.h"
#include "graphics/ResourceManager.h"
#include "graphics/TiledImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzTempFolder("kim_size");
  const std::string path = folder + "/image.kim";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  static ResourceManager* manager = new ResourceManager(false);
  static FileSystem* files = new FileSystem((folder + "\\").c_str());
  g_resourceManager = manager;
  g_FileSystem = files;
  for (bool packages : {false, true}) {
    manager->SetUsesPackages(packages);
    int width = -1, height = -1;
    const bool read = TiledImage::ReadSize(packages ? "image.kim" : path.c_str(), &width, &height);
    if (read && (width < 0 || width > 65535 || height < 0 || height > 65535)) std::abort();
  }
  g_resourceManager = nullptr;
  g_FileSystem = nullptr;
  return 0;
}
