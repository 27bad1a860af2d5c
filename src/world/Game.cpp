/*
 * Builds the long-lived objects of the game and gives scripts and screens one place to reach them.
 * Init loads the levels first, because the start folder and the notebook depend on them, then
 * makes the services and the gui and opens the main menu. MakeLevelCurrent chooses the level whose
 * variables, narrations and folder later calls use; without one, those calls do nothing or return
 * null, 0, false or an empty text. What the player sees is changed by numbered messages to
 * screens, and movies go through cutscene_.
 */
#include "world/Game.h"

#include <cstdio>
#include <string>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "audio/SoundManager.h"
#include "core/Config.h"
#include "core/CopyCut.h"
#include "core/EpisodeInfo.h"
#include "core/FileSystem.h"
#include "core/GameClock.h"
#include "platform/AsciiCase.h"
#include "platform/Paths.h"
#include "world/GlobalDocs.h"
#include "world/LevelRegistry.h"
#include "world/Notebook.h"
#include "world/SaveFiles.h"
#include "world/ScriptCallback.h"
#include "world/ScriptTimerList.h"

GameServices* g_game = nullptr;

namespace {

constexpr const char* kInterfaceMusic = "System\\screens\\interface.mp3";

// Screen messages of the "adventure" screen.
enum AdventureMessage {
  kSubtitleBoxIn = 1,
  kHideSubtitle = 2,
  kShowSubtitle = 3,
  kSubtitleBoxAtOnce = 4,
  kShowPanel = 8,
  kHidePanel = 9,
  kOpenInventory = 10,
  kCloseInventory = 11,
  kToggleInventory = 12,
  kDrawerAtOnce = 13,
  kShowClock = 23,
  kHideClock = 24,
  kInterfaceActive = 29,
};
// Messages to the current screen of a set.
enum CurrentMessage {
  // Codes belong to their receiver: 3 is kIntroSubtitle here but kShowSubtitle for the "adventure"
  // screen, so the two enums must not be mixed.
  kIntroSubtitle = 3,
  kObjectModel = 15,
  kObjectAngles = 16,
  kBoxCaption = 18,
  kBoxText = 19,
  kBoxAsker = 20,
  kNodeName = 21,
  kHotspotHint = 22,
};

}  // namespace

Game::Game() = default;

Game::~Game() {
  // Pending timers are cancelled while the scenes and levels still exist; the list itself is
  // deleted further down.
  CancelScriptTimers();
  DeleteGui();
  if (g_SoundManager != nullptr) g_SoundManager->CloseSound(interfaceMusic_);
  interfaceMusic_ = nullptr;
  DeleteScene(scene_);
  DeleteScene(parkedScene_);
  DeleteScene(oldScene_);  // a switch in the very last frame
  DeleteCursors();
  DeleteDocuments();
  DeleteNotebook();
  DeleteScriptTimers();
  DeleteLevelLogic(levelLogic_);
  // It may point into one of the levels deleted on the next line.
  g_narrations = nullptr;
  delete[] levels_;
  // Another game may have taken the global since; then it is left alone.
  if (g_game == this) g_game = nullptr;
}

