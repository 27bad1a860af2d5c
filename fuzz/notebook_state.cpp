// Notebook block of a save file: any bytes read without a fault into a notebook with the
// sample's notes. A block that fails leaves the unlocked notes as they were; one that loads
// writes back to a block that loads to the same notes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "SinkStream.h"
#include "world/Notebook.h"

namespace {

// The notes of sample/level_03/notebook.xml, which the seeds' blocks were written for.
const char kNotes[] =
    "<notebook><note id=\"arrival\" subtitle=\"\"/><note id=\"letter\" subtitle=\"\"/>"
    "<note id=\"clock\" subtitle=\"Movie\\clock\"/></notebook>";

std::vector<std::pair<int, int32_t>> Unlocked(const Notebook& notebook) {
  std::vector<std::pair<int, int32_t>> list;
  for (int i = 0; i < notebook.UnlockedCount(); ++i) {
    list.push_back({static_cast<int>(&notebook.UnlockedNote(i) - &notebook.NoteAt(0)),
                    notebook.UnlockedValue(i)});
  }
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Notebook notebook;
  MemoryStream notes(kNotes);
  notebook.Load(notes, "");
  Check(notebook.NoteCount() == 3);
  notebook.UnlockById("letter", 5);
  const auto before = Unlocked(notebook);
  MemoryStream block(std::string(reinterpret_cast<const char*>(data), size));
  if (!notebook.LoadState(block)) {
    Check(Unlocked(notebook) == before);
    return 0;
  }
  SinkStream saved;
  Check(notebook.Save(saved));
  Notebook again;
  MemoryStream notesAgain(kNotes);
  again.Load(notesAgain, "");
  MemoryStream back(saved.bytes);
  Check(again.LoadState(back));
  Check(Unlocked(again) == Unlocked(notebook));
  return 0;
}
