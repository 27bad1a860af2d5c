// notebook.xml and the note texts: any bytes read as the notes and then as their texts without
// a fault, every note unlocking once by its id and by its key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "world/Notebook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Notebook notebook;
  MemoryStream notes(bytes);
  notebook.Load(notes, "level_03");
  MemoryStream texts(bytes);
  notebook.LoadTexts(texts);
  for (int i = 0; i < notebook.NoteCount(); ++i) {
    notebook.UnlockById(notebook.NoteAt(i).id, 1);
    notebook.UnlockBySubtitle(notebook.NoteAt(i).subtitle, 1);
  }
  Check(notebook.UnlockedCount() <= notebook.NoteCount());
  for (int i = 0; i < notebook.NoteCount(); ++i) {
    Check(notebook.IsUnlocked(i) == (notebook.NoteAt(i).id[0] != '\0' ||
                                     notebook.NoteAt(i).subtitle[0] != '\0'));
  }
  return 0;
}
