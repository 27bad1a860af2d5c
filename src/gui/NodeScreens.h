#pragma once
// The GUI's side of nodes: a node's screen is a Screen without a screen set, built from the
// node file's element and reporting to the node's controller; Begin2D and the pointer test are
// the GUI root's. InstallGameScreens installs it.

#include "gui/Screen.h"
#include "world/NodeScreen.h"

class GuiNodeScreen : public NodeScreen, public EngineObject {
 public:
  GuiNodeScreen(Controller& controller, XmlElement element, const char* folder);

  void Open() override { screen_.Open(); }
  void Close() override { screen_.Close(); }
  void Draw() override { screen_.Draw(); }
  void ShowControl(int id, bool visible) override { screen_.ShowControl(id, visible); }
  void OnMouseDown(int button, int x, int y) override { screen_.OnMouseDown(button, x, y); }
  void OnMouseUp(int x, int y) override { screen_.OnMouseUp(x, y); }
  void OnMouseMove(int x, int y) override { screen_.OnMouseMove(x, y); }
  void OnMouseDrag(int x, int y) override { screen_.OnMouseDrag(x, y); }
  void OnChar(int code) override { screen_.OnChar(code); }
  void OnKey(int virtualKey) override { screen_.OnKey(virtualKey); }
  void Update() override { screen_.Update(); }

  Screen& Get() { return screen_; }

 private:
  Screen screen_;
};

// Makes node screens; Begin2D and the pointer test go to g_gui, and do nothing without it.
class GuiForNodes : public NodeGui {
 public:
  NodeScreen* MakeScreen(Controller& controller, XmlElement element, const char* folder) override;
  void Begin2D() override;
  bool IsMouseOverGui() override;
};

// Puts the one GuiForNodes in g_nodeGui.
void InstallNodeScreens();
