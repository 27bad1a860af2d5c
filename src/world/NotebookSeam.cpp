// Seam: the notebook.

#include "world/CutscenePlayer.h"
#include "world/Game.h"
#include "world/MissingPiece.h"
#include "world/ScriptPieces.h"

namespace {

constexpr const char* kPiece = "the notebook";

}  // namespace

void Game::CreateNotebook(const char* /*firstLevelFolder*/) { ReportMissingPiece(kPiece); }

// Has nothing to free, as CreateNotebook makes no notebook.
void Game::DeleteNotebook() {}

// Notebook.cpp defines this function too, so a program can link one of the two files, not both.
void UnlockNoteById(const char* /*note*/) { ReportMissingPiece(kPiece); }

void CutscenePlayer::UnlockNote(const char* /*key*/) { ReportMissingPiece(kPiece); }
