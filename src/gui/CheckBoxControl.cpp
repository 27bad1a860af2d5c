/*
 * A click flips a flag and reports to the controller, and the mark image is drawn only while the
 * flag is set. Load reads the flag and the image, Activate realizes the image and sizes the
 * control from it, and Deactivate releases it. Activate and Deactivate leave the flag alone, so
 * the box keeps its state while its screen is closed.
 */
#include "gui/CheckBoxControl.h"

#include <cstring>

#include "gui/Controller.h"
#include "platform/AsciiCase.h"

CheckBoxControl::CheckBoxControl(int x, int y, int width, int height, int id,
                                 Controller* controller)
    : Control(x, y, width, height, id, controller) {}

void CheckBoxControl::Load(XmlElement element, const char* folder) {
  checked_ = false;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    const char* name = child.Name();
    if (std::strcmp(name, "image") == 0) {
      if (const char* src = ElementAttribute(child, "src")) mark_.Load(src, folder);
    } else if (std::strcmp(name, "state") == 0) {
      const char* checked = ElementAttribute(child, "checked");
      // A missing "checked", or any value but "true", unchecks the box; the last "state" element
      // decides.
      checked_ = checked != nullptr && platform::EqualNoCase(checked, "true");
    }
  }
}

int CheckBoxControl::Command(int code, int /*a*/, intptr_t /*b*/) {
  return code == 60 ? (checked_ ? 1 : 0) : 0;
}

void CheckBoxControl::Activate() {
  if (!mark_.IsLoaded()) return;
  mark_.Realize();
  mark_.Play(true, false);
  mark_.BuildQuad(left, top, quad_);
  // The clickable rectangle takes the image's size; with no image loaded, the constructed size
  // stays.
  width = mark_.Width();
  height = mark_.Height();
  right = left + width;
  bottom = top + height;
}

void CheckBoxControl::Deactivate() { mark_.Release(); }

void CheckBoxControl::Relayout() { mark_.BuildQuad(left, top, quad_); }

void CheckBoxControl::Draw() {
  if (checked_) mark_.Draw(quad_);
}

void CheckBoxControl::OnClick() {
  // Flipped before the report, so a controller sending command 60 from OnCommand gets the new
  // state.
  checked_ = !checked_;
  if (controller != nullptr) controller->OnCommand(id, 0);
}

Control* MakeCheckBoxControl(int x, int y, int width, int height, int id,
                             Controller* controller) {
  return new CheckBoxControl(x, y, width, height, id, controller);
}
