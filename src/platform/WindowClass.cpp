/*
 * Provides window classes, window procedures and a message queue on top of SDL windows. A
 * registered class supplies the procedure for each window created from it; SDL events are
 * translated into queued messages, which the caller takes with PeekWindowMessage and hands to
 * DispatchWindowMessage to reach that procedure. The class list, window list and queue are shared
 * by these functions without a lock, so calls must not overlap. A class has to be registered
 * before a window can be created from it.
 */
#include "platform/WindowClass.h"

#include <strings.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/SdlInput.h"
#include "platform/WindowSdl.h"

namespace platform {
namespace {

// The frame of a captioned window, as a classic desktop theme draws it.
constexpr int kDialogFrame = 3;
constexpr int kCaptionHeight = 19;

struct RegisteredClass {
  std::string name;
  WindowProcedure procedure;
};

// Holds its own copy of the procedure, so a window keeps working after its class is unregistered.
struct LiveWindow {
  WindowHandle* handle;
  WindowProcedure procedure;
};

std::vector<RegisteredClass> g_classes;
std::vector<LiveWindow> g_windows;
std::deque<WindowMessage> g_queue;

// Names match without regard to case. The result points into the vector, so registering or
// unregistering a class can invalidate it.
RegisteredClass* FindClass(const char* name) {
  if (name == nullptr) return nullptr;
  for (RegisteredClass& c : g_classes) {
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  }
  return nullptr;
}

LiveWindow* FindWindow(WindowHandle* handle) {
  for (LiveWindow& w : g_windows) {
    if (w.handle == handle) return &w;
  }
  return nullptr;
}

WindowHandle* WindowOfSdlId(Uint32 id) {
  // SDL returns null for id 0 or an unknown id; no live window has a null SDL window, so the
  // search then falls through to the first one.
  SDL_Window* sdl = SDL_GetWindowFromID(id);
  for (LiveWindow& w : g_windows) {
    if (w.handle->sdl == sdl) return w.handle;
  }
  // Events without a window of ours (or none at all) go to the game window, the only one.
  return g_windows.empty() ? nullptr : g_windows.front().handle;
}

Uint32 WindowIdOfEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_TEXTINPUT:
      return event.text.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    default:
      return 0;
  }
}

void QueueSdlEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    // A quit request becomes a close message for each live window, leaving the decision to end the
    // program to the procedures.
    for (const LiveWindow& w : g_windows) g_queue.push_back(WindowMessage{w.handle, kMsgClose});
    return;
  }
  WindowHandle* window = WindowOfSdlId(WindowIdOfEvent(event));
  if (window == nullptr) return;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
    g_queue.push_back(WindowMessage{window, kMsgClose});
    return;
  }
  InputEvent input[kMaxMessagesPerSdlEvent];
  // One SDL event can yield several messages or none; they are queued in the order the translation
  // wrote them.
  const int count = TranslateSdlEvent(event, input, kMaxMessagesPerSdlEvent);
  for (int i = 0; i < count; ++i) {
    g_queue.push_back(WindowMessage{window, input[i].message, input[i].wParam,
                                    MakePointParam(input[i].x, input[i].y)});
  }
}

// Every bit of kWsCaption must be set; a style with only some of them counts as having no caption.
bool HasCaption(uint32_t style) { return (style & kWsCaption) == kWsCaption; }

}  // namespace

int GetSystemMetric(SystemMetric metric) {
  switch (metric) {
    case kSmCxDlgFrame:
    case kSmCyDlgFrame:
      return kDialogFrame;
    case kSmCyCaption:
      return kCaptionHeight;
    case kSmCxScreen:
    case kSmCyScreen: {
      if (!StartVideo()) return 0;
      SDL_DisplayMode mode;
      int value = 0;
      if (SDL_GetDesktopDisplayMode(0, &mode) == 0) value = metric == kSmCxScreen ? mode.w : mode.h;
      // SDL counts video starts, so this balances the StartVideo above and leaves video running if
      // a window still holds it.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return value;
    }
  }
  return 0;
}

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.className == nullptr || windowClass.className[0] == '\0' ||
      windowClass.procedure == nullptr || FindClass(windowClass.className) != nullptr) {
    return false;
  }
  g_classes.push_back(RegisteredClass{windowClass.className, windowClass.procedure});
  return true;
}

void UnregisterWindowClass(const char* className) {
  for (auto it = g_classes.begin(); it != g_classes.end(); ++it) {
    // A null or unknown name changes nothing.
    if (className != nullptr && strcasecmp(it->name.c_str(), className) == 0) {
      g_classes.erase(it);
      return;
    }
  }
}

