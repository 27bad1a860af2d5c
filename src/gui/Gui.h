#pragma once
// The root of the 2D interface: the viewport with its orthographic projection, the input
// device, the fonts and the active screen set. Game code chooses the active set by storing it
// here; switching sets closes nothing, the other set keeps its screens as they are.

#include "core/Math.h"
#include "core/MemoryManager.h"

class InputDevice;
class ScreenManager;

class Gui : public EngineObject {
 public:
  // The game's viewport.
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  // Publishes itself in g_gui; the projection is the identity until SetViewport.
  Gui();
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  void SetViewport(int left, int top, int right, int bottom, InputDevice* input);
  // The renderer's state for 2D drawing after 3D drawing: no lighting, no depth, point
  // filtering, identity world and view, the GUI's projection.
  void Begin2D();
  // The active set takes the mouse and the keys and draws its screens.
  void Update();
  // A new set over the GUI's input device; the caller owns it. Always true.
  bool CreateScreenManager(ScreenManager*& out);
  // Nodes ask it so that a press on a control never becomes a click in the 3D view.
  bool IsMouseOverGui();
  // Makes the font manager (g_fontManager) and loads the font list; the GUI owns the fonts
  // and deletes them with itself.
  bool LoadFonts(const char* path);
  // The cursor manager's cursor at the pointer while the pointer is inside the viewport;
  // after the screens, once a frame.
  void DrawCursor();

  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  Matrix4 projection;
  InputDevice* input = nullptr;
  // Not owned.
  ScreenManager* activeSet = nullptr;
};

// The one GUI, from its construction to its destruction.
extern Gui* g_gui;
