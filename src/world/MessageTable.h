#pragma once
// The numbered interface texts of system\messages.xml: message box texts and captions, the
// month names and the date template of the save slots.

#include "core/Array.h"

class Stream;

class MessageTable {
 public:
  MessageTable() = default;
  ~MessageTable() { Clear(); }
  MessageTable(const MessageTable&) = delete;
  MessageTable& operator=(const MessageTable&) = delete;

  // "system\messages.xml" through the file system; without it the table is empty.
  void Load();
  // The table has one entry per child node of the root (comments and text count too); each
  // message element sets the entry of its id, later ones replacing earlier ones. Ids outside
  // the table are ignored.
  void Load(Stream& messagesXml);
  void Clear();

  // "" when the entry has no text or the id lies outside the table: callers copy it.
  const char* Text(int id) const;
  const char* Caption(int id) const;
  int Count() const { return entries_.Count(); }

 private:
  struct Entry {
    char* text;
    char* caption;
  };
  Array<Entry> entries_;
};
