// Every variable a sample script names is declared in its level's variables file. Scripts
// read and write undeclared names without a word (reads give 0, writes are ignored), so a typo
// in either file would otherwise only show as a script that quietly does nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "TextStream.h"
#include "core/Xml.h"
#include "world/VariableStore.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names a document's scripts use: the var attribute of the variable commands and of
// switch, and every dotted name inside conditions and values.
void CollectNames(const TiXmlElement* element, std::set<std::string>& names) {
  static const std::regex dotted("[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)+");
  for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    const std::string name = a->Name();
    const std::string value = a->Value();
    if (name == "var") {
      names.insert(value);
    } else if (name == "exp" || name == "val") {
      for (std::sregex_iterator it(value.begin(), value.end(), dotted), end; it != end; ++it) {
        names.insert(it->str());
      }
    }
  }
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    CollectNames(child, names);
  }
}

std::set<std::string> Undeclared(const std::string& scripts, const VariableStore& store) {
  TiXmlDocument document;
  TextStream stream(scripts);
  std::set<std::string> names;
  if (LoadXmlDocument(stream, document)) CollectNames(XmlDocumentRoot(document).Get(), names);
  std::set<std::string> undeclared;
  for (const std::string& name : names) {
    if (store.Find(name.c_str()) == nullptr) undeclared.insert(name);
  }
  return undeclared;
}

TEST(SampleVariables, EveryVariableTheScriptsNameIsDeclared) {
  const std::filesystem::path sample = std::filesystem::path(VORN_SOURCE_DIR) / "sample";
  int levels = 0;
  for (const auto& level : std::filesystem::directory_iterator(sample)) {
    const std::filesystem::path file = level.path() / "variables.xml";
    if (!std::filesystem::exists(file)) continue;
    ++levels;
    VariableStore store;
    TextStream text(ReadFile(file));
    ASSERT_TRUE(store.Load(text)) << file;
    EXPECT_NE(store.Find("system.retval"), nullptr);
    EXPECT_NE(store.Find("system.clock"), nullptr);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(level.path())) {
      if (entry.path().extension() != ".xml" || entry.path() == file) continue;
      for (const std::string& name : Undeclared(ReadFile(entry.path()), store)) {
        ADD_FAILURE() << entry.path() << " uses " << name << ", which is not declared";
      }
    }
  }
  EXPECT_GE(levels, 1);
}

TEST(SampleVariables, TheCheckFindsATypoInACommandAConditionAndASwitch) {
  VariableStore store;
  TextStream text("<v><class name=\"hall\"><var name=\"lamp\"/></class></v>");
  ASSERT_TRUE(store.Load(text));
  const std::set<std::string> expected = {"hal.lamp", "hall.lamps", "hall.mod", "hall.visit"};
  EXPECT_EQ(Undeclared("<scene><entry><cmd name=\"inc_var\" var=\"hall.visit\"/>"
                       "<if exp=\"HALL.LAMP==1 &amp;&amp; hal.lamp!=2\">"
                       "<cmd name=\"set_var\" var=\"hall.lamp\" val=\"hall.lamps\"/></if>"
                       "<switch var=\"hall.mod\"><case val=\"1\"/></switch></entry></scene>",
                       store),
            expected);
}

}  // namespace
