#pragma once
// The one adventure-game object. The shell makes it once the logo movies are over, runs Init
// once and Update every frame between the renderer's begin and end of the scene; Update's false
// ends the program. It owns the episode's levels, the live scene and the per-game services, and
// answers the service interface for everything else.
//
// Pieces of the game that are not built yet are reached through the private steps grouped at
// the end, each group defined in the seam file of its piece (src/world/*Seam.cpp): they report
// once on stderr and answer as a missing thing does.

#include <string>

#include "core/Bitmap.h"
#include "core/MemoryManager.h"
#include "world/CutscenePlayer.h"
#include "world/GameGui.h"
#include "world/GameServices.h"
#include "world/Level.h"
#include "world/MessageTable.h"

class GameCursors;
class LevelLogic;
class Scene;
struct SceneEntry;

// Which part of the adventure frame runs, from what the frame sees at its start.
enum class FrameBranch {
  kNormal,     // a live scene, no movie playing, no level intro
  kMovieFade,  // the scene fades out before the movie the cutscene player holds
  kOther,      // the scene is parked, the level intro runs or a movie plays
};

struct FrameConditions {
  bool liveScene = false;
  bool moviePlaying = false;
  bool movieOpened = false;  // opened and not started yet
  bool fadeActive = false;   // the live scene's fade
  bool introRunning = false;
};

// The fade before a movie is tested first: while it runs, the movie is opened but not playing,
// which would also pass for a normal frame, and a normal frame would switch to a stale pending
// scene when the fade ends.
FrameBranch ChooseFrameBranch(const FrameConditions& frame);

// "<folder>\shotNNNN.bmp" with the first number from 0 whose name nothing on disk has yet
// (a folder of that name counts as taken). `folder` is a host path.
std::string NextScreenshotPath(const std::string& folder);

class Game : public GameServices, public EngineObject {
 public:
  static constexpr int kTextSize = 100;
  static constexpr int kScreenshotKey = 113;  // F2

  Game();
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Loads every level of the episode with its packages and opens the main menu; `gameFile` is
  // not read. False when the interface cannot be made.
  bool Init(const char* gameFile);
  // One adventure frame; false once the game has been quit.
  bool Update();

  // The level of an index that came from outside (a save, a menu, the map): null outside the
  // levels.
  Level* LevelAt(int index);
  Level* FindLevel(const char* folder);
  // Makes the level of that folder (any letter case) the current one, publishes its managers
  // and has the cutscene player read the level's Movie folder; false, and nothing changed, for
  // a folder no level has.
  bool MakeLevelCurrent(const char* folder);
  // The saved level index from Data\Save\info.sav, 0 when it cannot be read; the start level
  // is the first level.
  void ReadStartLevelIndex();
  // F2 writes the next free shotNNNN.bmp beside the program, once per press.
  void TakeScreenshot();

  // Makes the level of that folder current for play: pauses the clock, cancels the script
  // timers, publishes the level's managers and makes its level logic. With `withStartScene`
  // the level's start scene is loaded and started (or its intro started). False, with nothing
  // changed, for a folder no level has or a start scene the level has no entry for; false,
  // with no scene, when the start scene does not load.
  bool LoadLevel(const char* folder, bool withStartScene);
  // The level of that index reset and started at its start scene in the game screens. False,
  // with nothing changed, for an index outside the levels or a level without a start scene.
  bool ResetAndLoadLevel(int levelIndex);
  // The parked scene when there is one, else the live scene, is what ends the level.
  void EndGame();

