// The script executor through a recording node, controller and game: each command makes
// exactly the call it stands for, conditions combine left to right, blocks pick their branch,
// the hooks and item use ask scripts first and the controller after, and callbacks arrive
// through the game's timer list on the game clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ScriptRecording.h"
#include "audio/SoundCallback.h"
#include "TextStream.h"
#include "core/Config.h"
#include "core/GameClock.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "world/ActionList.h"
#include "world/MissingPiece.h"
#include "world/Scene.h"
#include "world/ScriptActions.h"
#include "world/ScriptCallback.h"
#include "world/ScriptExecutor.h"
#include "world/ScriptTimerList.h"

namespace {

// Variables declared without def start at 0, while count starts at 7 and frame at 12, so a command
// that reads a variable gives a number that no plain default could give. Members of a class are
// addressed with a dot, as in door.cellar. The combine hooks read their verdict from
// system.retval.
const char* const kVariables =
    "<variables>"
    "<class name=\"system\"><var name=\"retval\"/></class>"
    "<var name=\"a\"/><var name=\"b\"/><var name=\"c\"/><var name=\"x\"/><var name=\"y\"/>"
    "<var name=\"count\" def=\"7\"/><var name=\"frame\" def=\"12\"/>"
    "<class name=\"door\"><var name=\"kitchen\"/><var name=\"cellar\"/></class>"
    "</variables>";

using Calls = std::vector<std::string>;

// The scene operations scripts reach, one log line a call ("Scene.StepBack()").
class RecordingScene : public Scene {
 public:
  // Keeps a reference to the caller's log, so the log has to outlive this scene.
  explicit RecordingScene(CallLog& log) : log_(log) {}
  // A null rotation leaves the numbers out of the line, so a test can tell a walk without rot from
  // one that turns to 0,0.
  void GoToNode(const char* node, const Vector2* rotation) override {
    Add("GoToNode(" + std::string(node) +
        (rotation != nullptr ? "," + Num(rotation->x) + "," + Num(rotation->y) : "") + ")");
  }
  void StepBack() override { Add("StepBack()"); }
  void RestartMusic() override { Add("RestartMusic()"); }
  void StopMusic() override { Add("StopMusic()"); }
  void SelectLightSet(int index) override { Add("SelectLightSet(" + std::to_string(index) + ")"); }
  void SetBackNode(const char* node) override { Add("SetBackNode(" + std::string(node) + ")"); }
  void SetRotationEnabled(bool enabled) override {
    Add(std::string("SetRotationEnabled(") + (enabled ? "true" : "false") + ")");
  }
  // No turn starts, so no callback waits for one.
  float TurnCameraTo(float pitch, float yaw) override {
    Add("TurnCameraTo(" + Num(pitch) + "," + Num(yaw) + ")");
    return -1.0f;
  }
  // The two flags are left out of the line, so the tests here pin the object and the animation but
  // not how the loop is started.
  void SetObjectLoopAnim(const char* object, const char* animation, bool, bool) override {
    Add("SetObjectLoopAnim(" + std::string(object) + "," + (animation ? animation : "null") + ")");
  }
  void MoveObjectToLocator(const char* object, const char* locator) override {
    Add("MoveObjectToLocator(" + std::string(object) + "," + locator + ")");
  }
  // The rotation is not logged, so a script's rot shows up in no expected line.
  void SetObjectTransform(const char* object, const Vector3& position,
                          const Quaternion&) override {
    Add("SetObjectTransform(" + std::string(object) + "," + Num(position.x) + "," +
        Num(position.y) + "," + Num(position.z) + ")");
  }
  // No fade runs here, so nothing would call back later. The callback is released at once with the
  // data it came with, because this scene is the last to hold it.
  void StartFade(bool fadeIn, SoundCallback* callback, void* data, bool, float seconds) override {
    Add(std::string("StartFade(") + (fadeIn ? "in" : "out") + "," + Num(seconds) + ")");
    if (callback != nullptr) callback->Release(data);
  }
  void StartFxSound(int id) override { Add("StartFxSound(" + std::to_string(id) + ")"); }
  void StopFxSound(int id) override { Add("StopFxSound(" + std::to_string(id) + ")"); }
  void StopAllFxSounds() override { Add("StopAllFxSounds()"); }

 private:
  // The %g format drops trailing zeros and keeps six significant digits: 10.0f becomes "10", and
  // 180 degrees in radians becomes "3.14159". Expected lines have to be written in that form.
  static std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
  }
  // The prefix sets scene calls apart from those of the node, the controller and the game, which
  // share the one log.
  void Add(const std::string& line) { log_.push_back("Scene." + line); }
  CallLog& log_;
};

class ScriptExecutor : public ::testing::Test {
 protected:
  // The manual time source goes in before the clock is built, and the clock before the timer list
  // that holds a reference to it. Commands reach the list through g_scriptTimers, so the global is
  // set before a test can run a script.
  ScriptExecutor() {
    platform::SetTimeSource(&time_);
    clock_ = new GameClock;
    timers_ = new ScriptTimerList(*clock_);
    g_scriptTimers = timers_;
    InstallScriptCallback();
    game_.LoadVariables(kVariables);
    node_.controller = &controller_;
    node_.scene = &scene_;
  }
  // Undoes the setup backwards. The global is cleared before its list is deleted, the list goes
  // before the clock it refers to, and the time source is taken out last because it points at a
  // member of this fixture.
  ~ScriptExecutor() override {
    g_scriptTimers = nullptr;
    delete timers_;
    delete clock_;
    platform::SetTimeSource(nullptr);
  }

