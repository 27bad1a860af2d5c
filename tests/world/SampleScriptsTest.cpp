// Every script of the sample game parses with nothing skipped. The parser passes over unknown
// command names and elements without a word, as the game must, so a typo in the sample would
// otherwise go unseen until someone noticed that a script did less than it says.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TextStream.h"
#include "world/ActionList.h"

namespace {

bool Is(XmlElement element, const char* name) { return std::strcmp(element.Name(), name) == 0; }

bool IsBlock(XmlElement element) {
  for (const char* name : {"if", "ifelse", "else", "use_test", "random", "switch", "case"}) {
    if (Is(element, name)) return true;
  }
  return false;
}

// A cmd element whose name no keyword matches is a problem.
void CheckCommand(XmlElement cmd, const std::string& where, std::vector<std::string>& problems) {
  ActionList scratch;
  if (ParseCommand(scratch, cmd)) return;
  const char* name = ElementAttribute(cmd, "name");
  problems.push_back(where + ": no command is named \"" + (name != nullptr ? name : "") + "\"");
}

// Adds a line for every child of the script body (and of its blocks) that makes no record.
void CheckBody(XmlElement body, const std::string& where, std::vector<std::string>& problems) {
  int elements = 0;
  for (XmlElement child = body.FirstChild(); child; child = child.Next()) {
    ++elements;
    if (Is(child, "cmd")) {
      CheckCommand(child, where, problems);
    } else if (Is(child, "random")) {
      for (XmlElement rnd = child.FirstChild(); rnd; rnd = rnd.Next()) {
        if (Is(rnd, "rnd")) {
          CheckBody(rnd, where + "/random/rnd", problems);
        } else {
          problems.push_back(where + "/random: <" + rnd.Name() + "> is no rnd branch");
        }
      }
    } else if (IsBlock(child)) {
      CheckBody(child, where + "/" + child.Name(), problems);
    } else {
      problems.push_back(where + ": <" + child.Name() + "> is no command or block");
    }
  }
  ActionList list;
  ParseActionList(list, body);
  if (list.Count() != elements) {
    problems.push_back(where + ": " + std::to_string(elements) + " elements gave " +
                       std::to_string(list.Count()) + " records");
  }
}

// The elements that hold a script: a scene's or node's entry, leave and idle lists, a named
// function and a node's numbered action.
bool IsScriptBody(XmlElement element, const TiXmlNode* parent) {
  const char* parentName = parent != nullptr ? parent->Value() : "";
  return Is(element, "entry") || Is(element, "leave") || Is(element, "idle") ||
         (Is(element, "function") && std::strcmp(parentName, "functions") == 0) ||
         (Is(element, "action") && std::strcmp(parentName, "actions") == 0);
}

// Checks the script bodies among the element and its descendants, and every cmd element
// wherever it stands (item rules and other script holders included); counts the bodies.
int CheckElement(XmlElement element, const std::string& where,
                 std::vector<std::string>& problems) {
  const std::string here = where + "/" + element.Name();
  if (IsScriptBody(element, element.Get()->Parent())) {
    CheckBody(element, here, problems);
    return 1;
  }
  int bodies = 0;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    if (Is(child, "cmd")) CheckCommand(child, here, problems);
    bodies += CheckElement(child, here, problems);
  }
  return bodies;
}

int CheckDocument(const std::string& text, const std::string& where,
                  std::vector<std::string>& problems) {
  TiXmlDocument document;
  TextStream stream(text);
  if (!LoadXmlDocument(stream, document)) {
    problems.push_back(where + ": not well-formed");
    return 0;
  }
  return CheckElement(XmlDocumentRoot(document), where, problems);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SampleScripts, EveryScriptOfTheSampleParsesWithNothingSkipped) {
  const std::filesystem::path sample = std::filesystem::path(VORN_SOURCE_DIR) / "sample";
  std::vector<std::string> problems;
  int bodies = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sample)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    const std::string where = std::filesystem::relative(entry.path(), sample).string();
    bodies += CheckDocument(ReadFile(entry.path()), where, problems);
  }
  // The hall's entry list and its functions at least.
  EXPECT_GE(bodies, 4);
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST(SampleScripts, TheCheckFindsATypoAnUnknownElementAndAStrayChildOfRandom) {
  std::vector<std::string> problems;
  const int bodies = CheckDocument(
      "<scene><entry><cmd name=\"inc_var\" var=\"a\"/><if exp=\"a==1\">"
      "<cmd name=\"set_vra\" var=\"a\"/></if><iff/></entry>"
      "<functions><function name=\"f\"><random><cmd name=\"call\"/><rnd/></random>"
      "</function></functions><items><rule><cmd name=\"Take_item\"/></rule></items></scene>",
      "scene.xml", problems);
  EXPECT_EQ(bodies, 2);
  const std::vector<std::string> expected = {
      "scene.xml/scene/entry/if: no command is named \"set_vra\"",
      "scene.xml/scene/entry/if: 1 elements gave 0 records",
      "scene.xml/scene/entry: <iff> is no command or block",
      "scene.xml/scene/entry: 3 elements gave 2 records",
      "scene.xml/scene/functions/function/random: <cmd> is no rnd branch",
      "scene.xml/scene/items/rule: no command is named \"Take_item\"",
  };
  EXPECT_EQ(problems, expected);
}

}  // namespace
