#pragma once
// A window description: what the window class and the window are made from, and the object
// that receives the window's messages. There is one such window in the program; the class's
// procedure (StaticWindowProc) forwards to the description made last.

#include <cstdint>

#include "platform/WindowClass.h"

class MainWindow {
 public:
  // Defaults: redraw on size changes, the overlapped-window style, the arrow cursor. Becomes
  // the window StaticWindowProc forwards to.
  MainWindow();
  // Destroys the window if it is still open and unregisters the class it registered.
  virtual ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Registers the class with this description's class style, icon, cursor, brush, menu name,
  // class name and StaticWindowProc.
  bool RegisterClass();
  // Creates the window (outer rectangle; no parent, no menu) and keeps its handle.
  bool Create(int x, int y, int width, int height);
  void Destroy();

  // Every message of the window, WM_CREATE included.
  virtual intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

  platform::WindowHandle* handle = nullptr;  // null until created
  const char* className = "";
  const char* title = "";
  uint32_t classStyle = platform::kCsHRedraw | platform::kCsVRedraw;
  uint32_t style = platform::kWsOverlappedWindow;
  int icon = 0;
  int cursor = platform::kArrowCursor;
  int background = 0;
  const char* menuName = nullptr;

 private:
  bool registered_ = false;
};

// The window procedure of the class. From the window's kMsgCreate on (which gives it its
// handle) every message goes to the registered description's WindowProc; before that, and
// with no description, the default procedure answers.
intptr_t StaticWindowProc(platform::WindowHandle* window, uint32_t message, uintptr_t wParam,
                          intptr_t lParam);
