/*
 * Sets up a control's rectangle and moves it, keeping its size and the right and bottom edges in
 * step.
 */
#include "gui/Control.h"

#include "core/CopyCut.h"

Control::Control(int x, int y, int width, int height, int id, Controller* controller)
    : left(x),
      top(y),
      fileX(x),
      fileY(y),
      right(x + width),
      bottom(y + height),
      width(width),
      height(height),
      id(id),
      controller(controller) {}

void Control::MoveFromFile(int dx, int dy) {
  // Offsets do not add up: with fileX 50, moves by 10 and then 20 give 60 and then 70.
  left = fileX + dx;
  top = fileY + dy;
  right = left + width;
  bottom = top + height;
  Relayout();
}

void Control::SetHint(const char* text) { CopyCut(hint, sizeof(hint), text != nullptr ? text : ""); }
