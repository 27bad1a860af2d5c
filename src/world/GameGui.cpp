// The game's side of the 2D interface: the start-up makes the GUI through the installed maker
// and everything else reaches it by screen set and screen name.

#include "world/GameGui.h"

#include "core/InputDevice.h"
#include "world/Game.h"

// Owns the GUI root and hands the game's screen requests to it. CreateGui has the installed maker
// build the root, and DeleteGui ends it. While there is no root the forwarding methods do nothing
// and IsActive answers false, so callers need no check of their own.
GameGuiMaker g_gameGuiMaker = nullptr;

// The old GUI is deleted first, so a repeated call replaces it. Without a maker, or when the maker
// returns null, gui_ stays null and the result is false.
bool Game::CreateGui() {
  DeleteGui();
  gui_ = g_gameGuiMaker != nullptr ? g_gameGuiMaker(g_inputDevice) : nullptr;
  if (gui_ == nullptr) return false;
  gui_->LoadScreens();
  return true;
}

void Game::MakeActive(GameScreenSet set) {
  if (gui_ != nullptr) gui_->MakeActive(set);
}

bool Game::IsActive(GameScreenSet set) const { return gui_ != nullptr && gui_->IsActive(set); }

void Game::PushScreen(GameScreenSet set, const char* screen) {
  if (gui_ != nullptr) gui_->PushScreen(set, screen);
}

void Game::PopScreen(GameScreenSet set) {
  if (gui_ != nullptr) gui_->PopScreen(set);
}

void Game::OpenScreen(GameScreenSet set, const char* screen, const char* argument) {
  if (gui_ != nullptr) gui_->OpenScreen(set, screen, argument);
}

void Game::SendScreenMessage(GameScreenSet set, const char* screen, int code, int a,
                             const void* p) {
  if (gui_ != nullptr) gui_->SendScreenMessage(set, screen, code, a, p);
}

void Game::SendCurrentMessage(GameScreenSet set, int code, int a, const void* p) {
  if (gui_ != nullptr) gui_->SendCurrentMessage(set, code, a, p);
}

void Game::Begin2D() {
  if (gui_ != nullptr) gui_->Begin2D();
}

void Game::UpdateGui() {
  if (gui_ != nullptr) gui_->Update();
}

void Game::DrawCursor() {
  if (gui_ != nullptr) gui_->DrawCursor();
}

// Clearing the pointer makes a second call harmless and turns the forwarding methods off.
void Game::DeleteGui() {
  delete gui_;
  gui_ = nullptr;
}
