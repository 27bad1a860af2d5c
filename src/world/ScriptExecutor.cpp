/*
 * Runs a parsed action list on a node by looking up each record's code in a table built at compile
 * time and calling the handler found there. Handlers cast the record to its own type through As,
 * then act on the node, its scene, g_game or the item and narration functions. Block handlers such
 * as If, IfElse, Random and Switch pick a nested list and re-enter ExecuteActions, so g_nesting
 * and g_runs are shared by the whole recursion and bound it. A command with a continuation passes
 * its function name to a timer, a pending slot or a ScriptCallback record, and the loop moves
 * straight on to the next record.
 */
#include "world/ScriptExecutor.h"

#include <cstdint>
#include <cstring>

#include "core/Config.h"
#include "core/Math.h"
#include "graphics/Camera.h"
#include "platform/AsciiCase.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "world/ActionList.h"
#include "world/FunctionTable.h"
#include "world/GameCursors.h"
#include "world/GameServices.h"
#include "world/Node.h"
#include "world/NodeController.h"
#include "world/Scene.h"
#include "world/ScriptActions.h"
#include "world/ScriptCallback.h"
#include "world/ScriptPieces.h"
#include "world/ScriptTimerList.h"

namespace {

// The cast is unchecked, so it holds only when action.code is the code of Record. The rows of
// kCommands and the code tests in IfElse and Switch keep that pairing; a new row must name a
// handler that casts to the record type of its code.
template <class Record>
const Record& As(const Action& action) {
  return static_cast<const Record&>(action);
}

// Both random draws scale the generator's 0..32767 over a range read from a file: in 64 bits,
// so a range wider than 2^16 neither overflows nor changes the results of narrower ones.
int DrawInRange(int32_t low, int32_t high) {
  // Both ends can be drawn, hence the + 1: low 1 and high 6 give a span of 6. With high one below
  // low the span is 0 and each draw returns low.
  const int64_t span = static_cast<int64_t>(high) - low + 1;
  // Dividing by 32768 rather than 32767 keeps the top draw inside the range. For 1..6, a draw of 0
  // gives 1, 16384 gives 1 + 98304 / 32768 = 4, and 32767 gives 1 + 5 = 6, since 196602 / 32768
  // truncates to 5.
  return static_cast<int>(low + static_cast<int64_t>(platform::Rand()) * span / 32768);
}

// A new script callback record for the callback objects of movies and fades; null when the
// callback object is not installed.
ScriptCallback* NewCallbackRecord(Node& node, const OwnedText& cback) {
  // Tested before the allocation, so no record is made without a callback object to go with it.
  // PlayMovie and Fade rely on this to pass object and record either both set or both null.
  if (!cback || g_scriptCallback == nullptr) return nullptr;
  return new ScriptCallback(&node, cback.Get());
}

// Leaves an absent function alone. Whether CallFunction found the name is ignored, so an unknown
// function is silently passed over.
void CallIfGiven(Node& node, const OwnedText& function) {
  if (function) CallFunction(&node, function.Get());
}

// Each handler runs one record on a node; the scene operations need the node's scene and do
// nothing without one.
using Handler = void (*)(Node& node, const Action& action);

// Serves both as a table row and as the fallback of HandlerFor. Else and case records reach it
// only when they stand outside their block, because IfElse and Switch read those records
// themselves.
void HandToNode(Node& node, const Action& action) { node.OnAction(action); }

void Walk(Node& node, const Action& action) {
  const WalkAction& walk = As<WalkAction>(action);
  if (node.scene != nullptr) {
    // The vector lives in this stack frame, so the address passed to GoToNode is good only for the
    // length of that call. A null rotation tells the scene that the script gave none.
    const Vector2 rotation{walk.pitch, walk.yaw};
    node.scene->GoToNode(walk.node, walk.hasRot ? &rotation : nullptr);
  }
  // The node hears of the walk even when it has no scene, and after the scene has been asked to
  // move.
  node.OnAction(action);
}

void WalkScene(Node& node, const Action& action) {
  const WalkSceneAction& walk = As<WalkSceneAction>(action);
  // An empty node name stands for no node and is passed on as null. Unlike Walk, the request goes
  // through g_game and so works without a scene on the node.
  g_game->RequestScene(walk.scene, walk.node[0] != '\0' ? walk.node : nullptr);
  node.OnAction(action);
}

void Program(Node& node, const Action& action) {
  // Without a controller the command is dropped, not handed to OnAction. The item-use functions
  // read the same record kind differently: there cmd goes to CanUseItem or OnUseItem.
  if (node.controller != nullptr) node.controller->OnScriptCall(As<ProgramAction>(action).cmd);
}

void ObjectVisible(Node&, const Action& action) {
  const ObjectVisibleAction& record = As<ObjectVisibleAction>(action);
  g_game->SetObjectVisible(record.object, record.visible);
}

void ObjectCursor(Node& node, const Action& action) {
  const ObjectCursorAction& record = As<ObjectCursorAction>(action);
  if (node.scene != nullptr)
    node.scene->SetObjectCursor(record.object, CursorKindFromName(record.cursor));
}

void PlayMusic(Node& node, const Action&) {
  if (node.scene != nullptr) node.scene->RestartMusic();
}

void StopMusic(Node& node, const Action&) {
  if (node.scene != nullptr) node.scene->StopMusic();
}

void LightSet(Node& node, const Action& action) {
  if (node.scene != nullptr) node.scene->SelectLightSet(As<LightSetAction>(action).set);
}

void NarrationFlag(Node&, const Action& action) {
  const NarrationFlagAction& record = As<NarrationFlagAction>(action);
  g_game->SetNarrationPlayed(record.id, record.flag);
}

void PlaySound(Node& node, const Action& action) {
  const PlaySoundAction& record = As<PlaySoundAction>(action);
  // PlaySoundWithCallback takes a null function as no callback, so cback needs no test here.
  PlaySoundWithCallback(&node, record.sound, record.cback.Get());
}

void RotationDisable(Node& node, const Action&) {
  if (node.scene != nullptr) node.scene->SetRotationEnabled(false);
}

void ShowDocument(Node& node, const Action& action) {
  const ShowDocumentAction& record = As<ShowDocumentAction>(action);
  g_game->ShowDocument(record.doc);
  // No duration is known here, so the function is left pending instead of being put on the timer
  // list.
  if (record.cback) SetPendingCallback(&node, record.cback.Get());
}

void TakeDocument(Node&, const Action& action) {
  g_game->AddDocument(As<TakeDocumentAction>(action).doc);
}

void SetStep(Node& node, const Action& action) { node.SetStep(As<SetStepAction>(action).id); }

void If(Node& node, const Action& action) {
  const IfAction& record = As<IfAction>(action);
  // A missing expression counts as false and the block is skipped.
  if (record.exp && EvaluateCondition(record.exp.Get())) ExecuteActions(&node, record.list);
}

void IfElse(Node& node, const Action& action) {
  // The first alternative that holds ends the search, so later conditions are not evaluated. With
  // a at 1, the list "if a==2, if a==1, else" runs the second block and never reaches the else. An
  // else takes effect wherever it stands, so it belongs last; records of other kinds are skipped.
  for (const Action* alternative : As<IfElseAction>(action).list) {
    if (alternative->code == kActionElse) {
      ExecuteActions(&node, As<ElseAction>(*alternative).list);
      return;
    }
    if (alternative->code == kActionIf) {
      const IfAction& branch = As<IfAction>(*alternative);
      if (branch.exp && EvaluateCondition(branch.exp.Get())) {
        ExecuteActions(&node, branch.list);
        return;
      }
    }
  }
}

void SetVariable(Node&, const Action& action) {
  const SetVariableAction& record = As<SetVariableAction>(action);
  // An operand that names a variable is resolved now: with b at 3, setting a from b stores the
  // number 3 and later changes of b do not reach a.
  g_game->SetVariable(record.var, EvaluateOperand(record.val));
}

void IncVariable(Node&, const Action& action) {
  const char* var = As<IncVariableAction>(action).var;
  g_game->SetVariable(var, g_game->GetVariable(var) + 1);
}

void DecVariable(Node&, const Action& action) {
  const char* var = As<DecVariableAction>(action).var;
  g_game->SetVariable(var, g_game->GetVariable(var) - 1);
}

void AddVariable(Node&, const Action& action) {
  const AddVariableAction& record = As<AddVariableAction>(action);
  // Both reads come before the write, so val may name var itself: a value of 4 then becomes 8.
  g_game->SetVariable(record.var, g_game->GetVariable(record.var) + EvaluateOperand(record.val));
}

void SubVariable(Node&, const Action& action) {
  const SubVariableAction& record = As<SubVariableAction>(action);
  g_game->SetVariable(record.var, g_game->GetVariable(record.var) - EvaluateOperand(record.val));
}

void StepBack(Node& node, const Action&) {
  if (node.scene != nullptr) node.scene->StepBack();
}

void SetLayer(Node& node, const Action& action) {
  const SetLayerAction& record = As<SetLayerAction>(action);
  node.SetLayerVisible(record.layer, record.active);
}

void PlayLayer(Node& node, const Action& action) {
  const PlayLayerAction& record = As<PlayLayerAction>(action);
  node.PlayLayerAnim(record.layer, record.loop, record.back);
}

void RemoveItemCommand(Node&, const Action& action) {
  const char* item = As<RemoveItemAction>(action).item.Get();
  // The hand is looked at only when the record names an item. A record without a name means
  // whatever is held, so the comparison is not needed.
  const char* held = item != nullptr ? HeldItemName() : nullptr;
  // A held item has to leave the hand through ConsumeHeldItem; RemoveItem serves the others.
  // Removing "Key" while "key" is held consumes it, since letter case is ignored, while removing
  // "key" with "lamp" held leaves the hand alone.
  if (item == nullptr || (held != nullptr && platform::EqualNoCase(item, held))) {
    ConsumeHeldItem();
  } else {
    RemoveItem(item);
  }
}

void TakeItemCommand(Node&, const Action& action) {
  const TakeItemAction& record = As<TakeItemAction>(action);
  TakeItem(record.item, record.toHand);
}

void SetHotspotCursor(Node& node, const Action& action) {
  const SetCursorAction& record = As<SetCursorAction>(action);
  node.SetHotspotCursor(record.id, CursorKindFromName(record.cursor));
}

void DisableHotspots(Node& node, const Action& action) {
  const DisableHotspotsAction& record = As<DisableHotspotsAction>(action);
  node.DisableHotspots(record.from, record.to);
}

void EnableHotspots(Node& node, const Action& action) {
  const EnableHotspotsAction& record = As<EnableHotspotsAction>(action);
  node.EnableHotspots(record.from, record.to);
}

void LoadNodeScene(Node&, const Action& action) {
  g_game->LoadNodeScene(As<LoadNodeSceneAction>(action).node);
}

void PlayNarrationCommand(Node& node, const Action& action) {
  const PlayNarrationAction& record = As<PlayNarrationAction>(action);
  // A refused narration runs the error function at once and returns, so cback is not started for
  // it. forcePlay skips the refusal and is passed on to PlayNarration as well.
  if ((IsNarrationPlaying() || g_game->IsDialogueActive()) && !record.forcePlay) {
    CallIfGiven(node, record.error);
    return;
  }
  const float seconds = PlayNarration(record.id, record.forcePlay);
  // The function is timed by the seconds PlayNarration returned, not tied to the narration itself.
  if (record.cback) StartScriptCallback(&node, record.cback.Get(), seconds);
}

void Call(Node& node, const Action& action) { CallFunction(&node, As<CallAction>(action).func); }

void Random(Node& node, const Action& action) {
  const RandomAction& record = As<RandomAction>(action);
  const int r = DrawInRange(record.low, record.high);
  // One draw serves all the branches, whose bounds are inclusive, and the first branch containing
  // it wins. With branches 1-3 and 5-10, a draw of 4 falls in the gap and runs nothing.
  for (int i = 0; i < record.branchCount; ++i) {
    const RandomBranch& branch = record.branches[i];
    if (branch.low <= r && r <= branch.high) {
      ExecuteActions(&node, branch.list);
      return;
    }
  }
}

void Timer(Node& node, const Action& action) {
  const TimerAction& record = As<TimerAction>(action);
  // Only the function waits for record.time; the records behind this one in the list run at once.
  // Without a function no timer is started.
  if (record.cback) StartScriptCallback(&node, record.cback.Get(), record.time);
}

void EmptyHand(Node&, const Action&) { PutBackHeldItem(); }

void LoadNode(Node&, const Action& action) {
  const LoadNodeAction& record = As<LoadNodeAction>(action);
  g_game->JumpToNode(record.node, record.keepRot);
}

void FinishLevel(Node&, const Action& action) {
  g_game->FinishLevel(As<FinishLevelAction>(action).fade);
}

void RotateTo(Node& node, const Action& action) {
  const RotateToAction& record = As<RotateToAction>(action);
  if (node.scene == nullptr) return;
  // The record holds degrees and the scene takes radians, so 90 becomes about 1.571.
  const float seconds = node.scene->TurnCameraTo(record.pitch * kRadiansPerDegree, record.yaw * kRadiansPerDegree);
  // A negative result starts no callback, while a turn of 0 seconds still does, so a script
  // waiting on the turn goes on even when there is no time to pass.
  if (seconds >= 0.0f && record.cback) StartScriptCallback(&node, record.cback.Get(), seconds);
}

void SendMessage(Node& node, const Action& action) {
  node.SendMessage(As<SendMessageAction>(action).msg);
}

void ShowObject(Node& node, const Action& action) {
  const ShowObjectAction& record = As<ShowObjectAction>(action);
  g_game->ShowObject(record.obj, record.rotX, record.rotY);
  if (record.cback) SetPendingCallback(&node, record.cback.Get());
}

void PlayMovie(Node& node, const Action& action) {
  const PlayMovieAction& record = As<PlayMovieAction>(action);
  // Made first because PlayMovie takes it as an argument. When it is null the movie still plays,
  // only with no callback object.
  ScriptCallback* callback = NewCallbackRecord(node, record.cback);
  g_game->PlayMovie(record.movie, record.fade, callback != nullptr ? g_scriptCallback : nullptr,
                    callback);
}

void PlayObjectAnim(Node&, const Action& action) {
  const PlayObjectAnimAction& record = As<PlayObjectAnimAction>(action);
  g_game->PlayObjectAnim(record.object, record.anim, record.blend);
}

void LockScreen(Node&, const Action& action) {
  const bool lock = As<LockScreenAction>(action).lock;
  g_game->LockInput(lock);
  // Locking also resets the cursor; unlocking does not put the earlier one back.
  if (lock) SetCursor(1);  // "std"
}

void DefaultLoop(Node& node, const Action& action) {
  const DefaultLoopAction& record = As<DefaultLoopAction>(action);
  // The dialogue form uses only anim and works without a scene; obj, morph and play matter only in
  // the other form.
  if (record.dialogue) {
    g_game->SetDialogueLoopAnim(record.anim);
  } else if (node.scene != nullptr) {
    node.scene->SetObjectLoopAnim(record.obj, record.anim, record.morph, record.play);
  }
}

void OpenInventory(Node&, const Action&) { g_game->OpenInventory(); }
void CloseInventory(Node&, const Action&) { g_game->CloseInventory(); }
void WalkBack(Node&, const Action&) { g_game->WalkBack(); }

void SetFrame(Node& node, const Action& action) {
  const SetFrameAction& record = As<SetFrameAction>(action);
  // The variable is read each time the record runs, so one record can show a different frame on
  // each run.
  const int frame = record.fromVariable ? g_game->GetVariable(record.variable) : record.frame;
  node.SetLayerFrame(record.anim, frame);
}

void SetLocator(Node& node, const Action& action) {
  const SetLocatorAction& record = As<SetLocatorAction>(action);
  if (node.scene == nullptr) return;
  // A named locator takes precedence, and pos and rot are then ignored.
  if (record.locator) {
    node.scene->MoveObjectToLocator(record.object, record.locator.Get());
  } else {
    node.scene->SetObjectTransform(record.object, record.pos, record.rot);
  }
}

void PlaySfx(Node& node, const Action& action) { node.PlaySfx(As<PlaySfxAction>(action).id); }
void StopSfx(Node& node, const Action& action) { node.StopSfx(As<StopSfxAction>(action).id); }

void Switch(Node& node, const Action& action) {
  const SwitchAction& record = As<SwitchAction>(action);
  const int value = g_game->GetVariable(record.var ? record.var.Get() : "");
  for (const Action* entry : record.list) {
    // The code test must stand before the cast, which is valid only for case records. The first
    // match runs alone, with no falling through: a value of 2 against cases 1, 2, 2 runs the first
    // of the two. With no match nothing runs.
    if (entry->code == kActionCase && As<CaseAction>(*entry).val == value) {
      ExecuteActions(&node, As<CaseAction>(*entry).list);
      return;
    }
  }
}

void OpenDialogue(Node&, const Action& action) {
  const OpenDialogueAction& record = As<OpenDialogueAction>(action);
  // A request made during a dialogue is dropped, not queued.
  if (g_game->IsDialogueActive()) return;
  g_game->StartDialogue(record.id, record.object[0] != '\0' ? record.object : nullptr,
                        record.intro.Get());
}

void PauseMusic(Node&, const Action& action) {
  if (As<PauseMusicAction>(action).pause) {
    g_game->PauseMusic();
  } else {
    g_game->ResumeMusic();
  }
}

void Fade(Node& node, const Action& action) {
  const FadeAction& record = As<FadeAction>(action);
  // This test has to come before NewCallbackRecord: a record made first and then abandoned by the
  // return would leak.
  if (node.scene == nullptr) return;
  ScriptCallback* callback = NewCallbackRecord(node, record.cback);
  node.scene->StartFade(record.fadeIn, callback != nullptr ? g_scriptCallback : nullptr, callback,
                        record.sound, record.time);
}

void SetRotate(Node& node, const Action& action) {
  const SetRotateAction& record = As<SetRotateAction>(action);
  // Takes degrees as RotateTo does, but sets the angles directly, so there is no duration and no
  // callback. The third angle is fixed at 0.
  node.SetViewAngles(Vector3{record.pitch * kRadiansPerDegree, record.yaw * kRadiansPerDegree, 0.0f});
}

void ObjectMeshVisible(Node&, const Action& action) {
  const ObjectMeshVisibleAction& record = As<ObjectMeshVisibleAction>(action);
  g_game->SetObjectMeshVisible(record.object, record.mesh, record.visible);
}

void CheckNarrationFlag(Node& node, const Action& action) {
  const CheckNarrationFlagAction& record = As<CheckNarrationFlagAction>(action);
  bool played = false;
  // The return value tells whether the id is known and the out parameter whether it was played. An
  // unknown id therefore takes the onFalse path, the same as a known one not yet played.
  if (FindNarrationPlayed(record.id, played) && played) {
    CallIfGiven(node, record.onTrue);
  } else {
    CallIfGiven(node, record.onFalse);
  }
}

void SetVariableRandom(Node&, const Action& action) {
  const SetVariableRandomAction& record = As<SetVariableRandomAction>(action);
  // Reseeds the generator that DrawInRange reads, so later draws by Random continue from this seed
  // too.
  platform::SeedRand(platform::TickCount());
  g_game->SetVariable(record.var, DrawInRange(record.min, record.max));
}

void SetBackNode(Node& node, const Action& action) {
  if (node.scene != nullptr) node.scene->SetBackNode(As<SetBackNodeAction>(action).node);
}

// Debug records need rows of their own: without one, HandlerFor would pass them to the node's
// OnAction.
void DoNothing(Node&, const Action&) {}

void AmbientFx(Node& node, const Action& action) {
  const AmbientFxAction& record = As<AmbientFxAction>(action);
  if (node.scene == nullptr) return;
  // The id -1 means all sounds only when stopping; when starting it is passed to the scene like
  // any other id.
  if (record.active) {
    node.scene->StartFxSound(record.id);
  } else if (record.id == -1) {
    node.scene->StopAllFxSounds();
  } else {
    node.scene->StopFxSound(record.id);
  }
}

void RegisterNote(Node&, const Action& action) {
  UnlockNoteById(As<RegisterNoteAction>(action).note);
}

void ClockOn(Node& node, const Action& action) {
  const ClockOnAction& record = As<ClockOnAction>(action);
  // Set before the clock is shown, so the function is already in place by then. A record without
  // cback leaves the present clock callback untouched.
  if (record.cback) SetClockCallback(&node, record.cback.Get());
  g_game->ShowClock();
  g_game->PauseMusic();
}

// Undoes the showing and the music pause of ClockOn, but does not touch the clock callback.
void ClockOff(Node&, const Action&) {
  g_game->HideClock();
  g_game->ResumeMusic();
}

void ChangeItemCommand(Node&, const Action& action) {
  const ChangeItemAction& record = As<ChangeItemAction>(action);
  ChangeItem(record.dstItem, record.srcItem);
}

// With nothing held there is no ingredient to tell item1 from item2, so nothing happens.
void CombineItem(Node&, const Action& action) {
  const CombineItemAction& record = As<CombineItemAction>(action);
  const char* held = HeldItemName();
  if (held == nullptr) return;
  // The partner is the ingredient not in the hand: with item1 "rope" and item2 "hook", holding the
  // rope picks the hook, and holding the hook picks the rope. Unlike RemoveItemCommand, this
  // comparison minds letter case.
  const bool heldIsFirst = std::strcmp(held, record.item1) == 0;
  CombineHeldItemWith(heldIsFirst ? record.item2 : record.item1, record.out);
}

void Interface(Node&, const Action& action) {
  g_game->SetInterfaceActive(As<InterfaceAction>(action).active);
}

void ObjectLookAtMe(Node& node, const Action& action) {
  Camera* camera = node.GetCamera();
  // The object is turned towards the camera's position, so both the scene and a camera are needed.
  if (node.scene == nullptr || camera == nullptr) return;
  node.scene->TurnObjectTowards(As<ObjectLookAtMeAction>(action).obj, camera->position);
}

void SetClass(Node&, const Action& action) {
  const SetClassAction& record = As<SetClassAction>(action);
  g_game->SetClass(record.className, EvaluateOperand(record.val));
}

void SetDifficulty(Node&, const Action& action) {
  // ExecuteActions vouches for g_game only, so the configuration needs its own test.
  if (g_config == nullptr) return;
  // Letter case is ignored, and every word other than "easy" selects 1.
  const bool easy = platform::EqualNoCase(As<SetDifficultyAction>(action).difficult, "easy");
  g_config->difficulty = easy ? 0 : 1;
}

void SetFrontLayer(Node& node, const Action& action) {
  node.SetFrontLayersEnabled(As<SetFrontLayerAction>(action).active);
}

void CursorToHotspot(Node& node, const Action& action) {
  node.CursorToHotspot(As<CursorToHotspotAction>(action).id);
}

struct CommandRow {
  int32_t code;
  Handler handler;
};

// One row per record kind; a code without a row is handed to the node.
constexpr CommandRow kCommands[] = {
    {kActionWalk, Walk},
    {kActionWalkScene, WalkScene},
    {kActionPlay, HandToNode},
    {kActionProgram, Program},
    {kActionObjectVisible, ObjectVisible},
    {kActionObjectCursor, ObjectCursor},
    {kActionPlayMusic, PlayMusic},
    {kActionStopMusic, StopMusic},
    {kActionLightSet, LightSet},
    {kActionNarrationFlag, NarrationFlag},
    {kActionPlaySound, PlaySound},
    {kActionRotationDisable, RotationDisable},
    {kActionShowDocument, ShowDocument},
    {kActionTakeDocument, TakeDocument},
    {kActionSetStep, SetStep},
    {kActionIf, If},
    {kActionIfElse, IfElse},
    {kActionElse, HandToNode},
    {kActionSetVariable, SetVariable},
    {kActionIncVariable, IncVariable},
    {kActionDecVariable, DecVariable},
    {kActionAddVariable, AddVariable},
    {kActionSubVariable, SubVariable},
    {kActionStepBack, StepBack},
    {kActionSetLayer, SetLayer},
    {kActionPlayLayer, PlayLayer},
    {kActionUseTest, HandToNode},
    {kActionRemoveItem, RemoveItemCommand},
    {kActionTakeItem, TakeItemCommand},
    {kActionSetCursor, SetHotspotCursor},
    {kActionDisableHotspots, DisableHotspots},
    {kActionEnableHotspots, EnableHotspots},
    {kActionLoadNodeScene, LoadNodeScene},
    {kActionPlayNarration, PlayNarrationCommand},
    {kActionCall, Call},
    {kActionRandom, Random},
    {kActionTimer, Timer},
    {kActionEmptyHand, EmptyHand},
    {kActionLoadNode, LoadNode},
    {kActionFinishLevel, FinishLevel},
    {kActionRotateTo, RotateTo},
    {kActionSendMessage, SendMessage},
    {kActionShowObject, ShowObject},
    {kActionPlayMovie, PlayMovie},
    {kActionPlayObjectAnim, PlayObjectAnim},
    {kActionLockScreen, LockScreen},
    {kActionDefaultLoop, DefaultLoop},
    {kActionOpenInventory, OpenInventory},
    {kActionCloseInventory, CloseInventory},
    {kActionWalkBack, WalkBack},
    {kActionSetFrame, SetFrame},
    {kActionSetLocator, SetLocator},
    {kActionPlaySfx, PlaySfx},
    {kActionStopSfx, StopSfx},
    {kActionSwitch, Switch},
    {kActionCase, HandToNode},
    {kActionOpenDialogue, OpenDialogue},
    {kActionPauseMusic, PauseMusic},
    {kActionFade, Fade},
    {kActionSetRotate, SetRotate},
    {kActionObjectMeshVisible, ObjectMeshVisible},
    {kActionCheckNarrationFlag, CheckNarrationFlag},
    {kActionSetVariableRandom, SetVariableRandom},
    {kActionSetBackNode, SetBackNode},
    {kActionDebugText, DoNothing},
    {kActionDebugVariable, DoNothing},
    {kActionAmbientFx, AmbientFx},
    {kActionRegisterNote, RegisterNote},
    {kActionClockOn, ClockOn},
    {kActionClockOff, ClockOff},
    {kActionChangeItem, ChangeItemCommand},
    {kActionCombineItem, CombineItem},
    {kActionInterface, Interface},
    {kActionObjectLookAtMe, ObjectLookAtMe},
    {kActionSetClass, SetClass},
    {kActionSetDifficulty, SetDifficulty},
    {kActionSetFrontLayer, SetFrontLayer},
    {kActionCursorToHotspot, CursorToHotspot},
};

// Counts on kActionCursorToHotspot being the highest code. A row with a higher code would write
// past the array, which fails the build because kHandlers is evaluated at compile time; raise this
// when adding such a code.
constexpr int kHandlerCount = kActionCursorToHotspot + 1;

struct HandlerTable {
  Handler byCode[kHandlerCount] = {};
  constexpr HandlerTable() {
    // Slots start out null, so a code without a row stays recognisable to HandlerFor. Should two
    // rows share a code, the later one wins without notice.
    for (const CommandRow& row : kCommands) byCode[row.code] = row.handler;
  }
};

constexpr HandlerTable kHandlers;

Handler HandlerFor(int32_t code) {
  // The range is tested before the table is indexed. Negative codes, codes past the end and empty
  // slots all get the fallback, so the caller can call the result without a null test.
  if (code < 0 || code >= kHandlerCount || kHandlers.byCode[code] == nullptr) return HandToNode;
  return kHandlers.byCode[code];
}

// Depth of the runs now active; back at 0 once the outermost run has returned.
int g_nesting = 0;
int g_runs = 0;  // since the outermost run began

}  // namespace

