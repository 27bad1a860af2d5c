// Script elements to records: the field readers of every record kind, then the two tables
// that name them (block elements, command keywords), then the parse itself.

#include <cstring>
#include <new>
#include <type_traits>

#include "core/CLocale.h"
#include "platform/AsciiCase.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "world/ActionList.h"
#include "world/ScriptActions.h"

// The attribute is copied into a local pointer first, so when it is absent or cannot be copied the
// old text stays. Only after success is the old block freed and the new one taken over, which lets
// the same field be read twice without leaking.
void OwnedText::Read(XmlElement element, const char* name) {
  char* copy = nullptr;
  if (!DupStringAttribute(element, name, copy)) return;
  MemoryManager::Free(text_);
  text_ = copy;
}

namespace {

// Taking the array by reference fixes its length at kScriptTextSize: a field of another size does
// not compile. The result of the read is dropped, so a record is made even when the attribute is
// absent.
void ReadText(XmlElement element, const char* name, char (&out)[kScriptTextSize]) {
  ReadStringAttribute(element, name, out);
}

// del_hotspot and act_hotspot: `id` names one hotspot, else `from` and `to` a range.
void ReadHotspotRange(XmlElement element, int32_t& from, int32_t& to) {
  // A single `id` becomes a range of one, so `id` 7 gives from 7 and to 7. When it is present,
  // `from` and `to` are not looked at.
  if (ReadIntAttribute(element, "id", from)) {
    to = from;
    return;
  }
  ReadIntAttribute(element, "from", from);
  ReadIntAttribute(element, "to", to);
}

// These are the six characters isspace accepts in the C locale. Comparing them by value keeps the
// result independent of the current locale and works for negative char values too.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void WalkAction::Read(XmlElement element) {
  ReadText(element, "node", node);
  // Notes that the attribute is there, whatever its numbers, so that a walk without `rot` can be
  // told from one that turns to 0, 0.
  hasRot = HasAttribute(element, "rot");
  // The first number goes to pitch and the second to yaw, the same order that rotate_to and
  // set_rotate use.
  ReadVec2Attribute(element, "rot", pitch, yaw);
}

void WalkSceneAction::Read(XmlElement element) {
  ReadText(element, "scene", scene);
  ReadText(element, "node", node);
}

void PlayAction::Read(XmlElement element) {
  ReadText(element, "anim", anim);
  ReadBoolAttribute(element, "loop", loop);
}

void ProgramAction::Read(XmlElement element) { ReadText(element, "cmd", cmd); }

void ObjectVisibleAction::Read(XmlElement element) {
  ReadText(element, "object", object);
  ReadBoolAttribute(element, "visible", visible);
}

void ObjectCursorAction::Read(XmlElement element) {
  ReadText(element, "object", object);
  ReadText(element, "cur", cursor);
}

void LightSetAction::Read(XmlElement element) { ReadIntAttribute(element, "set", set); }

void NarrationFlagAction::Read(XmlElement element) {
  ReadText(element, "id", id);
  ReadBoolAttribute(element, "flag", flag);
}

void PlaySoundAction::Read(XmlElement element) {
  cback.Read(element, "cback");
  // ReadStringAttribute is called directly here, so the size of `sound` is not tied to
  // kScriptTextSize as it is for the fields that go through ReadText.
  ReadStringAttribute(element, "sound", sound);
}

void ShowDocumentAction::Read(XmlElement element) {
  ReadText(element, "doc", doc);
  cback.Read(element, "cback");
}

void TakeDocumentAction::Read(XmlElement element) { ReadText(element, "doc", doc); }

void SetStepAction::Read(XmlElement element) { ReadIntAttribute(element, "id", id); }

// Both parts stay text: nothing is converted to a number or looked up while parsing. The same
// holds for add_var and sub_var.
void SetVariableAction::Read(XmlElement element) {
  ReadText(element, "var", var);
  ReadText(element, "val", val);
}

void IncVariableAction::Read(XmlElement element) { ReadText(element, "var", var); }

void DecVariableAction::Read(XmlElement element) { ReadText(element, "var", var); }

void AddVariableAction::Read(XmlElement element) {
  ReadText(element, "var", var);
  ReadText(element, "val", val);
}

void SubVariableAction::Read(XmlElement element) {
  ReadText(element, "var", var);
  ReadText(element, "val", val);
}

void SetLayerAction::Read(XmlElement element) {
  ReadText(element, "layer", layer);
  ReadBoolAttribute(element, "active", active);
}

