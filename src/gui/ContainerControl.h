#pragma once
// A control that holds child controls (a scroll bar, system buttons) and routes its mouse
// input to them the way a screen does. It is also the controller of its children, so their
// reports come back to it; as a controller it answers with the defaults, and a move reported to
// it as a controller is its own mouse move. Releasing it as a controller deletes it.
//
// The container gets coordinates local to itself; children are hit-tested at the screen point
// and get coordinates local to themselves. Children see only clicks: a press and release in
// place clicks them whichever button was used.

#include "gui/Control.h"
#include "gui/Controller.h"

class ContainerControl : public Control, public Controller {
 public:
  static constexpr int kGrowth = 10;

  // Both bases come from the engine's allocator.
  using Control::operator new;
  using Control::operator delete;

  ContainerControl(int x, int y, int width, int height, int id, Controller* controller);
  ~ContainerControl() override;

  void Activate() override;
  void Deactivate() override;
  // Every child, hidden ones too; only hit tests skip hidden children.
  void Draw() override;
  void OnMouseMove(int x, int y) override;
  void OnMouseDrag(int x, int y) override;
  void OnMouseDown(int x, int y) override;
  void OnMouseUp(int x, int y) override;

  // Each called first by the matching operation above, before the children.
  virtual void ActivateSelf() {}
  virtual void DeactivateSelf() {}
  virtual void DrawSelf() {}
  virtual void MouseMoveSelf(int /*x*/, int /*y*/) {}
  virtual void MouseDragSelf(int /*x*/, int /*y*/) {}
  virtual void MouseDownSelf(int /*x*/, int /*y*/) {}
  virtual void MouseUpSelf(int /*x*/, int /*y*/) {}

  // A button child at (left + x, top + y), the container its controller, with the file as its
  // "down" image and that image's size.
  bool CreateSystemButton(int x, int y, int id, const char* imageFile);
  // A scroll bar child at its element's "pos" (relative to the container) with its "size",
  // the container its controller, loaded from the element in the container's folder.
  bool CreateScrollChild(int id, XmlElement element);

  // Takes ownership; the array grows by ten entries when full.
  bool AddChild(Control* child);
  // Screen coordinates, last child first; edges included, HitTest not asked.
  Control* ChildAt(int x, int y) const;
  Control* ChildById(int id) const;
  // The child's answer; 0 when no child has the id.
  int SendToChild(int id, int code, int a, intptr_t b);

  int ChildCount() const { return count_; }
  int ChildCapacity() const { return capacity_; }
  Control* Child(int index) const { return children_[index]; }
  Control* HoveredChild() const { return hovered_; }

 protected:
  // The screen folder, kept by the subclass's Load for the children it loads.
  char folder_[260] = {};

 private:
  // Step 3 of a move: the leave and enter calls when the child under the point changed.
  void ChangeHover(Control* under);

  Control** children_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
  Control* hovered_ = nullptr;
  bool pressed_ = false;
};
