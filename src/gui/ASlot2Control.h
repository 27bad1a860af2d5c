#pragma once
// The second save-game slot: a frame picture under a slot laid out for it (thumbnail at
// (left + 4, top + 5), lines from top + 86, never cut, lighter colours). The frame's size
// becomes the control's when the screen opens.

#include "gui/ASlotControl.h"
#include "gui/GuiImage.h"

class ASlot2Control : public ASlotControl {
 public:
  ASlot2Control(int x, int y, int width, int height, int id, Controller* controller);

  void Activate() override;
  void Deactivate() override;
  void Draw() override;

  const GuiImage& Frame() const { return frame_; }

 protected:
  void LoadFrame(const char* file, const char* folder) override;

 private:
  GuiImage frame_;
  QuadMesh frameQuad_;
};

Control* MakeASlot2Control(int x, int y, int width, int height, int id, Controller* controller);
