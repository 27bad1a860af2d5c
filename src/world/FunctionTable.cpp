/*
 * Stores named action lists in a fixed array and runs them by name. ReadFunctions sizes the array,
 * then fills it; CallFunction finds the entry through FindFunction and hands its list to the
 * executor. A node's own function hides the scene's function of the same name.
 */
#include "world/FunctionTable.h"

#include <cstring>

#include "platform/AsciiCase.h"
#include "world/Node.h"
#include "world/ScriptExecutor.h"

namespace {

bool IsFunction(XmlElement element) { return std::strcmp(element.Name(), "function") == 0; }

}  // namespace

void FunctionTable::Clear() {
  delete[] entries_;
  entries_ = nullptr;
  count_ = 0;
}

void FunctionTable::Allocate(int count) {
  Clear();
  if (count <= 0) return;
  entries_ = new ScriptFunction[count];
  count_ = count;
}

const ScriptFunction* FunctionTable::Find(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < count_; ++i) {
    if (platform::EqualNoCase(entries_[i].name, name)) return &entries_[i];
  }
  return nullptr;
}

void StripSpaces(char* text) {
  if (text == nullptr) return;
  char* to = text;
  // The write position never passes the read position, so copying within the same buffer loses
  // nothing: "a, b" becomes "a,b".
  for (const char* from = text; *from != '\0'; ++from) {
    if (*from != ' ' && *from != '\t') *to++ = *from;
  }
  *to = '\0';
}

void ReadFunctions(FunctionTable& table, XmlElement element) {
  // The array cannot grow, so the entries are counted first. Both passes must use the same test,
  // or index would run past the end.
  int count = 0;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    if (IsFunction(child)) ++count;
  }
  table.Allocate(count);
  int index = 0;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    if (!IsFunction(child)) continue;
    ScriptFunction& function = table[index++];
    ReadStringAttribute(child, "name", function.name);
    ParseActionList(function.list, child);
    // Blanks are removed only after reading, so they still take room in the 100-byte name until
    // then.
    StripSpaces(function.name);
  }
}

void ReadNodeFunctions(Node& node, XmlElement element) { ReadFunctions(node.functions, element); }

const ScriptFunction* FindFunction(const Node* node, const char* name) {
  if (node == nullptr) return nullptr;
  if (const ScriptFunction* own = node->functions.Find(name)) return own;
  // Reached when the node's table lacks the name; a node without a scene table then has no such
  // function.
  return node->sceneFunctions != nullptr ? node->sceneFunctions->Find(name) : nullptr;
}

bool CallFunction(Node* node, const char* name) {
  const ScriptFunction* function = FindFunction(node, name);
  if (function == nullptr) return false;
  ExecuteActions(node, function->list);
  return true;
}
