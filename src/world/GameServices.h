#pragma once
// The one door into the adventure world: screens, controllers, nodes, scripts, puzzles and level
// logic reach the game only through this interface, published as g_game once the game has
// started. Every operation fails quietly: a name that matches nothing gives null, 0 or false,
// and nothing is ever reported to the player. Operations that forward to the live scene expect
// one; those marked "without a scene" also accept none. Main thread only.

class ActionList;
class AnimatedModel;
class Narration;
class SoundCallback;
struct SoundChannel;
struct Variable;
struct Vector2;

class GameServices {
 public:
  virtual ~GameServices() = default;

  // Sessions: new game, quit, saves, continue, starting a level.
  // A new game from the start level; false when its start scene cannot be loaded, and the
  // autosave of the old game is kept then.
  virtual bool NewGame() = 0;
  // The application ends after this frame.
  virtual void Quit() = 0;
  // False when the file cannot be opened, is not a save or names a level or scene the game does
  // not have; nothing has changed then. False, with no scene, when the saved scene no longer
  // loads or its node cannot be entered.
  virtual bool LoadGame(const char* path) = 0;
  // Saves the scene parked behind the game menu; false, with the file at `path` as it was, when
  // no scene is parked or the file cannot be written.
  virtual bool SaveGame(const char* path) = 0;
  // From the continue information, else the autosave, else (only without an autosave file) a
  // new game; false, and the autosave kept, when it is there but refused.
  virtual bool Continue() = 0;
  virtual void AutoSave() = 0;
  // Starts the level fresh; its play is not autosaved when left. False, with nothing changed,
  // for an unknown index or a level without a start scene.
  virtual bool StartLevel(int levelIndex) = 0;

  // The current level's variables.
  // Null, and nothing changed, when no variable has the name.
  virtual Variable* SetVariable(const char* name, int value) = 0;
  // Sets every variable of the class.
  virtual void SetClass(const char* className, int value) = 0;
  // 0 when no variable has the name.
  virtual int GetVariable(const char* name) = 0;
  virtual bool ClassHasValue(const char* className, int value) = 0;

  // Moving between nodes and scenes.
  // A walking transition, turning to `rotation` (pitch, yaw in degrees) when not null; the
  // dialogues close. True.
  virtual bool WalkToNode(const char* node, const Vector2* rotation) = 0;
  // At once, without a transition. True.
  virtual bool JumpToNode(const char* node, bool keepView) = 0;
  // Fades the scene out; the switch to `scene` at `node` (the scene's start node when null)
  // happens in a later frame, once the fade has ended. True.
  virtual bool RequestScene(const char* scene, const char* node) = 0;
  // Switches at once; false when the level has no such scene or it cannot be loaded, and the
  // old scene stays (fading back in when the new one did not load).
  virtual bool SwitchScene(const char* scene, const char* node) = 0;
  virtual bool LoadNodeScene(const char* name) = 0;
  // Back to the node walked from.
  virtual bool WalkBack() = 0;
  // The level ends in a later frame; with `fade`, after the scene has faded out.
  virtual void FinishLevel(bool fade) = 0;
  // Objects, effects and auroras of that name; false when none has it.
  virtual bool SetObjectVisible(const char* name, bool visible) = 0;
  // The level's "Fx" sound of that name, loaded whole and not started; the caller plays and
  // closes it. Null when it does not load or no level is current.
  virtual SoundChannel* PlayFx(const char* name) = 0;
  // While set, no input reaches the current node. Nothing without a scene.
  virtual void LockInput(bool locked) = 0;
  // False without a scene.
  virtual bool IsInputLocked() = 0;

  // The in-game interface.
  // Over the level intro while it runs, else over the scene.
  virtual void ShowSubtitle(const char* text) = 0;
  virtual void HideSubtitle() = 0;
  virtual void CloseInventory() = 0;
  virtual void OpenInventory() = 0;
  virtual void ToggleInventory() = 0;
  // Parks the scene behind the game menu.
  virtual void OpenGameMenu() = 0;
  // Autosaves unless the play was started from the map or the board-game menu.
  virtual void ReturnToMainMenu() = 0;
  virtual void DoNothing() = 0;
  virtual void HidePanel() = 0;
  virtual void ShowPanel() = 0;
  // The document "rules" of the current level.
  virtual void ShowRules() = 0;
  // Closes the game menu and brings the parked scene back with a fade from black.
  virtual void ResumeGame() = 0;
  virtual bool HasParkedScene() = 0;
  // Every level's spoken and shown texts again, in the configured subtitle language.
  virtual void ReloadTexts() = 0;

  // Scene music.
  virtual void FadeOutSoundtrack() = 0;
  virtual void FadeInSoundtrack() = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual bool IsMusicPaused() = 0;

