/*
 * Keeps message texts and captions as heap strings that the array of entries owns, filled from XML
 * and read back by id. Both loads clear the table first, so a file that cannot be opened or parsed
 * leaves it empty and the readers answer with an empty string.
 */
#include "world/MessageTable.h"

#include <cstring>

#include "core/MemoryManager.h"
#include "core/PackStream.h"
#include "core/Xml.h"

void MessageTable::Load() {
  Clear();
  PackStream stream;
  if (stream.Open("system\\messages.xml", kStreamRead)) Load(stream);
}

void MessageTable::Load(Stream& messagesXml) {
  Clear();
  TiXmlDocument document;
  if (!LoadXmlDocument(messagesXml, document)) return;
  const XmlElement root = XmlDocumentRoot(document);
  if (!root) return;
  // The child count is also the bound on ids: with three children, ids 0 to 2 are stored and 3 is
  // skipped.
  const int count = XmlChildNodeCount(root);
  if (!entries_.Resize(count, false)) return;
  // The loop below frees an entry's strings before it refills it, so each pointer must start out
  // null.
  for (Entry& entry : entries_) entry = {nullptr, nullptr};
  for (XmlElement child = root.FirstChild("message"); child; child = child.Next("message")) {
    int id = -1;
    if (!ReadIntAttribute(child, "id", id) || id < 0 || id >= count) continue;
    Entry& entry = entries_[id];
    MemoryManager::Free(entry.text);
    MemoryManager::Free(entry.caption);
    entry = {nullptr, nullptr};
    DupStringAttribute(child, "msg", entry.text);
    DupStringAttribute(child, "cap", entry.caption);
  }
}

void MessageTable::Clear() {
  for (Entry& entry : entries_) {
    MemoryManager::Free(entry.text);
    MemoryManager::Free(entry.caption);
  }
  entries_.Clear();
}

const char* MessageTable::Text(int id) const {
  if (id < 0 || id >= entries_.Count() || entries_[id].text == nullptr) return "";
  return entries_[id].text;
}

const char* MessageTable::Caption(int id) const {
  if (id < 0 || id >= entries_.Count() || entries_[id].caption == nullptr) return "";
  return entries_[id].caption;
}
