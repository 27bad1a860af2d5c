#include "app/EngineFactory.h"

#include "RenderDX8/RenderDx8.h"
#include "app/IntroPlayer.h"
#include "audio/SoundManager.h"
#include "core/InputDevice.h"
#include "graphics/ResourceManager.h"
#include "gui/CursorManager.h"
#include "gui/GameScreens.h"
#include "screens/ScreenControllers.h"
#include "world/Game.h"

bool EngineFactory::CreateInput(platform::WindowHandle* /*window*/) {
  // The device listens to the game window through InputWindowProc, not through its handle.
  return ::CreateInput() != nullptr;
}

void EngineFactory::DeleteInput() { DestroyInput(); }

bool EngineFactory::CreateResourceManager() { return ::CreateResourceManager() != nullptr; }

void EngineFactory::ReleaseResourceManager() { ::ReleaseResourceManager(); }

RenderDx8* EngineFactory::CreateRenderer(const char* name) {
  RenderDx8* renderer = nullptr;
  return ::CreateRenderer(&renderer, name) ? renderer : nullptr;
}

bool EngineFactory::CreateSoundManager(platform::WindowHandle* window) {
  return ::CreateSoundManager(window);
}

void EngineFactory::DeleteSoundManager() { ::DestroySoundManager(); }

bool EngineFactory::StartIntro() {
  DeleteIntro();
  intro_ = new IntroPlayer;
  return intro_->Start();
}

bool EngineFactory::HasIntro() { return intro_ != nullptr; }

bool EngineFactory::UpdateIntro() {
  if (intro_ == nullptr) return false;
  intro_->Update();
  return !intro_->IsFinished();
}

void EngineFactory::DeleteIntro() {
  delete intro_;
  intro_ = nullptr;
}

bool EngineFactory::CreateGame(const char* gameFile) {
  DeleteGame();
  InstallScreenControllers();
  InstallGameScreens();
  InstallCursorManager();
  game_ = new Game;
  if (!game_->Init(gameFile)) return false;
  // Until the main menu starts games itself, the program goes straight into a new one; one
  // whose start scene does not load leaves the main menu showing.
  game_->NewGame();
  return true;
}

bool EngineFactory::HasGame() { return game_ != nullptr; }

bool EngineFactory::UpdateGame() { return game_ == nullptr || game_->Update(); }

void EngineFactory::DeleteGame() {
  delete game_;
  game_ = nullptr;
}
