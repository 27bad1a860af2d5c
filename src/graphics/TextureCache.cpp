/*
 * Keeps one list of entries, each tying a texture to a path or a colour and to a count of
 * requests. Both getters work alike: search the list, build and add an entry on a miss, then raise
 * the count and return the entry's texture. Release goes the other way, from the texture pointer
 * back to its entry, and drops both when the count runs out. Lookups are linear scans of the list.
 */
#include "graphics/TextureCache.h"

#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "core/Bitmap.h"
#include "graphics/ResourceManager.h"
#include "platform/AsciiCase.h"

TextureCache::~TextureCache() {
  for (TextureCacheEntry* entry : entries_) {
    ReleaseRenderer(entry->texture);
    delete entry;
  }
  entries_.Clear();
}

TextureCacheEntry* TextureCache::FindByPath(const char* path) {
  if (path == nullptr) return nullptr;
  for (TextureCacheEntry* entry : entries_) {
    if (entry->named && platform::EqualNoCase(entry->path, path)) return entry;
  }
  return nullptr;
}

TextureCacheEntry* TextureCache::FindByColor(float red, float green, float blue) {
  for (TextureCacheEntry* entry : entries_) {
    if (!entry->named && entry->red == red && entry->green == green && entry->blue == blue)
      return entry;
  }
  return nullptr;
}

TextureCacheEntry* TextureCache::FindByTexture(const TextureDx8* texture) {
  for (TextureCacheEntry* entry : entries_) {
    if (entry->texture == texture) return entry;
  }
  return nullptr;
}

TextureDx8* TextureCache::GetTexture(const char* path, uint32_t flags) {
  if (path == nullptr || std::strlen(path) >= TextureCacheEntry::kMaxPath) return nullptr;
  TextureCacheEntry* entry = FindByPath(path);
  if (entry == nullptr) {
    entry = new TextureCacheEntry();
    entry->named = true;
    std::strcpy(entry->path, path);
    if (g_resourceManager != nullptr) entry->texture = g_resourceManager->LoadTexture(path, flags);
    // An entry that cannot join the list could never be found again by Release, so its texture is
    // given back here instead of being handed out uncounted.
    if (!entries_.Add(entry)) {
      ReleaseRenderer(entry->texture);
      delete entry;
      return nullptr;
    }
  }
  // New entries start at 0, so the first request makes it 1. A failed load is counted too, but its
  // null never gets past the check in Release, so that entry stays until the cache is destroyed.
  ++entry->refCount;
  return entry->texture;
}

TextureDx8* TextureCache::GetColorTexture(float red, float green, float blue) {
  TextureCacheEntry* entry = FindByColor(red, green, blue);
  if (entry == nullptr) {
    TextureDx8* texture = nullptr;
    if (g_renderer == nullptr || !g_renderer->CreateTexture(&texture, 4, 4, 0) ||
        texture == nullptr) {
      return nullptr;
    }
    Bitmap bitmap;
    if (bitmap.Create(4, 4, 24)) {
      const unsigned char b = ColorByte(blue);
      const unsigned char g = ColorByte(green);
      const unsigned char r = ColorByte(red);
      for (int y = 0; y < 4; ++y) {
        // Each row's address is asked for anew, so padding between rows does not matter; within a
        // row a pixel is three bytes, blue first.
        unsigned char* p = bitmap.Row(y);
        for (int x = 0; x < 4; ++x, p += 3) {
          p[0] = b;
          p[1] = g;
          p[2] = r;
        }
      }
      texture->Upload(bitmap);
    }
    entry = new TextureCacheEntry();
    entry->red = red;
    entry->green = green;
    entry->blue = blue;
    entry->texture = texture;
    if (!entries_.Add(entry)) {
      texture->Release();
      delete entry;
      return nullptr;
    }
  }
  ++entry->refCount;
  return entry->texture;
}

void TextureCache::Release(TextureDx8* texture) {
  // A failed load's entry holds null too: a null handed back is never that entry's.
  if (texture == nullptr) return;
  TextureCacheEntry* entry = FindByTexture(texture);
  if (entry == nullptr) return;
  // After two requests the first call takes the count from 2 to 1 and stops here; the second
  // reaches 0 and goes on to release.
  if (--entry->refCount > 0) return;
  entry->texture->Release();
  // The pointer has to leave the list before the entry is deleted, or the next search would read
  // freed memory.
  for (int i = 0; i < entries_.Count(); ++i) {
    if (entries_[i] == entry) {
      entries_.RemoveAt(i);
      break;
    }
  }
  delete entry;
}
