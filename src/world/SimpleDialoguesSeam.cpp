// Seam: the level's simple dialogues.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

// The name each function below passes to ReportMissingPiece; that report is all they do, leaving
// their arguments unused.
constexpr const char* kPiece = "simple dialogues";

}  // namespace

void Game::HideSimpleDialogue() { ReportMissingPiece(kPiece); }

void Level::LoadSimpleDialogues(XmlElement /*element*/) { ReportMissingPiece(kPiece); }

void Level::ReloadSimpleDialogueTexts() { ReportMissingPiece(kPiece); }

void Game::PublishSimpleDialogues(Level* /*level*/) { ReportMissingPiece(kPiece); }
