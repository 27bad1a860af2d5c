/*
 * Keeps a set of option images and maps the pointer to the one under it. Load builds the options
 * and takes the control's rectangle from their extent, Activate prepares both images of each
 * option, and Deactivate releases them. Hit testing, cursor choice and selection share
 * ActiveOptionAt, which works in GUI coordinates, so the mouse handlers add left and top first.
 * Derived classes do the drawing by calling DrawOption with their own rule.
 */
#include "gui/ASelectorControl.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "gui/Controller.h"
#include "gui/CursorManager.h"

namespace {

// Positions come from the file as they stand; sums of them stay within int.
int Saturated(int64_t value) {
  // The argument is a 64-bit sum, clamped before it is narrowed: 2147483600 + 100 becomes
  // 2147483647 instead of overflowing.
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

ASelectorControl::ASelectorControl(int x, int y, int width, int height, int id,
                                   Controller* controller)
    : Control(x, y, width, height, id, controller) {}

void ASelectorControl::Load(XmlElement element, const char* folder) {
  // Counted first because the array is allocated once at its final size; the second pass then
  // fills one entry per image child.
  int images = 0;
  for (XmlElement child = element.FirstChild("image"); child; child = child.Next("image")) {
    ++images;
  }
  options_ = std::make_unique<Option[]>(static_cast<size_t>(images));
  count_ = 0;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    const char* name = child.Name();
    if (std::string_view(name) == "sound") {
      ReadIntAttribute(child, "id", sound_);
    } else if (std::string_view(name) == "image") {
      Option& option = options_[count_++];
      if (const char* normal = ElementAttribute(child, "normal"))
        option.normal.Load(normal, folder);
      if (const char* hi = ElementAttribute(child, "hi")) option.hi.Load(hi, folder);
      ReadInt2Attribute(child, "pos", option.x, option.y);
      option.right = Saturated(int64_t{option.x} + option.normal.Width());
      option.bottom = Saturated(int64_t{option.y} + option.normal.Height());
    }
  }
  active_ = count_;
  if (count_ == 0) return;
  // Starting from the opposite extremes lets the first option set all four bounds. Options
  // spanning x = 10 to 40 and 50 to 90 give left 10, right 90 and width 80.
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (int i = 0; i < count_; ++i) {
    minX = std::min(minX, options_[i].x);
    minY = std::min(minY, options_[i].y);
    maxX = std::max(maxX, options_[i].right);
    maxY = std::max(maxY, options_[i].bottom);
  }
  left = minX;
  top = minY;
  right = maxX;
  bottom = maxY;
  width = Saturated(int64_t{right} - left);
  height = Saturated(int64_t{bottom} - top);
  Relayout();
}

int ASelectorControl::Command(int code, int a, intptr_t b) {
  switch (code) {
    case 0:
      selected_ = a;
      return 0;
    case 1:
      return selected_;
    case 2:
      // Hit tests walk the first `active` options, so more than were loaded cannot count.
      active_ = static_cast<int>(std::clamp<intptr_t>(b, 0, count_));
      return 0;
    default:
      return 0;
  }
}

void ASelectorControl::Activate() {
  for (int i = 0; i < count_; ++i) {
    Option& option = options_[i];
    option.normal.Realize();
    // Both images are started here, so a change of highlight later only decides which of the two
    // is drawn.
    option.normal.Play(true, false);
    option.normal.BuildQuad(option.x, option.y, option.normalQuad);
    option.hi.Realize();
    option.hi.Play(true, false);
    option.hi.BuildQuad(option.x, option.y, option.hiQuad);
  }
}

void ASelectorControl::Deactivate() {
  for (int i = 0; i < count_; ++i) {
    options_[i].normal.Release();
    options_[i].hi.Release();
  }
}

// Takes GUI coordinates as they are, unlike the mouse handlers. Gaps between options and inactive
// options are no hit, even inside the control's rectangle.
bool ASelectorControl::HitTest(int x, int y) { return ActiveOptionAt(x, y) >= 0; }

void ASelectorControl::OnMouseMove(int x, int y) { TrackPointer(left + x, top + y); }

void ASelectorControl::OnMouseDrag(int x, int y) { TrackPointer(left + x, top + y); }

void ASelectorControl::OnMouseUp(int x, int y) {
  const int option = ActiveOptionAt(left + x, top + y);
  // A release outside the active options keeps the old selection and makes no sound.
  if (option < 0) return;
  selected_ = option;
  if (sound_ != -1 && controller != nullptr) controller->PlaySound(sound_);
}

void ASelectorControl::DrawOption(int index, bool hi) {
  Option& option = options_[index];
  if (hi) {
    option.hi.Draw(option.hiQuad);
  } else {
    option.normal.Draw(option.normalQuad);
  }
}

int ASelectorControl::ActiveOptionAt(int x, int y) const {
  for (int i = 0; i < active_; ++i) {
    const Option& option = options_[i];
    // Both edges are inclusive: an option at x = 10 with a width of 30 still holds x = 40. Where
    // two options overlap, the lower index wins.
    if (x >= option.x && x <= option.right && y >= option.y && y <= option.bottom) return i;
  }
  return -1;
}

void ASelectorControl::TrackPointer(int x, int y) {
  cursor = ActiveOptionAt(x, y) >= 0 ? kPointerCursor : 0;
  if (g_cursorManager != nullptr) g_cursorManager->SetCursor(cursor);
}
