/*
 * Ties one window description to its window class and its window, and routes the window's messages
 * back to the description. A window procedure is a plain function and carries no object, so the
 * constructor stores `this` in a file-level pointer that StaticWindowProc reads. RegisterClass
 * comes before Create, which looks the class up by className.
 */
#include "app/MainWindow.h"

namespace {

// The description StaticWindowProc forwards to, and whether its window has been created.
MainWindow* g_registeredWindow = nullptr;
bool g_forwarding = false;

}  // namespace

MainWindow::MainWindow() {
  g_registeredWindow = this;
  g_forwarding = false;
}

MainWindow::~MainWindow() {
  // The window goes first, because a class can't be unregistered while a window of it exists.
  Destroy();
  if (registered_) platform::UnregisterWindowClass(className);
  // A description made later may own the slot by now, and then it must stay.
  if (g_registeredWindow == this) {
    g_registeredWindow = nullptr;
    g_forwarding = false;
  }
}

bool MainWindow::RegisterClass() {
  platform::WindowClass windowClass;
  windowClass.style = classStyle;
  windowClass.icon = icon;
  windowClass.cursor = cursor;
  windowClass.background = background;
  windowClass.menuName = menuName;
  windowClass.className = className;
  windowClass.procedure = StaticWindowProc;
  if (!platform::RegisterWindowClass(windowClass)) return false;
  registered_ = true;
  return true;
}

bool MainWindow::Create(int x, int y, int width, int height) {
  handle = platform::CreateClassWindow(className, title, style, x, y, width, height);
  return handle != nullptr;
}

void MainWindow::Destroy() {
  if (handle == nullptr) return;
  platform::DestroyClassWindow(handle);
  handle = nullptr;
}

intptr_t MainWindow::WindowProc(uint32_t /*message*/, uintptr_t /*wParam*/, intptr_t /*lParam*/) {
  return 0;
}

intptr_t StaticWindowProc(platform::WindowHandle* window, uint32_t message, uintptr_t wParam,
                          intptr_t lParam) {
  // Creation messages arrive inside CreateClassWindow, before Create has a return value to store.
  if (g_registeredWindow != nullptr && message == platform::kMsgCreate) {
    g_registeredWindow->handle = window;
    g_forwarding = true;
  }
  if (g_registeredWindow == nullptr || !g_forwarding) {
    return platform::DefaultWindowProc(window, message, wParam, lParam);
  }
  return g_registeredWindow->WindowProc(message, wParam, lParam);
}
