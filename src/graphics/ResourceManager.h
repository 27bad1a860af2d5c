#pragma once
// The one object through which image files become device textures. It holds the packages flag
// that every file loader reads to choose between the package file system and plain disk paths,
// owns the texture cache that materials share, writes screenshots, and owns the game clock.

#include <cstdint>

#include "core/DiskFile.h"
#include "core/PackStream.h"
#include "core/RefObject.h"
#include "graphics/TextureCache.h"

class Bitmap;
class TextureDx8;

class ResourceManager : public RefObject {
 public:
  // Makes the game clock (g_gameClock) and the texture cache.
  explicit ResourceManager(bool packages = true);
  // Releases every texture still in the cache, then destroys the game clock.
  ~ResourceManager() override;

  // Set: loaders read through the file system (packages newest first, then loose files under
  // Data). Clear: the path is a disk file as given.
  bool UsesPackages() const { return packages_; }
  void SetUsesPackages(bool packages) { packages_ = packages; }

  // Reads and decodes a ".jpg" or ".tga" file (any letter case). True once the file opened and
  // a decoder ran, whatever it made of the bytes; false for a missing file or another ending.
  bool LoadImage(const char* path, Bitmap& out);
  // A new texture of the image (the caller releases it with RefObject::Release); a 32-bit image
  // adds the alpha flag. Null when the image or the texture cannot be made.
  TextureDx8* LoadTexture(const char* path, uint32_t flags);
  // A texture of the Bitmap's size holding it, with the flags exactly as given.
  TextureDx8* CreateTexture(const Bitmap& bitmap, uint32_t flags);
  // The back buffer's top-left width x height pixels as a 24-bit BMP file; nothing is written
  // when the back buffer cannot be read.
  void SaveScreenshot(const char* path, int width, int height);

  TextureCache& Textures() { return *cache_; }

 private:
  bool packages_;
  TextureCache* cache_;
};

// The one resource manager, from CreateResourceManager to ReleaseResourceManager.
extern ResourceManager* g_resourceManager;

// Makes the manager with packages enabled and publishes it; one already there is released
// first. Null only when memory ran out.
ResourceManager* CreateResourceManager();
// Releases the global manager when it exists.
void ReleaseResourceManager();

// A file opened the way the resource manager's packages flag says: through the file system
// when it is set (or there is no manager), else as a disk path.
class ResourceFile {
 public:
  bool Open(const char* path);
  Stream& stream() { return packed_.IsOpen() ? static_cast<Stream&>(packed_) : disk_; }

 private:
  PackStream packed_;
  DiskFile disk_;
};

// The width and height a .kim or .kan file states (u16 fields at bytes 5 and 7 of both
// headers), the file opened as ResourceFile opens it; false when it cannot be opened or is
// shorter than its `headerSize`-byte header. Nothing else of the header is checked.
bool ReadHeaderSize(const char* path, int headerSize, int* width, int* height);