void PlayLayerAction::Read(XmlElement element) {
  ReadText(element, "layer", layer);
  ReadBoolAttribute(element, "loop", loop);
  ReadBoolAttribute(element, "back", back);
}

// Two keywords lead here, remove_item and remove_item_from_hand, and both give the record the same
// code, so nothing in it tells which of them the script used.
void RemoveItemAction::Read(XmlElement element) { item.Read(element, "item"); }

void TakeItemAction::Read(XmlElement element) {
  ReadText(element, "item", item);
  ReadBoolAttribute(element, "tohand", toHand);
}

void SetCursorAction::Read(XmlElement element) {
  ReadIntAttribute(element, "id", id);
  ReadText(element, "cur", cursor);
}

// Shares its range rule with act_hotspot. The two records differ in their code and type alone, so
// a change to ReadHotspotRange affects both keywords.
void DisableHotspotsAction::Read(XmlElement element) { ReadHotspotRange(element, from, to); }

void EnableHotspotsAction::Read(XmlElement element) { ReadHotspotRange(element, from, to); }

void LoadNodeSceneAction::Read(XmlElement element) { ReadText(element, "node", node); }

void PlayNarrationAction::Read(XmlElement element) {
  ReadText(element, "id", id);
  cback.Read(element, "cback");
  error.Read(element, "error");
  ReadBoolAttribute(element, "fplay", forcePlay);
}

void CallAction::Read(XmlElement element) { ReadText(element, "func", func); }

void TimerAction::Read(XmlElement element) {
  ReadFloatAttribute(element, "time", time);
  cback.Read(element, "cback");
}

void LoadNodeAction::Read(XmlElement element) {
  ReadText(element, "node", node);
  // Here `rot` is a yes or no, not the pair of angles that walk, rotate_to and set_rotate read
  // under the same name.
  ReadBoolAttribute(element, "rot", keepRot);
}

void FinishLevelAction::Read(XmlElement element) { ReadBoolAttribute(element, "fade", fade); }

void RotateToAction::Read(XmlElement element) {
  cback.Read(element, "cback");
  ReadVec2Attribute(element, "rot", pitch, yaw);
}

void SendMessageAction::Read(XmlElement element) { ReadText(element, "msg", msg); }

void ShowObjectAction::Read(XmlElement element) {
  cback.Read(element, "cback");
  ReadText(element, "obj", obj);
  ReadVec2Attribute(element, "rot", rotX, rotY);
}

void PlayMovieAction::Read(XmlElement element) {
  cback.Read(element, "cback");
  ReadText(element, "movie", movie);
  ReadBoolAttribute(element, "fade", fade);
}

void PlayObjectAnimAction::Read(XmlElement element) {
  // Two attribute names fill one field. `object` is read second, so when an element has both, its
  // text is the one kept.
  ReadText(element, "obj", object);
  ReadText(element, "object", object);
  ReadText(element, "anim", anim);
  ReadBoolAttribute(element, "blend", blend);
}

void LockScreenAction::Read(XmlElement element) { ReadBoolAttribute(element, "lock", lock); }

void DefaultLoopAction::Read(XmlElement element) {
  ReadText(element, "obj", obj);
  ReadText(element, "anim", anim);
  ReadBoolAttribute(element, "morph", morph);
  ReadBoolAttribute(element, "play", play);
  ReadBoolAttribute(element, "dialogue", dialogue);
}

// The `frame` attribute is either a number or the name of a variable, told apart by its first
// character that is not blank. "12" gives frame 12, while "door_step" sets fromVariable and stores
// the name.
void SetFrameAction::Read(XmlElement element) {
  ReadText(element, "anim", anim);
  const char* value = ElementAttribute(element, "frame");
  // Without the attribute, frame, variable and fromVariable all keep the values the record was
  // constructed with.
  if (value == nullptr) return;
  // Blanks are passed over for the test only; both branches then work on the value from its start.
  // The terminating zero is not blank, so the loop ends on an empty value as well.
  const char* first = value;
  while (IsBlank(*first)) ++first;
  // Only a digit counts as the start of a number. Text beginning with a sign, such as "-1", or an
  // empty value therefore takes the variable branch.
  if (*first >= '0' && *first <= '9') {
    frame = CAtoi(value);
  } else {
    fromVariable = true;
    ReadText(element, "frame", variable);
  }
}