  // Parses the script body and keeps it for the rest of the test.
  const ActionList& Parse(const std::string& body) {
    // The added root lets a body hold several commands side by side; the parser reads the children
    // of the root, not the root itself.
    TextStream stream("<script>" + body + "</script>");
    TiXmlDocument document;
    EXPECT_TRUE(LoadXmlDocument(stream, document)) << body;
    // The lists live on the heap, so a reference handed out earlier stays valid when the vector
    // grows. Some tests hold two parsed lists at once.
    scripts_.emplace_back(new ActionList);
    ParseActionList(*scripts_.back(), XmlDocumentRoot(document));
    return *scripts_.back();
  }
  // Runs the body and answers the calls it made.
  Calls Run(const std::string& body) {
    const ActionList& list = Parse(body);
    // Cleared after parsing and just before the run, so calls made while a test sets its variables
    // do not count. The lines stay in log_ afterwards, which is why tests that go on to wait for a
    // callback clear it again.
    log_.clear();
    ExecuteActions(&node_, list);
    return log_;
  }
  // Advances the time source in nanoseconds, 1.4 becoming 1400000000, and then polls once.
  // Callbacks are delivered by the poll and not by the passing of time, so one due after 1 second
  // arrives at the end of a 1.4 second step.
  void Seconds(double s) {
    time_.Advance(static_cast<int64_t>(s * 1e9));
    timers_->Poll();
  }
  int Var(const char* name) { return game_.GetVariable(name); }

  platform::ManualTimeSource time_;
  GameClock* clock_ = nullptr;
  ScriptTimerList* timers_ = nullptr;
  // Declared ahead of the game, node, controller and scene because members are built in this order
  // and those four take a reference to the log.
  CallLog log_;
  RecordingGame game_{log_};
  RecordingNode node_{log_, "desk"};
  RecordingController controller_{log_};
  RecordingScene scene_{log_};
  std::vector<std::unique_ptr<ActionList>> scripts_;
};

