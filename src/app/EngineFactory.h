#pragma once
// The engine singletons the shell creates and deletes, one slot each, in the order start-up
// calls them. The defaults make the real ones and publish them in their global pointers; a
// slot whose subsystem does not exist yet makes nothing and reports success. Tests derive to
// log the order or to fail a step. Every deleting slot may be called when nothing was made.

namespace platform {
struct WindowHandle;
}
class Game;
class IntroPlayer;
class RenderDx8;

class EngineFactory {
 public:
  virtual ~EngineFactory() = default;

  // Publishes g_inputDevice; false when there is none.
  virtual bool CreateInput(platform::WindowHandle* window);
  virtual void DeleteInput();
  // The resource manager, with packages enabled; it makes the game clock (g_gameClock).
  virtual bool CreateResourceManager();
  virtual void ReleaseResourceManager();
  // The renderer by its name; null when it cannot be made.
  virtual RenderDx8* CreateRenderer(const char* name);
  // False when the sound manager reports that it did not start.
  virtual bool CreateSoundManager(platform::WindowHandle* window);
  // The sound manager writes its volumes to the configuration file as it goes.
  virtual void DeleteSoundManager();
  // Makes the intro player and starts its first logo movie; false ends start-up.
  virtual bool StartIntro();
  virtual bool HasIntro();
  // Plays one frame of the intro; false once it has no movie left.
  virtual bool UpdateIntro();
  virtual void DeleteIntro();
  // Makes the Game and initialises it from `gameFile`; false when that fails.
  virtual bool CreateGame(const char* gameFile);
  virtual bool HasGame();
  // One adventure frame; false ends the program.
  virtual bool UpdateGame();
  virtual void DeleteGame();

 private:
  IntroPlayer* intro_ = nullptr;
  Game* game_ = nullptr;
};
