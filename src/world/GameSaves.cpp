// Saving and loading games, and continuing from the autosave. A save file is read whole and its
// level and scene checked before the running game is torn down, so a refused file changes
// nothing; a save is written whole before it replaces the old file.

#include <cstring>
#include <filesystem>
#include <string>

#include "core/Bitmap.h"
#include "platform/Paths.h"
#include "world/Game.h"
#include "world/Level.h"
#include "world/SaveFiles.h"
#include "world/SaveGame.h"
#include "world/Scene.h"

namespace {

std::string SaveFolderPath(const char* file) {
  return platform::ProgramFolder() + "Data\\Save\\" + file;
}

void RemoveSaveFile(const char* file) {
  std::error_code error;
  std::filesystem::remove(platform::ToOsPath(SaveFolderPath(file)), error);
}

bool SaveFileExists(const char* file) {
  std::error_code error;
  return std::filesystem::is_regular_file(platform::ToOsPath(SaveFolderPath(file)), error);
}

// The save's picture becomes the game's thumbnail; a save without one leaves it as it was.
void CopyThumbnail(const Bitmap& from, Bitmap& to) {
  if (from.IsEmpty() || !to.Create(from.Width(), from.Height(), from.Bits())) return;
  const size_t row = static_cast<size_t>(from.Width()) * (from.Bits() / 8);
  for (int y = 0; y < from.Height(); ++y) std::memcpy(to.Row(y), from.Row(y), row);
}

constexpr const char* kAutoSave = "vorn.sav";
constexpr const char* kContinueInfo = "info.sav";
constexpr int kSubtitleBoxAtOnce = 4;

}  // namespace

std::string Game::AutoSavePath() { return SaveFolderPath(kAutoSave); }

void Game::DeleteContinueFiles() {
  RemoveSaveFile(kAutoSave);
  RemoveSaveFile(kContinueInfo);
  platform::InvalidatePathCache();
}

// Saving happens behind the game menu, so the parked scene is the one saved; without one there
// is nothing to save.
bool Game::SaveGame(const char* path) {
  if (path == nullptr || parkedScene_ == nullptr || currentLevel_ == nullptr) return false;
  const bool written = WriteSavedGame(path, *currentLevel_, *parkedScene_, thumbnail_);
  platform::InvalidatePathCache();
  return written;
}

void Game::AutoSave() { SaveGame(AutoSavePath().c_str()); }

bool Game::LoadGame(const char* path) {
  if (path == nullptr) return false;
  const SavedGamePtr save = ReadSavedGame(path);
  if (save == nullptr) return false;
  Level* level = FindLevel(SavedGameLevelFolder(*save));
  const SceneEntry* entry = level != nullptr ? level->FindScene(SavedGameSceneId(*save)) : nullptr;
  if (entry == nullptr) return false;

  CopyThumbnail(SavedGameThumbnail(*save), thumbnail_);
  DropParkedScene();
  ResetAllLevels();
  ResetDocuments();
  LoadLevel(level->Folder(), false);
  savedLevelIndex_ = LevelIndex(level);
  if (!ApplySavedLevel(*save, *level) || !ApplySavedDocuments(*save)) return false;
  if (!LoadLiveScene(*entry)) return false;
  PopScreen(kMenuSet);
  MakeActive(kGameSet);
  PushScreen(kGameSet, "adventure");
  SendAdventure(kSubtitleBoxAtOnce, 0);
  if (!ApplySavedSceneState(*save, *scene_)) {
    // The saved node cannot be entered: no scene rather than one that was never started.
    DeleteScene(scene_);
    scene_ = nullptr;
    return false;
  }
  StopDialogues();
  ResumeSounds();
  ResumeClock();
  return true;
}

bool Game::Continue() {
  int index = 0;
  bool continueFlag = false;
  if (!ReadInfoSave(index, continueFlag) || !continueFlag) {
    if (LoadGame(AutoSavePath().c_str())) return true;
    // An autosave that is there but refused stays: a new game would delete it.
    if (SaveFileExists(kAutoSave)) return false;
    return NewGame();
  }
  // Only the documents and the notebook carry over into the level, which starts afresh.
  Level* level = LevelAt(index);
  if (level == nullptr || StartEntry(*level) == nullptr) return false;
  const SavedGamePtr save = ReadSavedGame(AutoSavePath().c_str());
  if (save != nullptr) {
    ResetDocuments();
    ApplySavedDocuments(*save);
  }
  savedLevelIndex_ = index;
  return ResetAndLoadLevel(index);
}
