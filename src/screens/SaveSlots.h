#pragma once
// The save files the menus look at: the eight slots of the current level and the autosave,
// and the slot widgets filled from the headers of the slot files.

#include <string>

#include "core/Bitmap.h"

class ScreenServices;

constexpr int kSaveSlotCount = 8;
// Controls "slot_1" to "slot_8".
constexpr int kFirstSlotControl = 27;

// "<program folder>Data\Save\<current level folder>\vorn_NN.sav" for slots 1 to 8.
std::string SaveSlotPath(int slot);
// "<program folder>Data\Save\vorn.sav", which Continue reads.
std::string AutosavePath();
// A file is there: a folder of that name does not count.
bool IsSaveFile(const std::string& path);

// What a slot shows of its file.
struct SaveSlotHeader {
  static constexpr int kTextSize = 100;
  char levelFolder[kTextSize] = {};
  char scenePath[kTextSize] = {};
  char date[kTextSize] = {};
  char time[kTextSize] = {};
  Bitmap thumbnail;
};

// The header of the save file at `path`; false when it cannot be opened or is no save.
bool ReadSaveSlotHeader(const char* path, SaveSlotHeader& header);

// Every slot whose file has a readable header shows its scene's name, date, time and
// thumbnail; the others keep the look their screen file gave them.
void FillSaveSlots(ScreenServices& screen);
