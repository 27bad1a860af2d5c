#pragma once
// Textures shared by file name among the materials of all models, and small one-colour
// textures, each counted by its outstanding requests. A texture from the cache goes back
// through TextureCache::Release, never through RefObject::Release.

#include <cstdint>

#include "core/Array.h"
#include "core/MemoryManager.h"

class TextureDx8;

struct TextureCacheEntry : EngineObject {
  static constexpr int kMaxPath = 260;  // with the terminator

  bool named = false;      // false: a colour entry
  char path[kMaxPath] = {};  // as first requested
  float red = 0.0f, green = 0.0f, blue = 0.0f;
  TextureDx8* texture = nullptr;  // null when the load failed
  int refCount = 0;
};

class TextureCache : public EngineObject {
 public:
  TextureCache() = default;
  // Releases the texture of every entry still present, whatever its count.
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The shared texture of a file, one more reference. The flags count only when the entry is
  // made. A failed load is remembered: later requests return null at once. A path too long to
  // keep (259 characters and more) is refused with null and leaves nothing behind.
  TextureDx8* GetTexture(const char* path, uint32_t flags);
  // A shared 4 x 4 texture of one colour (components 0 to 1), one more reference. Null when the
  // renderer makes no texture; nothing is then kept.
  TextureDx8* GetColorTexture(float red, float green, float blue);
  // Gives one reference back; the last one releases the texture. Null, or a texture the cache
  // never handed out, changes nothing.
  void Release(TextureDx8* texture);

  // Path compared ignoring case; colours exactly, channel by channel.
  TextureCacheEntry* FindByPath(const char* path);
  TextureCacheEntry* FindByColor(float red, float green, float blue);
  TextureCacheEntry* FindByTexture(const TextureDx8* texture);

  int EntryCount() const { return entries_.Count(); }

 private:
  Array<TextureCacheEntry*> entries_;
};
