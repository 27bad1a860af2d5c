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

// Starts (or counts one more user of) SDL's video system on a real display. Without one, SDL
// would otherwise settle on its offscreen driver and the game would run unseen; a driver named
// in SDL_VIDEODRIVER (tests ask for "offscreen" that way) is still taken as asked. Each
// success is matched by SDL_QuitSubSystem(SDL_INIT_VIDEO). A failure is kept for
// LastWindowError.
bool StartVideo();

// Keeps SDL's error text for LastWindowError.
void NoteWindowError();

}  // namespace platform
