/*
 * Turns the calls a script makes on a node, a controller and the game into lines of text, which
 * LogCall formats and each recorder appends to a log the test owns. Handing one log to several
 * recorders keeps their calls in a single sequence, so a test can check order as well as
 * arguments. The recorders hold only a reference, so the log must outlive their last logged call.
 * Queries stay silent except CanUseItem, and so do the node's load, update and save hooks. Answers
 * come from public fields the test sets, from the variable store, or from fixed values that ignore
 * earlier calls.
 */
#pragma once
// A node, a controller and a game service interface that write every call they get into one
// log, "Name(arg,arg)", so a script's effect reads as the list of calls it made. Variables are
// a real VariableStore; everything else answers null, 0 or false unless a test sets an answer.

#include <cstdio>
#include <string>
#include <vector>

#include "TextStream.h"
#include "audio/SoundCallback.h"
#include "core/CopyCut.h"
#include "world/GameServices.h"
#include "world/Node.h"
#include "world/NodeController.h"
#include "world/VariableStore.h"

using CallLog = std::vector<std::string>;

// The null check comes first because a std::string may not be built from a null pointer. In the
// log a null argument and the text "null" look the same.
inline std::string LogArg(const char* text) { return text != nullptr ? text : "null"; }
inline std::string LogArg(bool flag) { return flag ? "true" : "false"; }
inline std::string LogArg(int value) { return std::to_string(value); }
// %g keeps six significant digits and drops trailing zeros, so 2.0f is logged as "2", 0.5f as
// "0.5" and a third as "0.333333". Expected lines in tests have to be written in that form.
inline std::string LogArg(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}
// Only whether the pointer is set is logged, because an address would differ from run to run and
// could not be compared with a fixed line.
inline std::string LogArg(const void* pointer) { return pointer != nullptr ? "ptr" : "null"; }

// Formats one call with the LogArg overload that fits each argument's type.
// LogCall("SetHotspotCursor", 3, 1) gives "SetHotspotCursor(3,1)", and a call without arguments
// gives "WalkBack()". A new argument type needs its own LogArg, or it may convert silently to one
// of these.
template <class... Args>
std::string LogCall(const char* name, Args... args) {
  std::string line = std::string(name) + "(";
  // The fold below handles the arguments from left to right and clears this flag after the first,
  // so that a comma precedes every argument but that one.
  bool first = true;
  ((line += (first ? "" : ",") + LogArg(args), first = false), ...);
  return line + ")";
}

// Logs what scripts do to a node: steps, messages, sounds, layers, hotspots and view angles. None
// of it changes the node, so a logged SetLayerFrame or PlayLayerAnim cannot be read back through
// the getters.
class RecordingNode : public Node {
 public:
  RecordingNode(CallLog& log, const char* nodeName = "node") : log_(log) {
    CopyCut(name, sizeof(name), nodeName);
  }
  // Reads a functions element into the node's own table.
  void ReadFunctionsXml(const std::string& xml) { ReadFunctionsXml(functions, xml); }
  // Works on a table outside a node as well. When the text does not parse as XML, ReadFunctions is
  // not called and no failure is reported, so a typo in a test's XML shows up only as functions
  // that are not there.
  static void ReadFunctionsXml(FunctionTable& table, const std::string& xml) {
    TextStream stream(xml);
    TiXmlDocument document;
    if (LoadXmlDocument(stream, document)) ReadFunctions(table, XmlDocumentRoot(document));
  }

