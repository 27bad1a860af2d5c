/*
 * Adds a frame picture beneath the base slot's thumbnail and lines. The base's Load hands over the
 * file through LoadFrame, and Activate sizes the control to the frame, which must happen before
 * command 0 centres the lines on that width.
 */
#include "gui/ASlot2Control.h"

namespace {

constexpr ASlotControl::Look kSlot2Look = {
    4, 5, 86, false, {78, 75, 61, 255}, {232, 232, 223, 255}};

}  // namespace

ASlot2Control::ASlot2Control(int x, int y, int width, int height, int id, Controller* controller)
    : ASlotControl(x, y, width, height, id, controller, kSlot2Look) {}

void ASlot2Control::LoadFrame(const char* file, const char* folder) { frame_.Load(file, folder); }

void ASlot2Control::Activate() {
  ASlotControl::Activate();
  // Without a frame the control keeps the rectangle it had.
  if (!frame_.IsLoaded()) return;
  frame_.Realize();
  frame_.BuildQuad(left, top, frameQuad_);
  width = frame_.Width();
  height = frame_.Height();
  right = left + width;
  bottom = top + height;
}

void ASlot2Control::Deactivate() {
  ASlotControl::Deactivate();
  frame_.Release();
}

void ASlot2Control::Draw() {
  // Drawn first, so it lies under the rest, and it shows even while the slot is empty.
  frame_.Draw(frameQuad_);
  ASlotControl::Draw();
}

Control* MakeASlot2Control(int x, int y, int width, int height, int id, Controller* controller) {
  return new ASlot2Control(x, y, width, height, id, controller);
}
