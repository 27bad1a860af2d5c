// Whole save game files: any bytes parsed without a fault. A file the parser accepts applies
// to the level's stores, the documents and the notebook without a refusal, since every block
// was checked by the reader that applies it; its node names can never lead out of a folder.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "world/GlobalDocs.h"
#include "world/Level.h"
#include "world/Notebook.h"
#include "world/SaveGame.h"
#include "world/SceneState.h"

namespace {

// The names the seeds were written with.
const char kItems[] = "<items><item name='key' id='1'/><item name='box' id='3' def='true'/></items>";
const char kNarrations[] = "<narrations><narration name='Desk' file='desk.mp3'/></narrations>";
const char kVariables[] = "<variables><var name='door' def='7'/><var name='lamp'/></variables>";
const char kNotes[] = "<notebook><note id='arrival' subtitle=''/><note id='clock'/></notebook>";

bool SafeName(const char* name) {
  return std::strchr(name, '\\') == nullptr && std::strchr(name, '/') == nullptr &&
         std::strstr(name, "..") == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream file(std::string(reinterpret_cast<const char*>(data), size));
  SavedGamePtr save = ReadSavedGame(file);
  if (save == nullptr) return 0;
  const SceneStateRecord& scene = SavedGameSceneState(*save);
  Check(SafeName(scene.backNode) && SafeName(scene.node));

  Level level;
  level.SetIdentity("level", "level_03");
  MemoryStream items(kItems);
  level.Items().Load("level_03", items);
  MemoryStream narrations(kNarrations);
  level.Narrations().Load(narrations, "level_03");
  MemoryStream variables(kVariables);
  level.Variables().Load(variables);
  GlobalDocs docs;
  Notebook notebook;
  MemoryStream notes(kNotes);
  notebook.Load(notes, "");
  g_globalDocs = &docs;
  g_notebook = &notebook;
  Check(ApplySavedLevel(*save, level));
  Check(ApplySavedDocuments(*save));
  g_globalDocs = nullptr;
  g_notebook = nullptr;
  return 0;
}