void SetLocatorAction::Read(XmlElement element) {
  ReadText(element, "object", object);
  locator.Read(element, "locator");
  ReadVec3Attribute(element, "pos", pos.x, pos.y, pos.z);
  ReadVec4Attribute(element, "rot", rot.x, rot.y, rot.z, rot.w);
}

void PlaySfxAction::Read(XmlElement element) { ReadIntAttribute(element, "id", id); }

void StopSfxAction::Read(XmlElement element) { ReadIntAttribute(element, "id", id); }

void OpenDialogueAction::Read(XmlElement element) {
  ReadText(element, "id", id);
  ReadText(element, "object", object);
  intro.Read(element, "intro");
}

void PauseMusicAction::Read(XmlElement element) { ReadBoolAttribute(element, "pause", pause); }

void FadeAction::Read(XmlElement element) {
  // The word is compared in any letter case: "in" and "IN" both give a fade in, and any other
  // word, such as "out", gives false.
  fadeIn = platform::EqualNoCase(ElementAttribute(element, "type"), "in");
  ReadFloatAttribute(element, "time", time);
  ReadBoolAttribute(element, "sound", sound);
  cback.Read(element, "cback");
}

void SetRotateAction::Read(XmlElement element) {
  ReadVec2Attribute(element, "rot", pitch, yaw);
}

void ObjectMeshVisibleAction::Read(XmlElement element) {
  ReadText(element, "object", object);
  ReadText(element, "mesh", mesh);
  ReadBoolAttribute(element, "visible", visible);
}

void CheckNarrationFlagAction::Read(XmlElement element) {
  ReadText(element, "id", id);
  onTrue.Read(element, "true");
  onFalse.Read(element, "false");
}

// Only the variable's name and the two bounds are stored. No number is drawn while parsing, and
// the bounds are not compared with each other here.
void SetVariableRandomAction::Read(XmlElement element) {
  ReadText(element, "var", var);
  ReadIntAttribute(element, "min", min);
  ReadIntAttribute(element, "max", max);
}

void SetBackNodeAction::Read(XmlElement element) { ReadText(element, "node", node); }

void DebugTextAction::Read(XmlElement element) {
  // The choice goes by presence, not content: an element with an empty `text` still uses that and
  // ignores its `val`.
  text.Read(element, HasAttribute(element, "text") ? "text" : "val");
}

void DebugVariableAction::Read(XmlElement element) { var.Read(element, "var"); }

void AmbientFxAction::Read(XmlElement element) {
  const char* value = ElementAttribute(element, "id");
  // The word "all", in any letter case, is stored as -1 and has to be tested before the conversion
  // to a number. So "All" gives -1 and "4" gives 4; without the attribute, id keeps its initial
  // value.
  if (value != nullptr) id = platform::EqualNoCase(value, "all") ? -1 : CAtoi(value);
  ReadBoolAttribute(element, "active", active);
}

void RegisterNoteAction::Read(XmlElement element) { ReadText(element, "note", note); }

void ClockOnAction::Read(XmlElement element) { cback.Read(element, "cback"); }

void ChangeItemAction::Read(XmlElement element) {
  ReadText(element, "dst_item", dstItem);
  ReadText(element, "src_item", srcItem);
}

void CombineItemAction::Read(XmlElement element) {
  ReadText(element, "item1", item1);
  ReadText(element, "item2", item2);
  ReadText(element, "out", out);
}

void InterfaceAction::Read(XmlElement element) {
  // Both attributes set the same field. As `active` is read after `status`, it decides when the
  // element has both.
  ReadBoolAttribute(element, "status", active);
  ReadBoolAttribute(element, "active", active);
}

void ObjectLookAtMeAction::Read(XmlElement element) { ReadText(element, "obj", obj); }

void SetClassAction::Read(XmlElement element) {
  ReadText(element, "class", className);
  ReadText(element, "val", val);
}

void SetDifficultyAction::Read(XmlElement element) {
  ReadText(element, "difficult", difficult);
}

void SetFrontLayerAction::Read(XmlElement element) { ReadBoolAttribute(element, "active", active); }

void CursorToHotspotAction::Read(XmlElement element) { ReadIntAttribute(element, "id", id); }

void IfAction::Read(XmlElement element) { exp.Read(element, "exp"); }

void UseTestAction::Read(XmlElement element) { ReadText(element, "item", item); }

