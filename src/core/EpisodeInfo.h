#pragma once
// The episode descriptor: which levels the game has. Only the first level is loaded by the
// game; the other ids are known to the level registry.

#include "core/MemoryManager.h"

class EpisodeInfo : public EngineObject {
 public:
  static constexpr int kNameSize = 100;
  static constexpr int kTableSize = 3;

  // Sets the episode name and the start level; true.
  bool Init();
  int GetLevelCount() const { return 1; }
  // The episode's name, whatever the index.
  const char* GetName(int index) const;
  // The table entry; null outside the table.
  const char* GetLevelId(int index) const;
  const char* StartLevelId() const { return startLevel_; }

 private:
  char name_[kNameSize] = {};
  char startLevel_[kNameSize] = {};
};

// Published by the shell while the file system is up.
extern EpisodeInfo* g_episodeInfo;
