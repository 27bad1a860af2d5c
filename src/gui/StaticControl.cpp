/*
 * Shows one image through a quad: Load takes the picture, Activate realizes and plays it and
 * builds the quad that Draw uses, and Deactivate releases it until the next activation.
 */
#include "gui/StaticControl.h"

#include <cstdint>

StaticControl::StaticControl(int x, int y, int width, int height, int id, Controller* controller)
    : Control(x, y, width, height, id, controller) {}

void StaticControl::Load(XmlElement element, const char* folder) {
  // The last image child wins.
  for (XmlElement child = element.FirstChild("image"); child; child = child.Next("image")) {
    const char* src = ElementAttribute(child, "src");
    if (src != nullptr) image_.Load(src, folder);
  }
}

int StaticControl::Command(int code, int /*a*/, intptr_t b) {
  if (code == 0) quad_.SetColor(static_cast<uint32_t>(b));
  return 0;
}

void StaticControl::Activate() {
  if (!image_.IsLoaded()) return;
  image_.Realize();
  image_.Play(true, false);
  image_.BuildQuad(left, top, quad_);
  // The rectangle given to the constructor gives way to the image's size, and right and bottom
  // follow so that the edges agree; without a loaded image the rectangle stays.
  width = image_.Width();
  height = image_.Height();
  right = left + width;
  bottom = top + height;
}

void StaticControl::Deactivate() { image_.Release(); }

void StaticControl::Relayout() { image_.BuildQuad(left, top, quad_); }

void StaticControl::Draw() { image_.Draw(quad_); }

Control* MakeStaticControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new StaticControl(x, y, width, height, id, controller);
}
