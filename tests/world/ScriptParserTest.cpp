/*
 * Turns script XML into action records and compares a text dump of them with the expected text, so
 * a changed code, field, default or nesting shows up as a text difference. One test does this for
 * a golden script pair on disk and also checks that the script covers the full set of codes;
 * another walks a table of odd inputs. The fixture parses into one shared list, so the result of a
 * parse is good only until the next. The remaining tests look at what a dump cannot show: record
 * types, list capacity, growth by appending, and the seeding of the random generator.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "ScriptDump.h"
#include "TextStream.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "world/ActionList.h"
#include "world/ScriptActions.h"

namespace {

// Opened as binary so that line ends reach the comparison as stored. A file that cannot be opened
// gives an empty text and no error, which callers have to check.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kData = std::string(VORN_SOURCE_DIR) + "/tests/world/data/";

// Parses a script document and its root element into the fixture's list.
class ScriptParse : public ::testing::Test {
 protected:
  // Fills the same list on each call and returns a reference to it, so two results cannot be
  // compared side by side.
  const ActionList& Parse(const std::string& text) {
    TextStream stream(text);
    EXPECT_TRUE(LoadXmlDocument(stream, document_)) << text;
    EXPECT_TRUE(ParseActionList(list_, XmlDocumentRoot(document_)));
    return list_;
  }

  TiXmlDocument document_;
  ActionList list_;
};

// Gathers the codes of a list and all lists below it. A random record keeps one list per branch
// instead of a single block list, so it needs its own loop; commands without a list end the
// recursion.
void CollectCodes(const ActionList& list, std::set<int>& codes) {
  for (const Action* action : list) {
    codes.insert(action->code);
    if (action->code == kActionRandom) {
      const auto& random = static_cast<const RandomAction&>(*action);
      for (int i = 0; i < random.branchCount; ++i) CollectCodes(random.branches[i].list, codes);
    } else if (const auto* block = dynamic_cast<const BlockAction*>(action)) {
      CollectCodes(block->list, codes);
    }
  }
}

TEST_F(ScriptParse, EveryKeywordAndBlockGivesItsRecordWithItsFieldsAndDefaults) {
  const std::string expected = ReadFile(kData + "script_golden.txt");
  // Without this stop, a missing golden file and an equally empty dump would compare as equal.
  ASSERT_FALSE(expected.empty());
  const std::string actual = DumpActions(Parse(ReadFile(kData + "script_golden.xml")));
  if (actual != expected) {
    // Left beside the tests for a reviewer to compare line by line.
    std::ofstream(std::string(VORN_TEST_BINARY_DIR) + "/script_golden.actual.txt") << actual;
  }
  EXPECT_EQ(actual, expected);

  // Codes 1 to 81, except the three no keyword has.
  std::set<int> codes;
  CollectCodes(list_, codes);
  std::set<int> all;
  for (int code = 1; code <= 81; ++code) {
    if (code != 62 && code != 65 && code != 73) all.insert(code);
  }
  // Equality works both ways: it fails when the golden script lacks a keyword and also when a
  // record carries a code outside the expected 78.
  EXPECT_EQ(codes, all);
}

struct EdgeCase {
  const char* what;
  // Both texts are owned strings because the cases with long texts are put together at run time.
  std::string script;
  std::string dump;
};

TEST_F(ScriptParse, EdgeCases) {
  // Longer than both fixed sizes under test, so one text shows the cut to 99, the cut to 259 and
  // an owned copy that stays whole.
  const std::string long300(300, 'x');
  // The dumps spell out attributes the script left out, since defaults are part of what is pinned:
  // none stands for a text the record does not have, and a pair of quotes for one that is empty. A
  // rejected element adds no line, so an empty dump means nothing was recorded.
  const EdgeCase cases[] = {
      {"names compare exactly: a capital or a blank is no keyword",
       R"(<s><cmd name="Walk" node="a"/><cmd name="walk "/><cmd name=""/><cmd/></s>)", ""},
      {"other elements, text and blocks' own children outside them are skipped",
       R"(<s>text<foo/><rnd val="1"/><function name="f"/><CMD name="walk"/></s>)", ""},
      {"remove_item and remove_item_from_hand: one record, no item without the attribute",
       R"(<s><cmd name="remove_item"/><cmd name="remove_item_from_hand"/></s>)",
       "28 remove_item item=none\n28 remove_item item=none\n"},
      {"random: rnd val gives both ends, rnd range the pair; a cmd inside random is ignored",
       R"(<s><random range="1,3"><cmd name="call" func="x"/><rnd val="1"/>)"
       R"(<rnd range="2,3"><cmd name="call" func="y"/></rnd></random></s>)",
       "36 random low=1 high=3 branchCount=2\n"
       "  rnd low=1 high=1\n"
       "  rnd low=2 high=3\n"
       "    35 call func=\"y\"\n"},
      {"random: a range without a comma keeps 0, 0",
       R"(<s><random range="3"><rnd range="5"/></random></s>)",
       "36 random low=0 high=0 branchCount=1\n  rnd low=0 high=0\n"},
      {"set_frame: a sign makes a variable name, blanks before a digit a number",
       R"(<s><cmd name="set_frame" anim="a" frame="-1"/><cmd name="set_frame" frame="  7"/>)"
       R"(<cmd name="set_frame" frame="+3"/><cmd name="set_frame" frame=""/></s>)",
       "51 set_frame anim=\"a\" fromVariable=true frame=0 variable=\"-1\"\n"
       "51 set_frame anim=\"\" fromVariable=false frame=7 variable=\"\"\n"
       "51 set_frame anim=\"\" fromVariable=true frame=0 variable=\"+3\"\n"
       "51 set_frame anim=\"\" fromVariable=true frame=0 variable=\"\"\n"},
      {"ambient_fx: all in any case is -1",
       R"(<s><cmd name="ambient_fx" id="ALL"/><cmd name="ambient_fx" id="alle"/></s>)",
       "69 ambient_fx id=-1 active=true\n69 ambient_fx id=0 active=true\n"},
      {"play_obj_anim: object replaces obj whatever their order",
       R"(<s><cmd name="play_obj_anim" object="b" obj="a"/></s>)",
       "45 play_obj_anim object=\"b\" anim=\"\" blend=true\n"},
      {"ifelse keeps an else before an if in document order",
       R"(<s><ifelse><else/><if exp="a==1"/></ifelse></s>)",
       "17 ifelse\n  18 else\n  16 if exp=\"a==1\"\n"},
      {"rot without a comma: walk still turns, to 0, 0; the other pairs keep their defaults",
       R"(<s><cmd name="walk" rot="45"/><cmd name="rotate_to" rot="45"/>)"
       R"(<cmd name="set_rotate" rot=""/></s>)",
       "1 walk node=\"\" pitch=0 yaw=0 hasRot=true\n"
       "41 rotate_to cback=none pitch=0 yaw=0\n"
       "60 set_rotate pitch=0 yaw=0\n"},
      {"a triple or quadruple with fewer numbers sets those it has",
       R"(<s><cmd name="set_locator" pos="4" rot="1,2"/></s>)",
       "52 set_locator object=\"\" locator=none pos.x=4 pos.y=0 pos.z=0 rot.x=1 rot.y=2 "
       "rot.z=0 rot.w=1\n"},
      {"a 300-character text is cut to 99, the play_snd sound to 259; owned texts are whole",
       "<s><cmd name=\"call\" func=\"" + long300 + "\"/><cmd name=\"play_snd\" sound=\"" +
           long300 + "\" cback=\"" + long300 + "\"/></s>",
       "35 call func=\"" + std::string(99, 'x') + "\"\n11 play_snd cback=\"" + long300 +
           "\" sound=\"" + std::string(259, 'x') + "\"\n"},
      {"a keyword longer than the name buffer is no keyword",
       "<s><cmd name=\"" + std::string(99, ' ') + "walk\"/></s>", ""},
      {"blocks nest three deep and more",
       R"(<s><if exp="a==1"><switch var="b"><case val="2"><ifelse><else>)"
       R"(<use_test item="key"><cmd name="empty_hand"/></use_test>)"
       R"(</else></ifelse></case></switch></if><cmd name="walk_back"/></s>)",
       "16 if exp=\"a==1\"\n"
       "  55 switch var=\"b\"\n"
       "    56 case val=2\n"
       "      17 ifelse\n"
       "        18 else\n"
       "          27 use_test item=\"key\"\n"
       "            38 empty_hand\n"
       "50 walk_back\n"},
      {"interface: active replaces status even when false; status alone counts",
       R"(<s><cmd name="interface" active="false" status="true"/>)"
       R"(<cmd name="interface" status="TRUE"/></s>)",
       "76 interface active=false\n76 interface active=true\n"},
      {"numbers that are not numbers read as 0",
       R"(<s><cmd name="timer" time="soon"/><cmd name="set_step" id="four"/></s>)",
       "37 timer time=0 cback=none\n15 set_step id=0\n"},
  };
  // The list is reused from case to case, so a record left over from the one before would show in
  // the next dump.
  for (const EdgeCase& c : cases) {
    EXPECT_EQ(DumpActions(Parse(c.script)), c.dump) << c.what;
  }
}

TEST_F(ScriptParse, BothRemoveKeywordsMakeTheSameRecordKind) {
  const ActionList& list =
      Parse(R"(<s><cmd name="remove_item" item="a"/><cmd name="remove_item_from_hand"/></s>)");
  // Stops here on a wrong count, as the lines below index the list. The record types are compared
  // directly because the dump shows text and not the class behind it.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(typeid(*list[0]), typeid(RemoveItemAction));
  EXPECT_EQ(typeid(*list[1]), typeid(RemoveItemAction));
}

// Capacity follows the number of child nodes, comments included: one comment and two commands give
// 3 places, of which 2 are filled. An empty root reserves nothing, and walking its list must still
// work.
TEST_F(ScriptParse, ThereIsOnePlacePerChildNodeWhetherItMadeARecordOrNot) {
  const ActionList& list =
      Parse("<s><!-- note --><cmd name=\"play_music\"/><cmd name=\"stop_music\"/></s>");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Capacity(), 3);

  const ActionList& empty = Parse("<s/>");
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.Capacity(), 0);
  EXPECT_EQ(empty.begin(), empty.end());
}

// The first parse leaves two records and the second one. Appending would show three lines, and
// overwriting in place would leave b behind.
TEST_F(ScriptParse, ParsingAgainReplacesTheRecords) {
  Parse(R"(<s><cmd name="call" func="a"/><cmd name="call" func="b"/></s>)");
  EXPECT_EQ(DumpActions(Parse(R"(<s><cmd name="call" func="c"/></s>)")),
            "35 call func=\"c\"\n");
}

TEST(ScriptCommand, AppendsToAnyListAndNothingForAnUnknownName) {
  TiXmlDocument document;
  TextStream stream(R"(<s><cmd name="walk" node="a"/><cmd name="sprint"/></s>)");
  ASSERT_TRUE(LoadXmlDocument(stream, document));
  const XmlElement walk = XmlDocumentRoot(document).FirstChild();
  ActionList list;
  // This list was never sized by a parse, so nine appends have to make it grow by themselves. The
  // last record is read back at the end to show that growing kept it whole.
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(ParseCommand(list, walk));
  EXPECT_FALSE(ParseCommand(list, walk.Next()));
  // An empty element, such as the one after the last child, is refused like an unknown name and
  // adds no record.
  EXPECT_FALSE(ParseCommand(list, XmlElement()));
  ASSERT_EQ(list.Count(), 9);
  EXPECT_STREQ(static_cast<const WalkAction*>(list[8])->node, "a");
}

// The draw of a random block happens when the script runs, from the generator as seeded with
// the millisecond tick of the parse.
TEST(ScriptRandom, ParsingSeedsTheGeneratorWithTheTick) {
  platform::ManualTimeSource time;
  platform::SetTimeSource(&time);
  // Moves the tick away from its starting value, so a seed taken from anywhere else is unlikely to
  // match.
  time.AdvanceMs(12345);
  TiXmlDocument document;
  TextStream stream(R"(<s><random range="1,2"/></s>)");
  ASSERT_TRUE(LoadXmlDocument(stream, document));
  // Puts the generator in a known other state, so equal draws below can only come from a seeding
  // done by the parse. The time stands still in between, which keeps the tick the same for both.
  platform::SeedRand(1);
  ActionList list;
  ParseActionList(list, XmlDocumentRoot(document));
  const int first = platform::Rand();
  platform::SeedRand(platform::TickCount());
  EXPECT_EQ(platform::Rand(), first);
  // The time source is a local, so it is taken out before it goes out of scope.
  platform::SetTimeSource(nullptr);
}

}  // namespace