void ExecuteActions(Node* node, const ActionList& list) {
  // Handlers lean on this check: they take the node by reference and use g_game without testing
  // it. The depth is compared before it is raised, so depths 0 to 63 run and the next is refused.
  if (node == nullptr || g_game == nullptr || g_nesting >= kMaxScriptNesting) return;
  // Cleared only at depth 0, so sibling and nested runs draw on one budget. Clearing it at every
  // entry would take away the bound on branching recursion.
  if (g_nesting == 0) g_runs = 0;
  if (g_runs >= kMaxScriptRuns) return;
  // Counted before the loop so that nested runs see it. A list holding an if block that holds
  // another true if makes three runs, with the depth reaching 3.
  ++g_runs;
  ++g_nesting;
  // A handler may re-enter this function before the next record is read, so the list and the node
  // must stay alive and the list unchanged until the loop ends.
  for (const Action* action : list) HandlerFor(action->code)(*node, *action);
  // All early returns lie above the increment, which keeps the pair balanced. A return added
  // inside the loop would leave the depth raised for good, and after 64 of them no script would
  // run.
  --g_nesting;
}

void StartScriptCallback(Node* node, const char* function, float seconds) {
  // Tested before allocating, so nothing has to be released when either global is absent; the
  // function is then simply not scheduled.
  if (g_scriptTimers == nullptr || g_scriptCallback == nullptr) return;
  ScriptCallback* record = new ScriptCallback(node, function);
  // A false result means the list did not take the record, so it is still owned here and has to be
  // deleted. After a successful Add it must not be touched.
  if (!g_scriptTimers->Add(seconds, g_scriptCallback, record)) delete record;
}
