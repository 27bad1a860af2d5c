#pragma once
// The 2D interface as the game drives it: the GUI root with its two screen sets, reached only
// through screen names and screen messages. The GUI subsystem implements it and installs its
// maker; the world never includes a GUI header.

class InputDevice;

enum GameScreenSet {
  kMenuSet,  // System\screens\main.xml
  kGameSet,  // System\screens\game.xml
};

class GameGui {
 public:
  virtual ~GameGui() = default;

  // The fonts and both screen sets.
  virtual void LoadScreens() = 0;
  // The set that takes input and draws; the other keeps its screens as they are.
  virtual void MakeActive(GameScreenSet set) = 0;
  virtual bool IsActive(GameScreenSet set) const = 0;
  virtual void PushScreen(GameScreenSet set, const char* screen) = 0;
  virtual void PopScreen(GameScreenSet set) = 0;
  // Reloads the screen from the file and opens it on top.
  virtual void OpenScreen(GameScreenSet set, const char* screen, const char* file) = 0;
  // The controller's answer, also while its screen is closed; 0 for an unknown screen.
  virtual int SendScreenMessage(GameScreenSet set, const char* screen, int code, int a,
                                const void* p) = 0;
  // To the set's current screen; 0 without one.
  virtual int SendCurrentMessage(GameScreenSet set, int code, int a, const void* p) = 0;
  // 2D render states and the GUI's projection, after 3D drawing.
  virtual void Begin2D() = 0;
  // The active set's frame: input, then drawing.
  virtual void Update() = 0;
  // The cursor manager's cursor at the pointer, while the pointer is inside the viewport.
  virtual void DrawCursor() = 0;
};

// The GUI root over the input device (null when it cannot be made); the caller owns it.
using GameGuiMaker = GameGui* (*)(InputDevice* input);

// Installed by the GUI subsystem before the game starts; without it the game cannot start.
extern GameGuiMaker g_gameGuiMaker;
