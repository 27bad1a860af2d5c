/*
 * Empties the window's message queue, runs one frame and repeats. The quit flag is tested only
 * after a frame, so a flag set while messages are dispatched still lets that pass's frame run.
 */
#include "app/MessageLoop.h"

#include "app/GameWindow.h"
#include "platform/Clock.h"
#include "platform/WindowClass.h"

void MessageLoop(GameWindow& window, FrameTarget& frame, bool& quit) {
  quit = false;
  do {
    platform::WindowMessage message;
    while (platform::PeekWindowMessage(&message)) {
      if (message.message == platform::kMsgQuit) {
        platform::PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      // Character messages come translated from the event source already.
      platform::DispatchWindowMessage(message);
    }
    frame.Frame();
    if (!window.active) platform::SleepMs(1);
  } while (!quit);
}
