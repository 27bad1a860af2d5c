#pragma once
// The game window as far as the layers above the platform see it: an opaque handle. The window
// is made able to carry the GL back end's context, so the graphics device can be created on it.

#include "platform/GfxTypes.h"

namespace platform {

struct WindowDesc {
  const char* title = "";
  int x = 0;  // ignored when centred
  int y = 0;
  int clientWidth = 800;
  int clientHeight = 600;
  bool centred = true;
  bool fullScreen = false;
  bool visible = true;
};

// Null when there is no display to open a window on.
WindowHandle* CreateGameWindow(const WindowDesc& desc);
void DestroyGameWindow(WindowHandle* window);
void GetWindowClientSize(WindowHandle* window, int* width, int* height);

// Before a full-screen mode is set on it: the window shown, above every other window.
void RaiseWindowForFullScreen(WindowHandle* window);
// Back from full screen: a framed window of that client size, centred on the screen, no longer
// kept above the others.
void PlaceWindowCentred(WindowHandle* window, int clientWidth, int clientHeight);

// Whether a video display can be opened at all (false on a machine without X server).
bool VideoAvailable();

// Why the last attempt to start the video system or to open a window failed, as the system
// put it; empty when nothing failed.
const char* LastWindowError();

}  // namespace platform
