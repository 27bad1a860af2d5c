#pragma once
// Whole save game files. A file is read in full into plain records before anything in the
// running game changes, so a refused file changes nothing; a save is built whole in memory
// before it replaces the file on disk, so a failed write leaves the old save as it was.

#include <memory>

class Bitmap;
class FileReplaceCalls;
class Level;
class Scene;
class Stream;
struct SaveDate;
struct SaveHeader;
struct SceneStateRecord;

// What one save file holds: its header fields and its blocks, by name and id.
struct SavedGame;
struct SavedGameDeleter {
  void operator()(SavedGame* save) const;
};
using SavedGamePtr = std::unique_ptr<SavedGame, SavedGameDeleter>;

// The file at `path` parsed whole; null when it cannot be opened or anything in it is refused.
SavedGamePtr ReadSavedGame(const char* path);
// The same for the bytes from the stream's position to its end.
SavedGamePtr ReadSavedGame(Stream& stream);

// The header's level folder and scene id (the path of the level's scene entry).
const char* SavedGameLevelFolder(const SavedGame& save);
const char* SavedGameSceneId(const SavedGame& save);
// The header's thumbnail; empty when the file's picture does not decode to the thumbnail's size.
const Bitmap& SavedGameThumbnail(const SavedGame& save);
// The whole header (with the slot captions) and the scene-state block's fields.
const SaveHeader& SavedGameHeader(const SavedGame& save);
const SceneStateRecord& SavedGameSceneState(const SavedGame& save);

// The inventory, narrations and variables blocks into `level`'s stores.
bool ApplySavedLevel(const SavedGame& save, Level& level);
// The documents and notebook blocks into the game's documents list and notebook.
bool ApplySavedDocuments(const SavedGame& save);
// The scene-state block into a loaded, not yet started scene; it also enters the saved node.
// False when that node cannot be entered: the load then fails.
bool ApplySavedSceneState(const SavedGame& save, Scene& scene);

// The header (`level`'s folder, `scene`'s id: the entry path the game gave it as its
// sceneName, the local time, `thumbnail`) and every block of `level`, the game's documents and
// notebook and `scene`'s state, written so that the file at `path` is either the old save or
// the new one whatever happens; its folder is made when missing. False, with the old file unchanged and nothing left beside it, on any failure.
bool WriteSavedGame(const char* path, Level& level, Scene& scene, const Bitmap& thumbnail);
// The same through `calls`, which tests make fail at any step.
bool WriteSavedGame(const char* path, Level& level, Scene& scene, const Bitmap& thumbnail,
                    FileReplaceCalls& calls);
// The bytes of such a save, dated `date`, into `out`; false when the stream took fewer.
bool WriteSavedGame(Stream& out, Level& level, Scene& scene, const Bitmap& thumbnail,
                    const SaveDate& date);
