// Seam: the current level's narration list, as scripts play and test it. No narration exists
// yet, so none plays, none is found and playing one starts nothing.

#include "world/MissingPiece.h"
#include "world/ScriptPieces.h"

namespace {

constexpr const char* kPiece = "narrations";

}  // namespace

bool IsNarrationPlaying() {
  ReportMissingPiece(kPiece);
  return false;
}

float PlayNarration(const char* /*name*/, bool /*force*/) {
  ReportMissingPiece(kPiece);
  return 0.0f;
}

bool FindNarrationPlayed(const char* /*name*/, bool& played) {
  ReportMissingPiece(kPiece);
  played = false;
  return false;
}
