#pragma once
// The game window: its messages feed the input device first, then set the close-request and
// active flags the message loop and the frame read.

#include "app/MainWindow.h"

class GameWindow : public MainWindow {
 public:
  // Class "_KoRVEL_WINDOW_", title "VORN", icon 101, cursor 201, black background.
  GameWindow();

  // Activation sets the active flag (answer 1); a close request sets the close-request flag
  // and leaves the window open (it is destroyed in shut-down); commands and the screen saver's
  // start are swallowed; the rest goes to the default procedure.
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  bool closeRequest = false;
  bool active = false;
  uintptr_t lastWParam = 0;
  intptr_t lastLParam = 0;
};

// The game window, from its description's making in start-up to its disposal.
extern GameWindow* g_gameWindow;
