/*
 * Turns window messages into input events and into flags that other code polls. Each message
 * reaches InputWindowProc before the switch, even one that is then swallowed.
 */
#include "app/GameWindow.h"

#include "core/InputDevice.h"

using namespace platform;

GameWindow* g_gameWindow = nullptr;

namespace {

constexpr int kIconResource = 101;
constexpr int kCursorResource = 201;

}  // namespace

GameWindow::GameWindow() {
  className = "_KoRVEL_WINDOW_";
  title = "VORN";
  icon = kIconResource;
  background = kBlackBrush;
  cursor = kCursorResource;
}

intptr_t GameWindow::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  InputEvent input;
  input.message = message;
  input.wParam = static_cast<uint32_t>(wParam);
  input.x = PointParamX(lParam);
  input.y = PointParamY(lParam);
  InputWindowProc(input);

  lastWParam = wParam;
  lastLParam = lParam;
  switch (message) {
    case kMsgActivate:
      // The activation state is in the low 16 bits; the mask drops the minimised flag above them.
      active = (wParam & 0xFFFF) != kActivateInactive;
      return 1;
    case kMsgClose:
      closeRequest = true;
      // Returning here keeps the message from the default procedure, which would destroy the
      // window.
      return 0;
    case kMsgCommand:
      return 0;
    case kMsgSysCommand:
      if (wParam == kScScreenSave) return 0;
      break;
    default:
      break;
  }
  return DefaultWindowProc(handle, message, wParam, lParam);
}
