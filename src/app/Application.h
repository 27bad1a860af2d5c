#pragma once
// The program's outermost object: reads the configuration, mounts the data, opens the game
// window, creates the engine singletons in a fixed order, runs the message loop with one frame
// per pass and tears everything down in the reverse order, saving the configuration last.

#include "app/EngineFactory.h"
#include "app/MessageLoop.h"

class GameWindow;

class Application : public FrameTarget {
 public:
  // `factory` makes the engine singletons (kept, not owned); null for the real ones.
  explicit Application(EngineFactory* factory = nullptr);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The whole life of the program: 0, or 1 when start-up failed or the engine exception ended
  // it. A failed start says why on stderr and in a message box, where the cause is known.
  int Run();

  // The file system with its packages, the languages and the episode descriptor; false when
  // the Data folder or its System package is missing.
  bool InitData();
  // Input, resource manager, renderer, display mode, render states, sound, intro.
  bool InitEngine();
  void ShutdownEngine();
  void ShutdownData();

  // One frame: device check, clear, the intro or the game, present; a close request of the
  // window becomes the quit flag.
  void Frame() override;

  bool quit = false;
  GameWindow* window = nullptr;  // while Run is in progress

 private:
  bool SetDisplayMode();

  EngineFactory defaultFactory_;
  EngineFactory* factory_;
};