// This record holds its branches itself: each `rnd` child becomes one RandomBranch with its own
// range and its own action list. Nothing is chosen here; low and high keep the range of the whole
// draw.
void RandomAction::Read(XmlElement element) {
  // The draw happens when the script runs, from the generator as seeded here.
  platform::SeedRand(platform::TickCount());
  ReadInt2Attribute(element, "range", low, high);
  int places = 0;
  // Counts every child node, comments and text included. That is at least the number of `rnd`
  // elements, so branchCount cannot run past the end of the array in the loop below.
  for (const TiXmlNode* node = element.Get()->FirstChild(); node != nullptr;
       node = node->NextSibling()) {
    ++places;
  }
  // Without children no array is allocated and branchCount stays as constructed.
  if (places == 0) return;
  try {
    branches = new RandomBranch[places];
  } catch (const std::bad_alloc&) {
    // When memory runs out the record is still returned and joins its list, with its range but
    // without branches.
    return;
  }
  for (XmlElement rnd = element.FirstChild("rnd"); rnd; rnd = rnd.Next("rnd")) {
    // The place is taken before the attributes are read, so a `rnd` with neither `range` nor `val`
    // still counts as a branch and keeps its default bounds.
    RandomBranch& branch = branches[branchCount++];
    if (HasAttribute(rnd, "range")) {
      // `range` goes before `val`. A range of 1 and 30 gives low 1 and high 30, while `val` 5
      // gives low 5 and high 5.
      ReadInt2Attribute(rnd, "range", branch.low, branch.high);
    } else if (ReadIntAttribute(rnd, "val", branch.low)) {
      branch.high = branch.low;
    }
    // The branch's actions go through the ordinary parse, so a branch may hold commands and
    // blocks, another random among them.
    ParseActionList(branch.list, rnd);
  }
}

void SwitchAction::Read(XmlElement element) { var.Read(element, "var"); }

// A case becomes a record of its own in the list of the element around it. Its value must be a
// whole number, and nothing here checks that the enclosing element is a switch.
void CaseAction::Read(XmlElement element) { ReadIntAttribute(element, "val", val); }

