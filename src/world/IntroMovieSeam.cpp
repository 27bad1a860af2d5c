// Seam: the level intro: it never runs.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "the level intro";

}  // namespace

bool Game::StartIntro(const char* /*levelFolder*/) {
  ReportMissingPiece(kPiece);
  return false;
}

bool Game::IntroSubtitles() const { return false; }

bool Game::IntroRunning() const {
  ReportMissingPiece(kPiece);
  return false;
}

bool Game::UpdateIntro() {
  ReportMissingPiece(kPiece);
  return false;
}
