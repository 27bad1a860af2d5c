// Seam: in-game movies: none is ever opened.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "the cutscene player";

}  // namespace

bool Game::CutscenePlaying() const {
  ReportMissingPiece(kPiece);
  return false;
}

// With this and CutscenePlaying both false, a caller finds no movie waiting to start.
bool Game::CutsceneOpened() const {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::StartCutscene() { ReportMissingPiece(kPiece); }

// False means that no movie ended in this update.
bool Game::UpdateCutscene() {
  ReportMissingPiece(kPiece);
  return false;
}
