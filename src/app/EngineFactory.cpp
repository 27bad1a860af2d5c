#include "app/EngineFactory.h"

#include "RenderDX8/RenderDx8.h"
#include "audio/SoundManager.h"
#include "core/InputDevice.h"
#include "graphics/ResourceManager.h"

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

bool EngineFactory::StartIntro() { return true; }

bool EngineFactory::HasIntro() { return false; }

bool EngineFactory::UpdateIntro() { return false; }

void EngineFactory::DeleteIntro() {}

bool EngineFactory::CreateGame(const char* /*gameFile*/) { return true; }

bool EngineFactory::HasGame() { return false; }

bool EngineFactory::UpdateGame() { return true; }

void EngineFactory::DeleteGame() {}