  // Logs the action's code as a number; the other contents of the action leave no trace in the
  // log.
  void OnAction(const Action& action) override { Log("OnAction", static_cast<int>(action.code)); }
  void SetStep(int id) override { Log("SetStep", id); }
  void SendMessage(const char* text) override { Log("SendMessage", text); }
  bool Load(XmlElement) override { return true; }
  bool Enter() override { return true; }
  void Unload() override {}
  void Update() override {}
  void Render() override {}
  void PlaySfx(int id) override { Log("PlaySfx", id); }
  void StopSfx(int id) override { Log("StopSfx", id); }
  void SaveState(Stream&) override {}
  void LoadState(Stream&) override {}
  Camera* GetCamera() override { return camera; }
  // Zero angles whatever SetViewAngles was given before; a test checks the angles through the log
  // line.
  Vector3 GetViewAngles() override { return {}; }
  void SetViewAngles(const Vector3& angles) override {
    Log("SetViewAngles", angles.x, angles.y, angles.z);
  }
  void SetLayerVisible(const char* layer, bool visible) override {
    Log("SetLayerVisible", layer, visible);
  }
  // Answers 0 for every layer, and IsLayerAnimating is false for every id, so to a script that
  // waits for an animation it looks finished at once.
  int PlayLayerAnim(const char* layer, bool loop, bool reverse) override {
    Log("PlayLayerAnim", layer, loop, reverse);
    return 0;
  }
  void StopLayerAnim(const char* layer) override { Log("StopLayerAnim", layer); }
  void SetLayerFrame(const char* layer, int frame) override { Log("SetLayerFrame", layer, frame); }
  bool IsLayerAnimating(int) override { return false; }
  void SetHotspotCursor(int id, int kind) override { Log("SetHotspotCursor", id, kind); }
  void DisableHotspots(int first, int last) override { Log("DisableHotspots", first, last); }
  void EnableHotspots(int first, int last) override { Log("EnableHotspots", first, last); }
  void CursorToHotspot(int id) override { Log("CursorToHotspot", id); }
  Camera* GetEffectCamera() override { return nullptr; }
  void SetFrontLayersEnabled(bool enabled) override { Log("SetFrontLayersEnabled", enabled); }

  // Answered by GetCamera. The test sets it and keeps ownership, as nothing here deletes it; while
  // it is null, code under test gets a null camera.
  Camera* camera = nullptr;

 private:
  template <class... Args>
  void Log(const char* call, Args... args) {
    log_.push_back(LogCall(call, args...));
  }
  CallLog& log_;
};

// Logs the events a node's controller receives. The log shows that a call arrived and with which
// names, and canUse steers the one answer the controller gives.
class RecordingController : public NodeController {
 public:
  explicit RecordingController(CallLog& log) : log_(log) {}
  void OnScriptCall(const char* command) override { Log("OnScriptCall", command); }
  void OnObjectClick(const char* object) override { Log("OnObjectClick", object); }
  void OnSelectDialogue(const char* dialogue, int option) override {
    Log("OnSelectDialogue", dialogue, option);
  }
  void OnUseItem(const char* item, const char* target) override { Log("OnUseItem", item, target); }
  // Logged before answering, so a refused use leaves a line too and a test can tell "asked and
  // refused" from "not asked".
  bool CanUseItem(const char* item, const char* target) override {
    Log("CanUseItem", item, target);
    return canUse;
  }

  // True lets every item be used on every target; a test sets it to false to follow the refusal
  // path.
  bool canUse = true;

 private:
  template <class... Args>
  void Log(const char* call, Args... args) {
    log_.push_back(LogCall(call, args...));
  }
  CallLog& log_;
};

// Installs itself as g_game for its lifetime.
class RecordingGame : public GameServices {
 public:
  // Only binds the reference and installs the object, without logging. A derived class may
  // therefore pass a log that is its own member, which is not yet constructed at this point.
  explicit RecordingGame(CallLog& log) : log_(log) { g_game = this; }
  // The movie is released while g_game still points here, so a callback's Release can reach the
  // game. The pointer then becomes null rather than its previous value, so two of these must not
  // be alive at once. Nothing is logged, because a derived class's own log is already destroyed by
  // now.
  ~RecordingGame() override {
    ReleaseMovie();
    g_game = nullptr;
  }

  // The variables file's text.
  void LoadVariables(const std::string& xml) {
    TextStream stream(xml);
    variables.Load(stream);
  }

