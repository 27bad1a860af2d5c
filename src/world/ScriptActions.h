#pragma once
// The record kinds of the script language: one per command keyword and one per block element,
// each holding exactly what its attributes give. ParseCommand and ParseActionList fill them;
// the executor tells them apart by `code` and reads their fields. A field whose attribute is
// absent keeps the default written here.
//
// Field kinds: a text is cut to 99 characters (the play_snd sound to 259); an OwnedText is a
// heap copy, or none when the attribute is absent; a flag is true exactly for "true" in any
// letter case; a pair, triple or quadruple without a comma keeps its default.

#include <cstddef>
#include <cstdint>

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "world/ActionList.h"

constexpr size_t kScriptTextSize = 100;
constexpr size_t kSoundNameSize = 260;

enum ActionCode : int32_t {
  kActionWalk = 1,
  kActionWalkScene = 2,
  kActionPlay = 3,
  kActionProgram = 4,
  kActionObjectVisible = 5,
  kActionObjectCursor = 6,
  kActionPlayMusic = 7,
  kActionStopMusic = 8,
  kActionLightSet = 9,
  kActionNarrationFlag = 10,
  kActionPlaySound = 11,
  kActionRotationDisable = 12,
  kActionShowDocument = 13,
  kActionTakeDocument = 14,
  kActionSetStep = 15,
  kActionIf = 16,
  kActionIfElse = 17,
  kActionElse = 18,
  kActionSetVariable = 19,
  kActionIncVariable = 20,
  kActionDecVariable = 21,
  kActionAddVariable = 22,
  kActionSubVariable = 23,
  kActionStepBack = 24,
  kActionSetLayer = 25,
  kActionPlayLayer = 26,
  kActionUseTest = 27,
  kActionRemoveItem = 28,
  kActionTakeItem = 29,
  kActionSetCursor = 30,
  kActionDisableHotspots = 31,
  kActionEnableHotspots = 32,
  kActionLoadNodeScene = 33,
  kActionPlayNarration = 34,
  kActionCall = 35,
  kActionRandom = 36,
  kActionTimer = 37,
  kActionEmptyHand = 38,
  kActionLoadNode = 39,
  kActionFinishLevel = 40,
  kActionRotateTo = 41,
  kActionSendMessage = 42,
  kActionShowObject = 43,
  kActionPlayMovie = 44,
  kActionPlayObjectAnim = 45,
  kActionLockScreen = 46,
  kActionDefaultLoop = 47,
  kActionOpenInventory = 48,
  kActionCloseInventory = 49,
  kActionWalkBack = 50,
  kActionSetFrame = 51,
  kActionSetLocator = 52,
  kActionPlaySfx = 53,
  kActionStopSfx = 54,
  kActionSwitch = 55,
  kActionCase = 56,
  kActionOpenDialogue = 57,
  kActionPauseMusic = 58,
  kActionFade = 59,
  kActionSetRotate = 60,
  kActionObjectMeshVisible = 61,
  kActionCheckNarrationFlag = 63,
  kActionSetVariableRandom = 64,
  kActionSetBackNode = 66,
  kActionDebugText = 67,
  kActionDebugVariable = 68,
  kActionAmbientFx = 69,
  kActionRegisterNote = 70,
  kActionClockOn = 71,
  kActionClockOff = 72,
  kActionChangeItem = 74,
  kActionCombineItem = 75,
  kActionInterface = 76,
  kActionObjectLookAtMe = 77,
  kActionSetClass = 78,
  kActionSetDifficulty = 79,
  kActionSetFrontLayer = 80,
  kActionCursorToHotspot = 81,
};

// A heap copy of an attribute value in a MemoryManager block, freed with its record.
class OwnedText {
 public:
  OwnedText() = default;
  ~OwnedText() { MemoryManager::Free(text_); }
  OwnedText(const OwnedText&) = delete;
  OwnedText& operator=(const OwnedText&) = delete;

  // Null when the attribute was absent (or memory ran out).
  const char* Get() const { return text_; }
  explicit operator bool() const { return text_ != nullptr; }
  // Copies the attribute when it is there, replacing what was held.
  void Read(XmlElement element, const char* name);

 private:
  char* text_ = nullptr;
};

// The base of play_snd, rotate_to, show_obj, play_movie and clock_on: `cback` names the script
// function to call when the command's effect ends.
struct CallbackAction : Action {
  explicit CallbackAction(int32_t code) : Action(code) {}
  OwnedText cback;
};

// Commands, in the order of their codes. Each kind's Read fills its fields from the attributes
// of its cmd element; kinds without fields have no Read.

