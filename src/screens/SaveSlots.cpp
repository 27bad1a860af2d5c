#include "screens/SaveSlots.h"

#include <cstdint>
#include <cstdio>

#include "core/DiskFile.h"
#include "gui/ASlotControl.h"
#include "gui/ScreenServices.h"
#include "platform/Paths.h"
#include "world/GameServices.h"

namespace {

std::string SaveFolder() { return platform::ProgramFolder() + "Data\\Save"; }

}  // namespace

std::string SaveSlotPath(int slot) {
  const char* level = g_game != nullptr ? g_game->GetCurrentLevelFolder() : "";
  char name[16];
  std::snprintf(name, sizeof(name), "vorn_%02d.sav", slot);
  return SaveFolder() + "\\" + (level != nullptr ? level : "") + "\\" + name;
}

std::string AutosavePath() { return SaveFolder() + "\\vorn.sav"; }

bool IsSaveFile(const std::string& path) {
  const std::string host = platform::ToOsPath(path);
  if (platform::IsHostFolder(host)) return false;
  DiskFile file;
  return file.OpenHostPath(host.c_str(), kStreamRead);
}

void FillSaveSlots(ScreenServices& screen) {
  for (int slot = 1; slot <= kSaveSlotCount; ++slot) {
    SaveSlotHeader header;
    if (!ReadSaveSlotHeader(SaveSlotPath(slot).c_str(), header)) continue;
    if (g_game != nullptr) g_game->GetDisplayNames(header.levelFolder, header.scenePath);
    SlotRecord record;
    record.lines[0] = header.scenePath;
    record.lines[1] = header.date;
    record.lines[2] = header.time;
    record.picture = &header.thumbnail;
    screen.SendControlMessage(kFirstSlotControl - 1 + slot, 0, 0,
                              reinterpret_cast<intptr_t>(&record));
  }
}
