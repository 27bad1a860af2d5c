/*
 * Passes activation, drawing and mouse input on to an owned array of children. Mouse handlers turn
 * the local point back into screen coordinates; all but the drag then look up the child there.
 * hovered_ is the child that last took the pointer or a press, and pressed_ marks a press not yet
 * released; a click needs both at release. Array order matters: later children are drawn after
 * earlier ones and are hit-tested before them.
 */
#include "gui/ContainerControl.h"

#include "core/MemoryManager.h"
#include "gui/ButtonControl.h"
#include "gui/ScrollControl.h"

ContainerControl::ContainerControl(int x, int y, int width, int height, int id,
                                   Controller* controller)
    : Control(x, y, width, height, id, controller) {}

ContainerControl::~ContainerControl() {
  for (int i = 0; i < count_; ++i) delete children_[i];
  MemoryManager::Free(children_);
}

void ContainerControl::Activate() {
  // Hover and press from an earlier showing are dropped, so no stale leave or click follows.
  hovered_ = nullptr;
  pressed_ = false;
  for (int i = 0; i < count_; ++i) children_[i]->Activate();
  ActivateSelf();
}

void ContainerControl::Deactivate() {
  for (int i = 0; i < count_; ++i) children_[i]->Deactivate();
  DeactivateSelf();
}

void ContainerControl::Draw() {
  for (int i = 0; i < count_; ++i) children_[i]->Draw();
  DrawSelf();
}

void ContainerControl::ChangeHover(Control* under) {
  // The old child's leave comes before the new one's enter, and staying on the same child calls
  // neither. A child hidden or disabled in the meantime gets no leave call.
  if (under != nullptr && under != hovered_) {
    if (hovered_ != nullptr && hovered_->visible && hovered_->enabled) hovered_->OnMouseLeave();
    hovered_ = under;
    hovered_->OnMouseEnter();
  } else if (under == nullptr && hovered_ != nullptr) {
    if (hovered_->visible && hovered_->enabled) hovered_->OnMouseLeave();
    hovered_ = nullptr;
  }
}

void ContainerControl::OnMouseMove(int x, int y) {
  MouseMoveSelf(x, y);
  const int sx = left + x;
  const int sy = top + y;
  ChangeHover(ChildAt(sx, sy));
  // With the container's left at 100 and the child's at 130, a local x of 40 is screen x 140 and
  // reaches the child as 10.
  if (hovered_ != nullptr) hovered_->OnMouseMove(sx - hovered_->left, sy - hovered_->top);
}

void ContainerControl::OnMouseDrag(int x, int y) {
  MouseDragSelf(x, y);
  const int sx = left + x;
  const int sy = top + y;
  // No hit test here: the drag stays with the hovered child after the pointer leaves it, so its
  // local coordinates can be negative or exceed its size.
  if (hovered_ != nullptr) hovered_->OnMouseDrag(sx - hovered_->left, sy - hovered_->top);
}

void ContainerControl::OnMouseDown(int x, int y) {
  MouseDownSelf(x, y);
  const int sx = left + x;
  const int sy = top + y;
  Control* under = ChildAt(sx, sy);
  if (under != nullptr) {
    under->OnPress();
    // Set without enter or leave calls; OnMouseUp compares the child under the release with this
    // one.
    hovered_ = under;
  }
  if (hovered_ != nullptr) hovered_->OnMouseDown(sx - hovered_->left, sy - hovered_->top);
  pressed_ = true;
}

void ContainerControl::OnMouseUp(int x, int y) {
  MouseUpSelf(x, y);
  const int sx = left + x;
  const int sy = top + y;
  Control* under = ChildAt(sx, sy);
  // A release over a different child only moves the hover there, without a click.
  if (under != nullptr && under == hovered_ && pressed_) {
    under->OnClick();
  } else if (under != nullptr) {
    ChangeHover(under);
  }
  if (hovered_ != nullptr) hovered_->OnMouseUp(sx - hovered_->left, sy - hovered_->top);
  pressed_ = false;
}

bool ContainerControl::AddChild(Control* child) {
  if (count_ == capacity_) {
    const int capacity = capacity_ + kGrowth;
    auto* grown = static_cast<Control**>(MemoryManager::Alloc(capacity * sizeof(Control*)));
    // The old array is still in place here, so a failed allocation changes nothing and the child
    // remains the caller's to delete.
    if (grown == nullptr) return false;
    for (int i = 0; i < count_; ++i) grown[i] = children_[i];
    MemoryManager::Free(children_);
    children_ = grown;
    capacity_ = capacity;
  }
  children_[count_++] = child;
  return true;
}

Control* ContainerControl::ChildAt(int x, int y) const {
  for (int i = count_ - 1; i >= 0; --i) {
    if (children_[i]->TakesPoint(x, y)) return children_[i];
  }
  return nullptr;
}

Control* ContainerControl::ChildById(int id) const {
  for (int i = 0; i < count_; ++i) {
    if (children_[i]->id == id) return children_[i];
  }
  return nullptr;
}

int ContainerControl::SendToChild(int id, int code, int a, intptr_t b) {
  Control* child = ChildById(id);
  return child != nullptr ? child->Command(code, a, b) : 0;
}

bool ContainerControl::CreateSystemButton(int x, int y, int id, const char* imageFile) {
  // Made directly rather than from a screen-file text, so any file name is taken as it stands.
  ButtonControl* button = new ButtonControl(left + x, top + y, 0, 0, id, this);
  button->LoadStateImage(ButtonControl::kDown, imageFile != nullptr ? imageFile : "", folder_);
  if (AddChild(button)) return true;
  delete button;
  return false;
}

bool ContainerControl::CreateScrollChild(int id, XmlElement element) {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  ReadInt2Attribute(element, "pos", x, y);
  ReadInt2Attribute(element, "size", w, h);
  // Children keep screen rectangles: a "pos" of 5,8 in a container at 100,50 becomes 105,58.
  ScrollControl* scroll = new ScrollControl(left + x, top + y, w, h, id, this);
  scroll->Load(element, folder_);
  if (AddChild(scroll)) return true;
  delete scroll;
  return false;
}