bool Game::Init(const char* /*gameFile*/) {
  const int count = g_episodeInfo != nullptr ? g_episodeInfo->GetLevelCount() : 0;
  levels_ = count > 0 ? new Level[count] : nullptr;
  // Without episode info or levels the count is 0 and levels_ is null, so the loops and LevelAt
  // never touch the array.
  levelCount_ = levels_ != nullptr ? count : 0;
  const char* language = g_config != nullptr ? g_config->ContentLanguage() : "none";
  for (int i = 0; i < levelCount_; ++i) {
    const char* folder = g_episodeInfo->GetLevelId(i);
    levels_[i].SetIdentity(g_episodeInfo->GetName(i), folder);
    // Mounted before Load, so that the level can be read from its packages.
    MountLevelPackages(levels_[i].Folder(), language);
    levels_[i].Load(language);
  }
  // Needs the loaded levels, since it copies the folder of the first.
  ReadStartLevelIndex();
  messages_.Load();
  const std::string save = platform::ToOsPath(platform::ProgramFolder() + "Data\\Save");
  platform::CreateDirectories(save, false);
  // Dropped after the folder is made, so that an answer cached while it was missing is not used.
  platform::InvalidatePathCache();
  CreateCursors();
  // Set before the timers, documents, notebook and gui are made, so code they run can already
  // reach the game.
  g_game = this;
  CreateScriptTimers();
  CreateDocuments();
  CreateNotebook(levelCount_ > 0 ? levels_[0].Folder() : "");
  // On failure everything made so far, g_game included, stays until the destructor runs.
  if (!CreateGui()) return false;
  if (g_SoundManager != nullptr) {
    // Only opened here; PlayInterfaceMusic starts it once the menu is up. The channel may be null,
    // which the play and stop methods check.
    interfaceMusic_ = g_SoundManager->OpenSound(kInterfaceMusic, kSoundMusic, true);
  }
  MakeActive(kMenuSet);
  PushScreen(kMenuSet, "main_menu");
  PlayInterfaceMusic();
  if (g_renderer != nullptr) {
    // Starts drawing without highlights or self-glow; the other fields keep the record's defaults.
    MaterialRecord material;
    material.specular = {0.0f, 0.0f, 0.0f, 0.0f};
    material.emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    g_renderer->SetMaterial(material);
  }
  return true;
}

void Game::MountLevelPackages(const char* folder, const char* language) {
  if (g_FileSystem == nullptr) return;
  const std::string base = std::string(folder) + "\\";
  g_FileSystem->Mount((base + folder + ".kfl").c_str());
  const bool languagePackages = IsPackageLanguage(language);
  if (languagePackages) g_FileSystem->Mount((base + folder + "_" + language + ".kfl").c_str());
  MountNumberedPackages(*g_FileSystem, base + "update_", ".kfl");
  if (languagePackages) {
    MountNumberedPackages(*g_FileSystem, base + "update_" + language + "_", ".kfl");
  }
}

Level* Game::LevelAt(int index) {
  if (index < 0 || index >= levelCount_) return nullptr;
  return &levels_[index];
}

Level* Game::FindLevel(const char* folder) {
  if (folder == nullptr) return nullptr;
  for (int i = 0; i < levelCount_; ++i) {
    if (platform::EqualNoCase(levels_[i].Folder(), folder)) return &levels_[i];
  }
  return nullptr;
}

// An unknown folder changes nothing, so the previous level stays current. Otherwise the shared
// pointers and the movie folder all move to the new level together; a new kind of per-level data
// that is published globally belongs here too.
bool Game::MakeLevelCurrent(const char* folder) {
  Level* level = FindLevel(folder);
  if (level == nullptr) return false;
  currentLevel_ = level;
  PublishNarrations(level);
  PublishTopicDialogues(level);
  PublishSimpleDialogues(level);
  PublishInventory(level);
  cutscene_.SetFolder(level->Folder());
  return true;
}

// Changes existing variables only; null tells the caller that there is no current level or no
// variable of that name.
Variable* Game::SetVariable(const char* name, int value) {
  Variable* variable = currentLevel_ != nullptr ? currentLevel_->Variables().Find(name) : nullptr;
  if (variable != nullptr) variable->value = value;
  return variable;
}

void Game::SetClass(const char* className, int value) {
  if (currentLevel_ != nullptr) currentLevel_->Variables().SetClass(className, value);
}

int Game::GetVariable(const char* name) {
  const Variable* variable =
      currentLevel_ != nullptr ? currentLevel_->Variables().Find(name) : nullptr;
  // A missing variable reads as 0 and cannot be told apart from one that holds 0.
  return variable != nullptr ? variable->value : 0;
}

bool Game::ClassHasValue(const char* className, int value) {
  return currentLevel_ != nullptr && currentLevel_->Variables().ClassHasValue(className, value);
}

