/*
 * Reads the item rules from XML into two lists and answers lookups by scanning them in document
 * order. Each rule owns the action list parsed from its element. The Can methods and the methods
 * that run a rule share FindCombine and FindUse, so a pair reported as combinable is the one whose
 * script then runs.
 */
#include "world/CombineRules.h"

#include <string>

#include "core/CopyCut.h"
#include "core/PackStream.h"
#include "core/Xml.h"
#include "platform/AsciiCase.h"
#include "world/GameServices.h"

void CombineRules::Load(const char* path) {
  PackStream stream;
  if (path == nullptr || !stream.Open(path, kStreamRead)) return;
  Load(stream);
}

void CombineRules::Load(Stream& globalsXml) {
  TiXmlDocument document;
  // Nothing has been cleared yet, so a document that fails to load leaves the present rules in
  // place.
  if (!LoadXmlDocument(globalsXml, document)) return;
  const XmlElement root = XmlDocumentRoot(document);
  for (XmlElement section = root.FirstChild(); section; section = section.Next()) {
    const std::string name = section.Name();
    if (name == "combine_items") {
      // Destroys the earlier rules with their action lists, so a pointer from FindCombine must not
      // be kept across a Load.
      combines_.clear();
      for (XmlElement e = section.FirstChild("combine"); e; e = e.Next("combine")) {
        auto rule = std::make_unique<CombineRule>();
        std::string items;
        if (const char* text = ElementAttribute(e, "items")) {
          for (const char* c = text; *c != '\0'; ++c) {
            // Blanks inside a name go as well as those around the comma: " knife , old rope "
            // becomes "knife,oldrope".
            if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') items += *c;
          }
        }
        // Without a comma the rule has no names and never matches.
        const size_t comma = items.find(',');
        // Only the first comma splits: "a,b,c" gives itemA "a" and itemB "b,c".
        if (comma != std::string::npos) {
          CopyCut(rule->itemA, sizeof(rule->itemA), items.substr(0, comma).c_str());
          CopyCut(rule->itemB, sizeof(rule->itemB), items.substr(comma + 1).c_str());
        }
        ParseActionList(rule->list, e);
        combines_.push_back(std::move(rule));
      }
    } else if (name == "use_item") {
      uses_.clear();
      for (XmlElement e = section.FirstChild("use"); e; e = e.Next("use")) {
        auto rule = std::make_unique<UseRule>();
        ReadStringAttribute(e, "item", rule->item);
        ParseActionList(rule->list, e);
        uses_.push_back(std::move(rule));
      }
    }
  }
}

CombineRules::CombineRule* CombineRules::FindCombine(const char* item,
                                                     const char* held) {
  if (item == nullptr || held == nullptr) return nullptr;
  for (const auto& rule : combines_) {
    // Skips rules without a first name, which would otherwise match an empty item name.
    if (rule->itemA[0] == '\0') continue;
    // The order of the two items does not matter: a rule for knife and rope matches knife used on
    // rope and rope used on knife.
    if ((platform::EqualNoCase(item, rule->itemA) && platform::EqualNoCase(held, rule->itemB)) ||
        (platform::EqualNoCase(item, rule->itemB) && platform::EqualNoCase(held, rule->itemA))) {
      return rule.get();
    }
  }
  return nullptr;
}

CombineRules::UseRule* CombineRules::FindUse(const char* item) {
  if (item == nullptr) return nullptr;
  for (const auto& rule : uses_) {
    if (platform::EqualNoCase(item, rule->item)) return rule.get();
  }
  return nullptr;
}

bool CombineRules::CanCombine(const char* item, const char* held) {
  return FindCombine(item, held) != nullptr;
}

void CombineRules::Combine(const char* item, const char* held, GameServices& game) {
  CombineRule* rule = FindCombine(item, held);
  if (rule != nullptr) game.ExecuteScript(&rule->list);
}

bool CombineRules::CanUse(const char* item) { return FindUse(item) != nullptr; }

void CombineRules::Use(const char* item, GameServices& game) {
  UseRule* rule = FindUse(item);
  if (rule != nullptr) game.ExecuteScript(&rule->list);
}
