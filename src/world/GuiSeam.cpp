// Seam: the GUI root with the menu and game screen sets; until it exists its absence does not fail
// the start-up, no screen is shown and no set is active.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "the GUI and its screen sets";

}  // namespace

bool Game::CreateGui() {
  ReportMissingPiece(kPiece);
  return true;
}

void Game::MakeActive(ScreenSet /*set*/) { ReportMissingPiece(kPiece); }

bool Game::IsActive(ScreenSet /*set*/) const {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::PushScreen(ScreenSet /*set*/, const char* /*screen*/) { ReportMissingPiece(kPiece); }

void Game::PopScreen(ScreenSet /*set*/) { ReportMissingPiece(kPiece); }

void Game::OpenScreen(ScreenSet /*set*/, const char* /*screen*/, const char* /*argument*/) {
  ReportMissingPiece(kPiece);
}

void Game::SendScreenMessage(ScreenSet /*set*/, const char* /*screen*/, int /*code*/, int /*a*/,
                             const void* /*p*/) {
  ReportMissingPiece(kPiece);
}

void Game::SendCurrentMessage(ScreenSet /*set*/, int /*code*/, int /*a*/, const void* /*p*/) {
  ReportMissingPiece(kPiece);
}

void Game::Begin2D() { ReportMissingPiece(kPiece); }

void Game::UpdateGui() { ReportMissingPiece(kPiece); }

void Game::DeleteGui() {}
