/*
 * Puts one Gui and two screen managers behind the game's GameGui interface. The Gui exists from
 * construction, the managers only from LoadScreens on; until then calls addressed to a set do
 * nothing and answer 0 or false. Drawing and updating go to the Gui, which works on the set that
 * MakeActive stored in it.
 */
#include "gui/GameScreens.h"

#include "gui/ControllerFactory.h"
#include "gui/Gui.h"
#include "gui/NodeScreens.h"
#include "gui/ScreenManager.h"

namespace {

GameGui* MakeGameScreens(InputDevice* input) { return new GameScreens(input); }

}  // namespace

GameScreens::GameScreens(InputDevice* input) : gui_(new Gui) {
  // This also gives the Gui its input device, which LoadScreens relies on: the screen managers are
  // constructed with it.
  gui_->SetViewport(0, 0, Gui::kWidth, Gui::kHeight, input);
}

GameScreens::~GameScreens() {
  // The Gui does not own the active set, so its pointer is cleared before the sets are released.
  gui_->activeSet = nullptr;
  if (game_ != nullptr) game_->Release();
  if (menu_ != nullptr) menu_->Release();
  delete gui_;
}

void GameScreens::LoadScreens() {
  gui_->LoadFonts(kFontsList);
  // A repeated call keeps the existing managers and loads their lists again, so pointers obtained
  // from Set stay valid.
  if (menu_ == nullptr) gui_->CreateScreenManager(menu_);
  menu_->Load(kMenuList, TheControllerFactory());
  if (game_ == nullptr) gui_->CreateScreenManager(game_);
  game_->Load(kGameList, TheControllerFactory());
}

void GameScreens::MakeActive(GameScreenSet set) { gui_->activeSet = Set(set); }

bool GameScreens::IsActive(GameScreenSet set) const {
  // Before LoadScreens the set and the active set are both null; without the first test they would
  // compare equal and count as active.
  return Set(set) != nullptr && gui_->activeSet == Set(set);
}

void GameScreens::PushScreen(GameScreenSet set, const char* screen) {
  if (ScreenManager* screens = Set(set)) screens->PushScreen(screen);
}

void GameScreens::PopScreen(GameScreenSet set) {
  if (ScreenManager* screens = Set(set)) screens->PopScreen();
}

void GameScreens::OpenScreen(GameScreenSet set, const char* screen, const char* file) {
  if (ScreenManager* screens = Set(set)) screens->OpenScreen(screen, file);
}

int GameScreens::SendScreenMessage(GameScreenSet set, const char* screen, int code, int a,
                                   const void* p) {
  ScreenManager* screens = Set(set);
  return screens != nullptr ? screens->SendScreenMessage(screen, code, a, p) : 0;
}

int GameScreens::SendCurrentMessage(GameScreenSet set, int code, int a, const void* p) {
  ScreenManager* screens = Set(set);
  return screens != nullptr ? screens->SendCurrentMessage(code, a, p) : 0;
}

void GameScreens::Begin2D() { gui_->Begin2D(); }

void GameScreens::Update() { gui_->Update(); }

void GameScreens::DrawCursor() { gui_->DrawCursor(); }

void InstallGameScreens() {
  g_gameGuiMaker = MakeGameScreens;
  InstallNodeScreens();
}
