/*
 * Finds the save files of the current level and shows them in the slot widgets. FillSaveSlots
 * sends what it reads from a slot file's header to that slot's control. IsSaveFile only checks
 * that a file can be opened, not what it holds.
 */
#include "screens/SaveSlots.h"

#include <cstdint>

#include "core/DiskFile.h"
#include "gui/ASlotControl.h"
#include "gui/ScreenServices.h"
#include "platform/Paths.h"
#include "world/GameServices.h"
#include "world/SaveFiles.h"

std::string CurrentLevelSlotPath(int slot) {
  return SaveSlotPath(g_game != nullptr ? g_game->GetCurrentLevelFolder() : "", slot);
}

bool IsSaveFile(const std::string& path) {
  const std::string host = platform::ToOsPath(path);
  if (platform::IsHostFolder(host)) return false;
  DiskFile file;
  return file.OpenHostPath(host.c_str(), kStreamRead);
}

void FillSaveSlots(ScreenServices& screen) {
  for (int slot = 1; slot <= kSaveSlotCount; ++slot) {
    DiskFile file;
    SaveHeader header;
    const std::string path = CurrentLevelSlotPath(slot);
    if (!file.Open(path.c_str(), kStreamRead) || !ReadSaveHeader(file, header)) continue;
    if (g_game != nullptr) g_game->GetDisplayNames(header.levelFolder, header.sceneId);
    // The record points into header, a local of this pass, so its pointers end with the pass.
    SlotRecord record;
    record.lines[0] = header.sceneId;
    record.lines[1] = header.dateText.c_str();
    record.lines[2] = header.timeText.c_str();
    record.picture = header.thumbnail.IsEmpty() ? nullptr : &header.thumbnail;
    // Slot 1 is control 27 and slot 8 is control 34.
    screen.SendControlMessage(kFirstSlotControl - 1 + slot, 0, 0,
                              reinterpret_cast<intptr_t>(&record));
  }
}