// Timers count on the game clock; a game made without one (tests without the resource
// manager) has no timer list, and nothing can be timed.
void Game::CreateScriptTimers() {
  InstallScriptCallback();
  // Deletes an earlier list first, so calling this twice does not leak one.
  DeleteScriptTimers();
  if (g_gameClock != nullptr) g_scriptTimers = new ScriptTimerList(*g_gameClock);
}

void Game::PollScriptTimers() {
  if (g_scriptTimers != nullptr) g_scriptTimers->Poll();
}

void Game::CancelScriptTimers() {
  if (g_scriptTimers != nullptr) g_scriptTimers->CancelAll();
}

void Game::DeleteScriptTimers() {
  delete g_scriptTimers;
  g_scriptTimers = nullptr;
}

void Game::ReadStartLevelIndex() {
  int index = 0;
  bool continueFlag = false;
  savedLevelIndex_ = ReadInfoSave(index, continueFlag) ? index : 0;
  // The start folder is the first level's, whatever index was saved.
  CopyCut(startLevelFolder_, sizeof(startLevelFolder_), levelCount_ > 0 ? levels_[0].Folder() : "");
}

// Only clears the flag; nothing is released here.
void Game::Quit() { running_ = false; }

// With level_01 current, "door.mp3" opens level_01\Fx\door.mp3. Null means there is no level,
// sound manager or name, or whatever OpenSound returned.
SoundChannel* Game::PlayFx(const char* name) {
  if (currentLevel_ == nullptr || g_SoundManager == nullptr || name == nullptr) return nullptr;
  const std::string path = std::string(currentLevel_->Folder()) + "\\Fx\\" + name;
  return g_SoundManager->OpenSound(path.c_str(), kSoundNoise, false);
}

void Game::LockInput(bool locked) {
  if (scene_ != nullptr) SceneSetInputLocked(scene_, locked);
}

bool Game::IsInputLocked() { return scene_ != nullptr && SceneInputLocked(scene_); }

void Game::ShowSubtitle(const char* text) {
  // During the intro the text goes to the current screen of the game set instead of the
  // "adventure" screen.
  if (IntroRunning()) {
    SendCurrentMessage(kGameSet, kIntroSubtitle, 0, text);
  } else {
    SendAdventure(kShowSubtitle, 0, text);
  }
}

void Game::HideSubtitle() { SendAdventure(kHideSubtitle); }
void Game::CloseInventory() { SendAdventure(kCloseInventory); }
void Game::OpenInventory() { SendAdventure(kOpenInventory); }
void Game::ToggleInventory() { SendAdventure(kToggleInventory); }
void Game::DoNothing() {}
void Game::HidePanel() { SendAdventure(kHidePanel); }
void Game::ShowPanel() { SendAdventure(kShowPanel); }
void Game::ShowRules() { ShowDocument("rules"); }
bool Game::HasParkedScene() { return parkedScene_ != nullptr; }

void Game::StopDialogues() {
  StopTopicDialogue();
  HideSimpleDialogue();
}

void Game::ShowDocument(const char* name) {
  if (currentLevel_ == nullptr || name == nullptr) return;
  const std::string path = std::string(currentLevel_->Folder()) + "\\Globals\\" + name + ".xml";
  OpenScreen(kGameSet, "local_doc", path.c_str());
}

void Game::ShowObject(const char* model, float first, float second) {
  if (currentLevel_ == nullptr || model == nullptr) return;
  // The screen must be pushed before the two messages below, which address it by name.
  PushScreen(kGameSet, "obj_view");
  const std::string path = std::string(currentLevel_->Folder()) + "\\Models\\" + model;
  SendScreenMessage(kGameSet, "obj_view", kObjectModel, 0, path.c_str());
  // A local array: its address is valid only during the send, so the receiver has to copy the
  // three angles.
  const float angles[3] = {first, second, 0.0f};
  SendScreenMessage(kGameSet, "obj_view", kObjectAngles, 0, angles);
}

