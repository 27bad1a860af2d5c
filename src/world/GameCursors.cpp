// The game's side of the cursor manager: made through the installed maker at start-up and
// reached only through its interface.

#include "world/GameCursors.h"

#include "platform/AsciiCase.h"
#include "world/Game.h"
#include "world/Inventory.h"
#include "world/ScriptPieces.h"

GameCursorsMaker g_gameCursorsMaker = nullptr;

namespace {

constexpr const char* kCursorList = "system\\cursors\\cursors.xml";
constexpr int kMoveCursor = 2;
// The game's cursor manager while it exists, for the scripts' cursor commands.
GameCursors* g_liveCursors = nullptr;

struct CursorKind {
  const char* name;
  int index;
};

// In the order names are tried; 10 and 11 have no name.
constexpr CursorKind kCursorKinds[] = {
    {"arrow", 0},    {"std", 1},   {"move", 2},  {"action", 3}, {"talk", 4},  {"look", 5},
    {"take", 6},     {"back", 7},  {"pointer", 8}, {"wait", 9}, {"left", 13}, {"right", 14},
    {"rotation", 15}, {"null", 12}, {"map", 16},  {"down", 17}, {"up", 18},
};
}  // namespace

int CursorKindFromName(const char* name) {
  if (name == nullptr) return kMoveCursor;
  for (const CursorKind& kind : kCursorKinds) {
    if (platform::EqualNoCase(name, kind.name)) return kind.index;
  }
  return kMoveCursor;
}

void SetCursor(int kind) {
  if (g_liveCursors != nullptr) g_liveCursors->SetCursor(kind);
}

void SetPointerActive(bool active) {
  if (g_liveCursors != nullptr) g_liveCursors->SetMouseActive(active);
}

bool IsDragImageShown() { return g_liveCursors != nullptr && g_liveCursors->DragImage() != nullptr; }

void Game::CreateCursors() {
  DeleteCursors();
  cursors_ = g_gameCursorsMaker != nullptr ? g_gameCursorsMaker() : nullptr;
  if (cursors_ != nullptr) cursors_->Load(kCursorList);
  g_liveCursors = cursors_;
}

void Game::SetMouseActive(bool active) {
  if (cursors_ != nullptr) cursors_->SetMouseActive(active);
}

void Game::SetCursorKind(int kind) {
  if (cursors_ != nullptr) cursors_->SetCursor(kind);
}

void Game::DeleteCursors() {
  if (g_liveCursors == cursors_) g_liveCursors = nullptr;
  // The current inventory sets its drag image through the cursors.
  if (g_inventory != nullptr) g_inventory->SetCursors(nullptr);
  delete cursors_;
  cursors_ = nullptr;
}
