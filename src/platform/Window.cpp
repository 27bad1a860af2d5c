#include "platform/Window.h"

#include <mutex>
#include <string>

#include "platform/WindowSdl.h"

namespace platform {
namespace {

// The drivers that put a window on a screen someone can see, in the order SDL would try them.
constexpr const char* kRealVideoDrivers = "x11,wayland,kmsdrm";
// SDL's X11 driver now and then refuses to start on a display that answers (under a virtual X
// server about one start in five, soon after the video system was last shut); the next try
// succeeds. The offscreen fallback used to hide this.
constexpr int kVideoStartTries = 3;

std::mutex g_errorMutex;
std::string g_windowError;

}  // namespace

bool StartVideo() {
  // A hint of default priority: the environment's SDL_VIDEODRIVER wins over it.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, kRealVideoDrivers);
  const char* x11 = SDL_getenv("DISPLAY");
  const int tries = x11 != nullptr && x11[0] != '\0' ? kVideoStartTries : 1;
  for (int i = 0; i < tries; ++i) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  const std::string why = SDL_GetError();
  std::lock_guard<std::mutex> lock(g_errorMutex);
  g_windowError = "there is no display to show it on (" + why + ")";
  return false;
}

void NoteWindowError() {
  std::lock_guard<std::mutex> lock(g_errorMutex);
  g_windowError = SDL_GetError();
}

const char* LastWindowError() {
  std::lock_guard<std::mutex> lock(g_errorMutex);
  // Stays valid until the next failure; the shell reads it at once.
  return g_windowError.c_str();
}

void SetGlWindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

WindowHandle* CreateGameWindow(const WindowDesc& desc) {
  if (!StartVideo()) return nullptr;
  SetGlWindowAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | (desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  if (desc.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = desc.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : desc.x;
  int y = desc.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : desc.y;
  SDL_Window* sdl = SDL_CreateWindow(desc.title, x, y, desc.clientWidth, desc.clientHeight, flags);
  if (sdl == nullptr) {
    NoteWindowError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return new WindowHandle{sdl};
}

void DestroyGameWindow(WindowHandle* window) {
  if (window == nullptr) return;
  SDL_DestroyWindow(window->sdl);
  delete window;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GetWindowClientSize(WindowHandle* window, int* width, int* height) {
  int w = 0, h = 0;
  if (window != nullptr) SDL_GetWindowSize(window->sdl, &w, &h);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
}

void RaiseWindowForFullScreen(WindowHandle* window) {
  if (window == nullptr) return;
  SDL_SetWindowAlwaysOnTop(window->sdl, SDL_TRUE);
  SDL_ShowWindow(window->sdl);
  SDL_RaiseWindow(window->sdl);
}

void PlaceWindowCentred(WindowHandle* window, int clientWidth, int clientHeight) {
  if (window == nullptr) return;
  SDL_SetWindowFullscreen(window->sdl, 0);
  SDL_SetWindowAlwaysOnTop(window->sdl, SDL_FALSE);
  SDL_SetWindowBordered(window->sdl, SDL_TRUE);
  SDL_SetWindowSize(window->sdl, clientWidth, clientHeight);
  SDL_SetWindowPosition(window->sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(window->sdl);
}

bool VideoAvailable() {
  if (!StartVideo()) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

}  // namespace platform
