// Seam: save game files: nothing is written and every file is refused.

#include "core/Bitmap.h"
#include "world/MissingPiece.h"
#include "world/SaveGame.h"

namespace {

constexpr const char* kPiece = "save game files";

}  // namespace

struct SavedGame {};

void SavedGameDeleter::operator()(SavedGame* save) const { delete save; }

SavedGamePtr ReadSavedGame(const char* /*path*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

const char* SavedGameLevelFolder(const SavedGame& /*save*/) { return ""; }

const char* SavedGameSceneId(const SavedGame& /*save*/) { return ""; }

const Bitmap& SavedGameThumbnail(const SavedGame& /*save*/) {
  static const Bitmap none;
  return none;
}

bool ApplySavedLevel(const SavedGame& /*save*/, Level& /*level*/) { return false; }

bool ApplySavedDocuments(const SavedGame& /*save*/) { return false; }

bool ApplySavedSceneState(const SavedGame& /*save*/, Scene& /*scene*/) { return false; }

bool WriteSavedGame(const char* /*path*/, Level& /*level*/, Scene& /*scene*/,
                    const Bitmap& /*thumbnail*/) {
  ReportMissingPiece(kPiece);
  return false;
}