// Both buffers are input and output: they arrive with a level folder and a scene path and leave
// with the display names. Each must hold kTextSize bytes. If either lookup fails, both stay
// unchanged.
void Game::GetDisplayNames(char* levelFolder, char* scenePath) {
  if (levelFolder == nullptr || scenePath == nullptr) return;
  Level* level = FindLevel(levelFolder);
  // Looked up before the copies below overwrite scenePath.
  const SceneEntry* entry = level != nullptr ? level->FindScene(scenePath) : nullptr;
  if (entry == nullptr) return;
  CopyCut(levelFolder, kTextSize, level->Name());
  CopyCut(scenePath, kTextSize, entry->name);
}

const char* Game::GetCurrentLevelFolder() {
  return currentLevel_ != nullptr ? currentLevel_->Folder() : "";
}

const char* Game::GetStartLevelFolder() { return startLevelFolder_; }
int Game::GetLevelCount() { return levelCount_; }
int Game::GetSavedLevelIndex() { return savedLevelIndex_; }
bool Game::IsUnsavedSession() { return unsavedPlay_; }
int Game::GetBoardsUnlocked() { return 0; }
void Game::SelectBoard(int /*choice*/) {}
bool Game::IsMoviePlaying() { return CutscenePlaying(); }

bool Game::PlayMovie(const char* name, bool fade, SoundCallback* callback, void* data) {
  if (!IsActive(kGameSet)) {
    // Told at once, so a script waiting for the movie goes on. A movie that fails to open also
    // notifies, through CutscenePlayer::Open.
    if (callback != nullptr) callback->Notify(data);
    return false;
  }
  return StartMovie(name, fade, callback, data);
}

bool Game::CutscenePlaying() const { return cutscene_.IsOpen(); }

// True between the opening of a faded movie and StartCutscene, while the picture is still fading.
bool Game::CutsceneOpened() const { return cutscene_.IsOpen() && !cutscene_.IsStarted(); }

void Game::StartCutscene() { cutscene_.Start(); }

bool Game::UpdateCutscene() { return cutscene_.Update(); }

// Without a fade the movie starts now: the drawer and subtitle box jump into place, and the
// narration, the sounds and the game clock stop. With a fade it is only opened while the scene
// fades out, and sounds and clock run on; StartCutscene has to follow.
bool Game::StartMovie(const char* name, bool fade, SoundCallback* callback, void* data) {
  if (!fade) {
    // Checked before anything else changes: on failure the callback has already been told and the
    // screen stays as it was.
    if (!cutscene_.Play(name, callback, data)) return false;
    SendAdventure(kDrawerAtOnce, 0);
    SendAdventure(kSubtitleBoxAtOnce, cutscene_.HasSubtitles() ? 1 : 0);
    StopTopicDialogue();
    HideSimpleDialogue();
    SetMouseActive(false);
    StopNarration();
    if (g_SoundManager != nullptr) g_SoundManager->PauseAllSounds();
    if (g_gameClock != nullptr) g_gameClock->Pause();
    return true;
  }
  if (!cutscene_.Open(name, callback, data)) return false;
  SendAdventure(kCloseInventory);
  SendAdventure(cutscene_.HasSubtitles() ? kSubtitleBoxIn : kHideSubtitle);
  StopTopicDialogue();
  HideSimpleDialogue();
  SetMouseActive(false);
  if (scene_ != nullptr) SceneStartFade(scene_, 0);
  return true;
}

void Game::ShowMessageBox(int messageId, int kind, int askerTag) {
  // Kind 1 has only an OK button, every other kind OK and Cancel. The push comes first because the
  // messages go to whichever screen is current.
  PushScreen(kMenuSet, kind == 1 ? "msg_ok" : "msg_okcancel");
  SendCurrentMessage(kMenuSet, kBoxCaption, 0, messages_.Caption(messageId));
  SendCurrentMessage(kMenuSet, kBoxText, 0, messages_.Text(messageId));
  // The tag travels as the number of the message, so that the box knows which question it answers
  // for.
  SendCurrentMessage(kMenuSet, kBoxAsker, askerTag, nullptr);
}

