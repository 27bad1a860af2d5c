#pragma once
// One widget of a screen: a rectangle with an id, the controller it reports to, its flags, a
// cursor, a hotkey, a group and a hint. The screen feeds it input through the virtual
// operations below (their order is the widgets' contract) and asks it to load, activate and
// draw itself. Rectangles hold right = left + width and bottom = top + height, and hit tests
// take both edges in.

#include <cstdint>

#include "core/MemoryManager.h"
#include "core/Xml.h"

class Controller;
class ControlHost;

class Control : public EngineObject {
 public:
  static constexpr int kHintSize = 101;

  Control(int x, int y, int width, int height, int id, Controller* controller);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The kind's own attributes and children; `folder` ends with a backslash.
  virtual void Load(XmlElement /*element*/, const char* /*folder*/) {}
  // A widget message from the controller or game code; b is a number or, for the kinds whose
  // command takes text or a record, a pointer.
  virtual int Command(int /*code*/, int /*a*/, intptr_t /*b*/) { return 0; }
  // The screen opens: load images, reset what lasts only while it is shown.
  virtual void Activate() {}
  // The screen closes: release images; the rest of the state stays.
  virtual void Deactivate() {}
  // The rectangle moved.
  virtual void Relayout() {}
  // Once a frame, only while visible.
  virtual void Draw() {}
  // A button went down on the control.
  virtual void OnPress() {}
  // Never called by the screen; buttons and slots return to their normal look here.
  virtual void Reserved8() {}
  // The left button released over the control that took the press, or the hotkey typed.
  virtual void OnClick() {}
  virtual void OnRightClick() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseLeave() {}
  virtual void OnChar(int /*ch*/) {}
  virtual void OnKey(int /*virtualKey*/) {}
  virtual void SetFocus() {}
  virtual void KillFocus() {}
  // Screen coordinates, asked only for points inside the rectangle.
  virtual bool HitTest(int /*x*/, int /*y*/) { return true; }
  // The four mouse handlers take coordinates local to the control.
  virtual void OnMouseMove(int /*x*/, int /*y*/) {}
  virtual void OnMouseDrag(int /*x*/, int /*y*/) {}
  virtual void OnMouseDown(int /*x*/, int /*y*/) {}
  virtual void OnMouseUp(int /*x*/, int /*y*/) {}

  // Edges included.
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  // Enabled, visible and over the point, without asking HitTest.
  bool TakesPoint(int x, int y) const { return enabled && visible && Contains(x, y); }
  // At the construction position plus the offset, keeping the size; then Relayout.
  void MoveFromFile(int dx, int dy);
  // Cut to 100 bytes.
  void SetHint(const char* text);

  ControlHost* parent = nullptr;
  int left = 0;
  int top = 0;
  int fileX = 0;
  int fileY = 0;
  int right = 0;
  int bottom = 0;
  int width = 0;
  int height = 0;
  int id = -1;
  Controller* controller = nullptr;
  bool enabled = true;
  bool visible = true;
  bool focusable = false;
  int cursor = 0;
  int hotkey = -1;
  int group = -1;
  bool onTop = false;
  char hint[kHintSize] = {};
};
