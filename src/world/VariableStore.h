#pragma once
// A level's integer script variables, declared in the level's variables file. Classes group
// them under dotted names (door.kitchen), so that one command can set or test a whole group.
// Nothing is created at run time: a name the file did not declare stays unknown.

#include <cstddef>
#include <cstdint>

#include "core/MemoryManager.h"
#include "core/OwnedList.h"

class Stream;

struct Variable : EngineObject {
  static constexpr size_t kNameSize = 100;

  // The enclosing classes' names, outermost first, each followed by ".", then the own name.
  char name[kNameSize] = {};
  int32_t value = 0;
  int32_t defaultValue = 0;
};

class VariableStore {
 public:
  VariableStore() = default;
  ~VariableStore() { Clear(); }
  VariableStore(const VariableStore&) = delete;
  VariableStore& operator=(const VariableStore&) = delete;
  VariableStore(VariableStore&&) noexcept = default;

  // Reads the variables file through the file system. False, with the records kept, when it
  // cannot be opened or parsed.
  bool Load(const char* path);
  // The same from an open stream holding the file.
  bool Load(Stream& stream);

  void Clear() { variables_.DeleteAll(); }
  // The first variable of that name in any letter case; null when none is declared.
  Variable* Find(const char* name) const;
  // Every value back to its default.
  void Reset();

  // A variable belongs to class C when its name begins with "C." in any letter case and goes on
  // after it, so nested classes belong to every enclosing class too.
  void SetClass(const char* className, int32_t value);
  bool ClassHasValue(const char* className, int32_t value) const;

  // The variables block of a save file, in declaration order. False when the stream took
  // fewer bytes than written.
  bool Save(Stream& stream) const;
  // Reads a block Save wrote. Names the store does not declare (and names longer than a
  // variable's) are skipped; variables the block does not name keep their values. A short or
  // damaged block changes nothing and gives false.
  bool LoadState(Stream& stream);

  int Count() const { return variables_.Count(); }
  const Variable& operator[](int index) const { return *variables_[index]; }

 private:
  OwnedList<Variable> variables_;
};
