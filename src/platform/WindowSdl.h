#pragma once
// Inside the platform layer only: the SDL window behind a WindowHandle.

#include <SDL.h>

#include "platform/Window.h"

namespace platform {

struct WindowHandle {
  SDL_Window* sdl = nullptr;
};

// Sets the GL attributes every window and context of the GL back end uses: a 2.1
// compatibility context, double buffered, no depth in the default framebuffer (drawing goes
// to an offscreen one).
void SetGlWindowAttributes();

}  // namespace platform
