// Moving the player between the main menu, levels, scenes, the game menu and the end of a level.
// Everything that can refuse (an unknown level or scene, a level without a start scene) is
// checked before the running game is touched, so a refusal changes nothing; a scene that then
// fails to load leaves no scene rather than an unloaded one, which would be a black dead end.

#include <string>

#include "audio/SoundManager.h"
#include "core/CopyCut.h"
#include "core/GameClock.h"
#include "platform/AsciiCase.h"
#include "world/Game.h"
#include "world/GlobalDocs.h"
#include "world/Inventory.h"
#include "world/LevelRegistry.h"
#include "world/Notebook.h"
#include "world/Scene.h"

namespace {

// Messages of the "adventure" screen, all with a first argument of 0 here: the subtitle box,
// the dialogue box and the inventory drawer hidden at once.
constexpr int kSubtitleBoxAtOnce = 4;
constexpr int kDialogueBoxAtOnce = 7;
constexpr int kDrawerAtOnce = 13;
// To the "intro" screen: its subtitle box shown or hidden.
constexpr int kIntroSubtitleBox = 4;

constexpr int kArrowCursor = 0;
constexpr int kNullCursor = 12;
constexpr int kTowardsBlack = 0;
constexpr int kFromBlack = 1;

}  // namespace

void Game::PauseClock() {
  if (g_gameClock != nullptr) g_gameClock->Pause();
}

void Game::ResumeClock() {
  if (g_gameClock != nullptr) g_gameClock->Resume();
}

void Game::ReapplyVolumes() {
  if (g_SoundManager != nullptr) g_SoundManager->ReapplyVolumes();
}

void Game::ResumeSounds() {
  if (g_SoundManager != nullptr) g_SoundManager->ResumeAllSounds();
}

int Game::LevelIndex(const Level* level) const {
  for (int i = 0; i < levelCount_; ++i) {
    if (&levels_[i] == level) return i;
  }
  return -1;
}

const SceneEntry* Game::StartEntry(const Level& level) {
  return level.FindScene(level.StartScene());
}

void Game::ResetLevelStores(Level& level) {
  // The drag image may show the held item of the inventory being reset.
  if (g_inventory == &level.Items()) g_inventory->SetDragImage(nullptr);
  level.Items().Reset();
  level.Items().SetHeld(nullptr);
  level.Narrations().ResetPlayed();
  level.Variables().Reset();
}

void Game::ResetAllLevels() {
  for (int i = 0; i < levelCount_; ++i) ResetLevelStores(levels_[i]);
}

void Game::ResetDocuments() {
  if (g_globalDocs != nullptr) g_globalDocs->Clear();
  if (g_notebook != nullptr) g_notebook->Reset();
}

void Game::DropParkedScene() {
  if (parkedScene_ == nullptr) return;
  PopScreen(kGameSet);
  DeleteScene(parkedScene_);
  parkedScene_ = nullptr;
}

bool Game::LoadLiveScene(const SceneEntry& entry) {
  Scene* scene = new Scene;
  scene->controllerFactory = FindControllerFactory(currentLevel_->Folder());
  CopyCut(scene->sceneName, sizeof(scene->sceneName), entry.path);
  scene_ = scene;
  const std::string path = std::string(currentLevel_->Folder()) + "\\" + entry.path;
  if (scene->Load(path.c_str())) return true;
  if (scene_ == scene) scene_ = nullptr;
  DeleteScene(scene);
  return false;
}

bool Game::LoadLevel(const char* folder, bool withStartScene) {
  Level* level = FindLevel(folder);
  if (level == nullptr) return false;
  const SceneEntry* start = StartEntry(*level);
  if (withStartScene && start == nullptr) return false;

  unsavedPlay_ = false;
  PauseClock();
  StopInterfaceMusic();
  ReapplyVolumes();
  CancelScriptTimers();
  // A held item goes back to its slot: the pointer must not carry it into the new play.
  if (g_inventory != nullptr) g_inventory->PutBackHeldItem();
  if (currentLevel_ != nullptr) {
    currentLevel_->Narrations().Stop();
    if (g_inventory != nullptr) g_inventory->UnloadImages();
  }
  // Callers retire their scene first; one still live here would be lost.
  DeleteScene(scene_);
  scene_ = nullptr;
  MakeLevelCurrent(level->Folder());
  if (g_inventory != nullptr) g_inventory->PutBackHeldItem();
  DeleteLevelLogic(levelLogic_);
  levelLogic_ = CreateLevelLogic(level->Folder());
  if (!withStartScene) return true;

  if (!LoadLiveScene(*start)) return false;
  if (StartIntro(level->Folder())) {
    SetCursorKind(kNullCursor);
  } else {
    SceneStart(scene_, nullptr);
    ResumeClock();
  }
  return true;
}

bool Game::NewGame() {
  Level* start = FindLevel(startLevelFolder_);
  if (start == nullptr || StartEntry(*start) == nullptr) return false;
  DropParkedScene();
  ResetAllLevels();
  savedLevelIndex_ = LevelIndex(start);
  ResetDocuments();
  if (!LoadLevel(startLevelFolder_, true)) return false;
  // Only now is the old game really replaced: until then its autosave stays.
  DeleteContinueFiles();
  MakeActive(kGameSet);
  PushScreen(kGameSet, "adventure");
  SendAdventure(kSubtitleBoxAtOnce, 0);
  SendAdventure(kDialogueBoxAtOnce, 0);
  ShowIntroScreen();
  return true;
}

