/*
 * Turns a pointer position into a value between min and max, and a value into the knob's place and
 * the visible part of the stripe. Pointer input and the setting commands end in Layout, which
 * derives both quads and the cut; Draw only uses the results. Activate sizes the control from its
 * images before laying it out, because pointer positions are measured against that width.
 */
#include "gui/AScrollControl.h"

#include <algorithm>
#include <string_view>

#include "gui/Controller.h"

AScrollControl::AScrollControl(int x, int y, int width, int height, int id, Controller* controller)
    : Control(x, y, width, height, id, controller) {}

void AScrollControl::Load(XmlElement element, const char* folder) {
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    const std::string_view name = child.Name();
    if (name == "image") {
      if (const char* file = ElementAttribute(child, "slider")) slider_.Load(file, folder);
      if (const char* file = ElementAttribute(child, "stripe")) stripe_.Load(file, folder);
    } else if (name == "properties") {
      ReadIntAttribute(child, "min", min_);
      ReadIntAttribute(child, "max", max_);
      ReadIntAttribute(child, "pos", pos_);
    }
  }
}

int AScrollControl::Command(int code, int a, intptr_t b) {
  switch (code) {
    case 0:
      pos_ = a;
      break;
    case 1:
      return pos_;
    case 2:
      min_ = a;
      max_ = static_cast<int>(b);
      break;
    default:
      return 0;
  }
  // Reached only by the codes that change something; the query and unknown codes have already
  // returned.
  Layout();
  return 0;
}

void AScrollControl::Activate() {
  stripe_.Realize();
  slider_.Realize();
  width = stripe_.Width();
  height = slider_.Height() + stripe_.Height() + 2;
  right = left + width;
  bottom = top + height;
  Layout();
}

void AScrollControl::Deactivate() {
  stripe_.Release();
  slider_.Release();
}

void AScrollControl::Relayout() { Layout(); }

void AScrollControl::Draw() {
  slider_.Draw(sliderQuad_);
  stripe_.DrawCut(stripeQuad_, static_cast<float>(cut_));
}

void AScrollControl::OnMouseDown(int x, int /*y*/) { PointTo(x); }

void AScrollControl::OnMouseDrag(int x, int /*y*/) { PointTo(x); }

void AScrollControl::PointTo(int x) {
  // The clamp lets a drag run past either end and hold there. With width 200, min 10 and max 20, x
  // = 50 gives f = 0.25 and pos = 2 + 10 = 12, the fraction being dropped.
  x = std::clamp(x, 0, std::max(width, 0));
  // A slider of no width has nowhere to point but min.
  const float f = width > 0 ? static_cast<float>(x) / static_cast<float>(width) : 0.0f;
  pos_ = static_cast<int>(f * static_cast<float>(max_ - min_)) + min_;
  Layout();
  // Reported last, so that a controller asking for pos in reply gets the new value.
  if (controller != nullptr) controller->OnCommand(id, 0);
}

void AScrollControl::Layout() {
  // A range of no length puts the knob at its start.
  const float f =
      max_ != min_ ? static_cast<float>(pos_ - min_) / static_cast<float>(max_ - min_) : 0.0f;
  stripe_.BuildQuad(left, top, stripeQuad_);
  // Centres the knob on a track inset 2 pixels at each end of the stripe: with left 100, a knob 10
  // wide, a stripe 204 wide and f = 0.5, knobX is 95 + 100 + 2 = 197.
  const int knobX = static_cast<int>(static_cast<float>(left - slider_.Width() / 2) +
                                     static_cast<float>(stripe_.Width() - 4) * f + 2.0f);
  slider_.BuildQuad(knobX, top + stripe_.Height() + 2, sliderQuad_);
  cut_ = static_cast<int>(f * static_cast<float>(width));
}

Control* MakeAScrollControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new AScrollControl(x, y, width, height, id, controller);
}