  // Narrations and items.
  // The current level's narration of that name; null when there is none.
  virtual Narration* SetNarrationPlayed(const char* name, bool played) = 0;
  // The drag image while the held item is over `item`: highlighted when the two combine.
  virtual void UpdateItemCursor(const char* item) = 0;
  // Nothing unless the held item and `item` combine.
  virtual void CombineHeldItem(const char* item) = 0;
  // Nothing while a topic dialogue runs.
  virtual void UseItem(const char* item) = 0;
  virtual void TriggerAurora(const char* name) = 0;
  virtual void RestartMusic() = 0;

  // Dialogues.
  // A topic dialogue when one has the name, else the simple dialogue; the camera then turns
  // to `object` when given.
  virtual void StartDialogue(const char* name, const char* object, const char* extra) = 0;
  // The player's choice in the dialogue box.
  virtual void SelectDialogueOption(int index) = 0;
  virtual void StopDialogues() = 0;

  // Documents and viewers.
  // The current level's document "Globals\<name>.xml" in the document viewer.
  virtual void ShowDocument(const char* name) = 0;
  // Into the collected documents.
  virtual void AddDocument(const char* name) = 0;
  // The current level's model "Models\<model>" in the object viewer, turned by the two angles.
  virtual void ShowObject(const char* model, float first, float second) = 0;

  // Levels, for the menus and the save slots.
  // Buffers of 100 bytes. With a level of that folder and a scene of that path (any letter
  // case), replaced by the level's name and the scene's display name; else left as they are.
  virtual void GetDisplayNames(char* levelFolder, char* scenePath) = 0;
  // "" when no level is current.
  virtual const char* GetCurrentLevelFolder() = 0;
  // The level a new game starts in.
  virtual const char* GetStartLevelFolder() = 0;
  virtual int GetLevelCount() = 0;
  // The level named by the continue information as read; it may lie outside the levels.
  virtual int GetSavedLevelIndex() = 0;
  // True while playing a level started from the map or the board-game menu.
  virtual bool IsUnsavedSession() = 0;
  // 0.
  virtual int GetBoardsUnlocked() = 0;
  // Nothing.
  virtual void SelectBoard(int choice) = 0;
  // The level's board scene, as unsaved play.
  virtual bool StartBoardGame() = 0;
  // Back to the main menu, ending unsaved play.
  virtual void QuitToMainMenu() = 0;

  // Movies and the scene's objects.
  // An in-game movie is playing.
  virtual bool IsMoviePlaying() = 0;
  virtual void PlayObjectAnim(const char* object, const char* animation, bool blend) = 0;
  virtual void LoadObjectAnim(const char* object, const char* animation) = 0;
  virtual void SetObjectCursor(const char* object, int cursorKind) = 0;
  virtual void SetObjectMeshVisible(const char* object, const char* mesh, bool visible) = 0;
  // `animation` null restores the object's earlier loop animation.
  virtual void SetObjectLoopAnim(const char* object, const char* animation, bool blend,
                                 bool play) = 0;
  virtual bool RestoreObjectLoopAnim(const char* object, bool blend) = 0;
  // The loop animation of the running topic dialogue's character.
  virtual void SetDialogueLoopAnim(const char* animation) = 0;
  // `callback` hears Notify (`data`) when the movie has ended; when no movie can play (the menu
  // screens are up) it hears at once and the result is false. With `fade` the scene fades out
  // first.
  virtual bool PlayMovie(const char* name, bool fade, SoundCallback* callback, void* data) = 0;
  // "msg_ok" for kind 1, else "msg_okcancel", over the menus; the answer goes to the screen
  // under the box with the asker's tag.
  virtual void ShowMessageBox(int messageId, int kind, int askerTag) = 0;
  // Null when the scene has no object of that name.
  virtual AnimatedModel* GetObjectModel(const char* name) = 0;
  // The current node's script function of that name, else the scene's; false when neither
  // has it.
  virtual bool CallFunction(const char* name) = 0;
  virtual void ShowNodeName(const char* name) = 0;
  virtual void SetHotspotHint(const char* text) = 0;
  // The live scene has that id (any letter case) and, unless `node` is null, that current
  // node. False without a scene.
  virtual bool IsCurrentNode(const char* scene, const char* node) = 0;
  // On the current node; nothing without a scene.
  virtual void ExecuteScript(ActionList* actions) = 0;
  virtual void ShowClock() = 0;
  virtual void HideClock() = 0;
  // Closes the inventory first.
  virtual void SetInterfaceActive(bool active) = 0;
  // The menus' music, looped.
  virtual void PlayInterfaceMusic() = 0;
  virtual void StopInterfaceMusic() = 0;
  // The text of messages.xml's entry; "" (never null) when no entry of that id has one.
  virtual const char* GetMessage(int id) = 0;
  // A topic dialogue is running.
  virtual bool IsDialogueActive() = 0;
};

// The game, from the start of Game::Init to its deletion.
extern GameServices* g_game;
