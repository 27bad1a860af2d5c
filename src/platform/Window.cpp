#include "platform/Window.h"

#include "platform/WindowSdl.h"

namespace platform {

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
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  SetGlWindowAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | (desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  if (desc.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = desc.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : desc.x;
  int y = desc.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : desc.y;
  SDL_Window* sdl = SDL_CreateWindow(desc.title, x, y, desc.clientWidth, desc.clientHeight, flags);
  if (sdl == nullptr) {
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

bool VideoAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

}  // namespace platform
