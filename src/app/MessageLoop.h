#pragma once
// The program's main loop: every waiting window message, then one frame, for as long as the
// quit flag stays clear. There is no fixed time step and no frame limiter; only an inactive
// window gives up 1 ms per pass.

class GameWindow;

// What the loop calls once per pass.
class FrameTarget {
 public:
  virtual ~FrameTarget() = default;
  virtual void Frame() = 0;
};

// Clears `quit` first. A quit message is posted again (for whoever pumps next) and ends the
// loop at once.
void MessageLoop(GameWindow& window, FrameTarget& frame, bool& quit);
