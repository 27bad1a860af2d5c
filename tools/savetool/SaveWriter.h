#pragma once
// Writes save game files from their fields, for the savetool command, the tests and the fuzz
// corpus. The header goes through the game's own writer; the blocks are spelled out field by
// field as the stores write them, so that tests can also build files the game never writes
// (a slot count other than 60, names too long for a reader, no notebook marker).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Bitmap.h"
#include "core/LittleEndian.h"
#include "core/StringSink.h"
#include "world/SaveFiles.h"

struct SaveWriterItem {
  int32_t id = 0;
  bool taken = false;
};

struct SaveWriterEntry {
  std::string name;
  int32_t value = 0;
};

struct SaveWriterDocument {
  std::string folder;
  std::string name;
};

struct SaveDescription {
  std::string level = "level_03";
  std::string scene = "Scene_01";
  SaveDate date;
  // Null: coded black, as the game codes a thumbnail that was never rendered.
  const Bitmap* thumbnail = nullptr;
  std::vector<SaveWriterItem> items;
  // Slot index -> item id; the rest are free (-1).
  std::vector<std::pair<int, int32_t>> slots;
  uint32_t slotCount = 60;
  std::vector<SaveWriterEntry> narrations;  // value: the played flag
  std::vector<SaveWriterEntry> variables;
  std::vector<SaveWriterDocument> documents;
  bool notebookMarker = true;
  std::vector<SaveWriterEntry> notes;
  bool nodeScene = false;
  std::string backNode;
  float backAngles[3] = {0, 0, 0};
  std::string node;
  float angles[3] = {0, 0, 0};
};

namespace save_writer {

inline void U8(std::string& out, unsigned v) { out += static_cast<char>(v & 0xFF); }

inline void U32(std::string& out, uint32_t v) {
  unsigned char bytes[4];
  WriteU32(bytes, v);
  out.append(reinterpret_cast<const char*>(bytes), 4);
}

inline void F32(std::string& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  U32(out, bits);
}

// Uncut, unlike the game's writer: tests need strings longer than any reader takes.
inline void String(std::string& out, const std::string& text) {
  const size_t length = text.size() + 1;
  U8(out, static_cast<unsigned>(length));
  U8(out, static_cast<unsigned>(length >> 8));
  out += text;
  out += '\0';
}

}  // namespace save_writer

// The save file's bytes; empty when the header could not be written.
inline std::string WriteSaveFile(const SaveDescription& d) {
  using namespace save_writer;
  StringSink header;
  static const Bitmap kNone;
  if (!WriteSaveHeader(header, d.level.c_str(), d.scene.c_str(), d.date,
                       d.thumbnail != nullptr ? *d.thumbnail : kNone)) {
    return {};
  }
  std::string out = header.bytes;
  U32(out, static_cast<uint32_t>(d.items.size()));
  for (const SaveWriterItem& item : d.items) {
    U32(out, static_cast<uint32_t>(item.id));
    U8(out, item.taken ? 1 : 0);
  }
  U32(out, d.slotCount);
  for (uint32_t i = 0; i < d.slotCount; ++i) {
    int32_t id = -1;
    for (const auto& slot : d.slots) {
      if (slot.first == static_cast<int>(i)) id = slot.second;
    }
    U32(out, static_cast<uint32_t>(id));
  }
  U32(out, static_cast<uint32_t>(d.narrations.size()));
  for (const SaveWriterEntry& n : d.narrations) {
    String(out, n.name);
    U8(out, n.value != 0 ? 1 : 0);
  }
  U32(out, static_cast<uint32_t>(d.variables.size()));
  for (const SaveWriterEntry& v : d.variables) {
    String(out, v.name);
    U32(out, static_cast<uint32_t>(v.value));
  }
  U32(out, static_cast<uint32_t>(d.documents.size()));
  for (const SaveWriterDocument& doc : d.documents) {
    String(out, doc.folder);
    String(out, doc.name);
  }
  if (d.notebookMarker) {
    U32(out, 0xFFFE);
    U32(out, static_cast<uint32_t>(d.notes.size()));
    for (const SaveWriterEntry& note : d.notes) {
      String(out, note.name);
      U32(out, static_cast<uint32_t>(note.value));
    }
  }
  U8(out, d.nodeScene ? 1 : 0);
  String(out, d.backNode);
  if (d.nodeScene) {
    for (float a : d.backAngles) F32(out, a);
  }
  String(out, d.node);
  for (float a : d.angles) F32(out, a);
  return out;
}

// The byte offset of the thumbnail's size field, which damaged-file tests patch.
inline size_t SaveThumbnailSizeOffset(const SaveDescription& d) {
  return 4 + 2 + d.level.size() + 1 + 2 + d.scene.size() + 1 + 10;
}
