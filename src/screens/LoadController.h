#pragma once
// The load screen: a used slot asks before it is loaded, then the screen fades to black and
// the game loads; a load that fails leaves the screen open as it was.

#include "screens/ScreenFade.h"
#include "screens/SlotScreenController.h"

class LoadController : public SlotScreenController {
 public:
  LoadController();

  bool OnOpen() override;
  int OnMessage(int code, int a, const void* p) override;
  void DrawOverlay() override;

  const ScreenFade& Fade() const { return fade_; }

 private:
  void OnSlot(bool used) override;

  ScreenFade fade_{ScreenFade::DoneFlag::kStays};
};
