// Building the records of a script document of about 1 MB (every keyword, nested blocks)
// through ParseActionList, against LoadXmlDocument of the same text, in the same run. Goal:
// building the records costs no more than parsing the XML (ratio <= 1.0).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "MemoryStream.h"
#include "world/ActionList.h"

namespace {

// Every keyword with the attributes it reads.
const char* const kCommands[] = {
    R"(name="walk" node="desk" rot="10,-20")",
    R"(name="walk_scn" scene="scene_02" node="porch")",
    R"(name="play" anim="door_open" loop="true")",
    R"(name="program" cmd="music_box 2")",
    R"(name="obj_vis" object="crate" visible="true")",
    R"(name="obj_cur" object="signpost" cur="take")",
    R"(name="play_music")",
    R"(name="stop_music")",
    R"(name="light_set" set="3")",
    R"(name="narr_flag" id="n_hall" flag="true")",
    R"(name="play_snd" cback="after_creak" sound="creak.mp3")",
    R"(name="rot_disable")",
    R"(name="show_docu" doc="letter" cback="g_letter_read")",
    R"(name="take_docu" doc="letter")",
    R"(name="set_step" id="4")",
    R"(name="set_var" var="hall.lamp" val="1")",
    R"(name="inc_var" var="hall.visits")",
    R"(name="dec_var" var="hall.visits")",
    R"(name="add_var" var="score" val="5")",
    R"(name="sub_var" var="score" val="bonus")",
    R"(name="step_back")",
    R"(name="set_layer" layer="door" active="true")",
    R"(name="play_layer" layer="lamp" loop="true" back="false")",
    R"(name="remove_item" item="key")",
    R"(name="remove_item_from_hand" item="gem")",
    R"(name="take_item" item="key" tohand="true")",
    R"(name="set_cursor" id="7" cur="use")",
    R"(name="del_hotspot" id="5")",
    R"(name="act_hotspot" from="1" to="3")",
    R"(name="load_vrnode" node="closeup")",
    R"(name="play_narr" id="n_desk" cback="after_narr" error="busy" fplay="true")",
    R"(name="call" func="open_box")",
    R"(name="timer" time="2.5" cback="g_tick")",
    R"(name="empty_hand")",
    R"(name="load_node" node="shelf" rot="true")",
    R"(name="finish_level" fade="true")",
    R"(name="rotate_to" cback="turned" rot="-5,90")",
    R"(name="send_msg" msg="open")",
    R"(name="show_obj" cback="viewed" obj="gem.xml" rot="30,45")",
    R"(name="play_movie" cback="after_clock" movie="clock.kmv" fade="true")",
    R"(name="play_obj_anim" obj="signpost" anim="swing" blend="false")",
    R"(name="lock_scr" lock="true")",
    R"(name="default_loop" obj="signpost" anim="idle" morph="false" play="true")",
    R"(name="open_inventory")",
    R"(name="close_inventory")",
    R"(name="walk_back")",
    R"(name="set_frame" anim="lamp" frame="12")",
    R"(name="set_locator" object="crate" locator="spot" pos="1,2,3" rot="0,0,0,1")",
    R"(name="play_sfx" id="2")",
    R"(name="stop_sfx" id="2")",
    R"(name="open_dialogue" id="keeper" object="signpost" intro="greet")",
    R"(name="pause_music" pause="true")",
    R"(name="fade" type="in" time="0.5" sound="true" cback="faded")",
    R"(name="set_rotate" rot="15,-45")",
    R"(name="obj_mesh_vis" object="crate" mesh="lid" visible="true")",
    R"(name="check_narr_flag" id="n_hall" true="heard" false="not_heard")",
    R"(name="set_var_rnd" var="dice" min="1" max="6")",
    R"(name="set_back_node" node="hall")",
    R"(name="debug_text" text="reached the desk")",
    R"(name="debug_variable" var="hall.visits")",
    R"(name="ambient_fx" id="all" active="false")",
    R"(name="reg_note" note="note_01")",
    R"(name="clock_on" cback="g_clock_set")",
    R"(name="clock_off")",
    R"(name="change_item" dst_item="box" src_item="open_box")",
    R"(name="combine_item" item1="key" item2="box" out="open_box")",
    R"(name="interface" active="true")",
    R"(name="obj_look_at_me" obj="signpost")",
    R"(name="set_class" class="door" val="1")",
    R"(name="set_difficult" difficult="easy")",
    R"(name="set_front_layer" active="false")",
    R"(name="cursor_to_hotspot" id="3")",
};

// One group: every keyword once, spread over an if, an ifelse, a switch and a random block.
std::string Group(int n) {
  // There are 72 entries, so q below is 18. The if takes entries 0-17, the ifelse 18-35, the
  // switch 36-53 and the random block 54-71.
  const int count = static_cast<int>(sizeof(kCommands) / sizeof(kCommands[0]));
  // Emits the half-open range [from, to) of kCommands as cmd elements, so ranges that share a
  // bound neither repeat nor skip a keyword.
  auto cmds = [&](int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i) s += std::string("  <cmd ") + kCommands[i] + "/>\n";
    return s;
  };
  // Integer division: with a count that is not a multiple of four, the last block takes the
  // remainder, because it runs to count and not to 4 * q.
  const int q = count / 4;
  std::string s;
  // The group number goes into the condition, so each group's expression differs: group 0 tests
  // hall.visits==0, group 1 hall.visits==1. The ampersand has to be written as an entity for the
  // text to be well-formed XML; the parsed attribute holds a plain &.
  s += "<if exp=\"hall.visits==" + std::to_string(n) + " &amp; hall.lamp!=1\">\n" +
       cmds(0, q) + "</if>\n";
  // The quarter is halved again between the two branches: 18-26 under the if, 27-35 under the
  // else. When q is odd the else branch gets the extra command.
  s += "<ifelse><if exp=\"a&gt;1\">\n" + cmds(q, q + q / 2) + "</if><else>\n" +
       cmds(q + q / 2, 2 * q) + "</else></ifelse>\n";
  // The second case has no children, so the records of an empty block are built too.
  s += "<switch var=\"hall.mood\"><case val=\"1\">\n" + cmds(2 * q, 3 * q) +
       "</case><case val=\"2\"/></switch>\n";
  // The two rnd children cover the whole range 1 to 3, one through val and the other through a
  // range. The extra call command is the only one in the group that does not come from kCommands.
  s += "<random range=\"1,3\"><rnd val=\"1\">\n" + cmds(3 * q, count) +
       "</rnd><rnd range=\"2,3\"><cmd name=\"call\" func=\"other\"/></rnd></random>\n";
  return s;
}

