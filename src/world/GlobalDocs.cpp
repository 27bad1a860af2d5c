/*
 * Keeps a bounded list of documents as folder and name pairs and looks up a title for each in its
 * XML file. Adding and loading both end in the title lookup, since saves carry no titles. Loaded
 * text is checked before it can become part of a file path.
 */
#include "world/GlobalDocs.h"

#include <cstring>
#include <string>

#include "core/CopyCut.h"
#include "core/LittleEndian.h"
#include "core/PackStream.h"
#include "core/Xml.h"
#include "platform/AsciiCase.h"
#include "world/SaveFiles.h"

GlobalDocs* g_globalDocs = nullptr;

namespace {

constexpr const char* kUnknownTitle = "Unknown";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Saved folders and names come from outside and are put together into a file path: the
// folder is one level folder, the name stays below its Globals folder.
bool IsSafeFolder(const char* folder) {
  for (const char* c = folder; *c != '\0'; ++c) {
    if (IsSeparator(*c) || *c == ':') return false;
  }
  return std::strcmp(folder, "..") != 0;
}

bool IsSafeName(const char* name) {
  if (IsSeparator(name[0])) return false;
  return std::strstr(name, "..") == nullptr && std::strchr(name, ':') == nullptr;
}

}  // namespace

bool GlobalDocs::Add(const char* folder, const char* name) {
  if (folder == nullptr || name == nullptr) return false;
  for (int i = 0; i < count_; ++i) {
    // Both parts must match, so the same name from two level folders makes two entries.
    if (platform::EqualNoCase(entries_[i].folder, folder) &&
        platform::EqualNoCase(entries_[i].name, name)) {
      return false;
    }
  }
  if (count_ == kCapacity) return false;
  Document& entry = entries_[count_];
  CopyCut(entry.folder, sizeof(entry.folder), folder);
  CopyCut(entry.name, sizeof(entry.name), name);
  // The new entry is not counted yet; ReadTitle accepts it because it checks the index against the
  // capacity, not the count.
  ReadTitle(count_);
  ++count_;
  return true;
}

void GlobalDocs::ReadTitle(int index) {
  if (index < 0 || index >= kCapacity) return;
  Document& entry = entries_[index];
  // Set first, so that each early return below leaves "Unknown" rather than an older title.
  CopyCut(entry.title, sizeof(entry.title), kUnknownTitle);
  PackStream stream;
  const std::string path = std::string(entry.folder) + "\\Globals\\" + entry.name + ".xml";
  if (!stream.Open(path.c_str(), kStreamRead)) return;
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return;
  ReadStringAttribute(XmlDocumentRoot(document), "id", entry.title);
}

bool GlobalDocs::Save(Stream& stream) const {
  unsigned char count[4];
  WriteU32(count, static_cast<uint32_t>(count_));
  bool written = stream.Write(count, 4) == 4;
  for (int i = 0; i < count_; ++i) {
    // The write stands before "&& written", so later strings are still written after a failure
    // while the result stays false.
    written = WriteSaveString(stream, entries_[i].folder) && written;
    written = WriteSaveString(stream, entries_[i].name) && written;
  }
  return written;
}

bool GlobalDocs::LoadState(Stream& stream) {
  unsigned char bytes[4];
  if (stream.Read(bytes, 4) != 4) return false;
  const uint32_t count = ReadU32(bytes);
  // Compared unsigned before the count is used as an array bound: 24 passes, 25 and 0xFFFFFFFF do
  // not.
  if (count > static_cast<uint32_t>(kCapacity)) return false;
  // Entries are gathered here first, so a string that fails halfway leaves the current list whole.
  Document read[kCapacity];
  for (uint32_t i = 0; i < count; ++i) {
    char folder[kSaveStringSize];
    char name[kSaveStringSize];
    if (!ReadSaveString(stream, folder) || !ReadSaveString(stream, name)) return false;
    if (!IsSafeFolder(folder) || !IsSafeName(name)) return false;
    CopyCut(read[i].folder, sizeof(read[i].folder), folder);
    CopyCut(read[i].name, sizeof(read[i].name), name);
  }
  count_ = static_cast<int>(count);
  for (int i = 0; i < count_; ++i) {
    entries_[i] = read[i];
    ReadTitle(i);
  }
  return true;
}
