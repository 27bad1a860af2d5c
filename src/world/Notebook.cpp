/*
 * Keeps the notes of a notebook file and the list of those unlocked so far, and moves that list to
 * and from a save stream. Unlocked entries hold indexes into the note array, so both Load
 * functions empty the two lists together. Notes have to be read before their texts, which are
 * matched to them by id, and before LoadState, which finds the saved ids among them. Scripts and
 * cutscenes reach the notebook through the two functions at the end.
 */
#include "world/Notebook.h"

#include <cstring>
#include <string>

#include "core/Config.h"
#include "core/CopyCut.h"
#include "core/LittleEndian.h"
#include "core/PackStream.h"
#include "core/Xml.h"
#include "platform/AsciiCase.h"
#include "world/CutscenePlayer.h"
#include "world/SaveFiles.h"
#include "world/ScriptPieces.h"

Notebook* g_notebook = nullptr;

namespace {

constexpr uint32_t kMarker = 0xFFFE;

bool IsNote(XmlElement element) { return std::strcmp(element.Name(), "note") == 0; }

// Texts write "@" where a double quotation mark would end the attribute.
void ReplaceAtSigns(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text == '@') *text = '"';
  }
}

}  // namespace

// Clears everything here as well as in the stream overload, because that one does not run when the
// file fails to open.
void Notebook::Load(const char* folder) {
  notes_.Clear();
  unlocked_.RemoveAll();
  CopyCut(folder_, sizeof(folder_), folder != nullptr ? folder : "");
  PackStream stream;
  if (stream.Open((std::string(folder_) + "\\notebook.xml").c_str(), kStreamRead)) {
    Load(stream, folder_);
  }
  LoadTexts();
}

void Notebook::Load(Stream& notebookXml, const char* folder) {
  notes_.Clear();
  unlocked_.RemoveAll();
  CopyCut(folder_, sizeof(folder_), folder != nullptr ? folder : "");
  TiXmlDocument document;
  if (!LoadXmlDocument(notebookXml, document)) return;
  const XmlElement root = XmlDocumentRoot(document);
  if (!root) return;
  // Room for every child node, as the file's notes can never be more.
  if (!notes_.Resize(XmlChildNodeCount(root), false)) return;
  notes_.RemoveAll();
  for (XmlElement child = root.FirstChild(); child; child = child.Next()) {
    if (!IsNote(child)) continue;
    Note note;
    ReadStringAttribute(child, "id", note.id);
    ReadStringAttribute(child, "subtitle", note.subtitle);
    // When there is no room for another note, the ones read so far stay in use.
    if (!notes_.Add(note)) return;
  }
}

// Blanks every text first, so a language whose file is missing does not show the previous
// language's words.
void Notebook::LoadTexts() {
  for (Note& note : notes_) note.text[0] = '\0';
  const char* language = g_config != nullptr ? g_config->ContentLanguage() : "none";
  if (!IsPackageLanguage(language)) return;
  PackStream stream;
  const std::string path = std::string(folder_) + "\\notebook_" + language + ".xml";
  if (stream.Open(path.c_str(), kStreamRead)) LoadTexts(stream);
}

void Notebook::LoadTexts(Stream& textsXml) {
  TiXmlDocument document;
  if (!LoadXmlDocument(textsXml, document)) return;
  const XmlElement root = XmlDocumentRoot(document);
  for (XmlElement child = root.FirstChild(); child; child = child.Next()) {
    if (!IsNote(child)) continue;
    const char* id = ElementAttribute(child, "id");
    if (id == nullptr) continue;
    // Just the first note of an id gets the text, whereas an unlock takes all the notes that share
    // it.
    for (Note& note : notes_) {
      if (!platform::EqualNoCase(note.id, id)) continue;
      ReadStringAttribute(child, "name", note.text);
      ReplaceAtSigns(note.text);
      break;
    }
  }
}

// `field` returns a pointer into the note itself, which is why the callers' lambdas take the note
// by reference. A note already unlocked is passed over, so a repeat keeps both its place and its
// first value: unlocking with 1 and later with 5 leaves 1.
template <typename Field>
void Notebook::Unlock(const char* key, int32_t value, Field field) {
  if (key == nullptr || key[0] == '\0') return;
  for (int i = 0; i < notes_.Count(); ++i) {
    if (!platform::EqualNoCase(field(notes_[i]), key) || IsUnlocked(i)) continue;
    if (!unlocked_.Add({i, value})) return;
  }
}

void Notebook::UnlockById(const char* id, int32_t value) {
  Unlock(id, value, [](const Note& note) { return note.id; });
}

void Notebook::UnlockBySubtitle(const char* key, int32_t value) {
  Unlock(key, value, [](const Note& note) { return note.subtitle; });
}

bool Notebook::IsUnlocked(int noteIndex) const {
  for (const Unlocked& entry : unlocked_) {
    if (entry.note == noteIndex) return true;
  }
  return false;
}

bool Notebook::Save(Stream& stream) const {
  unsigned char header[8];
  WriteU32(header, kMarker);
  WriteU32(header + 4, static_cast<uint32_t>(unlocked_.Count()));
  bool written = stream.Write(header, 8) == 8;
  for (const Unlocked& entry : unlocked_) {
    // The write stands before `&& written` so that it still runs after an earlier failure; the
    // result stays false once a write has fallen short.
    written = WriteSaveString(stream, notes_[entry.note].id) && written;
    unsigned char value[4];
    WriteU32(value, static_cast<uint32_t>(entry.value));
    written = stream.Write(value, 4) == 4 && written;
  }
  return written;
}

bool Notebook::LoadState(Stream& stream) {
  // The smallest entry: a length of 1, the NUL and the value.
  constexpr int kSmallestEntry = 2 + 1 + 4;
  unsigned char bytes[4];
  const int got = stream.Read(bytes, 4);
  if (got != 4 || ReadU32(bytes) != kMarker) {
    // Saves made before the notebook had a block go straight on with the next one.
    if (got > 0) stream.Seek(-got, kSeekCur);
    unlocked_.RemoveAll();
    return true;
  }
  if (stream.Read(bytes, 4) != 4) return false;
  const uint32_t count = ReadU32(bytes);
  // Checks the count against the bytes that remain before any memory is taken for it. With 20
  // bytes left, 20 / 7 gives room for 2 entries, so a count of 3 is refused.
  if (count > static_cast<uint32_t>(BytesLeft(stream) / kSmallestEntry)) return false;
  struct Saved {
    char id[kSaveStringSize];
    int32_t value;
  };
  // Entries are gathered here first, so a block that breaks off halfway leaves the current unlocks
  // untouched.
  Array<Saved> saved;
  if (!saved.Resize(static_cast<int>(count), false)) return false;
  for (Saved& entry : saved) {
    if (!ReadSaveString(stream, entry.id) || stream.Read(bytes, 4) != 4) return false;
    entry.value = ReadI32(bytes);
  }
  unlocked_.RemoveAll();
  for (const Saved& entry : saved) UnlockById(entry.id, entry.value);
  return true;
}

void UnlockNoteById(const char* note) {
  if (g_notebook != nullptr) g_notebook->UnlockById(note, 1);
}

void CutscenePlayer::UnlockNote(const char* key) {
  if (g_notebook != nullptr) g_notebook->UnlockBySubtitle(key, 1);
}
