// Seam: the script timer list.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "script timers";

}  // namespace

void Game::CreateScriptTimers() { ReportMissingPiece(kPiece); }

void Game::PollScriptTimers() { ReportMissingPiece(kPiece); }

// No timer is created here, so cancelling and deleting have nothing to do and, unlike polling,
// report nothing.
void Game::CancelScriptTimers() {}

void Game::DeleteScriptTimers() {}
