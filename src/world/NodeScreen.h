#pragma once
// A node's own GUI screen as the world drives it: the screen of a stand node file's layers
// element, whose controls report to the node. The GUI subsystem makes it through the NodeGui it
// installs; the world never includes a GUI header.

#include "core/Xml.h"

class Controller;

class NodeScreen {
 public:
  virtual ~NodeScreen() = default;

  // Activates the controls; closing deactivates them.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Draw() = 0;
  // Shows or hides the control of that id; an id no control has changes nothing.
  virtual void ShowControl(int id, bool visible) = 0;
  // Button 1 left, 2 right; GUI pixels.
  virtual void OnMouseDown(int button, int x, int y) = 0;
  virtual void OnMouseUp(int x, int y) = 0;
  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnMouseDrag(int x, int y) = 0;
  virtual void OnChar(int code) = 0;
  // A Windows virtual-key code.
  virtual void OnKey(int virtualKey) = 0;
  // Once a frame: the controller's update.
  virtual void Update() = 0;
};

// What nodes ask of the GUI: screens of their own, the 2D drawing state and the pointer test
// of the GUI root. The GUI subsystem installs its implementation with the game's screens.
class NodeGui {
 public:
  virtual ~NodeGui() = default;

  // A screen built from `element` as from a screen file's root, names relative to `folder`,
  // its controls numbered and reporting through `controller`, which stays the caller's. The
  // caller owns the screen; null when none can be made.
  virtual NodeScreen* MakeScreen(Controller& controller, XmlElement element,
                                 const char* folder) = 0;
  // The renderer's state for 2D drawing after 3D drawing.
  virtual void Begin2D() = 0;
  // Whether the pointer is over a control of the active screen set's current screen, where a
  // press belongs to the GUI and not to the node.
  virtual bool IsMouseOverGui() = 0;
};

// Null until the GUI installs itself; without it nodes have no screens, Begin2D does nothing
// and the pointer is never over the GUI.
extern NodeGui* g_nodeGui;

// The installed GUI's screen, or null without one.
NodeScreen* MakeNodeScreen(Controller& controller, XmlElement element, const char* folder);
// The installed GUI's Begin2D and pointer test, doing nothing and false without one.
void GuiBegin2D();
bool GuiIsMouseOverGui();