  // The comma operator runs Log, which returns nothing, and then yields the answer after it. The
  // same form is used below wherever a logged call also has a fixed result.
  bool NewGame() override { return Log("NewGame"), false; }
  void Quit() override { Log("Quit"); }
  bool LoadGame(const char* path) override { return Log("LoadGame", path), false; }
  bool SaveGame(const char* path) override {
    Log("SaveGame", path);
    return false;
  }
  bool Continue() override { return Log("Continue"), false; }
  void AutoSave() override { Log("AutoSave"); }
  bool StartLevel(int index) override { return Log("StartLevel", index), false; }
  // Reads are not logged: conditions read many variables, and their values tell the story.
  Variable* SetVariable(const char* name, int value) override {
    // Logged before the lookup, so setting an unknown name still leaves a line. Such a name is not
    // created: the store stays as it was and the caller gets null.
    Log("SetVariable", name, value);
    Variable* variable = variables.Find(name);
    if (variable != nullptr) variable->value = value;
    return variable;
  }
  void SetClass(const char* className, int value) override {
    Log("SetClass", className, value);
    variables.SetClass(className, value);
  }
  // An unknown variable reads as 0, the same as one whose value is 0.
  int GetVariable(const char* name) override {
    const Variable* variable = variables.Find(name);
    return variable != nullptr ? variable->value : 0;
  }
  bool ClassHasValue(const char* className, int value) override {
    return variables.ClassHasValue(className, value);
  }
  // Walks, jumps and scene requests answer true, as if accepted, although no node changes. The
  // target position is not logged.
  bool WalkToNode(const char* node, const Vector2*) override { return Log("WalkToNode", node), true; }
  bool JumpToNode(const char* node, bool keepView) override {
    return Log("JumpToNode", node, keepView), true;
  }
  bool RequestScene(const char* scene, const char* node) override {
    return Log("RequestScene", scene, node), true;
  }
  // Answers false where RequestScene answers true, so a caller that tests the result takes its
  // failure path here.
  bool SwitchScene(const char* scene, const char* node) override {
    return Log("SwitchScene", scene, node), false;
  }
  bool LoadNodeScene(const char* name) override { return Log("LoadNodeScene", name), false; }
  bool WalkBack() override { return Log("WalkBack"), false; }
  void FinishLevel(bool fade) override { Log("FinishLevel", fade); }
  bool SetObjectVisible(const char* name, bool visible) override {
    return Log("SetObjectVisible", name, visible), false;
  }
  SoundChannel* PlayFx(const char* name) override { return Log("PlayFx", name), nullptr; }
  void LockInput(bool locked) override { Log("LockInput", locked); }
  // Stays false even after LockInput(true). IsMusicPaused likewise ignores PauseMusic.
  bool IsInputLocked() override { return false; }
  void ShowSubtitle(const char* text) override { Log("ShowSubtitle", text); }
  void HideSubtitle() override { Log("HideSubtitle"); }
  void CloseInventory() override { Log("CloseInventory"); }
  void OpenInventory() override { Log("OpenInventory"); }
  void ToggleInventory() override { Log("ToggleInventory"); }
  void OpenGameMenu() override { Log("OpenGameMenu"); }
  void ReturnToMainMenu() override { Log("ReturnToMainMenu"); }
  void DoNothing() override { Log("DoNothing"); }
  void HidePanel() override { Log("HidePanel"); }
  void ShowPanel() override { Log("ShowPanel"); }
  void ShowRules() override { Log("ShowRules"); }
  void ResumeGame() override { Log("ResumeGame"); }
  bool HasParkedScene() override { return false; }
  void ReloadTexts() override { Log("ReloadTexts"); }
  void FadeOutSoundtrack() override { Log("FadeOutSoundtrack"); }
  void FadeInSoundtrack() override { Log("FadeInSoundtrack"); }
  void PauseMusic() override { Log("PauseMusic"); }
  void ResumeMusic() override { Log("ResumeMusic"); }
  bool IsMusicPaused() override { return false; }
  Narration* SetNarrationPlayed(const char* name, bool played) override {
    return Log("SetNarrationPlayed", name, played), nullptr;
  }
  void UpdateItemCursor(const char* item) override { Log("UpdateItemCursor", item); }
  void CombineHeldItem(const char* item) override { Log("CombineHeldItem", item); }
  void UseItem(const char* item) override { Log("UseItem", item); }
  void TriggerAurora(const char* name) override { Log("TriggerAurora", name); }
  void RestartMusic() override { Log("RestartMusic"); }
  void StartDialogue(const char* name, const char* object, const char* extra) override {
    Log("StartDialogue", name, object, extra);
  }
  void SelectDialogueOption(int index) override { Log("SelectDialogueOption", index); }
  void StopDialogues() override { Log("StopDialogues"); }
  void ShowDocument(const char* name) override { Log("ShowDocument", name); }
  void AddDocument(const char* name) override { Log("AddDocument", name); }
  void ShowObject(const char* model, float first, float second) override {
    Log("ShowObject", model, first, second);
  }
  // Leaves both buffers untouched, so a caller must have filled them beforehand if it reads them.
  void GetDisplayNames(char*, char*) override {}
  const char* GetCurrentLevelFolder() override { return ""; }
  const char* GetStartLevelFolder() override { return ""; }
  int GetLevelCount() override { return 0; }
  int GetSavedLevelIndex() override { return 0; }
  bool IsUnsavedSession() override { return false; }
  int GetBoardsUnlocked() override { return 0; }
  void SelectBoard(int choice) override { Log("SelectBoard", choice); }
  bool StartBoardGame() override { return Log("StartBoardGame"), false; }
  void QuitToMainMenu() override { Log("QuitToMainMenu"); }
  // Follows only the field a test sets; PlayMovie and EndMovie do not change it.
  bool IsMoviePlaying() override { return moviePlaying; }
  void PlayObjectAnim(const char* object, const char* animation, bool blend) override {
    Log("PlayObjectAnim", object, animation, blend);
  }
  void LoadObjectAnim(const char* object, const char* animation) override {
    Log("LoadObjectAnim", object, animation);
  }
  void SetObjectCursor(const char* object, int kind) override {
    Log("SetObjectCursor", object, kind);
  }
  void SetObjectMeshVisible(const char* object, const char* mesh, bool visible) override {
    Log("SetObjectMeshVisible", object, mesh, visible);
  }
  void SetObjectLoopAnim(const char* object, const char* animation, bool blend,
                         bool play) override {
    Log("SetObjectLoopAnim", object, animation, blend, play);
  }
  bool RestoreObjectLoopAnim(const char* object, bool blend) override {
    return Log("RestoreObjectLoopAnim", object, blend), false;
  }
  void SetDialogueLoopAnim(const char* animation) override {
    Log("SetDialogueLoopAnim", animation);
  }
  // Keeps the callback and its data until the test ends the movie; a movie that never ends
  // releases them, as a cancelled one would.
  bool PlayMovie(const char* name, bool fade, SoundCallback* callback, void* data) override {
    // Callback and data appear as "ptr" or "null", for example "PlayMovie(intro,true,ptr,null)".
    Log("PlayMovie", name, fade, static_cast<const void*>(callback), static_cast<const void*>(data));
    // The earlier movie's callback must be released before the fields are overwritten, because
    // Release is given the data stored with it.
    ReleaseMovie();
    movieCallback = callback;
    movieData = data;
    return true;
  }
  // Plays the movie's end for the test. A callback kept by PlayMovie gets either Notify from here
  // or Release from ReleaseMovie, not both, and a second EndMovie does nothing.
  void EndMovie() {
    SoundCallback* callback = movieCallback;
    // Cleared before Notify, since the callback may start another movie. PlayMovie then finds
    // nothing to release, and the new callback it stores is not wiped out afterwards.
    movieCallback = nullptr;
    if (callback != nullptr) callback->Notify(movieData);
  }
  void ShowMessageBox(int id, int kind, int tag) override { Log("ShowMessageBox", id, kind, tag); }
  AnimatedModel* GetObjectModel(const char*) override { return nullptr; }
  bool CallFunction(const char* name) override { return Log("CallFunction", name), false; }
  void ShowNodeName(const char* name) override { Log("ShowNodeName", name); }
  void SetHotspotHint(const char* text) override { Log("SetHotspotHint", text); }
  bool IsCurrentNode(const char*, const char*) override { return false; }
  // Logs the call without running the list; a test that needs to look at the actions overrides
  // this.
  void ExecuteScript(ActionList*) override { Log("ExecuteScript"); }
  void ShowClock() override { Log("ShowClock"); }
  void HideClock() override { Log("HideClock"); }
  void SetInterfaceActive(bool active) override { Log("SetInterfaceActive", active); }
  void PlayInterfaceMusic() override { Log("PlayInterfaceMusic"); }
  void StopInterfaceMusic() override { Log("StopInterfaceMusic"); }
  const char* GetMessage(int) override { return nullptr; }
  bool IsDialogueActive() override { return dialogueActive; }

  VariableStore variables;
  // The answer of IsDialogueActive. StartDialogue and StopDialogues leave it alone, so a test sets
  // it by hand.
  bool dialogueActive = false;
  bool moviePlaying = false;
  // The movie's callback while it is waiting for its end, otherwise null. A null here is what
  // marks the movie as settled, as movieData keeps its old value.
  SoundCallback* movieCallback = nullptr;
  void* movieData = nullptr;

 private:
  // Drops a movie that did not reach its end. Clearing the callback keeps a later call, such as
  // the destructor's, from releasing it twice.
  void ReleaseMovie() {
    if (movieCallback != nullptr) movieCallback->Release(movieData);
    movieCallback = nullptr;
  }
  template <class... Args>
  void Log(const char* call, Args... args) {
    log_.push_back(LogCall(call, args...));
  }
  CallLog& log_;
};
