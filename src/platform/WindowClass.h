#pragma once
// Window classes, windows and their message queue, in Windows' terms: a class names a window
// procedure, a window made from the class receives its messages through that procedure, and
// the thread's queue collects what the system has to say (input, activation, close requests).
// Under SDL the queue is filled from SDL's events as it is read, one SDL event at a time.
// Main thread only.

#include <cstdint>

#include "platform/InputEvents.h"
#include "platform/Window.h"

namespace platform {

// Message numbers beyond the input messages of InputEvents.h, as Windows has them.
constexpr uint32_t kMsgCreate = 0x0001;      // sent once, inside CreateClassWindow
constexpr uint32_t kMsgClose = 0x0010;       // the user asks to close the window
constexpr uint32_t kMsgQuit = 0x0012;        // wParam: exit code; never reaches a window
constexpr uint32_t kMsgCommand = 0x0111;     // a menu or accelerator command
constexpr uint32_t kMsgSysCommand = 0x0112;  // wParam: one of the kSc values
constexpr uint32_t kScScreenSave = 0xF140;   // the screen saver is about to start

// Class styles.
constexpr uint32_t kCsVRedraw = 0x0001;
constexpr uint32_t kCsHRedraw = 0x0002;

// Window styles. A style with the caption bits gets a frame and a title bar around its
// client area; a pop-up has neither.
constexpr uint32_t kWsPopup = 0x80000000u;
constexpr uint32_t kWsClipSiblings = 0x04000000u;
constexpr uint32_t kWsClipChildren = 0x02000000u;
constexpr uint32_t kWsCaption = 0x00C00000u;
constexpr uint32_t kWsSysMenu = 0x00080000u;
constexpr uint32_t kWsThickFrame = 0x00040000u;
constexpr uint32_t kWsMinimizeBox = 0x00020000u;
constexpr uint32_t kWsMaximizeBox = 0x00010000u;
constexpr uint32_t kWsOverlappedWindow =
    kWsCaption | kWsSysMenu | kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox;

// Stock objects and system resources a class can name.
constexpr int kBlackBrush = 4;
constexpr int kArrowCursor = 32512;

// System metrics: the desktop's size and the frame a captioned window has around its client.
enum SystemMetric {
  kSmCxScreen = 0,
  kSmCyScreen = 1,
  kSmCyCaption = 4,
  kSmCxDlgFrame = 7,
  kSmCyDlgFrame = 8,
};
// 0 for the screen's size when there is no display.
int GetSystemMetric(SystemMetric metric);

// (window, message, wParam, lParam) -> result.
using WindowProcedure = intptr_t (*)(WindowHandle* window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam);

struct WindowClass {
  uint32_t style = 0;
  int icon = 0;    // resource number of the program's icon; 0 for none
  int cursor = 0;  // resource number, or kArrowCursor
  int background = 0;
  const char* menuName = nullptr;
  const char* className = "";
  WindowProcedure procedure = nullptr;
};

// False when the class has no name or procedure, or a class of that name exists.
bool RegisterWindowClass(const WindowClass& windowClass);
void UnregisterWindowClass(const char* className);

// Creates a hidden window of a registered class. (x, y, width, height) is the outer rectangle;
// the client area is what the style's frame leaves of it. The class's procedure receives
// kMsgCreate with the new handle before this returns. Null when the class is unknown or no
// window can be opened.
WindowHandle* CreateClassWindow(const char* className, const char* title, uint32_t style, int x,
                                int y, int width, int height);
// Drops the window's waiting messages too.
void DestroyClassWindow(WindowHandle* window);

// Shows the window and makes it the active one: it receives kMsgActivate through the queue.
// With no window manager (a virtual X server), focus events may never come, so this is all
// the activation the window gets.
void ShowWindow(WindowHandle* window);
// Paints at once; nothing to do here, the frame draws everything.
void UpdateWindow(WindowHandle* window);
bool IsWindowShown(WindowHandle* window);
// The client area's position on the desktop and its size.
void GetClientRect(WindowHandle* window, int* x, int* y, int* width, int* height);

// A message as the queue holds it. Mouse messages carry the pointer in lParam (MakePointParam).
struct WindowMessage {
  WindowHandle* window = nullptr;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

constexpr intptr_t MakePointParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                               static_cast<uint16_t>(x));
}
constexpr int PointParamX(intptr_t lParam) {
  return static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF));
}
constexpr int PointParamY(intptr_t lParam) {
  return static_cast<int16_t>(static_cast<uint16_t>((lParam >> 16) & 0xFFFF));
}

// Takes the next waiting message off the queue; false when there is none. SDL's events are
// read as the queue runs dry: input becomes the input messages (TranslateSdlEvent), a close
// request of the window or of the program (SDL_QUIT, as on SIGTERM) becomes kMsgClose.
bool PeekWindowMessage(WindowMessage* message);
void PostWindowMessage(const WindowMessage& message);
// Posts kMsgQuit with the exit code.
void PostQuitMessage(int exitCode);
// Hands the message to its window's class procedure; 0 when the window is gone.
intptr_t DispatchWindowMessage(const WindowMessage& message);
// Calls the window's procedure at once, bypassing the queue.
intptr_t SendWindowMessage(WindowHandle* window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);
// What the desktop does when the user closes the window: an SDL close event for it, which a
// later PeekWindowMessage turns into kMsgClose. Any thread may call it while the window is
// open.
void PushCloseEvent(WindowHandle* window);
// What a window does with a message it has no use for. Nothing here has a default action
// worth keeping (a close request does not destroy the window; the screen saver is the
// desktop's business), so it answers 0.
intptr_t DefaultWindowProc(WindowHandle* window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);

}  // namespace platform
