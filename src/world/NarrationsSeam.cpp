// Seam: the level's narrations.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

// Answers the narration calls of Game and Level by reporting one shared piece name;
// SetNarrationPlayed also returns null, and the flag passed to it is stored nowhere.
constexpr const char* kPiece = "narrations";

}  // namespace

Narration* Game::SetNarrationPlayed(const char* /*name*/, bool /*played*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

void Game::StopNarration() { ReportMissingPiece(kPiece); }

void Level::LoadNarrations(const char* /*file*/) { ReportMissingPiece(kPiece); }

void Level::ReloadNarrationTexts() { ReportMissingPiece(kPiece); }

void Game::PublishNarrations(Level* /*level*/) { ReportMissingPiece(kPiece); }
