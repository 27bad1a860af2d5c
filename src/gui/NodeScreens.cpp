#include "gui/NodeScreens.h"

#include "gui/Gui.h"

GuiNodeScreen::GuiNodeScreen(Controller& controller, XmlElement element, const char* folder) {
  // The node lends its controller: the screen never releases it.
  screen_.SetController(&controller);
  screen_.LoadRoot(element, folder);
}

NodeScreen* GuiForNodes::MakeScreen(Controller& controller, XmlElement element,
                                    const char* folder) {
  return new GuiNodeScreen(controller, element, folder);
}

void GuiForNodes::Begin2D() {
  if (g_gui != nullptr) g_gui->Begin2D();
}

bool GuiForNodes::IsMouseOverGui() { return g_gui != nullptr && g_gui->IsMouseOverGui(); }

void InstallNodeScreens() {
  // Never destroyed: nodes may still ask while static objects are torn down at exit.
  static GuiForNodes* const gui = new GuiForNodes;
  g_nodeGui = gui;
}
