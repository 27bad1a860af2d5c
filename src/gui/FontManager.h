#pragma once
// The fonts of the interface, addressed by their place in the font list ("font" elements with
// a "file" relative to the list's folder). Fonts load on their first use.

#include "core/MemoryManager.h"
#include "gui/Font.h"

class Stream;

class FontManager : public EngineObject {
 public:
  FontManager() = default;
  ~FontManager();
  FontManager(const FontManager&) = delete;
  FontManager& operator=(const FontManager&) = delete;

  // Reads the list through the file system or from disk as the resource manager's packages
  // flag says; false when it cannot be read. One slot per child of the root, filled in order
  // by the "font" elements; slots left over have no file and never load.
  bool Load(const char* path);
  // The same from an open stream, names relative to `folder`.
  bool Load(Stream& stream, const char* folder);

  // Null outside the list.
  Font* GetFont(int index);
  int Count() const { return count_; }

 private:
  void Free();

  Font* fonts_ = nullptr;
  int count_ = 0;
};

// The GUI's fonts from Gui::LoadFonts until the GUI goes.
extern FontManager* g_fontManager;

// The font of the GUI's list at that index, loaded; null when there is none or it does not load.
Font* LoadedFont(int index);
