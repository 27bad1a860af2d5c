#pragma once
// The level's item rules, from its globals file: which pairs of items combine and what using
// an item does, each an action list run on the current node. Names compare in any letter case.

#include <memory>
#include <vector>

#include "core/MemoryManager.h"
#include "world/ActionList.h"

class GameServices;
class Stream;

class CombineRules : public EngineObject {
 public:
  // "combine_items" and "use_item" children of the root; a later section replaces the rules
  // of an earlier one. An unreadable file leaves the level without rules.
  void Load(const char* path);
  void Load(Stream& globalsXml);

  bool CanCombine(const char* item, const char* held);
  // The first rule of the pair (either order) runs; none: nothing.
  void Combine(const char* item, const char* held, GameServices& game);
  bool CanUse(const char* item);
  void Use(const char* item, GameServices& game);

  int CombineCount() const { return static_cast<int>(combines_.size()); }
  int UseCount() const { return static_cast<int>(uses_.size()); }

 private:
  struct CombineRule {
    char itemA[50] = {};
    char itemB[50] = {};
    ActionList list;
  };
  struct UseRule {
    char item[52] = {};
    ActionList list;
  };

  CombineRule* FindCombine(const char* item, const char* held);
  UseRule* FindUse(const char* item);

  std::vector<std::unique_ptr<CombineRule>> combines_;
  std::vector<std::unique_ptr<UseRule>> uses_;
};
