/*
 * Reads an XML list of fonts into one array and hands them out by index. Loading the list gives
 * each font only its path; LoadedFont brings in the font file when it is first asked for. Loading
 * another list frees the array, so Font pointers taken before are no longer valid.
 */
#include "gui/FontManager.h"

#include <cstring>
#include <string>

#include "core/Xml.h"
#include "graphics/ResourceManager.h"

FontManager* g_fontManager = nullptr;

namespace {

// Keeps the trailing backslash so that a file name can be appended directly: a\b.xml gives a\, and
// a bare b.xml gives the current folder.
std::string FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  return slash != nullptr ? std::string(path, slash + 1) : std::string(".\\");
}

}  // namespace

FontManager::~FontManager() {
  Free();
  if (g_fontManager == this) g_fontManager = nullptr;
}

void FontManager::Free() {
  delete[] fonts_;
  fonts_ = nullptr;
  count_ = 0;
}

bool FontManager::Load(const char* path) {
  if (path == nullptr) return false;
  ResourceFile file;
  if (!file.Open(path)) return false;
  return Load(file.stream(), FolderOf(path).c_str());
}

bool FontManager::Load(Stream& stream, const char* folder) {
  Free();
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return false;
  const XmlElement root = XmlDocumentRoot(document);
  if (!root) return false;
  int count = 0;
  for (XmlElement e = root.FirstChild(); e; e = e.Next()) ++count;
  // A root without children is a success with no fonts; GetFont then answers null for every index.
  if (count == 0) return true;
  fonts_ = new Font[count];
  count_ = count;
  // A font's index is its place among the "font" elements; other children only add slots.
  int slot = 0;
  for (XmlElement e = root.FirstChild("font"); e; e = e.Next("font"), ++slot) {
    const char* file = ElementAttribute(e, "file");
    fonts_[slot].Load((std::string(folder) + (file != nullptr ? file : "")).c_str(), false);
  }
  return true;
}

Font* FontManager::GetFont(int index) {
  if (index < 0 || index >= count_) return nullptr;
  return &fonts_[index];
}

Font* LoadedFont(int index) {
  Font* font = g_fontManager != nullptr ? g_fontManager->GetFont(index) : nullptr;
  return font != nullptr && font->EnsureLoaded() ? font : nullptr;
}
