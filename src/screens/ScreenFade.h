#pragma once
// The one-second screen fades of the menu controllers. A fade-out ends in an action: while it
// runs the pointer is inactive and (unless told otherwise) the sounds fade with the picture;
// the action runs in the frame after the screen is fully black, so the black frame is shown
// before whatever the action loads. A fade-in only draws.

#include "core/MemoryManager.h"
#include "core/Stopwatch.h"

class ScreenFade : public EngineObject {
 public:
  // How the done flag behaves once the action ran: the main menu clears it again (it is set
  // only in the frame where the end is first seen), the other screens keep it until the next
  // fade starts.
  enum class DoneFlag { kToggles, kStays };

  explicit ScreenFade(DoneFlag doneFlag = DoneFlag::kStays) : doneFlag_(doneFlag) {
    stopwatch_.Start();
  }

  // Fading out from now; `fadeSound` false keeps the sounds as they are.
  void StartOut(bool fadeSound = true);
  // Fading in from black, from now; no fade-out runs then.
  void StartIn();
  // Forgets both fades (a screen that opens again).
  void Clear();

  // One frame of the fade-out, drawn; true in the frame its action is due (the pointer is then
  // active again and the fade is over). Nothing while no fade-out runs.
  bool DrawOut();
  // One frame of the fade-in, drawn; nothing once it has ended.
  void DrawIn();

  // The cursor manager's pointer on or off (the screens ignore an inactive mouse); nothing
  // without a cursor manager.
  static void SetPointerActive(bool active);

  bool FadingOut() const { return fadingOut_; }
  bool FadingIn() const { return fadingIn_; }
  bool Done() const { return done_; }
  double Seconds() const { return stopwatch_.Elapsed(); }

 private:
  DoneFlag doneFlag_;
  Stopwatch stopwatch_;
  bool fadingOut_ = false;
  bool fadingIn_ = false;
  bool done_ = false;
  bool fadeSound_ = true;
};