  // GameServices.
  bool NewGame() override;
  void Quit() override;
  bool LoadGame(const char* path) override;
  bool SaveGame(const char* path) override;
  bool Continue() override;
  void AutoSave() override;
  bool StartLevel(int levelIndex) override;
  Variable* SetVariable(const char* name, int value) override;
  void SetClass(const char* className, int value) override;
  int GetVariable(const char* name) override;
  bool ClassHasValue(const char* className, int value) override;
  bool WalkToNode(const char* node, const Vector2* rotation) override;
  bool JumpToNode(const char* node, bool keepView) override;
  bool RequestScene(const char* scene, const char* node) override;
  bool SwitchScene(const char* scene, const char* node) override;
  bool LoadNodeScene(const char* name) override;
  bool WalkBack() override;
  void FinishLevel(bool fade) override;
  bool SetObjectVisible(const char* name, bool visible) override;
  SoundChannel* PlayFx(const char* name) override;
  void LockInput(bool locked) override;
  bool IsInputLocked() override;
  void ShowSubtitle(const char* text) override;
  void HideSubtitle() override;
  void CloseInventory() override;
  void OpenInventory() override;
  void ToggleInventory() override;
  void OpenGameMenu() override;
  void ReturnToMainMenu() override;
  void DoNothing() override;
  void HidePanel() override;
  void ShowPanel() override;
  void ShowRules() override;
  void ResumeGame() override;
  bool HasParkedScene() override;
  void ReloadTexts() override;
  void FadeOutSoundtrack() override;
  void FadeInSoundtrack() override;
  void PauseMusic() override;
  void ResumeMusic() override;
  bool IsMusicPaused() override;
  Narration* SetNarrationPlayed(const char* name, bool played) override;
  void UpdateItemCursor(const char* item) override;
  void CombineHeldItem(const char* item) override;
  void UseItem(const char* item) override;
  void TriggerAurora(const char* name) override;
  void RestartMusic() override;
  void StartDialogue(const char* name, const char* object, const char* extra) override;
  void SelectDialogueOption(int index) override;
  void StopDialogues() override;
  void ShowDocument(const char* name) override;
  void AddDocument(const char* name) override;
  void ShowObject(const char* model, float first, float second) override;
  void GetDisplayNames(char* levelFolder, char* scenePath) override;
  const char* GetCurrentLevelFolder() override;
  const char* GetStartLevelFolder() override;
  int GetLevelCount() override;
  int GetSavedLevelIndex() override;
  bool IsUnsavedSession() override;
  int GetBoardsUnlocked() override;
  void SelectBoard(int choice) override;
  bool StartBoardGame() override;
  void QuitToMainMenu() override;
  bool IsMoviePlaying() override;
  void PlayObjectAnim(const char* object, const char* animation, bool blend) override;
  void LoadObjectAnim(const char* object, const char* animation) override;
  void SetObjectCursor(const char* object, int cursorKind) override;
  void SetObjectMeshVisible(const char* object, const char* mesh, bool visible) override;
  void SetObjectLoopAnim(const char* object, const char* animation, bool blend, bool play) override;
  bool RestoreObjectLoopAnim(const char* object, bool blend) override;
  void SetDialogueLoopAnim(const char* animation) override;
  bool PlayMovie(const char* name, bool fade, SoundCallback* callback, void* data) override;
  void ShowMessageBox(int messageId, int kind, int askerTag) override;
  AnimatedModel* GetObjectModel(const char* name) override;
  bool CallFunction(const char* name) override;
  void ShowNodeName(const char* name) override;
  void SetHotspotHint(const char* text) override;
  bool IsCurrentNode(const char* scene, const char* node) override;
  void ExecuteScript(ActionList* actions) override;
  void ShowClock() override;
  void HideClock() override;
  void SetInterfaceActive(bool active) override;
  void PlayInterfaceMusic() override;
  void StopInterfaceMusic() override;
  const char* GetMessage(int id) override;
  bool IsDialogueActive() override;

  // What tests and the frame look at.
  bool IsRunning() const { return running_; }
  bool FinishRequested() const { return finishRequest_; }
  const char* PendingScene() const { return pendingScene_; }
  const char* PendingNode() const { return pendingNode_; }
  Level* CurrentLevel() const { return currentLevel_; }
  Scene* LiveScene() const { return scene_; }
  Scene* ParkedScene() const { return parkedScene_; }
  SoundChannel* InterfaceMusic() const { return interfaceMusic_; }
  CutscenePlayer& Cutscene() { return cutscene_; }
  const MessageTable& Messages() const { return messages_; }

 private:
  using ScreenSet = GameScreenSet;

  void MountLevelPackages(const char* folder, const char* language);
  void RunNormalFrame();
  void RunMovieFadeFrame();
  void RunOtherFrame();
  void Run2DPhase();
  void SendAdventure(int code, int a = 0, const void* p = nullptr);

  // Game flow (GameFlow.cpp, GameSaves.cpp).
  // Inventory, narrations and variables as at the start of the level; nothing held.
  void ResetLevelStores(Level& level);
  void ResetAllLevels();
  // The documents list emptied and the notebook reset.
  void ResetDocuments();
  // The entry of the level's start scene; null when the level has none.
  static const SceneEntry* StartEntry(const Level& level);
  // A new scene for the current level's entry, live while it loads (its entry script reaches
  // the game through it). False, with no scene live, when it does not load.
  bool LoadLiveScene(const SceneEntry& entry);
  // The scene parked behind the game menu, with the game set's current screen, goes.
  void DropParkedScene();
  // Back to the main menu from the game set: the steps both ways out of a level share.
  void ShowMainMenu();
  // The "intro" screen over the adventure while the level intro runs.
  void ShowIntroScreen();
  // The game clock and all sounds, each doing nothing without its owner.
  static void PauseClock();
  static void ResumeClock();
  static void ReapplyVolumes();
  static void ResumeSounds();
  int LevelIndex(const Level* level) const;
  // Data\Save\vorn.sav beside the program.
  static std::string AutoSavePath();
  // The autosave and the continue information, which a new game and the end of the last
  // level remove.
  static void DeleteContinueFiles();

