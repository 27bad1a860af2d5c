// The game's side of the cursor manager: made through the installed maker at start-up and
// reached only through its interface.

#include "world/GameCursors.h"

#include "world/Game.h"

GameCursorsMaker g_gameCursorsMaker = nullptr;

namespace {

constexpr const char* kCursorList = "system\\cursors\\cursors.xml";

}  // namespace

void Game::CreateCursors() {
  DeleteCursors();
  cursors_ = g_gameCursorsMaker != nullptr ? g_gameCursorsMaker() : nullptr;
  if (cursors_ != nullptr) cursors_->Load(kCursorList);
}

void Game::SetMouseActive(bool active) {
  if (cursors_ != nullptr) cursors_->SetMouseActive(active);
}

void Game::SetCursorKind(int kind) {
  if (cursors_ != nullptr) cursors_->SetCursor(kind);
}

void Game::DeleteCursors() {
  delete cursors_;
  cursors_ = nullptr;
}