WindowHandle* CreateClassWindow(const char* className, const char* title, uint32_t style, int x,
                                int y, int width, int height) {
  const RegisteredClass* windowClass = FindClass(className);
  if (windowClass == nullptr) return nullptr;
  if (!StartVideo()) return nullptr;
  SetGlWindowAttributes();
  int clientX = x, clientY = y, clientWidth = width, clientHeight = height;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  // The caller gives the outer rectangle, but SDL wants the client area. A captioned 640x480
  // window at (100, 100) gets a 634x455 client area at (103, 122).
  if (HasCaption(style)) {
    clientX += kDialogFrame;
    clientY += kDialogFrame + kCaptionHeight;
    clientWidth -= 2 * kDialogFrame;
    clientHeight -= 2 * kDialogFrame + kCaptionHeight;
  } else {
    flags |= SDL_WINDOW_BORDERLESS;
  }
  // Removing the frame can leave nothing: an outer width of 5 would give -1.
  if (clientWidth < 1) clientWidth = 1;
  if (clientHeight < 1) clientHeight = 1;
  SDL_Window* sdl = SDL_CreateWindow(title != nullptr ? title : "", clientX, clientY, clientWidth,
                                     clientHeight, flags);
  if (sdl == nullptr) {
    NoteWindowError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  WindowHandle* handle = new WindowHandle{sdl};
  WindowProcedure procedure = windowClass->procedure;
  // Listed before the create message is sent, so the procedure can already use calls that look the
  // handle up. The procedure was copied first because it may itself register classes and move the
  // storage windowClass points into.
  g_windows.push_back(LiveWindow{handle, procedure});
  procedure(handle, kMsgCreate, 0, 0);
  return handle;
}

void DestroyClassWindow(WindowHandle* window) {
  if (window == nullptr) return;
  for (auto it = g_windows.begin(); it != g_windows.end(); ++it) {
    if (it->handle == window) {
      g_windows.erase(it);
      break;
    }
  }
  // Queued messages for this window must go before its handle is deleted. Messages with a null
  // window, such as quit, stay. Erasing invalidates iterators, so the loop continues from the one
  // erase returns.
  for (auto it = g_queue.begin(); it != g_queue.end();) {
    it = it->window == window ? g_queue.erase(it) : it + 1;
  }
  DestroyGameWindow(window);
}

void ShowWindow(WindowHandle* window) {
  if (FindWindow(window) == nullptr) return;
  SDL_ShowWindow(window->sdl);
  // Activation is queued, so the procedure sees it only once the caller dispatches it, not during
  // this call.
  g_queue.push_back(WindowMessage{window, kMsgActivate, kActivateActive, 0});
}

void UpdateWindow(WindowHandle* /*window*/) {}

bool IsWindowShown(WindowHandle* window) {
  if (FindWindow(window) == nullptr) return false;
  return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

// Reports the client area's screen position and size. An unknown window gives zeros, and null
// outputs are skipped.
void GetClientRect(WindowHandle* window, int* x, int* y, int* width, int* height) {
  int px = 0, py = 0, w = 0, h = 0;
  if (FindWindow(window) != nullptr) {
    SDL_GetWindowPosition(window->sdl, &px, &py);
    SDL_GetWindowSize(window->sdl, &w, &h);
  }
  if (x != nullptr) *x = px;
  if (y != nullptr) *y = py;
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
}

bool PeekWindowMessage(WindowMessage* message) {
  // Queued messages come before new SDL events. The loop is needed because an SDL event may
  // translate to no message at all.
  while (g_queue.empty()) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) return false;
    QueueSdlEvent(event);
  }
  // A null argument still removes the message.
  if (message != nullptr) *message = g_queue.front();
  g_queue.pop_front();
  return true;
}

void PostWindowMessage(const WindowMessage& message) { g_queue.push_back(message); }

void PostQuitMessage(int exitCode) {
  // The exit code travels in wParam. With no window attached, dispatching this message reaches no
  // procedure, so the caller's loop has to recognise it.
  g_queue.push_back(WindowMessage{nullptr, kMsgQuit, static_cast<uintptr_t>(exitCode), 0});
}

intptr_t DispatchWindowMessage(const WindowMessage& message) {
  return SendWindowMessage(message.window, message.message, message.wParam, message.lParam);
}

intptr_t SendWindowMessage(WindowHandle* window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
  // Looking the handle up by address, without reading through it, means a message kept after its
  // window was destroyed returns 0 instead of touching freed memory.
  const LiveWindow* w = FindWindow(window);
  if (w == nullptr) return 0;
  return w->procedure(window, message, wParam, lParam);
}

void PushCloseEvent(WindowHandle* window) {
  if (window == nullptr || window->sdl == nullptr) return;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = SDL_GetWindowID(window->sdl);
  // Goes through SDL's own queue, so it arrives behind events already waiting there, and
  // QueueSdlEvent later turns it into kMsgClose.
  SDL_PushEvent(&event);
}

// Does nothing for any message, kMsgClose included, so a window closes only when something calls
// DestroyClassWindow.
intptr_t DefaultWindowProc(WindowHandle* /*window*/, uint32_t /*message*/, uintptr_t /*wParam*/,
                           intptr_t /*lParam*/) {
  return 0;
}

}  // namespace platform