struct WalkAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char node[kScriptTextSize] = {};
  // Degrees; with hasRot the walk ends turned to them (0, 0 for a rot without a comma).
  float pitch = 0.0f;
  float yaw = 0.0f;
  bool hasRot = false;
};

struct WalkSceneAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char scene[kScriptTextSize] = {};
  char node[kScriptTextSize] = {};
};

struct PlayAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char anim[kScriptTextSize] = {};
  bool loop = false;
};

struct ProgramAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char cmd[kScriptTextSize] = {};
};

struct ObjectVisibleAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char object[kScriptTextSize] = {};
  bool visible = false;
};

struct ObjectCursorAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char object[kScriptTextSize] = {};
  char cursor[kScriptTextSize] = {};  // a cursor name
};

struct PlayMusicAction : Action {
  using Action::Action;
};

struct StopMusicAction : Action {
  using Action::Action;
};

struct LightSetAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  int32_t set = 0;
};

struct NarrationFlagAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char id[kScriptTextSize] = {};  // a narration name
  bool flag = false;
};

struct PlaySoundAction : CallbackAction {
  using CallbackAction::CallbackAction;
  void Read(XmlElement element);
  char sound[kSoundNameSize] = {};  // a file of the level's Fx folder
};

struct RotationDisableAction : Action {
  using Action::Action;
};

struct ShowDocumentAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char doc[kScriptTextSize] = {};
  OwnedText cback;
};

struct TakeDocumentAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char doc[kScriptTextSize] = {};
};

struct SetStepAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  int32_t id = 0;
};

// `val` of the variable commands is an operand: a number, "#item" or a variable name.
struct SetVariableAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char var[kScriptTextSize] = {};
  char val[kScriptTextSize] = {};
};

struct IncVariableAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char var[kScriptTextSize] = {};
};

struct DecVariableAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char var[kScriptTextSize] = {};
};

struct AddVariableAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char var[kScriptTextSize] = {};
  char val[kScriptTextSize] = {};
};

struct SubVariableAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char var[kScriptTextSize] = {};
  char val[kScriptTextSize] = {};
};

struct StepBackAction : Action {
  using Action::Action;
};

struct SetLayerAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char layer[kScriptTextSize] = {};
  bool active = false;
};

struct PlayLayerAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char layer[kScriptTextSize] = {};
  bool loop = false;
  bool back = false;
};

// remove_item and remove_item_from_hand; without an item the held item goes.
struct RemoveItemAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  OwnedText item;
};

struct TakeItemAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char item[kScriptTextSize] = {};
  bool toHand = false;
};

struct SetCursorAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  int32_t id = 0;
  char cursor[kScriptTextSize] = {};  // a cursor name
};

// Hotspot ids from..to; an `id` attribute gives both ends.
struct DisableHotspotsAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  int32_t from = 0;
  int32_t to = 0;
};

struct EnableHotspotsAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  int32_t from = 0;
  int32_t to = 0;
};

struct LoadNodeSceneAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char node[kScriptTextSize] = {};  // a node scene name
};

struct PlayNarrationAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char id[kScriptTextSize] = {};
  OwnedText cback;
  OwnedText error;  // called instead when a narration or dialogue is already running
  bool forcePlay = false;  // fplay
};

struct CallAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char func[kScriptTextSize] = {};
};

struct TimerAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  float time = 0.0f;  // seconds
  OwnedText cback;
};

struct EmptyHandAction : Action {
  using Action::Action;
};

struct LoadNodeAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char node[kScriptTextSize] = {};
  bool keepRot = false;  // rot: keep the current view angles
};

struct FinishLevelAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  bool fade = false;
};

struct RotateToAction : CallbackAction {
  using CallbackAction::CallbackAction;
  void Read(XmlElement element);
  float pitch = 0.0f;  // degrees
  float yaw = 0.0f;
};

struct SendMessageAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char msg[kScriptTextSize] = {};
};

struct ShowObjectAction : CallbackAction {
  using CallbackAction::CallbackAction;
  void Read(XmlElement element);
  char obj[kScriptTextSize] = {};  // a model file
  float rotX = 0.0f;
  float rotY = 0.0f;
};

struct PlayMovieAction : CallbackAction {
  using CallbackAction::CallbackAction;
  void Read(XmlElement element);
  char movie[kScriptTextSize] = {};
  bool fade = false;
};

struct PlayObjectAnimAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char object[kScriptTextSize] = {};  // `obj`, or `object` when both are given
  char anim[kScriptTextSize] = {};
  bool blend = true;
};

struct LockScreenAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  bool lock = false;
};

struct DefaultLoopAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char obj[kScriptTextSize] = {};
  char anim[kScriptTextSize] = {};
  bool morph = true;
  bool play = true;
  bool dialogue = false;
};

struct OpenInventoryAction : Action {
  using Action::Action;
};