// Runs one short script per row and compares the whole log, so an extra call fails as surely as a
// missing one. A row with no calls states that the command reaches none of the recorders in this
// setup.
TEST_F(ScriptExecutor, EachCommandMakesTheCallItStandsFor) {
  struct Row {
    const char* script;
    // Calls of all recorders in the order they were made: walk moves the scene first and tells the
    // controller its code 1 afterwards.
    Calls calls;
    const char* piece;  // the seam the command reaches instead, or null
    // Counts callbacks waiting on the timer list. Of the commands with a cback, play_narr and
    // timer put one there; play_snd, show_docu, rotate_to and the others leave it at 0. A timer
    // without cback starts nothing.
    int timers;         // callbacks started
  };
  // With count at 7, inc_var gives 8, dec_var 6, add_var of count to itself 14, and sub_var of +2
  // gives 5. Angles differ by command: walk and show_obj pass degrees on as written, while
  // rotate_to and set_rotate turn them into radians, so 90 becomes 1.5708. Equal bounds in
  // set_var_rnd make its draw certain. In the last row else, use_test and case stand outside their
  // usual parent, and just their codes 18, 27 and 56 reach the controller.
  const Row rows[] = {
      {"<cmd name='walk' node='hall' rot='10,20'/>", {"Scene.GoToNode(hall,10,20)", "OnAction(1)"},
       nullptr, 0},
      {"<cmd name='walk_scn' scene='scene_02' node='gate'/>",
       {"RequestScene(scene_02,gate)", "OnAction(2)"}, nullptr, 0},
      {"<cmd name='walk_scn' scene='scene_02'/>", {"RequestScene(scene_02,null)", "OnAction(2)"},
       nullptr, 0},
      {"<cmd name='play' anim='door' loop='true'/>", {"OnAction(3)"}, nullptr, 0},
      {"<cmd name='program' cmd='open box'/>", {"OnScriptCall(open box)"}, nullptr, 0},
      {"<cmd name='obj_vis' object='lamp' visible='true'/>", {"SetObjectVisible(lamp,true)"},
       nullptr, 0},
      {"<cmd name='obj_cur' object='lamp' cur='take'/>", {}, nullptr, 0},
      {"<cmd name='play_music'/>", {"Scene.RestartMusic()"}, nullptr, 0},
      {"<cmd name='stop_music'/>", {"Scene.StopMusic()"}, nullptr, 0},
      {"<cmd name='light_set' set='2'/>", {"Scene.SelectLightSet(2)"}, nullptr, 0},
      {"<cmd name='narr_flag' id='n1' flag='true'/>", {"SetNarrationPlayed(n1,true)"}, nullptr,
       0},
      {"<cmd name='play_snd' sound='bell.wav' cback='rang'/>", {"PlayFx(bell.wav)"}, nullptr, 0},
      {"<cmd name='rot_disable'/>", {"Scene.SetRotationEnabled(false)"}, nullptr, 0},
      {"<cmd name='show_docu' doc='letter' cback='read'/>", {"ShowDocument(letter)"}, nullptr, 0},
      {"<cmd name='take_docu' doc='letter'/>", {"AddDocument(letter)"}, nullptr, 0},
      {"<cmd name='set_step' id='4'/>", {"SetStep(4)"}, nullptr, 0},
      {"<cmd name='set_var' var='a' val='-3'/>", {"SetVariable(a,-3)"}, nullptr, 0},
      {"<cmd name='inc_var' var='count'/>", {"SetVariable(count,8)"}, nullptr, 0},
      {"<cmd name='dec_var' var='count'/>", {"SetVariable(count,6)"}, nullptr, 0},
      {"<cmd name='add_var' var='count' val='count'/>", {"SetVariable(count,14)"}, nullptr, 0},
      {"<cmd name='sub_var' var='count' val='+2'/>", {"SetVariable(count,5)"}, nullptr, 0},
      {"<cmd name='set_class' class='door' val='count'/>", {"SetClass(door,7)"}, nullptr, 0},
      {"<cmd name='step_back'/>", {"Scene.StepBack()"}, nullptr, 0},
      {"<cmd name='set_layer' layer='glow' active='true'/>", {"SetLayerVisible(glow,true)"},
       nullptr, 0},
      {"<cmd name='play_layer' layer='glow' loop='true' back='false'/>",
       {"PlayLayerAnim(glow,true,false)"}, nullptr, 0},
      {"<cmd name='remove_item' item='key'/>", {}, nullptr, 0},
      {"<cmd name='remove_item_from_hand'/>", {}, nullptr, 0},
      {"<cmd name='take_item' item='key' tohand='true'/>", {}, nullptr, 0},
      // Until cursors are built every name gives the default kind 2.
      {"<cmd name='set_cursor' id='3' cur='look'/>", {"SetHotspotCursor(3,5)"}, nullptr, 0},
      {"<cmd name='del_hotspot' id='5'/>", {"DisableHotspots(5,5)"}, nullptr, 0},
      {"<cmd name='act_hotspot' id='6'/>", {"EnableHotspots(6,6)"}, nullptr, 0},
      {"<cmd name='load_vrnode' node='closeup'/>", {"LoadNodeScene(closeup)"}, nullptr, 0},
      {"<cmd name='play_narr' id='n1' cback='said'/>", {}, nullptr, 1},
      {"<cmd name='call' func='nothing_here'/>", {}, nullptr, 0},
      {"<cmd name='timer' time='2' cback='later'/>", {}, nullptr, 1},
      {"<cmd name='timer' time='2'/>", {}, nullptr, 0},
      {"<cmd name='empty_hand'/>", {}, nullptr, 0},
      {"<cmd name='load_node' node='window' rot='true'/>", {"JumpToNode(window,true)"}, nullptr,
       0},
      {"<cmd name='finish_level' fade='true'/>", {"FinishLevel(true)"}, nullptr, 0},
      {"<cmd name='rotate_to' rot='90,180' cback='turned'/>",
       {"Scene.TurnCameraTo(1.5708,3.14159)"}, nullptr, 0},
      {"<cmd name='send_msg' msg='open'/>", {"SendMessage(open)"}, nullptr, 0},
      {"<cmd name='show_obj' obj='key.kms' rot='10,20' cback='seen'/>",
       {"ShowObject(key.kms,10,20)"}, nullptr, 0},
      {"<cmd name='play_movie' movie='clock' fade='true'/>", {"PlayMovie(clock,true,null,null)"},
       nullptr, 0},
      {"<cmd name='play_movie' movie='clock' cback='after'/>", {"PlayMovie(clock,false,ptr,ptr)"},
       nullptr, 0},
      {"<cmd name='play_obj_anim' obj='man' anim='wave' blend='false'/>",
       {"PlayObjectAnim(man,wave,false)"}, nullptr, 0},
      {"<cmd name='lock_scr' lock='true'/>", {"LockInput(true)"}, nullptr, 0},
      {"<cmd name='lock_scr' lock='false'/>", {"LockInput(false)"}, nullptr, 0},
      {"<cmd name='default_loop' obj='man' anim='idle' dialogue='true'/>",
       {"SetDialogueLoopAnim(idle)"}, nullptr, 0},
      {"<cmd name='default_loop' obj='man' anim='idle'/>", {"Scene.SetObjectLoopAnim(man,idle)"},
       nullptr, 0},
      {"<cmd name='open_inventory'/>", {"OpenInventory()"}, nullptr, 0},
      {"<cmd name='close_inventory'/>", {"CloseInventory()"}, nullptr, 0},
      {"<cmd name='walk_back'/>", {"WalkBack()"}, nullptr, 0},
      {"<cmd name='set_frame' anim='dial' frame='3'/>", {"SetLayerFrame(dial,3)"}, nullptr, 0},
      {"<cmd name='set_frame' anim='dial' frame='frame'/>", {"SetLayerFrame(dial,12)"}, nullptr,
       0},
      {"<cmd name='set_locator' object='box' locator='shelf'/>",
       {"Scene.MoveObjectToLocator(box,shelf)"}, nullptr, 0},
      {"<cmd name='set_locator' object='box' pos='1,2,3'/>",
       {"Scene.SetObjectTransform(box,1,2,3)"}, nullptr, 0},
      {"<cmd name='play_sfx' id='2'/>", {"PlaySfx(2)"}, nullptr, 0},
      {"<cmd name='stop_sfx' id='2'/>", {"StopSfx(2)"}, nullptr, 0},
      {"<cmd name='open_dialogue' id='butler' object='man' intro='hello'/>",
       {"StartDialogue(butler,man,hello)"}, nullptr, 0},
      {"<cmd name='open_dialogue' id='butler'/>", {"StartDialogue(butler,null,null)"}, nullptr,
       0},
      {"<cmd name='pause_music' pause='true'/>", {"PauseMusic()"}, nullptr, 0},
      {"<cmd name='pause_music' pause='false'/>", {"ResumeMusic()"}, nullptr, 0},
      {"<cmd name='fade' type='in' time='2' cback='faded'/>", {"Scene.StartFade(in,2)"}, nullptr,
       0},
      {"<cmd name='set_rotate' rot='90,0'/>", {"SetViewAngles(1.5708,0,0)"}, nullptr, 0},
      {"<cmd name='obj_mesh_vis' object='man' mesh='hat' visible='false'/>",
       {"SetObjectMeshVisible(man,hat,false)"}, nullptr, 0},
      {"<cmd name='check_narr_flag' id='n1' true='yes' false='no'/>", {}, nullptr, 0},
      {"<cmd name='set_var_rnd' var='x' min='5' max='5'/>", {"SetVariable(x,5)"}, nullptr, 0},
      {"<cmd name='set_back_node' node='hall'/>", {"Scene.SetBackNode(hall)"}, nullptr, 0},
      {"<cmd name='debug_text' text='hello'/>", {}, nullptr, 0},
      {"<cmd name='debug_variable' var='a'/>", {}, nullptr, 0},
      {"<cmd name='ambient_fx' id='all' active='false'/>", {"Scene.StopAllFxSounds()"}, nullptr,
       0},
      {"<cmd name='reg_note' note='n7'/>", {}, nullptr, 0},
      {"<cmd name='clock_on' cback='tick'/>", {"ShowClock()", "PauseMusic()"}, nullptr, 0},
      {"<cmd name='clock_off'/>", {"HideClock()", "ResumeMusic()"}, nullptr, 0},
      {"<cmd name='change_item' dst_item='key' src_item='bent_key'/>", {},
       nullptr, 0},
      {"<cmd name='combine_item' item1='a' item2='b' out='c'/>", {}, nullptr, 0},
      {"<cmd name='interface' active='true'/>", {"SetInterfaceActive(true)"}, nullptr, 0},
      {"<cmd name='obj_look_at_me' obj='man'/>", {}, nullptr, 0},
      {"<cmd name='set_difficult' difficult='EASY'/>", {}, nullptr, 0},
      {"<cmd name='set_front_layer' active='false'/>", {"SetFrontLayersEnabled(false)"}, nullptr,
       0},
      {"<cmd name='cursor_to_hotspot' id='9'/>", {"CursorToHotspot(9)"}, nullptr, 0},
      {"<else/><use_test item='key'/><case val='1'/>", {"OnAction(18)", "OnAction(27)",
       "OnAction(56)"}, nullptr, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    // Puts count back to 7 for the next row. Without it dec_var would start from the 8 that
    // inc_var left and give 7 instead of 6.
    game_.LoadVariables(kVariables);
    // Drops what the row before left waiting. The callback of play_narr would otherwise be counted
    // again in the row after it, which expects 0.
    timers_->CancelAll();
    EXPECT_EQ(Run(row.script), row.calls);
    if (row.piece != nullptr) {
      EXPECT_TRUE(MissingPieceReached(row.piece));
    }
    // Checked without moving the time, so a callback that was started is still waiting here, even
    // one with a wait of 0 seconds.
    EXPECT_EQ(timers_->PendingCount(), row.timers);
  }
}

// Easy gives difficulty 0 and another word gives 1; a missing attribute counts as another word.
TEST_F(ScriptExecutor, SetDifficultMakesTheGameEasyOnlyForEasy) {
  Config config;
  g_config = &config;
  Run("<cmd name='set_difficult' difficult='Easy'/>");
  EXPECT_EQ(config.difficulty, 0);
  Run("<cmd name='set_difficult' difficult='hard'/>");
  EXPECT_EQ(config.difficulty, 1);
  // Run first so that the 1 expected after the command without an attribute cannot simply be left
  // over from hard.
  Run("<cmd name='set_difficult' difficult='easy'/>");
  Run("<cmd name='set_difficult'/>");
  EXPECT_EQ(config.difficulty, 1);
  // The config is a local of this test, so the global must let go of it before the test returns; a
  // later set_difficult would write through a dead pointer.
  g_config = nullptr;
}

// A condition is worked out when the run reaches its block, not while parsing, so the if sees the
// 1 set just before it. The second if has no exp, and an empty condition is false.
TEST_F(ScriptExecutor, ASetVarIsSeenByTheNextIf) {
  EXPECT_EQ(Run("<cmd name='set_var' var='a' val='1'/>"
                "<if exp='a==1'><cmd name='send_msg' msg='seen'/></if>"
                "<if><cmd name='send_msg' msg='no condition never runs'/></if>"),
            (Calls{"SetVariable(a,1)", "SendMessage(seen)"}));
}

// The first character decides how an operand is read. A digit or a sign starts a number that ends
// at the first other character, so "12abc" is 12. A # asks about an item. Anything else is a
// variable name, matched without regard to case, and 0 when no variable has it.
TEST_F(ScriptExecutor, OperandsAreNumbersItemsOrVariables) {
  struct Row {
    const char* val;
    int value;
  };
  // An unknown item counts as not taken; a blank first is no number, so " 5" names a variable.
  const Row rows[] = {{"-3", -3}, {"+4", 4}, {"12abc", 12}, {"count", 7}, {"COUNT", 7},
                      {"", 0},    {" 5", 0}, {"#key", 0},   {"nosuch", 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(EvaluateOperand(row.val), row.value) << '"' << row.val << '"';
  }
}

// There is no precedence between & and |. With c at 3 and a and b at 0, "c==3 | b==2 & a==1" is
// (true or false) and false, hence false; binding & first would make it true. A true term before |
// therefore does not end the evaluation.
TEST_F(ScriptExecutor, ConditionsCombineLeftToRightAndCompareWithNumbers) {
  struct Row {
    const char* condition;
    bool result;
  };
  // a = 0, b = 0, c = 3, x = 2, y = 2, door.cellar = 1.
  game_.SetVariable("c", 3);
  game_.SetVariable("x", 2);
  game_.SetVariable("y", 2);
  game_.SetVariable("door.cellar", 1);
  // Held in a named string because the rows keep bare pointers into it. The name begins with x,
  // which is 2, so the term could not be true if the cut name were taken for that variable.
  const std::string longTerm = std::string(150, 'x') + "==0";
  // The value is 2 after 120 zeros. Read whole it would equal x and make the condition true, so
  // false shows that the cut took place.
  const std::string longRight = "x==" + std::string(120, '0') + "2";
  // The comparisons that work on a variable are ==, !=, < and >. With x at 2, "x<=3" and "x>=1"
  // are false whatever arithmetic says, and so is a lone = or !. When a term holds two operators,
  // the last one and its number count: "x==5<3" asks whether 2 < 3. For a class, door@=1 holds
  // because cellar is 1, and door$=5 holds because neither member is 5.
  const Row rows[] = {
      {"a==1 & b==2 | c==3", true},  // (a and b) or c
      {"c==3 | b==2 & a==1", false}, // (c or b) and a
      {"a==0&&b==0", true},
      {"a==1||c==3", true},
      {"a==1|\\\\&c==3", true},  // a run of joiners and backslashes after a joiner
      {"a==0&", false},          // the empty last term is false
      {"x<=3", false},
      {"x>=1", false},
      {"x<3", true},
      {"x>1", true},
      {"x>2", false},
      {"x = 2", false},
      {"x=2", false},
      {"x!2", false},
      {"x==y", false},  // y is read as the number 0
      {"a==y", true},
      {"x!=3", true},
      {" x  = =2", false},
      {" x  ==  2 ", true},
      {"x==5==2", true},  // the second operator replaces the first
      {"x==5<3", true},
      {"==2", false},
      {"x==", false},
      {"x", false},
      {"", false},
      {"door@=1", true},
      {"door$=1", false},
      {"door@=5", false},
      {"door$=5", true},
      {"#nosuchitem!=take", true},
      {"#nosuchitem==take", false},
      {"#nosuchitem==gone", true},
      {"#nosuchitem>take", false},
      {longTerm.c_str(), true},   // the cut name matches no variable: 0
      {longRight.c_str(), false}, // the right operand keeps its first 99 characters: 0
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EvaluateCondition(row.condition), row.result) << row.condition;
  }
  // With a at 1 the terms are (true or false) and true. The outcome now hangs on c, which is still
  // 3.
  game_.SetVariable("a", 1);
  EXPECT_TRUE(EvaluateCondition("a==1 | b==2 & c==3"));
}

// Children are tried in document order and at most one runs. A command directly inside ifelse
// belongs to no branch and is passed over, even when it stands before the branch that runs.
TEST_F(ScriptExecutor, IfElseRunsTheFirstTrueIfOrElse) {
  const char* const script =
      "<ifelse>"
      "<if exp='a==1'><cmd name='send_msg' msg='first'/></if>"
      "<cmd name='send_msg' msg='never'/>"
      "<if exp='b==1'><cmd name='send_msg' msg='second'/></if>"
      "<else><cmd name='send_msg' msg='else'/></else>"
      "<if exp='c==0'><cmd name='send_msg' msg='after else'/></if>"
      "</ifelse>";
  game_.SetVariable("b", 1);
  EXPECT_EQ(Run(script), Calls{"SendMessage(second)"});
  // Both earlier conditions are false now, so the else runs. The if behind it would be true, since
  // c is 0 throughout, but an else ends the search wherever it stands.
  game_.SetVariable("b", 0);
  EXPECT_EQ(Run(script), Calls{"SendMessage(else)"});
  // Two conditions are true at once here, and the earlier block wins.
  game_.SetVariable("a", 1);
  game_.SetVariable("b", 1);
  EXPECT_EQ(Run(script), Calls{"SendMessage(first)"});
}

TEST_F(ScriptExecutor, RandomRunsTheBranchHoldingTheDrawAndNothingInAGap) {
  // Parsing seeds the generator from the tick, which the manual clock holds still.
  platform::SeedRand(platform::TickCount());
  // Foretells the draw the executor will make, using the same seed and the same scaling. Rand
  // gives 0 to 32767, so the quotient runs from 0 to 999 and the draw from 1 to 1000.
  const int drawn = 1 + platform::Rand() * 1000 / 32768;
  // Together with the number above, this leaves a hole exactly one wide. For a draw of 42 the
  // branches cover 1 to 41 and 43 to 1000, so neither may run.
  const std::string below = std::to_string(drawn - 1);
  const std::string above = std::to_string(drawn + 1);
  const std::string gap = "<random range='1,1000'><rnd range='1," + below +
                          "'><cmd name='send_msg' msg='low'/></rnd><rnd range='" + above +
                          ",1000'><cmd name='send_msg' msg='high'/></rnd></random>";
  EXPECT_EQ(Run(gap), Calls{});
  // The same draw comes up again because parsing this script seeds the generator anew. Its own
  // branch is the second; the third covers the whole range and holds the draw too, but the first
  // match ends the search.
  const std::string hit = "<random range='1,1000'><rnd range='1," + below +
                          "'><cmd name='send_msg' msg='low'/></rnd><rnd val='" +
                          std::to_string(drawn) +
                          "'><cmd name='send_msg' msg='hit'/></rnd><rnd range='1,1000'>"
                          "<cmd name='send_msg' msg='later'/></rnd></random>";
  EXPECT_EQ(Run(hit), Calls{"SendMessage(hit)"});
}

// The range from -100000 to 100000 has 200001 values, and 32767 * 200001 is 6553432767, about
// three times what a signed 32-bit number holds. A wrapped product could land outside the bounds.
TEST_F(ScriptExecutor, WideRangesDrawWithoutOverflow) {
  // 32767 * 200001 does not fit in 32 bits; every draw must stay inside the range.
  for (int i = 0; i < 50; ++i) {
    Run("<cmd name='set_var_rnd' var='x' min='-100000' max='100000'/>");
    EXPECT_GE(Var("x"), -100000);
    EXPECT_LE(Var("x"), 100000);
    // The one branch spans the whole range of the block, so any draw within bounds sends the
    // message and a draw that overflowed would send none.
    EXPECT_EQ(Run("<random range='0,2000000000'><rnd range='0,2000000000'>"
                  "<cmd name='send_msg' msg='in'/></rnd></random>"),
              Calls{"SendMessage(in)"});
  }
}

// Of the two cases for 7 the earlier one runs, and the command directly inside the switch is not
// part of any case.
TEST_F(ScriptExecutor, SwitchRunsTheFirstMatchingCaseOnly) {
  const char* const script =
      "<switch var='count'>"
      "<cmd name='send_msg' msg='never'/>"
      "<case val='7'><cmd name='send_msg' msg='seven'/></case>"
      "<case val='7'><cmd name='send_msg' msg='again'/></case>"
      "<case val='1'><cmd name='send_msg' msg='one'/></case>"
      "</switch>";
  EXPECT_EQ(Run(script), Calls{"SendMessage(seven)"});
  // No case has the value 3, and a switch without a match runs nothing.
  game_.SetVariable("count", 3);
  EXPECT_EQ(Run(script), Calls{});
}

// While a dialogue runs, an unforced play_narr gives way to the function named by error. Its cback
// is dropped as well, so a script cannot count on being told that the narration ended.
TEST_F(ScriptExecutor, PlayNarrWhileADialogueRunsCallsTheErrorFunctionUnlessForced) {
  node_.ReadFunctionsXml(
      "<functions><function name='busy'><cmd name='send_msg' msg='busy'/></function>"
      "</functions>");
  game_.dialogueActive = true;
  EXPECT_EQ(Run("<cmd name='play_narr' id='n1' error='busy' cback='said'/>"),
            Calls{"SendMessage(busy)"});
  EXPECT_EQ(timers_->PendingCount(), 0);
  // Forced, it plays; an unknown narration lasts 0 seconds.
  EXPECT_EQ(Run("<cmd name='play_narr' id='n1' fplay='true' error='busy' cback='g_said'/>"),
            Calls{});
  EXPECT_EQ(timers_->PendingCount(), 1);
}

// Follows two timers on one clock: done is due at 1 second and g_done at 1.5. The g_ prefix marks
// a callback that still runs when its node is no longer the current one.
TEST_F(ScriptExecutor, TimerCallbacksRunOnTheGameClockAndOnlyGlobalOnesAfterLeaving) {
  node_.ReadFunctionsXml(
      "<functions>"
      "<function name='g_done'><cmd name='send_msg' msg='global'/></function>"
      "<function name='done'><cmd name='send_msg' msg='local'/></function>"
      "</functions>");
  Run("<cmd name='timer' time='1.5' cback='g_done'/><cmd name='timer' time='1' cback='done'/>");
  EXPECT_EQ(timers_->PendingCount(), 2);
  log_.clear();
  Seconds(1.4);
  // The local callback fell due, but no scene holds this node as current: it is dropped.
  EXPECT_EQ(log_, Calls{});
  // Five seconds pass on the time source while the game clock stands at 1.4, so the remaining 0.1
  // second of g_done is left untouched.
  clock_->Pause();
  Seconds(5.0);
  clock_->Resume();
  EXPECT_EQ(log_, Calls{});
  // Brings the game clock to 1.4 + 0.1 = 1.5 seconds, exactly the due time, which already counts
  // as due.
  Seconds(0.1);
  EXPECT_EQ(log_, Calls{"SendMessage(global)"});
  EXPECT_EQ(timers_->PendingCount(), 0);
}

// The last five timers find no free entry. The count stays at the limit, and the command that
// could not hand its record over has to free it itself.
TEST_F(ScriptExecutor, AFullTimerListFreesTheCallbackRecord) {
  for (int i = 0; i < ScriptTimerList::kEntryCount + 5; ++i) {
    Run("<cmd name='timer' time='1' cback='g_done'/>");
  }
  EXPECT_EQ(timers_->PendingCount(), ScriptTimerList::kEntryCount);
  // Leak checking under ASan shows a record that was not freed.
}

TEST_F(ScriptExecutor, AMovieCallbackRunsWhenTheGameSaysTheMovieEnded) {
  // The name needs its g_ prefix: no scene holds this node as current, so a local callback would
  // be dropped and the log would stay empty.
  node_.ReadFunctionsXml(
      "<functions><function name='g_after'><cmd name='send_msg' msg='after'/></function>"
      "</functions>");
  Run("<cmd name='play_movie' movie='clock' cback='g_after'/>");
  // Stops the test here if no callback arrived, since ending the movie would have nothing to call.
  ASSERT_NE(game_.movieCallback, nullptr);
  log_.clear();
  game_.EndMovie();
  EXPECT_EQ(log_, Calls{"SendMessage(after)"});
}

// The function counts before it calls itself, so each run that is let in adds one. With a nesting
// limit of 10, the top-level list would take one level and the function nine, and count would end
// at 7 + 9 = 16.
TEST_F(ScriptExecutor, AFunctionCallingItselfEnds) {
  node_.ReadFunctionsXml(
      "<functions><function name='again'><cmd name='inc_var' var='count'/>"
      "<cmd name='call' func='again'/></function></functions>");
  Run("<cmd name='call' func='again'/>");
  // The top-level list is one run; each call nests one more.
  EXPECT_EQ(Var("count"), 7 + kMaxScriptNesting - 1);
}

// Two calls per run double the work at each level, so the nesting limit is not enough: a limit of
// 11 would still let 2^10 - 1 = 1023 runs through. A second bound on the total number of runs cuts
// that short.
TEST_F(ScriptExecutor, AFunctionCallingItselfTwiceEndsAtTheRunBound) {
  node_.ReadFunctionsXml(
      "<functions><function name='twice'><cmd name='inc_var' var='count'/>"
      "<cmd name='call' func='twice'/><cmd name='call' func='twice'/></function></functions>");
  Run("<cmd name='call' func='twice'/>");
  // Every run but the top-level list counts once; the next outermost run starts afresh.
  EXPECT_EQ(Var("count"), 7 + kMaxScriptRuns - 1);
  // Starts from the count the first script left and adds the same amount again, which it could not
  // do if the total were kept from one outermost run to the next.
  Run("<cmd name='call' func='twice'/>");
  EXPECT_EQ(Var("count"), 7 + 2 * (kMaxScriptRuns - 1));
}

TEST_F(ScriptExecutor, WithoutAGameOrNodeNothingRuns) {
  const ActionList& list = Parse("<cmd name='send_msg' msg='x'/>");
  log_.clear();
  // The game is present in this call and the node in the next, so each of the two checks is tried
  // alone.
  ExecuteActions(nullptr, list);
  g_game = nullptr;
  ExecuteActions(&node_, list);
  // Put back before the check, so the fixture is torn down with the game in place as in the other
  // tests.
  g_game = &game_;
  EXPECT_EQ(log_, Calls{});
}

// Same fixture under a second name, which makes the hook tests a suite of their own.
class ScriptHooks : public ScriptExecutor {};

// TestItemUse answers whether the item could be used and runs no commands, while RunItemUse runs
// the block it finds. Items match without regard to case, so key finds KEY.
TEST_F(ScriptHooks, ItemUseRunsTheMatchingUseTestOrAsksTheController) {
  const ActionList& list = Parse(
      "<cmd name='send_msg' msg='plain click'/>"
      "<if exp='a==0'><use_test item='lamp'/></if>"
      "<use_test item='KEY'><cmd name='send_msg' msg='key used'/></use_test>");
  // With no controller set, the answers can come from the script alone.
  node_.controller = nullptr;
  log_.clear();
  EXPECT_TRUE(TestItemUse(&node_, "key", list));
  EXPECT_EQ(log_, Calls{});
  EXPECT_TRUE(RunItemUse(&node_, "key", list));
  EXPECT_EQ(log_, Calls{"SendMessage(key used)"});
  // Only the top level counts, and nothing else of the list runs.
  log_.clear();
  // The condition around the lamp block is true, yet its use_test is not found because blocks are
  // not entered in the search.
  EXPECT_FALSE(TestItemUse(&node_, "lamp", list));
  EXPECT_FALSE(RunItemUse(&node_, "lamp", list));
  EXPECT_EQ(log_, Calls{});

  // The program command stands before the use_test. It hands the question to the controller along
  // with its own text, box.
  const ActionList& program = Parse(
      "<cmd name='program' cmd='box'/><use_test item='key'><cmd name='send_msg' msg='x'/>"
      "</use_test>");
  EXPECT_FALSE(TestItemUse(&node_, "lamp", program)) << "without a controller it is passed over";
  node_.controller = &controller_;
  log_.clear();
  controller_.canUse = false;
  // The list does hold a use_test for key, but the program command is met first and the
  // controller's no is final.
  EXPECT_FALSE(TestItemUse(&node_, "key", program));
  // Running goes straight to OnUseItem without asking CanUseItem again, so the refusal above does
  // not stop it. The message x is not sent, because the program command has already dealt with the
  // item.
  EXPECT_TRUE(RunItemUse(&node_, "key", program));
  EXPECT_EQ(log_, (Calls{"CanUseItem(key,box)", "OnUseItem(key,box)"}));
}

// The hooks take the item first and the object second, but function names put the object first:
// key used on door looks for the functions of (door,key). A test function answers through
// system.retval, here copied from a, so the test steers the verdict by setting a.
TEST_F(ScriptHooks, ACombineTestLeavingRetvalZeroStopsTheCombination) {
  node_.ReadFunctionsXml(
      "<functions>"
      "<function name='CombineTestWithObject(door, key)'>"
      "<cmd name='send_msg' msg='test'/><cmd name='set_var' var='system.retval' val='a'/>"
      "</function>"
      "<function name='CombineWithObject(door,key)'><cmd name='send_msg' msg='open'/></function>"
      "<function name='CombineWithObject(door,lamp)'><cmd name='send_msg' msg='lit'/></function>"
      "</functions>");
  log_.clear();
  // Runs the test function itself before combining, so callers need not call TestCombineHook
  // first. With a at 0 it stops there, and the open message is missing from the log.
  EXPECT_FALSE(RunCombineHook(&node_, "key", "door"));
  EXPECT_FALSE(TestCombineHook(&node_, "key", "door"));
  EXPECT_EQ(log_, (Calls{"SendMessage(test)", "SetVariable(system.retval,0)", "SendMessage(test)",
                         "SetVariable(system.retval,0)"}));
  game_.SetVariable("a", 1);
  log_.clear();
  // With a at 1 the verdict is 1 and the combination follows the test. The changed case of both
  // names still finds the functions.
  EXPECT_TRUE(RunCombineHook(&node_, "KEY", "Door"));
  EXPECT_EQ(log_, (Calls{"SendMessage(test)", "SetVariable(system.retval,1)", "SendMessage(open)"}));
  // Without a test function the combination runs; no controller is asked.
  log_.clear();
  // A lamp has a combine function but no test function, which counts as a yes and logs nothing.
  // The controller is set in this test and would have left a line had it been asked.
  EXPECT_TRUE(TestCombineHook(&node_, "lamp", "door"));
  EXPECT_TRUE(RunCombineHook(&node_, "lamp", "door"));
  EXPECT_EQ(log_, Calls{"SendMessage(lit)"});
}

// With no function for the pair, the test hook passes on the controller's answer. The pick hook is
// different: it just returns false, and no line shows the controller being asked.
TEST_F(ScriptHooks, WithoutFunctionsTheControllerAnswersAndWithoutOneNothing) {
  log_.clear();
  controller_.canUse = true;
  EXPECT_TRUE(TestCombineHook(&node_, "key", "door"));
  EXPECT_TRUE(RunCombineHook(&node_, "key", "door"));
  RunSelectDialogueHook(&node_, "butler", 2);
  EXPECT_FALSE(RunPickObjectHook(&node_, "vase"));
  EXPECT_EQ(log_, (Calls{"CanUseItem(key,door)", "OnUseItem(key,door)",
                         "OnSelectDialogue(butler,2)"}));
  // Without a controller as well, both combine hooks answer false and the dialogue choice goes
  // unheard.
  node_.controller = nullptr;
  log_.clear();
  EXPECT_FALSE(TestCombineHook(&node_, "key", "door"));
  EXPECT_FALSE(RunCombineHook(&node_, "key", "door"));
  RunSelectDialogueHook(&node_, "butler", 2);
  EXPECT_EQ(log_, Calls{});
}

// A matching function takes the controller's place instead of adding to it. Choice 2 of butler has
// one, so only the message appears; choice 3 has none and reaches the controller.
TEST_F(ScriptHooks, TheNamedFunctionsRunBeforeTheController) {
  // The scene's functions, searched after the node's own.
  FunctionTable sceneFunctions;
  RecordingNode::ReadFunctionsXml(sceneFunctions,
                                  "<functions><function name='PickObject(vase)'>"
                                  "<cmd name='send_msg' msg='picked'/></function>"
                                  "<function name='SelectDialogue(butler,2)'>"
                                  "<cmd name='send_msg' msg='chose'/></function></functions>");
  // The node has no functions of its own here, so the lookup falls through to this table.
  node_.sceneFunctions = &sceneFunctions;
  log_.clear();
  EXPECT_TRUE(RunPickObjectHook(&node_, "vase"));
  RunSelectDialogueHook(&node_, "butler", 2);
  RunSelectDialogueHook(&node_, "butler", 3);
  EXPECT_EQ(log_, (Calls{"SendMessage(picked)", "SendMessage(chose)",
                         "OnSelectDialogue(butler,3)"}));
  // The table is a local and dies before the node, so the pointer is cleared first.
  node_.sceneFunctions = nullptr;
}

}  // namespace