  // The live scene (GameScene.cpp). Each takes the scene it works on.
  static bool SceneFadeActive(const Scene* scene);
  static bool SceneFadedOut(const Scene* scene);
  static void SceneClearFadedOut(Scene* scene);
  // Towards black (0) or from black (1), starting now.
  static void SceneStartFade(Scene* scene, int direction);
  static void SceneUpdate(Scene* scene);
  static void SceneStart(Scene* scene, const char* node);
  static void SceneStopMusic(Scene* scene);
  static void SceneApplyLights(Scene* scene);
  static void SceneRenderThumbnail(Scene* scene, Bitmap& thumbnail);
  static bool SceneInputLocked(const Scene* scene);
  static void SceneSetInputLocked(Scene* scene, bool locked);
  static const char* SceneId(const Scene* scene);
  static const char* SceneCurrentNode(const Scene* scene);
  static void SceneExecute(Scene* scene, ActionList* actions);
  static void DeleteScene(Scene* scene);

  // The GUI root and its screen sets (GameGui.cpp), each call doing nothing without the GUI.
  // Steps 9 and 10 of Init: the root, the fonts and both screen sets; false when the root
  // cannot be made.
  bool CreateGui();
  void MakeActive(ScreenSet set);
  bool IsActive(ScreenSet set) const;
  void PushScreen(ScreenSet set, const char* screen);
  void PopScreen(ScreenSet set);
  void OpenScreen(ScreenSet set, const char* screen, const char* argument);
  void SendScreenMessage(ScreenSet set, const char* screen, int code, int a, const void* p);
  void SendCurrentMessage(ScreenSet set, int code, int a, const void* p);
  void Begin2D();
  void UpdateGui();
  // The cursor where the pointer is, after the screens.
  void DrawCursor();
  void DeleteGui();

  // The cursor manager (GameCursors.cpp), each call doing nothing without it. Step 6 of Init
  // makes it and loads the cursor list.
  void CreateCursors();
  void SetMouseActive(bool active);
  void SetCursorKind(int kind);
  void DeleteCursors();

  // In-game movies. A movie counts as playing from its opening, so that the fade before it
  // already runs as the movie's frame.
  bool CutscenePlaying() const;
  bool CutsceneOpened() const;
  // Places and starts the opened movie.
  void StartCutscene();
  // One movie frame; true when the movie has just ended.
  bool UpdateCutscene();
  // PlayMovie once the game screens are up.
  bool StartMovie(const char* name, bool fade, SoundCallback* callback, void* data);

  // The level intro (IntroMovieSeam.cpp).
  // Starts the level's intro from its folder; false when the level has none.
  bool StartIntro(const char* levelFolder);
  // Whether the running intro shows subtitles.
  bool IntroSubtitles() const;
  bool IntroRunning() const;
  // True when the intro has just ended.
  bool UpdateIntro();

  // The collected documents and the notebook, published for the whole game.
  void CreateDocuments();
  void DeleteDocuments();
  // The notes of the first level's notebook files.
  void CreateNotebook(const char* firstLevelFolder);
  void DeleteNotebook();

  // The script timer list, made by Init.
  void CreateScriptTimers();
  void PollScriptTimers();
  void CancelScriptTimers();
  void DeleteScriptTimers();

  // The current level's managers (the narrations in Game.cpp, LevelItems.cpp,
  // TopicDialoguesSeam.cpp, SimpleDialoguesSeam.cpp).
  void StopNarration();
  // The level's managers become the current ones (and its item images are loaded).
  void PublishNarrations(Level* level);
  void PublishTopicDialogues(Level* level);
  void PublishSimpleDialogues(Level* level);
  void PublishInventory(Level* level);
  void PutBackHeldItem();
  void UpdateTopicDialogue();
  void StopTopicDialogue();
  void HideSimpleDialogue();

  char startLevelFolder_[kTextSize] = {};
  int levelCount_ = 0;
  Level* levels_ = nullptr;
  bool running_ = true;
  bool finishRequest_ = false;
  Bitmap thumbnail_;
  bool thumbnailRequest_ = false;
  bool unsavedPlay_ = false;
  Level* currentLevel_ = nullptr;
  LevelLogic* levelLogic_ = nullptr;
  Scene* scene_ = nullptr;
  Scene* oldScene_ = nullptr;
  Scene* parkedScene_ = nullptr;
  char pendingScene_[kTextSize] = {};
  char pendingNode_[kTextSize] = {};
  int savedLevelIndex_ = 0;
  SoundChannel* interfaceMusic_ = nullptr;
  bool screenshotKeyHeld_ = false;
  GameGui* gui_ = nullptr;
  GameCursors* cursors_ = nullptr;
  CutscenePlayer cutscene_;
  MessageTable messages_;
};