struct CloseInventoryAction : Action {
  using Action::Action;
};

struct WalkBackAction : Action {
  using Action::Action;
};

// A frame written with a digit first (after blanks) is a number; anything else, a sign
// included, names the variable whose value is the frame when the command runs.
struct SetFrameAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char anim[kScriptTextSize] = {};  // a layer name
  bool fromVariable = false;
  int32_t frame = 0;
  char variable[kScriptTextSize] = {};  // the frame text as written, with fromVariable
};

struct SetLocatorAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char object[kScriptTextSize] = {};
  OwnedText locator;  // with a locator, pos and rot are not used
  Vector3 pos;
  Quaternion rot;
};

struct PlaySfxAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  int32_t id = 0;
};

struct StopSfxAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  int32_t id = 0;
};

struct OpenDialogueAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char id[kScriptTextSize] = {};  // a dialogue name
  char object[kScriptTextSize] = {};
  OwnedText intro;
};

struct PauseMusicAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  bool pause = false;
};

struct FadeAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  bool fadeIn = false;  // type "in" in any letter case; anything else fades out
  float time = 1.0f;  // seconds
  bool sound = false;
  OwnedText cback;
};

struct SetRotateAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  float pitch = 0.0f;  // degrees
  float yaw = 0.0f;
};

struct ObjectMeshVisibleAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char object[kScriptTextSize] = {};
  char mesh[kScriptTextSize] = {};
  bool visible = false;
};

struct CheckNarrationFlagAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char id[kScriptTextSize] = {};  // a narration name
  OwnedText onTrue;  // `true`: the function to call when the narration was played
  OwnedText onFalse;  // `false`
};

struct SetVariableRandomAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char var[kScriptTextSize] = {};
  int32_t min = 0;
  int32_t max = 0;
};

struct SetBackNodeAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char node[kScriptTextSize] = {};
};

struct DebugTextAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  OwnedText text;  // `text`, else `val`
};

struct DebugVariableAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  OwnedText var;
};

struct AmbientFxAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  int32_t id = 0;  // -1 for "all"
  bool active = true;
};

struct RegisterNoteAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char note[kScriptTextSize] = {};  // a note id
};

struct ClockOnAction : CallbackAction {
  using CallbackAction::CallbackAction;
  void Read(XmlElement element);
};

struct ClockOffAction : Action {
  using Action::Action;
};

struct ChangeItemAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char dstItem[kScriptTextSize] = {};
  char srcItem[kScriptTextSize] = {};
};

struct CombineItemAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char item1[kScriptTextSize] = {};
  char item2[kScriptTextSize] = {};
  char out[kScriptTextSize] = {};
};

struct InterfaceAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  bool active = false;  // `active`, else `status`
};

struct ObjectLookAtMeAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char obj[kScriptTextSize] = {};
};

struct SetClassAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char className[kScriptTextSize] = {};  // `class`
  char val[kScriptTextSize] = {};  // an operand
};

struct SetDifficultyAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  char difficult[kScriptTextSize] = {};
};

struct SetFrontLayerAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  bool active = true;
};

struct CursorToHotspotAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  int32_t id = 0;
};

// Blocks: Read takes the block's own attributes; its children are parsed into the sub-list.

struct BlockAction : Action {
  explicit BlockAction(int32_t code) : Action(code) {}
  ActionList list;
};

struct IfAction : BlockAction {
  using BlockAction::BlockAction;
  void Read(XmlElement element);
  OwnedText exp;  // the condition; an if without one never runs
};

// Its sub-list holds the alternatives (if and else records), tried in order.
struct IfElseAction : BlockAction {
  using BlockAction::BlockAction;
};

struct ElseAction : BlockAction {
  using BlockAction::BlockAction;
};

struct UseTestAction : BlockAction {
  using BlockAction::BlockAction;
  void Read(XmlElement element);
  char item[kScriptTextSize] = {};
};

struct RandomBranch : EngineObject {
  ActionList list;
  int32_t low = 0;
  int32_t high = 0;
};

// A number drawn from low..high picks the first branch whose own range holds it.
struct RandomAction : Action {
  using Action::Action;
  void Read(XmlElement element);
  ~RandomAction() override { delete[] branches; }
  int32_t low = 0;
  int32_t high = 0;
  RandomBranch* branches = nullptr;  // one place per child node of the random element
  int32_t branchCount = 0;  // the rnd children
};

// Its sub-list holds the case records.
struct SwitchAction : BlockAction {
  using BlockAction::BlockAction;
  void Read(XmlElement element);
  OwnedText var;
};

struct CaseAction : BlockAction {
  using BlockAction::BlockAction;
  void Read(XmlElement element);
  int32_t val = 0;
};
