/*
 * Turns a list of script actions into indented text, one line per record, so that a whole tree of
 * commands can be compared or read as a string. DumpActions starts at depth 0; DumpList walks a
 * list and DumpRecord picks the fields by the record's code, then goes back into DumpList for the
 * commands nested in a block. All of them append to the same output string, so a block's own line
 * must be written before its nested list. Line builds the text of a single record through chained
 * calls.
 */
#include "ScriptDump.h"

#include <cstdio>

#include "world/ScriptActions.h"

namespace {

// One record's line: fields appended in the order of the record kind.
class Line {
 public:
  // The code number and the keyword both go in, so a record filed under the wrong code shows up in
  // the text. There is no trailing blank, because each field brings its own leading one.
  Line(int code, const char* keyword) { text_ = std::to_string(code) + " " + keyword; }

  // Adds a field in quotes: Text("node", "hall") appends a blank and then node="hall". The value
  // must not be null, since it is joined to a std::string; text that may be unset goes through
  // Owned instead. Quotes inside the value are not escaped.
  Line& Text(const char* name, const char* value) {
    text_ += std::string(" ") + name + "=\"" + value + "\"";
    return *this;
  }
  // Unset text is written as a bare none, without quotes. That keeps three states apart: none for
  // unset, "" for set but empty, and "none" for text that really holds that word.
  Line& Owned(const char* name, const OwnedText& value) {
    if (!value) {
      text_ += std::string(" ") + name + "=none";
      return *this;
    }
    return Text(name, value.Get());
  }
  Line& Int(const char* name, int value) {
    text_ += std::string(" ") + name + "=" + std::to_string(value);
    return *this;
  }
  Line& Float(const char* name, float value) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros, so 90.0f gives 90, 0.1f gives 0.1
    // and 1234567.0f gives 1.23457e+06. Values that differ only beyond the sixth digit look the
    // same. The longest such result, with sign and exponent, fits well within 32 bytes.
    std::snprintf(buf, sizeof(buf), "%g", static_cast<double>(value));
    text_ += std::string(" ") + name + "=" + buf;
    return *this;
  }
  Line& Flag(const char* name, bool value) {
    text_ += std::string(" ") + name + "=" + (value ? "true" : "false");
    return *this;
  }
  // The reference points into this Line, which in the chains below is a temporary that dies at the
  // end of the statement. Callers therefore have to copy the string, as the assignments to line
  // do; a stored reference would dangle.
  const std::string& Str() const { return text_; }

 private:
  std::string text_;
};

// Nothing is checked at run time: the cast is valid only if the record really is of the named
// type. DumpRecord relies on the code for that, so the type given here must always belong to the
// case label it stands under.
template <typename Record>
const Record& As(const Action& action) {
  return static_cast<const Record&>(action);
}

// Declared ahead because DumpRecord and DumpList call each other.
void DumpList(const ActionList& list, int depth, std::string& out);

