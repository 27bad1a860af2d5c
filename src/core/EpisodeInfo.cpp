/*
 * Answers questions about the episode from a fixed table of level ids; the name and the start
 * level stay empty until Init has copied them in.
 */
#include "core/EpisodeInfo.h"

#include <cstdio>

EpisodeInfo* g_episodeInfo = nullptr;

namespace {

const char* const kLevels[EpisodeInfo::kTableSize] = {"level_03", "level_03b", "level_03c"};

}  // namespace

bool EpisodeInfo::Init() {
  std::snprintf(name_, sizeof(name_), "%s", "Varesk");
  std::snprintf(startLevel_, sizeof(startLevel_), "%s", kLevels[0]);
  return true;
}

const char* EpisodeInfo::GetName(int /*index*/) const { return name_; }

const char* EpisodeInfo::GetLevelId(int index) const {
  if (index < 0 || index >= kTableSize) return nullptr;
  return kLevels[index];
}
