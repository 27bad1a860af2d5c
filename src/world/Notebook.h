#pragma once
// The game-wide notebook: the notes of the first level's notebook.xml, and the ones the player
// has unlocked, in the order they were unlocked. A script registers a note by id (reg_note);
// spoken lines, cutscenes and movies unlock the notes whose subtitle key they carry.

#include <cstdint>

#include "core/Array.h"
#include "core/MemoryManager.h"

class Stream;

struct Note {
  static constexpr int kTextSize = 100;

  char id[kTextSize] = {};
  // In the current text language; empty when no text file names the note.
  char text[kTextSize] = {};
  // The subtitle key that unlocks it.
  char subtitle[kTextSize] = {};
};

class Notebook : public EngineObject {
 public:
  Notebook() = default;
  Notebook(const Notebook&) = delete;
  Notebook& operator=(const Notebook&) = delete;

  // "<folder>\notebook.xml" through the file system, then the texts. A missing or unparsable
  // file leaves no notes, and every unlock does nothing.
  void Load(const char* folder);
  // The notes of an open notebook.xml; `folder` is where the text files are looked for.
  void Load(Stream& notebookXml, const char* folder);
  // "<folder>\notebook_<language>.xml" with the configured text language (the first
  // language's for "none"); a missing file leaves the texts empty.
  void LoadTexts();
  void LoadTexts(Stream& textsXml);

  // Every note of that id (or subtitle key), in any letter case, not yet unlocked, in file
  // order. An empty id or key unlocks nothing: notes without a key would all open.
  void UnlockById(const char* id, int32_t value);
  void UnlockBySubtitle(const char* key, int32_t value);
  bool IsUnlocked(int noteIndex) const;
  void Reset() { unlocked_.RemoveAll(); }

  // The notebook block of a save file: the marker 0xFFFE, the count, then each unlocked
  // note's id and value in unlock order. False when the stream took fewer bytes.
  bool Save(Stream& stream) const;
  // A stream whose next 4 bytes are not the marker holds no block: the position stays, the
  // notebook is emptied, true. A damaged block changes nothing and gives false; otherwise the
  // saved ids unlock again in their order (ids no note has are skipped).
  bool LoadState(Stream& stream);

  int NoteCount() const { return notes_.Count(); }
  const Note& NoteAt(int index) const { return notes_[index]; }
  // What the notebook screen lists: the unlocked notes in unlock order.
  int UnlockedCount() const { return unlocked_.Count(); }
  const Note& UnlockedNote(int position) const { return notes_[unlocked_[position].note]; }
  int32_t UnlockedValue(int position) const { return unlocked_[position].value; }

 private:
  struct Unlocked {
    int note;
    int32_t value;
  };
  template <typename Field>
  void Unlock(const char* key, int32_t value, Field field);

  Array<Note> notes_;
  Array<Unlocked> unlocked_;
  char folder_[Note::kTextSize] = {};
};

// The game's notebook, from Game::Init to the game's end; null before.
extern Notebook* g_notebook;
