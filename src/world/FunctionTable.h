#pragma once
// Named script functions. Each node owns a table read from its functions element and the scene
// owns one; CallFunction searches the node's table, then its scene's. Names are stored without
// blanks, so that CombineWithObject(door, key) is found as CombineWithObject(door,key).

#include <cstddef>

#include "core/MemoryManager.h"
#include "core/Xml.h"
#include "world/ActionList.h"

class Node;

struct ScriptFunction : EngineObject {
  static constexpr size_t kNameSize = 100;

  char name[kNameSize] = {};
  ActionList list;
};

class FunctionTable {
 public:
  FunctionTable() = default;
  ~FunctionTable() { Clear(); }
  FunctionTable(const FunctionTable&) = delete;
  FunctionTable& operator=(const FunctionTable&) = delete;

  void Clear();
  // Replaces the entries by `count` empty ones (none for 0 or less).
  void Allocate(int count);

  int Count() const { return count_; }
  ScriptFunction& operator[](int index) { return entries_[index]; }
  const ScriptFunction& operator[](int index) const { return entries_[index]; }
  // The first entry of that name in any letter case; the name is taken as given, blanks and
  // all. Null when none has it.
  const ScriptFunction* Find(const char* name) const;

 private:
  ScriptFunction* entries_ = nullptr;
  int count_ = 0;
};

// Removes every blank (space or tab) from the text, in place.
void StripSpaces(char* text);

// Fills the table with one entry per child element named "function", in document order: its
// name attribute without blanks and its children parsed as the list. Other children are
// ignored; whatever the table held before is gone.
void ReadFunctions(FunctionTable& table, XmlElement element);
// The same into the node's own table.
void ReadNodeFunctions(Node& node, XmlElement element);

// The function CallFunction would run: the node's own first, then its scene's. Null when
// neither table has it (or there is no node).
const ScriptFunction* FindFunction(const Node* node, const char* name);
// Runs the named function on the node; false, and nothing run, when no table holds it.
bool CallFunction(Node* node, const char* name);