void Game::ShowNodeName(const char* name) { SendCurrentMessage(kGameSet, kNodeName, 0, name); }

void Game::SetHotspotHint(const char* text) { SendCurrentMessage(kGameSet, kHotspotHint, 0, text); }

bool Game::IsCurrentNode(const char* scene, const char* node) {
  if (scene_ == nullptr || scene == nullptr) return false;
  if (!platform::EqualNoCase(scene, SceneId(scene_))) return false;
  // A null node asks about the scene alone. Scene names match in any letter case, node names only
  // exactly: "Door" is not "door".
  return node == nullptr || std::string(node) == SceneCurrentNode(scene_);
}

void Game::ExecuteScript(ActionList* actions) {
  if (scene_ != nullptr) SceneExecute(scene_, actions);
}

void Game::ReloadTexts() {
  // Init loads every level, so all of them get the new texts, not just the current one.
  for (int i = 0; i < levelCount_; ++i) {
    levels_[i].ReloadNarrationTexts();
    levels_[i].ReloadTopicDialogueTexts();
    levels_[i].ReloadSimpleDialogueTexts();
    levels_[i].ReloadItemTips();
  }
  if (g_notebook != nullptr) g_notebook->LoadTexts();
}

const char* Game::GetMessage(int id) { return messages_.Text(id); }

void Game::AddDocument(const char* name) {
  if (currentLevel_ == nullptr || g_globalDocs == nullptr || name == nullptr) return;
  g_globalDocs->Add(currentLevel_->Folder(), name);
}

void Game::CreateDocuments() {
  // Replaces an existing object instead of leaking it; CreateNotebook does the same.
  DeleteDocuments();
  g_globalDocs = new GlobalDocs;
}

void Game::DeleteDocuments() {
  delete g_globalDocs;
  g_globalDocs = nullptr;
}

void Game::CreateNotebook(const char* firstLevelFolder) {
  DeleteNotebook();
  g_notebook = new Notebook;
  g_notebook->Load(firstLevelFolder);
}

void Game::DeleteNotebook() {
  delete g_notebook;
  g_notebook = nullptr;
}

Narration* Game::SetNarrationPlayed(const char* name, bool played) {
  if (currentLevel_ == nullptr) return nullptr;
  Narration* narration = currentLevel_->Narrations().Find(name);
  // A name that is not found changes nothing and returns null.
  if (narration != nullptr) narration->played = played;
  return narration;
}

void Game::StopNarration() {
  if (currentLevel_ != nullptr) currentLevel_->Narrations().StopPlaying();
}

void Game::PublishNarrations(Level* level) {
  // The global borrows the level's list and does not own it; a null level withdraws it.
  g_narrations = level != nullptr ? &level->Narrations() : nullptr;
}

void Game::ShowClock() { SendAdventure(kShowClock); }
void Game::HideClock() { SendAdventure(kHideClock); }

void Game::SetInterfaceActive(bool active) {
  // The inventory closes whether the interface is switched on or off.
  CloseInventory();
  SendAdventure(kInterfaceActive, active ? 1 : 0);
}

void Game::PlayInterfaceMusic() {
  // A channel can be there without a sound, so both are checked.
  if (interfaceMusic_ != nullptr && interfaceMusic_->sound != nullptr) {
    interfaceMusic_->sound->Play(true);
  }
}

void Game::StopInterfaceMusic() {
  if (interfaceMusic_ != nullptr && interfaceMusic_->sound != nullptr) {
    interfaceMusic_->sound->Stop();
  }
}

// The code must come from AdventureMessage, and p is passed on as it is, so it must stay valid
// during the call.
void Game::SendAdventure(int code, int a, const void* p) {
  SendScreenMessage(kGameSet, "adventure", code, a, p);
}
