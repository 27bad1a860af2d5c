// Seam: the level's topic dialogues.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

// Shared by the nine functions below, so whichever of them is called, the report names the same
// piece.
constexpr const char* kPiece = "topic dialogues";

}  // namespace

void Game::StartDialogue(const char* /*name*/, const char* /*object*/, const char* /*extra*/) {
  ReportMissingPiece(kPiece);
}

void Game::SelectDialogueOption(int /*index*/) { ReportMissingPiece(kPiece); }

void Game::SetDialogueLoopAnim(const char* /*animation*/) { ReportMissingPiece(kPiece); }

// The false comes back after the report, so a caller that polls this sees no dialogue running,
// even straight after StartDialogue.
bool Game::IsDialogueActive() {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::UpdateTopicDialogue() { ReportMissingPiece(kPiece); }

void Game::StopTopicDialogue() { ReportMissingPiece(kPiece); }

void Level::LoadTopicDialogues(XmlElement /*element*/) { ReportMissingPiece(kPiece); }

void Level::ReloadTopicDialogueTexts() { ReportMissingPiece(kPiece); }

void Game::PublishTopicDialogues(Level* /*level*/) { ReportMissingPiece(kPiece); }
