#include "world/SaveGame.h"

#include <utility>

#include "core/FileReplace.h"
#include "core/MemoryFile.h"
#include "core/StringSink.h"
#include "platform/Paths.h"
#include "world/GlobalDocs.h"
#include "world/Level.h"
#include "world/Notebook.h"
#include "world/SaveFiles.h"
#include "world/Scene.h"
#include "world/SceneState.h"

// The file stays in memory whole; each block is applied from where the check found it, so the
// stores read exactly what they were checked against.
struct SavedGame {
  SaveHeader header;
  SceneStateRecord scene;
  mutable MemoryFile file;
  int inventory = 0;
  int narrations = 0;
  int variables = 0;
  int documents = 0;
  int notebook = 0;
  int sceneState = 0;
};

void SavedGameDeleter::operator()(SavedGame* save) const { delete save; }

namespace {

// Each block is checked by its own store's reader, on a store with nothing in it: the reader
// refuses what the real store would refuse, and what it skips there it would skip here. The
// position before it is where the block is applied from later.
template <typename Store>
bool CheckBlock(MemoryFile& file, int& offset) {
  offset = file.Tell();
  Store scratch;
  return scratch.LoadState(file);
}

bool Parse(SavedGame& save) {
  MemoryFile& file = save.file;
  file.SeekStart();
  if (!ReadSaveHeader(file, save.header)) return false;
  if (!CheckBlock<Inventory>(file, save.inventory) ||
      !CheckBlock<NarrationList>(file, save.narrations) ||
      !CheckBlock<VariableStore>(file, save.variables) ||
      !CheckBlock<GlobalDocs>(file, save.documents) ||
      !CheckBlock<Notebook>(file, save.notebook)) {
    return false;
  }
  // The dialogue block is empty. Bytes after the scene state are not read.
  save.sceneState = file.Tell();
  return ReadSceneStateRecord(file, save.scene);
}

SavedGamePtr Parsed(SavedGamePtr save) {
  if (!Parse(*save)) return nullptr;
  return save;
}

}  // namespace

SavedGamePtr ReadSavedGame(const char* path) {
  if (path == nullptr) return nullptr;
  SavedGamePtr save(new SavedGame);
  if (!save->file.Open(path, kStreamRead)) return nullptr;
  return Parsed(std::move(save));
}

SavedGamePtr ReadSavedGame(Stream& stream) {
  SavedGamePtr save(new SavedGame);
  if (!save->file.LoadFrom(stream, BytesLeft(stream))) return nullptr;
  return Parsed(std::move(save));
}

const char* SavedGameLevelFolder(const SavedGame& save) { return save.header.levelFolder; }

const char* SavedGameSceneId(const SavedGame& save) { return save.header.sceneId; }

const Bitmap& SavedGameThumbnail(const SavedGame& save) { return save.header.thumbnail; }

const SaveHeader& SavedGameHeader(const SavedGame& save) { return save.header; }

const SceneStateRecord& SavedGameSceneState(const SavedGame& save) { return save.scene; }

bool ApplySavedLevel(const SavedGame& save, Level& level) {
  MemoryFile& file = save.file;
  bool applied = file.Seek(save.inventory, kSeekSet) >= 0 && level.Items().LoadState(file);
  applied = file.Seek(save.narrations, kSeekSet) >= 0 && level.Narrations().LoadState(file) &&
            applied;
  return file.Seek(save.variables, kSeekSet) >= 0 && level.Variables().LoadState(file) && applied;
}

bool ApplySavedDocuments(const SavedGame& save) {
  MemoryFile& file = save.file;
  bool applied = true;
  if (g_globalDocs != nullptr) {
    applied = file.Seek(save.documents, kSeekSet) >= 0 && g_globalDocs->LoadState(file);
  }
  if (g_notebook != nullptr) {
    applied = file.Seek(save.notebook, kSeekSet) >= 0 && g_notebook->LoadState(file) && applied;
  }
  return applied;
}

bool ApplySavedSceneState(const SavedGame& save, Scene& scene) {
  MemoryFile& file = save.file;
  return file.Seek(save.sceneState, kSeekSet) >= 0 && scene.LoadState(file);
}

bool WriteSavedGame(Stream& out, Level& level, Scene& scene, const Bitmap& thumbnail,
                    const SaveDate& date) {
  bool written = WriteSaveHeader(out, level.Folder(), scene.sceneName, date, thumbnail);
  const int before = out.Tell();
  level.Items().Save(out);
  // The inventory's writer gives no result; the stream's length tells.
  written = out.Tell() > before && written;
  written = level.Narrations().Save(out) && written;
  written = level.Variables().Save(out) && written;
  if (g_globalDocs != nullptr) {
    written = g_globalDocs->Save(out) && written;
  } else {
    written = GlobalDocs().Save(out) && written;
  }
  if (g_notebook != nullptr) {
    written = g_notebook->Save(out) && written;
  } else {
    written = Notebook().Save(out) && written;
  }
  return scene.SaveState(out) && written;
}

bool WriteSavedGame(const char* path, Level& level, Scene& scene, const Bitmap& thumbnail) {
  return WriteSavedGame(path, level, scene, thumbnail, SystemFileCalls());
}

bool WriteSavedGame(const char* path, Level& level, Scene& scene, const Bitmap& thumbnail,
                    FileReplaceCalls& calls) {
  if (path == nullptr) return false;
  StringSink bytes;
  if (!WriteSavedGame(bytes, level, scene, thumbnail, LocalSaveDate())) return false;
  if (!platform::CreateDirectories(platform::ToOsPath(path), true)) return false;
  return ReplaceFileWhole(platform::ToOsPath(path), bytes.bytes.data(), bytes.bytes.size(),
                          calls);
}
