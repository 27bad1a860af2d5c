// Seam: new game, continue, loading and saving, level and scene switches, the menus and the end of
// the level.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "game flow";

}  // namespace

bool Game::NewGame() {
  ReportMissingPiece(kPiece);
  return false;
}

bool Game::LoadGame(const char* /*path*/) {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::SaveGame(const char* /*path*/) { ReportMissingPiece(kPiece); }

bool Game::Continue() {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::AutoSave() { ReportMissingPiece(kPiece); }

bool Game::StartLevel(int levelIndex) {
  if (LevelAt(levelIndex) == nullptr) return false;
  ReportMissingPiece(kPiece);
  return false;
}

bool Game::SwitchScene(const char* /*scene*/, const char* /*node*/) {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::OpenGameMenu() { ReportMissingPiece(kPiece); }

void Game::ReturnToMainMenu() { ReportMissingPiece(kPiece); }

void Game::ResumeGame() { ReportMissingPiece(kPiece); }

bool Game::StartBoardGame() {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::QuitToMainMenu() { ReportMissingPiece(kPiece); }

void Game::EndGame() { ReportMissingPiece(kPiece); }