namespace {

// Makes one record of the given kind from its element; null when memory ran out.
template <typename Record>
Action* MakeRecord(int32_t code, XmlElement element) {
  // Declared outside the try block because it is used after it; only the allocation and
  // construction are guarded.
  Record* record = nullptr;
  try {
    record = new Record(code);
  } catch (const std::bad_alloc&) {
    // The null goes straight to ActionList::Append through the callers, so making a record needs
    // no check of its own there.
    return nullptr;
  }
  // A kind that has no Read(XmlElement) compiles all the same, with the call left out. A Read with
  // a different parameter list would be skipped just as silently, so new kinds must keep this
  // signature.
  if constexpr (requires(Record& r, XmlElement e) { r.Read(e); }) record->Read(element);
  // Blocks parse their children here, after their own attributes. This makes the parse recursive:
  // ParseActionList calls MakeRecord, which calls ParseActionList again, one level deeper for each
  // nested block.
  if constexpr (std::is_base_of_v<BlockAction, Record>) ParseActionList(record->list, element);
  return record;
}

// An element name (a block) or a cmd name (a keyword), its code and its record's maker.
struct ScriptName {
  const char* name;
  // Handed to the record's constructor. It need not be unique within a table, as the two
  // remove_item rows show.
  int32_t code;
  // Points to one MakeRecord instantiation, so a row ties a name to a C++ type and the parse needs
  // no switch over the codes.
  Action* (*make)(int32_t code, XmlElement element);
};

// Names matched against the child elements themselves. `rnd` has no row because RandomAction reads
// it directly; met anywhere else it is passed over like an unknown element.
constexpr ScriptName kBlocks[] = {
    {"if", kActionIf, MakeRecord<IfAction>},
    {"ifelse", kActionIfElse, MakeRecord<IfElseAction>},
    {"else", kActionElse, MakeRecord<ElseAction>},
    {"use_test", kActionUseTest, MakeRecord<UseTestAction>},
    {"random", kActionRandom, MakeRecord<RandomAction>},
    {"switch", kActionSwitch, MakeRecord<SwitchAction>},
    {"case", kActionCase, MakeRecord<CaseAction>},
};

// Names matched against the `name` attribute of a `cmd`. The compiler does not check that the code
// and the record type of a row belong together, so both must be changed in step. Attribute readers
// without a row here or in kBlocks are not reached by the parse.
constexpr ScriptName kKeywords[] = {
    {"walk", kActionWalk, MakeRecord<WalkAction>},
    {"walk_scn", kActionWalkScene, MakeRecord<WalkSceneAction>},
    {"play", kActionPlay, MakeRecord<PlayAction>},
    {"program", kActionProgram, MakeRecord<ProgramAction>},
    {"obj_vis", kActionObjectVisible, MakeRecord<ObjectVisibleAction>},
    {"obj_cur", kActionObjectCursor, MakeRecord<ObjectCursorAction>},
    {"play_music", kActionPlayMusic, MakeRecord<PlayMusicAction>},
    {"stop_music", kActionStopMusic, MakeRecord<StopMusicAction>},
    {"light_set", kActionLightSet, MakeRecord<LightSetAction>},
    {"narr_flag", kActionNarrationFlag, MakeRecord<NarrationFlagAction>},
    {"play_snd", kActionPlaySound, MakeRecord<PlaySoundAction>},
    {"rot_disable", kActionRotationDisable, MakeRecord<RotationDisableAction>},
    {"show_docu", kActionShowDocument, MakeRecord<ShowDocumentAction>},
    {"take_docu", kActionTakeDocument, MakeRecord<TakeDocumentAction>},
    {"set_step", kActionSetStep, MakeRecord<SetStepAction>},
    {"set_var", kActionSetVariable, MakeRecord<SetVariableAction>},
    {"inc_var", kActionIncVariable, MakeRecord<IncVariableAction>},
    {"dec_var", kActionDecVariable, MakeRecord<DecVariableAction>},
    {"add_var", kActionAddVariable, MakeRecord<AddVariableAction>},
    {"sub_var", kActionSubVariable, MakeRecord<SubVariableAction>},
    {"step_back", kActionStepBack, MakeRecord<StepBackAction>},
    {"set_layer", kActionSetLayer, MakeRecord<SetLayerAction>},
    {"play_layer", kActionPlayLayer, MakeRecord<PlayLayerAction>},
    {"remove_item", kActionRemoveItem, MakeRecord<RemoveItemAction>},
    {"remove_item_from_hand", kActionRemoveItem, MakeRecord<RemoveItemAction>},
    {"take_item", kActionTakeItem, MakeRecord<TakeItemAction>},
    {"set_cursor", kActionSetCursor, MakeRecord<SetCursorAction>},
    {"del_hotspot", kActionDisableHotspots, MakeRecord<DisableHotspotsAction>},
    {"act_hotspot", kActionEnableHotspots, MakeRecord<EnableHotspotsAction>},
    {"load_vrnode", kActionLoadNodeScene, MakeRecord<LoadNodeSceneAction>},
    {"play_narr", kActionPlayNarration, MakeRecord<PlayNarrationAction>},
    {"call", kActionCall, MakeRecord<CallAction>},
    {"timer", kActionTimer, MakeRecord<TimerAction>},
    {"empty_hand", kActionEmptyHand, MakeRecord<EmptyHandAction>},
    {"load_node", kActionLoadNode, MakeRecord<LoadNodeAction>},
    {"finish_level", kActionFinishLevel, MakeRecord<FinishLevelAction>},
    {"rotate_to", kActionRotateTo, MakeRecord<RotateToAction>},
    {"send_msg", kActionSendMessage, MakeRecord<SendMessageAction>},
    {"show_obj", kActionShowObject, MakeRecord<ShowObjectAction>},
    {"play_movie", kActionPlayMovie, MakeRecord<PlayMovieAction>},
    {"play_obj_anim", kActionPlayObjectAnim, MakeRecord<PlayObjectAnimAction>},
    {"lock_scr", kActionLockScreen, MakeRecord<LockScreenAction>},
    {"default_loop", kActionDefaultLoop, MakeRecord<DefaultLoopAction>},
    {"open_inventory", kActionOpenInventory, MakeRecord<OpenInventoryAction>},
    {"close_inventory", kActionCloseInventory, MakeRecord<CloseInventoryAction>},
    {"walk_back", kActionWalkBack, MakeRecord<WalkBackAction>},
    {"set_frame", kActionSetFrame, MakeRecord<SetFrameAction>},
    {"set_locator", kActionSetLocator, MakeRecord<SetLocatorAction>},
    {"play_sfx", kActionPlaySfx, MakeRecord<PlaySfxAction>},
    {"stop_sfx", kActionStopSfx, MakeRecord<StopSfxAction>},
    {"open_dialogue", kActionOpenDialogue, MakeRecord<OpenDialogueAction>},
    {"pause_music", kActionPauseMusic, MakeRecord<PauseMusicAction>},
    {"fade", kActionFade, MakeRecord<FadeAction>},
    {"set_rotate", kActionSetRotate, MakeRecord<SetRotateAction>},
    {"obj_mesh_vis", kActionObjectMeshVisible, MakeRecord<ObjectMeshVisibleAction>},
    {"check_narr_flag", kActionCheckNarrationFlag, MakeRecord<CheckNarrationFlagAction>},
    {"set_var_rnd", kActionSetVariableRandom, MakeRecord<SetVariableRandomAction>},
    {"set_back_node", kActionSetBackNode, MakeRecord<SetBackNodeAction>},
    {"debug_text", kActionDebugText, MakeRecord<DebugTextAction>},
    {"debug_variable", kActionDebugVariable, MakeRecord<DebugVariableAction>},
    {"ambient_fx", kActionAmbientFx, MakeRecord<AmbientFxAction>},
    {"reg_note", kActionRegisterNote, MakeRecord<RegisterNoteAction>},
    {"clock_on", kActionClockOn, MakeRecord<ClockOnAction>},
    {"clock_off", kActionClockOff, MakeRecord<ClockOffAction>},
    {"change_item", kActionChangeItem, MakeRecord<ChangeItemAction>},
    {"combine_item", kActionCombineItem, MakeRecord<CombineItemAction>},
    {"interface", kActionInterface, MakeRecord<InterfaceAction>},
    {"obj_look_at_me", kActionObjectLookAtMe, MakeRecord<ObjectLookAtMeAction>},
    {"set_class", kActionSetClass, MakeRecord<SetClassAction>},
    {"set_difficult", kActionSetDifficulty, MakeRecord<SetDifficultyAction>},
    {"set_front_layer", kActionSetFrontLayer, MakeRecord<SetFrontLayerAction>},
    {"cursor_to_hotspot", kActionCursorToHotspot, MakeRecord<CursorToHotspotAction>},
};

// Searches from the top and compares exactly, letter case included, so "Walk" does not find
// "walk". With two rows of one name the first would win. N is taken from the table, so a new row
// needs no count changed elsewhere.
template <size_t N>
const ScriptName* Find(const ScriptName (&table)[N], const char* name) {
  for (const ScriptName& entry : table) {
    if (std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

}  // namespace

// Replaces the content of the list with the records of the element's children, in document order.
// The result is true on every path, so it does not tell whether each child became a record.
bool ParseActionList(ActionList& list, XmlElement element) {
  // Clearing comes before the test for a missing element, so a list that is parsed again without
  // one ends up empty instead of keeping its old actions.
  list.Clear();
  if (!element) return true;
  int places = 0;
  // An upper bound, since comments, text and unknown elements are counted too. One Reserve call
  // then covers the whole loop.
  for (const TiXmlNode* node = element.Get()->FirstChild(); node != nullptr;
       node = node->NextSibling()) {
    ++places;
  }
  // Without memory for the places the list stays empty; a record that finds none is dropped
  // and the list keeps those made before it.
  if (places == 0 || !list.Reserve(places)) return true;
  for (const TiXmlNode* node = element.Get()->FirstChild(); node != nullptr;
       node = node->NextSibling()) {
    // Nodes that are not elements, such as comments and text, convert to an empty XmlElement and
    // are skipped.
    const XmlElement child = XmlElement::FromNode(node);
    if (!child) continue;
    const char* name = child.Name();
    if (std::strcmp(name, "cmd") == 0) {
      // The result is ignored: a command with an unknown keyword adds no record, and the commands
      // after it are still parsed.
      ParseCommand(list, child);
    } else if (const ScriptName* block = Find(kBlocks, name)) {
      // The maker parses the block's whole subtree before Append runs, so a block enters the list
      // complete with its nested records.
      list.Append(block->make(block->code, child));
    }
  }
  return true;
}

// Adds at most one record to the end of the list and, unlike ParseActionList, does not clear it
// first. False means that the keyword is unknown or that Append refused the record.
bool ParseCommand(ActionList& list, XmlElement cmd) {
  // Zeroed so that the search compares a terminated string even when the element has no `name`.
  char name[kScriptTextSize] = {};
  ReadStringAttribute(cmd, "name", name);
  const ScriptName* keyword = Find(kKeywords, name);
  if (keyword == nullptr) return false;
  return list.Append(keyword->make(keyword->code, cmd));
}
