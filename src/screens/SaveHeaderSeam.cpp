// Seam: save game files' headers: no file reads as a save, so every slot keeps its empty look.

#include "screens/SaveSlots.h"
#include "world/MissingPiece.h"

bool ReadSaveSlotHeader(const char* /*path*/, SaveSlotHeader& /*header*/) {
  ReportMissingPiece("save file headers (ReadSaveHeader, FormatSaveDate)");
  return false;
}
