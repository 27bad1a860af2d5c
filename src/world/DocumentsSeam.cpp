// Seam: the message table of messages.xml and the collected documents.

#include "world/Game.h"
#include "world/MissingPiece.h"

namespace {

constexpr const char* kPiece = "documents and messages";

}  // namespace

void Game::LoadMessages() { ReportMissingPiece(kPiece); }

void Game::CreateDocuments() { ReportMissingPiece(kPiece); }

void Game::AddDocument(const char* /*name*/) { ReportMissingPiece(kPiece); }

const char* Game::GetMessage(int /*id*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

const char* Game::MessageCaption(int /*id*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

void Game::DeleteDocuments() {}
