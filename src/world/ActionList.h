#pragma once
// A parsed script: the commands and blocks of one script element as typed records, built once
// when the owning file loads and read by the executor every time the script runs. Owners
// (scene, nodes, hotspots, script functions, item rules) keep the list for their lifetime.

#include <cstdint>

#include "core/MemoryManager.h"
#include "core/Xml.h"

// The base of every record; `code` says which record kind it is (see ScriptActions.h).
struct Action : EngineObject {
  explicit Action(int32_t code) : code(code) {}
  virtual ~Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  int32_t code;
};

// The records of one script element in document order; the list owns them.
class ActionList {
 public:
  ActionList() = default;
  ~ActionList() { Clear(); }
  ActionList(const ActionList&) = delete;
  ActionList& operator=(const ActionList&) = delete;

  int Count() const { return count_; }
  // Places allocated: one per child node of the script element, whether it made a record.
  int Capacity() const { return capacity_; }
  const Action* operator[](int i) const { return items_[i]; }
  const Action* const* begin() const { return items_; }
  const Action* const* end() const { return items_ + count_; }

  // Deletes every record and frees the array.
  void Clear();
  // Makes room for at least `capacity` records, keeping those held; false when memory ran out.
  bool Reserve(int capacity);
  // Takes ownership of the record (null does nothing). A full list grows; when memory runs
  // out the record is deleted and false returned.
  bool Append(Action* action);

 private:
  Action** items_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
};

// Empties the list and fills it from the element's children: "cmd" elements and the blocks
// if, ifelse, else, use_test, random, switch and case, recursively; element names compare
// exactly and anything else is skipped silently. Always true.
bool ParseActionList(ActionList& list, XmlElement element);

// Appends the record of one cmd element; a name no keyword matches appends nothing. True when
// a record was appended.
bool ParseCommand(ActionList& list, XmlElement cmd);
