#pragma once
// The save files the menus look at: the eight slots of the current level and the autosave,
// and the slot widgets filled from the headers of the slot files.

#include <string>

class ScreenServices;

constexpr int kSaveSlotCount = 8;
// Controls "slot_1" to "slot_8".
constexpr int kFirstSlotControl = 27;

// The file of slot 1 to 8 of the current level.
std::string CurrentLevelSlotPath(int slot);
// A file is there: a folder of that name does not count.
bool IsSaveFile(const std::string& path);

// Every slot whose file has a readable header shows its scene's name, date, time and
// thumbnail; the others keep the look their screen file gave them.
void FillSaveSlots(ScreenServices& screen);