// steady_clock never runs backwards, so a change of the system time during a round cannot distort
// or negate a measurement.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The fastest round: on a shared machine the slower ones measure the neighbours.
double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

int main() {
  std::string text = "<?xml version=\"1.0\"?>\n<script>\n";
  // The size is tested before a group is added, so the text ends past 1,048,576 bytes by less than
  // one group, plus the closing tag. Groups are kept whole, which leaves the XML balanced.
  for (int n = 0; text.size() < 1024 * 1024; ++n) text += Group(n);
  text += "</script>\n";

  constexpr int kRounds = 15;
  std::vector<double> load, parse;
  int records = 0;
  // Each round starts with a new document, stream and list, so no round reuses what an earlier one
  // built. Their destructors run at the end of the body, after both times are taken, and count
  // towards neither.
  for (int round = 0; round < kRounds; ++round) {
    TiXmlDocument document;
    MemoryStream stream(text);
    // Taken after the document and stream are constructed, so only the load itself is timed.
    auto start = std::chrono::steady_clock::now();
    // A document that does not load ends the run with status 1, since there would be nothing to
    // compare.
    if (!LoadXmlDocument(stream, document)) return 1;
    load.push_back(Seconds(start));

    ActionList list;
    start = std::chrono::steady_clock::now();
    // Reads the tree loaded just above, so this time holds no XML parsing and can be set directly
    // against the load time.
    ParseActionList(list, XmlDocumentRoot(document));
    parse.push_back(Seconds(start));
    records = list.Count();
  }
  // The two minima are taken separately and may come from different rounds.
  const double l = Best(load), p = Best(parse);
  std::printf("script document: %zu bytes, %d top-level records\n", text.size(), records);
  std::printf("LoadXmlDocument:  %8.3f ms\n", l * 1e3);
  std::printf("ParseActionList:  %8.3f ms\n", p * 1e3);
  // The goal is only printed: a ratio above 1.0 still exits with 0.
  std::printf("ratio (parse / load): %.3f (goal <= 1.0)\n", p / l);
  return 0;
}
