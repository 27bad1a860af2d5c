#pragma once
// The documents the player has collected over the whole game (letters, notes, books), each
// the file "<level folder>\Globals\<name>.xml" of the level it was found in. The documents
// screen lists them by title and opens them; save files carry the list.

#include "core/MemoryManager.h"

class Stream;

struct Document {
  static constexpr int kTextSize = 100;

  // The document file root's id in the mounted language, "Unknown" without one.
  char title[kTextSize] = {};
  char folder[kTextSize] = {};
  char name[kTextSize] = {};
};

class GlobalDocs : public EngineObject {
 public:
  static constexpr int kCapacity = 24;

  // False, and nothing changed, when a document of that folder and name (any letter case) is
  // in the list already or the list is full.
  bool Add(const char* folder, const char* name);
  // The entry's title from its document file again.
  void ReadTitle(int index);
  // A new game, a level start, before a load.
  void Clear() { count_ = 0; }

  // The documents block of a save file: the count, then each entry's folder and name. False
  // when the stream took fewer bytes.
  bool Save(Stream& stream) const;
  // A damaged block, more than 24 documents, or a folder or name that would make a path
  // leading elsewhere than a level's Globals folder, changes nothing and gives false.
  // Titles are read again, from the mounted language's files.
  bool LoadState(Stream& stream);

  int Count() const { return count_; }
  const Document& operator[](int index) const { return entries_[index]; }

 private:
  Document entries_[kCapacity];
  int count_ = 0;
};

// The game's documents, from Game::Init to the game's end; null before.
extern GlobalDocs* g_globalDocs;
