// The world's side of what nodes ask of the GUI: each call goes to the installed GUI, and does
// nothing without one.

#include "world/NodeScreen.h"

#include "world/StandNode.h"

NodeGui* g_nodeGui = nullptr;

NodeScreen* MakeNodeScreen(Controller& controller, XmlElement element, const char* folder) {
  return g_nodeGui != nullptr ? g_nodeGui->MakeScreen(controller, element, folder) : nullptr;
}

void GuiBegin2D() {
  if (g_nodeGui != nullptr) g_nodeGui->Begin2D();
}

bool GuiIsMouseOverGui() { return g_nodeGui != nullptr && g_nodeGui->IsMouseOverGui(); }