bool Game::ResetAndLoadLevel(int levelIndex) {
  Level* level = LevelAt(levelIndex);
  if (level == nullptr || StartEntry(*level) == nullptr) return false;
  DropParkedScene();
  ResetLevelStores(*level);
  if (!LoadLevel(level->Folder(), true)) return false;
  PopScreen(kMenuSet);
  MakeActive(kGameSet);
  PushScreen(kGameSet, "adventure");
  SendAdventure(kSubtitleBoxAtOnce, 0);
  ShowIntroScreen();
  return true;
}

bool Game::StartLevel(int levelIndex) {
  Level* level = LevelAt(levelIndex);
  if (level == nullptr || StartEntry(*level) == nullptr) return false;
  ResetDocuments();
  if (!ResetAndLoadLevel(levelIndex)) return false;
  unsavedPlay_ = true;
  return true;
}

bool Game::RequestScene(const char* scene, const char* node) {
  CopyCut(pendingScene_, sizeof(pendingScene_), scene != nullptr ? scene : "");
  CopyCut(pendingNode_, sizeof(pendingNode_), node != nullptr ? node : "");
  if (scene_ != nullptr) SceneStartFade(scene_, kTowardsBlack);
  StopDialogues();
  return true;
}

// The old scene stays live until the new one has loaded, and is retired by the next frame only
// then; a scene that does not load is dropped and the old one fades back in. The script timers
// go before the load, since the new scene's entry script sets its own while it loads.
bool Game::SwitchScene(const char* scene, const char* node) {
  const SceneEntry* entry = currentLevel_ != nullptr ? currentLevel_->FindScene(scene) : nullptr;
  if (entry == nullptr) return false;
  Scene* old = scene_;
  CancelScriptTimers();
  if (!LoadLiveScene(*entry)) {
    scene_ = old;
    if (old != nullptr) SceneStartFade(old, kFromBlack);
    return false;
  }
  // A switch in the same frame as an earlier one retires the scene that one left.
  if (oldScene_ != nullptr) DeleteScene(oldScene_);
  oldScene_ = old;
  SceneStart(scene_, node);
  return true;
}

void Game::OpenGameMenu() {
  thumbnailRequest_ = true;
  parkedScene_ = scene_;
  scene_ = nullptr;
  SetCursorKind(kArrowCursor);
  MakeActive(kMenuSet);
  PushScreen(kMenuSet, "game_menu");
  if (g_SoundManager != nullptr) g_SoundManager->PauseAllSounds();
  PauseClock();
  PlayInterfaceMusic();
}

void Game::ResumeGame() {
  if (parkedScene_ == nullptr) return;
  scene_ = parkedScene_;
  parkedScene_ = nullptr;
  PopScreen(kMenuSet);
  StopInterfaceMusic();
  SceneStartFade(scene_, kFromBlack);
  ResumeSounds();
  ResumeClock();
  MakeActive(kGameSet);
}

void Game::ShowIntroScreen() {
  if (!IntroRunning()) return;
  PushScreen(kGameSet, "intro");
  SendScreenMessage(kGameSet, "intro", kIntroSubtitleBox, IntroSubtitles() ? 1 : 0, nullptr);
}

void Game::ShowMainMenu() {
  PopScreen(kGameSet);
  MakeActive(kMenuSet);
  PushScreen(kMenuSet, "main_menu");
  PlayInterfaceMusic();
  ReapplyVolumes();
  if (currentLevel_ != nullptr) currentLevel_->Narrations().Stop();
  if (g_inventory != nullptr) g_inventory->UnloadImages();
}

void Game::ReturnToMainMenu() {
  if (unsavedPlay_) {
    SetMouseActive(true);
    SetCursorKind(kArrowCursor);
    DeleteScene(scene_);
    scene_ = nullptr;
    // Left from the game menu: the menu and the scene behind it go too, unsaved.
    if (parkedScene_ != nullptr) {
      PopScreen(kMenuSet);
      DeleteScene(parkedScene_);
      parkedScene_ = nullptr;
    }
  } else {
    // Without a parked scene (a load that failed after the old game had gone) there is nothing
    // to save, and the autosave of the last game stays as it was.
    AutoSave();
    PopScreen(kMenuSet);
    DeleteScene(parkedScene_);
    parkedScene_ = nullptr;
  }
  ShowMainMenu();
}

void Game::QuitToMainMenu() {
  ReturnToMainMenu();
  unsavedPlay_ = false;
}

bool Game::StartBoardGame() {
  Level* level = FindLevel(startLevelFolder_);
  const SceneEntry* board = level != nullptr ? level->FindScene(level->BoardScene()) : nullptr;
  if (board == nullptr) return false;
  unsavedPlay_ = true;
  StopInterfaceMusic();
  ReapplyVolumes();
  MakeActive(kGameSet);
  PushScreen(kGameSet, "adventure");
  LoadLevel(startLevelFolder_, false);
  SetVariable("viewRules", 1);
  CancelScriptTimers();
  const bool loaded = LoadLiveScene(*board);
  if (loaded) SceneStart(scene_, level->BoardNode());
  unsavedPlay_ = true;
  SendAdventure(kDrawerAtOnce, 0);
  SendAdventure(kSubtitleBoxAtOnce, 0);
  ResumeSounds();
  ResumeClock();
  return loaded;
}

void Game::FinishLevel(bool fade) {
  finishRequest_ = true;
  if (fade && scene_ != nullptr) SceneStartFade(scene_, kTowardsBlack);
}

void Game::EndGame() {
  if (currentLevel_ != nullptr && platform::EqualNoCase(currentLevel_->Folder(), "level_03")) {
    DeleteContinueFiles();
  }
  SetMouseActive(true);
  SetCursorKind(kArrowCursor);
  ShowMainMenu();
  if (parkedScene_ != nullptr) {
    DeleteScene(parkedScene_);
    parkedScene_ = nullptr;
  } else {
    DeleteScene(scene_);
    scene_ = nullptr;
  }
}