// The line of one record, and the sub-list it holds when it is a block.
void DumpRecord(const Action& action, int depth, std::string& out) {
  const int code = action.code;
  // Stays null for records without nested commands. Block cases point it at the list inside the
  // record, which is not copied, and the shared tail of this function prints it.
  const ActionList* sub = nullptr;
  std::string line;
  switch (code) {
    // A case that declares a reference needs its own braces; without them later labels would jump
    // past the initialization, which does not compile. Kinds with one field or none do the cast
    // inline and need no braces.
    case kActionWalk: {
      const auto& a = As<WalkAction>(action);
      line = Line(code, "walk").Text("node", a.node).Float("pitch", a.pitch)
                 .Float("yaw", a.yaw).Flag("hasRot", a.hasRot).Str();
      break;
    }
    case kActionWalkScene: {
      const auto& a = As<WalkSceneAction>(action);
      line = Line(code, "walk_scn").Text("scene", a.scene).Text("node", a.node).Str();
      break;
    }
    case kActionPlay: {
      const auto& a = As<PlayAction>(action);
      line = Line(code, "play").Text("anim", a.anim).Flag("loop", a.loop).Str();
      break;
    }
    case kActionProgram:
      line = Line(code, "program").Text("cmd", As<ProgramAction>(action).cmd).Str();
      break;
    case kActionObjectVisible: {
      const auto& a = As<ObjectVisibleAction>(action);
      line = Line(code, "obj_vis").Text("object", a.object).Flag("visible", a.visible).Str();
      break;
    }
    case kActionObjectCursor: {
      const auto& a = As<ObjectCursorAction>(action);
      line = Line(code, "obj_cur").Text("object", a.object).Text("cursor", a.cursor).Str();
      break;
    }
    case kActionPlayMusic: line = Line(code, "play_music").Str(); break;
    case kActionStopMusic: line = Line(code, "stop_music").Str(); break;
    case kActionLightSet:
      line = Line(code, "light_set").Int("set", As<LightSetAction>(action).set).Str();
      break;
    case kActionNarrationFlag: {
      const auto& a = As<NarrationFlagAction>(action);
      line = Line(code, "narr_flag").Text("id", a.id).Flag("flag", a.flag).Str();
      break;
    }
    // The field order belongs to each kind and is not uniform: here the callback precedes the
    // sound, while show_docu puts it after the document. Reordering the calls changes the
    // resulting text.
    case kActionPlaySound: {
      const auto& a = As<PlaySoundAction>(action);
      line = Line(code, "play_snd").Owned("cback", a.cback).Text("sound", a.sound).Str();
      break;
    }
    case kActionRotationDisable: line = Line(code, "rot_disable").Str(); break;
    case kActionShowDocument: {
      const auto& a = As<ShowDocumentAction>(action);
      line = Line(code, "show_docu").Text("doc", a.doc).Owned("cback", a.cback).Str();
      break;
    }
    case kActionTakeDocument:
      line = Line(code, "take_docu").Text("doc", As<TakeDocumentAction>(action).doc).Str();
      break;
    case kActionSetStep:
      line = Line(code, "set_step").Int("id", As<SetStepAction>(action).id).Str();
      break;
    case kActionSetVariable: {
      const auto& a = As<SetVariableAction>(action);
      line = Line(code, "set_var").Text("var", a.var).Text("val", a.val).Str();
      break;
    }
    case kActionIncVariable:
      line = Line(code, "inc_var").Text("var", As<IncVariableAction>(action).var).Str();
      break;
    case kActionDecVariable:
      line = Line(code, "dec_var").Text("var", As<DecVariableAction>(action).var).Str();
      break;
    case kActionAddVariable: {
      const auto& a = As<AddVariableAction>(action);
      line = Line(code, "add_var").Text("var", a.var).Text("val", a.val).Str();
      break;
    }
    case kActionSubVariable: {
      const auto& a = As<SubVariableAction>(action);
      line = Line(code, "sub_var").Text("var", a.var).Text("val", a.val).Str();
      break;
    }
    case kActionStepBack: line = Line(code, "step_back").Str(); break;
    case kActionSetLayer: {
      const auto& a = As<SetLayerAction>(action);
      line = Line(code, "set_layer").Text("layer", a.layer).Flag("active", a.active).Str();
      break;
    }
    case kActionPlayLayer: {
      const auto& a = As<PlayLayerAction>(action);
      line = Line(code, "play_layer").Text("layer", a.layer).Flag("loop", a.loop)
                 .Flag("back", a.back).Str();
      break;
    }
    // The item goes through Owned here and may print as none, whereas take_item below writes its
    // item through Text and needs a real string.
    case kActionRemoveItem:
      line = Line(code, "remove_item").Owned("item", As<RemoveItemAction>(action).item).Str();
      break;
    case kActionTakeItem: {
      const auto& a = As<TakeItemAction>(action);
      line = Line(code, "take_item").Text("item", a.item).Flag("toHand", a.toHand).Str();
      break;
    }
    case kActionSetCursor: {
      const auto& a = As<SetCursorAction>(action);
      line = Line(code, "set_cursor").Int("id", a.id).Text("cursor", a.cursor).Str();
      break;
    }
    // Keywords are spelled out by hand and do not follow the enumerator names, as with del_hotspot
    // and act_hotspot here. Renaming an enumerator leaves the output as it was.
    case kActionDisableHotspots: {
      const auto& a = As<DisableHotspotsAction>(action);
      line = Line(code, "del_hotspot").Int("from", a.from).Int("to", a.to).Str();
      break;
    }
    case kActionEnableHotspots: {
      const auto& a = As<EnableHotspotsAction>(action);
      line = Line(code, "act_hotspot").Int("from", a.from).Int("to", a.to).Str();
      break;
    }
    case kActionLoadNodeScene:
      line = Line(code, "load_vrnode").Text("node", As<LoadNodeSceneAction>(action).node).Str();
      break;
    // The two optional texts are independent, so either, both or neither may print as none.
    case kActionPlayNarration: {
      const auto& a = As<PlayNarrationAction>(action);
      line = Line(code, "play_narr").Text("id", a.id).Owned("cback", a.cback)
                 .Owned("error", a.error).Flag("forcePlay", a.forcePlay).Str();
      break;
    }
    case kActionCall:
      line = Line(code, "call").Text("func", As<CallAction>(action).func).Str();
      break;
    case kActionTimer: {
      const auto& a = As<TimerAction>(action);
      line = Line(code, "timer").Float("time", a.time).Owned("cback", a.cback).Str();
      break;
    }
    case kActionEmptyHand: line = Line(code, "empty_hand").Str(); break;
    case kActionLoadNode: {
      const auto& a = As<LoadNodeAction>(action);
      line = Line(code, "load_node").Text("node", a.node).Flag("keepRot", a.keepRot).Str();
      break;
    }
    case kActionFinishLevel:
      line = Line(code, "finish_level").Flag("fade", As<FinishLevelAction>(action).fade).Str();
      break;
    case kActionRotateTo: {
      const auto& a = As<RotateToAction>(action);
      line = Line(code, "rotate_to").Owned("cback", a.cback).Float("pitch", a.pitch)
                 .Float("yaw", a.yaw).Str();
      break;
    }
    case kActionSendMessage:
      line = Line(code, "send_msg").Text("msg", As<SendMessageAction>(action).msg).Str();
      break;
    case kActionShowObject: {
      const auto& a = As<ShowObjectAction>(action);
      line = Line(code, "show_obj").Owned("cback", a.cback).Text("obj", a.obj)
                 .Float("rotX", a.rotX).Float("rotY", a.rotY).Str();
      break;
    }
    case kActionPlayMovie: {
      const auto& a = As<PlayMovieAction>(action);
      line = Line(code, "play_movie").Owned("cback", a.cback).Text("movie", a.movie)
                 .Flag("fade", a.fade).Str();
      break;
    }
    case kActionPlayObjectAnim: {
      const auto& a = As<PlayObjectAnimAction>(action);
      line = Line(code, "play_obj_anim").Text("object", a.object).Text("anim", a.anim)
                 .Flag("blend", a.blend).Str();
      break;
    }
    case kActionLockScreen:
      line = Line(code, "lock_scr").Flag("lock", As<LockScreenAction>(action).lock).Str();
      break;
    case kActionDefaultLoop: {
      const auto& a = As<DefaultLoopAction>(action);
      line = Line(code, "default_loop").Text("obj", a.obj).Text("anim", a.anim)
                 .Flag("morph", a.morph).Flag("play", a.play).Flag("dialogue", a.dialogue).Str();
      break;
    }
    case kActionOpenInventory: line = Line(code, "open_inventory").Str(); break;
    case kActionCloseInventory: line = Line(code, "close_inventory").Str(); break;
    case kActionWalkBack: line = Line(code, "walk_back").Str(); break;
    // Both the frame and the variable are printed whatever fromVariable holds, so variable must
    // point to a string even when the flag is false.
    case kActionSetFrame: {
      const auto& a = As<SetFrameAction>(action);
      line = Line(code, "set_frame").Text("anim", a.anim).Flag("fromVariable", a.fromVariable)
                 .Int("frame", a.frame).Text("variable", a.variable).Str();
      break;
    }
    // The position and the four rotation parts are printed even when the locator is none, so the
    // line has the same fields for each record of this kind.
    case kActionSetLocator: {
      const auto& a = As<SetLocatorAction>(action);
      line = Line(code, "set_locator").Text("object", a.object).Owned("locator", a.locator)
                 .Float("pos.x", a.pos.x).Float("pos.y", a.pos.y).Float("pos.z", a.pos.z)
                 .Float("rot.x", a.rot.x).Float("rot.y", a.rot.y).Float("rot.z", a.rot.z)
                 .Float("rot.w", a.rot.w).Str();
      break;
    }
    case kActionPlaySfx:
      line = Line(code, "play_sfx").Int("id", As<PlaySfxAction>(action).id).Str();
      break;
    case kActionStopSfx:
      line = Line(code, "stop_sfx").Int("id", As<StopSfxAction>(action).id).Str();
      break;
    case kActionOpenDialogue: {
      const auto& a = As<OpenDialogueAction>(action);
      line = Line(code, "open_dialogue").Text("id", a.id).Text("object", a.object)
                 .Owned("intro", a.intro).Str();
      break;
    }
    case kActionPauseMusic:
      line = Line(code, "pause_music").Flag("pause", As<PauseMusicAction>(action).pause).Str();
      break;
    case kActionFade: {
      const auto& a = As<FadeAction>(action);
      line = Line(code, "fade").Flag("fadeIn", a.fadeIn).Float("time", a.time)
                 .Flag("sound", a.sound).Owned("cback", a.cback).Str();
      break;
    }
    case kActionSetRotate: {
      const auto& a = As<SetRotateAction>(action);
      line = Line(code, "set_rotate").Float("pitch", a.pitch).Float("yaw", a.yaw).Str();
      break;
    }
    case kActionObjectMeshVisible: {
      const auto& a = As<ObjectMeshVisibleAction>(action);
      line = Line(code, "obj_mesh_vis").Text("object", a.object).Text("mesh", a.mesh)
                 .Flag("visible", a.visible).Str();
      break;
    }
    case kActionCheckNarrationFlag: {
      const auto& a = As<CheckNarrationFlagAction>(action);
      line = Line(code, "check_narr_flag").Text("id", a.id).Owned("onTrue", a.onTrue)
                 .Owned("onFalse", a.onFalse).Str();
      break;
    }
    // The bounds are printed as stored, without ordering them or checking that min is below max.
    case kActionSetVariableRandom: {
      const auto& a = As<SetVariableRandomAction>(action);
      line = Line(code, "set_var_rnd").Text("var", a.var).Int("min", a.min).Int("max", a.max)
                 .Str();
      break;
    }
    case kActionSetBackNode:
      line = Line(code, "set_back_node").Text("node", As<SetBackNodeAction>(action).node).Str();
      break;
    case kActionDebugText:
      line = Line(code, "debug_text").Owned("text", As<DebugTextAction>(action).text).Str();
      break;
    case kActionDebugVariable:
      line = Line(code, "debug_variable").Owned("var", As<DebugVariableAction>(action).var)
                 .Str();
      break;
    case kActionAmbientFx: {
      const auto& a = As<AmbientFxAction>(action);
      line = Line(code, "ambient_fx").Int("id", a.id).Flag("active", a.active).Str();
      break;
    }
    case kActionRegisterNote:
      line = Line(code, "reg_note").Text("note", As<RegisterNoteAction>(action).note).Str();
      break;
    case kActionClockOn:
      line = Line(code, "clock_on").Owned("cback", As<ClockOnAction>(action).cback).Str();
      break;
    case kActionClockOff: line = Line(code, "clock_off").Str(); break;
    case kActionChangeItem: {
      const auto& a = As<ChangeItemAction>(action);
      line = Line(code, "change_item").Text("dstItem", a.dstItem).Text("srcItem", a.srcItem)
                 .Str();
      break;
    }
    case kActionCombineItem: {
      const auto& a = As<CombineItemAction>(action);
      line = Line(code, "combine_item").Text("item1", a.item1).Text("item2", a.item2)
                 .Text("out", a.out).Str();
      break;
    }
    case kActionInterface:
      line = Line(code, "interface").Flag("active", As<InterfaceAction>(action).active).Str();
      break;
    case kActionObjectLookAtMe:
      line = Line(code, "obj_look_at_me").Text("obj", As<ObjectLookAtMeAction>(action).obj)
                 .Str();
      break;
    case kActionSetClass: {
      const auto& a = As<SetClassAction>(action);
      line = Line(code, "set_class").Text("className", a.className).Text("val", a.val).Str();
      break;
    }
    // The shorter spelling of both keyword and field name is part of the output, so correcting it
    // would change the text for these records.
    case kActionSetDifficulty:
      line = Line(code, "set_difficult")
                 .Text("difficult", As<SetDifficultyAction>(action).difficult).Str();
      break;
    case kActionSetFrontLayer:
      line = Line(code, "set_front_layer").Flag("active", As<SetFrontLayerAction>(action).active)
                 .Str();
      break;
    case kActionCursorToHotspot:
      line = Line(code, "cursor_to_hotspot").Int("id", As<CursorToHotspotAction>(action).id)
                 .Str();
      break;
    // Only the condition goes on this line. Setting sub makes the nested commands follow one level
    // deeper, and the other single-list blocks below work the same way.
    case kActionIf: {
      const auto& a = As<IfAction>(action);
      line = Line(code, "if").Owned("exp", a.exp).Str();
      sub = &a.list;
      break;
    }
    case kActionIfElse:
      line = Line(code, "ifelse").Str();
      sub = &As<IfElseAction>(action).list;
      break;
    case kActionElse:
      line = Line(code, "else").Str();
      sub = &As<ElseAction>(action).list;
      break;
    case kActionUseTest: {
      const auto& a = As<UseTestAction>(action);
      line = Line(code, "use_test").Text("item", a.item).Str();
      sub = &a.list;
      break;
    }
    case kActionSwitch: {
      const auto& a = As<SwitchAction>(action);
      line = Line(code, "switch").Owned("var", a.var).Str();
      sub = &a.list;
      break;
    }
    // When cases sit in the list of a switch at depth 0, the switch has no indent, each case gets
    // two blanks and the commands of a case get four.
    case kActionCase: {
      const auto& a = As<CaseAction>(action);
      line = Line(code, "case").Int("val", a.val).Str();
      sub = &a.list;
      break;
    }
    // This kind holds an array of branches, each with its own list, which a single sub pointer
    // cannot describe. It therefore writes to out directly and bypasses line and the shared tail.
    case kActionRandom: {
      const auto& a = As<RandomAction>(action);
      out += std::string(2 * depth, ' ') + Line(code, "random").Int("low", a.low)
                 .Int("high", a.high).Int("branchCount", a.branchCount).Str() + "\n";
      // branchCount is the only bound on the array, so it must match the number of branches
      // present. With zero, just the heading line is written.
      for (int i = 0; i < a.branchCount; ++i) {
        const RandomBranch& b = a.branches[i];
        // A branch is not an action and has no code, so its line starts with the bare word rnd.
        // For a random record at depth 1 the heading gets two blanks, each branch four, and the
        // commands in it, dumped at depth 3, get six.
        out += std::string(2 * depth + 2, ' ') + "rnd low=" + std::to_string(b.low) +
               " high=" + std::to_string(b.high) + "\n";
        DumpList(b.list, depth + 2, out);
      }
      // Leaving with break would reach the shared tail with line still empty and add a line of
      // nothing but indent.
      return;
    }
    // A code without a case still gets a line with its number, so the record stays visible in the
    // dump. Its fields are left out, because without a known type there is nothing to cast to.
    default:
      line = std::to_string(code) + " unknown";
      break;
  }
  // The record's line has to be appended before the nested list, or the commands would appear
  // above the block that holds them. Depth starts at 0 and only grows, so the count of blanks is
  // never negative.
  out += std::string(2 * depth, ' ') + line + "\n";
  if (sub != nullptr) DumpList(*sub, depth + 1, out);
}

// Records keep their list order, and an empty list adds nothing. Each pointer is dereferenced
// without a check, so the list must not hold null entries.
void DumpList(const ActionList& list, int depth, std::string& out) {
  for (const Action* action : list) DumpRecord(*action, depth, out);
}

}  // namespace

// Each line ends with a line break, the last one too, and an empty list gives an empty string. The
// list is only read and stays with the caller.
std::string DumpActions(const ActionList& list) {
  std::string out;
  DumpList(list, 0, out);
  return out;
}
