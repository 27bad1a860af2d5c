/*
 * Opens files through packages or from disk, decodes images by their file ending and uploads them
 * to new textures. LoadTexture runs LoadImage and then CreateTexture, and ResourceFile does the
 * opening for both LoadImage and ReadHeaderSize. The global manager steers this through its
 * packages flag, yet files can be opened without it. Textures made here are handed to the caller
 * and not put in the cache.
 */
#include "graphics/ResourceManager.h"

#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "core/ByteBuffer.h"
#include "core/GameClock.h"
#include "core/LittleEndian.h"
#include "core/Bitmap.h"
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/TgaCodec.h"
#include "platform/AsciiCase.h"

ResourceManager* g_resourceManager = nullptr;

namespace {

// The image headers whose size ReadHeaderSize reads: the size fields end at byte 9.
constexpr int kSizeFieldsEnd = 9;
constexpr int kMaxHeaderSize = 32;

// True when `path` ends in `ending` (four characters), ignoring case.
bool EndsWith(const char* path, const char* ending) {
  const size_t length = std::strlen(path);
  return length >= 4 && platform::EqualNoCase(path + length - 4, ending);
}

}  // namespace

bool ResourceFile::Open(const char* path) {
  if (path == nullptr) return false;
  if (g_resourceManager == nullptr || g_resourceManager->UsesPackages())
    return packed_.Open(path, kStreamRead);
  return disk_.Open(path, kStreamRead);
}

// The header must hold the last size field, which ends at byte 9, and fit the 32-byte buffer. On
// false, width and height are left untouched.
bool ReadHeaderSize(const char* path, int headerSize, int* width, int* height) {
  unsigned char header[kMaxHeaderSize];
  if (headerSize < kSizeFieldsEnd || headerSize > kMaxHeaderSize) return false;
  ResourceFile file;
  if (!file.Open(path)) return false;
  if (file.stream().Read(header, headerSize) != headerSize) return false;
  *width = ReadU16(header + 5);
  *height = ReadU16(header + 7);
  return true;
}

ResourceManager::ResourceManager(bool packages)
    : packages_(packages), cache_(new TextureCache()) {
  CreateGameClock();
}

ResourceManager::~ResourceManager() {
  delete cache_;
  DestroyGameClock();
}

bool ResourceManager::LoadImage(const char* path, Bitmap& out) {
  if (path == nullptr) return false;
  const bool jpeg = EndsWith(path, ".jpg");
  const bool tga = !jpeg && EndsWith(path, ".tga");
  ResourceFile file;
  if (!file.Open(path)) return false;
  if (!jpeg && !tga) return false;
  Stream& stream = file.stream();
  ByteBuffer bytes;
  const int size = stream.Size();
  // A size of 0 or below is passed as 0, since a negative one cast to size_t would become a huge
  // length.
  bytes.ReadFrom(stream, size > 0 ? static_cast<size_t>(size) : 0);
  if (jpeg) {
    JpegCodec codec;
    codec.Decode(bytes.Data(), bytes.Size(), out);
  } else {
    TgaCodec codec;
    codec.Decode(bytes.Data(), bytes.Size(), out);
  }
  return true;
}

TextureDx8* ResourceManager::LoadTexture(const char* path, uint32_t flags) {
  Bitmap bitmap;
  if (!LoadImage(path, bitmap)) return nullptr;
  // The flag follows the decoded pixels and not the file ending, and is added to the flags the
  // caller gave.
  if (bitmap.Bits() == 32) flags |= kTextureAlpha;
  return CreateTexture(bitmap, flags);
}

TextureDx8* ResourceManager::CreateTexture(const Bitmap& bitmap, uint32_t flags) {
  TextureDx8* texture = nullptr;
  if (g_renderer == nullptr ||
      !g_renderer->CreateTexture(&texture, bitmap.Width(), bitmap.Height(), flags) ||
      texture == nullptr) {
    return nullptr;
  }
  texture->Upload(bitmap);
  return texture;
}

void ResourceManager::SaveScreenshot(const char* path, int width, int height) {
  if (g_renderer == nullptr || path == nullptr) return;
  Bitmap shot;
  // The file is written only after both the read and the encoding succeeded, so a failure before
  // that leaves an existing file alone.
  if (!g_renderer->ReadBackBuffer(0, 0, width, height, &shot) || shot.IsEmpty()) return;
  BmpCodec codec;
  ByteBuffer bytes;
  if (codec.Encode(bytes, shot)) bytes.SaveToFile(path);
}

ResourceManager* CreateResourceManager() {
  // The old manager goes first because each constructor makes the game clock and each destructor
  // destroys it. In the other order, the old manager's destructor would run after the new clock
  // was made.
  ReleaseResourceManager();
  g_resourceManager = new ResourceManager(true);
  return g_resourceManager;
}

void ReleaseResourceManager() {
  if (g_resourceManager == nullptr) return;
  ResourceManager* manager = g_resourceManager;
  // The global is cleared before the release, so code that runs during destruction finds no
  // manager instead of one half torn down.
  g_resourceManager = nullptr;
  manager->Release();
}
