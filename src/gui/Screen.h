#pragma once
// One page of the interface: a background, the widgets of a screen file, a hint box and the
// controller that gives the page its behaviour. Its screen set opens, stacks and closes it and
// feeds the current one the mouse and the keys; the screen routes them to its widgets and its
// controller, draws itself and offers the controller its services.
//
// Controls are kept in file order, which is the drawing order and the reverse of the hit-test
// order. Coordinates given to controls are local to them; everything else is GUI pixels.

#include <vector>

#include "core/Xml.h"
#include "graphics/QuadMesh.h"
#include "gui/ControlHost.h"
#include "gui/GuiImage.h"
#include "gui/HintBox.h"
#include "gui/ScreenServices.h"

class Control;
class Controller;
class ScreenNavigator;
class Stream;

class Screen : public ScreenServices, public ControlHost, public EngineObject {
 public:
  static constexpr int kNameSize = 100;
  static constexpr int kFolderSize = 260;

  Screen() = default;
  // Releases the controller unless it is externally owned; deletes the controls.
  ~Screen() override;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void SetName(const char* name);
  const char* Name() const { return name_; }
  void SetNavigator(ScreenNavigator* navigator) { navigator_ = navigator; }
  // The screen takes the controller over and becomes its host.
  void SetController(Controller* controller);
  Controller* GetController() const { return controller_; }

  // Reads the screen file, through the file system or from disk as the resource manager's
  // packages flag says; relative names are taken from the path's folder. A file that cannot
  // be read or parsed leaves the screen as it was. Always true.
  bool Load(const char* path);
  // The same from an open stream, names relative to `folder` (ending with a backslash).
  bool Load(Stream& stream, const char* folder);
  // Builds the screen from the root element of a screen file (stand nodes hand theirs here).
  void LoadRoot(XmlElement root, const char* folder);
  // Deletes every control; nothing stays hovered or focused.
  void DestroyControls();

  // Realises the background and activates the controls; the controller's answer.
  bool Open();
  void Close();

  void OnMouseMove(int x, int y);
  // Button 1 left, 2 right.
  void OnMouseDown(int button, int x, int y);
  void OnMouseUp(int x, int y);
  void OnMouseDrag(int x, int y);
  void OnChar(int ch);
  void OnKey(int virtualKey);

  void Update();
  void UpdateController();
  void Draw();
  // Beneath a transparent screen: everything but the on-top controls.
  void DrawUnderlay();
  // Over a transparent screen: the on-top controls only.
  void DrawOnTop();

  // Some enabled visible control's rectangle holds the point (HitTest is not asked).
  bool IsPointOverControl(int x, int y) const;
  // The topmost enabled visible control whose rectangle holds the point and that takes it.
  Control* ControlAt(int x, int y) const;
  Control* FindControl(int id) const;
  // From the focused control to the next focusable, enabled and visible one, wrapping; the
  // focused control gets KillFocus and SetFocus when no other qualifies.
  void MoveFocus(int step);

  // ScreenServices.
  void OpenScreen(const char* name, const char* file) override;
  void PushScreen(const char* name) override;
  void PopScreen() override;
  void PopToThis() override;
  void ShowControl(int id, bool visible) override;
  void ShowGroup(int group, bool visible) override;
  void ShowIdRange(int first, int last, bool visible) override;
  void EnableControl(int id, bool enabled) override;
  int SendControlMessage(int id, int code, int a, intptr_t b) override;
  int MessageToPreviousScreen(int code, int a, const void* p) override;
  void MoveGroup(int group, int dx, int dy) override;
  void ResetGroup(int group) override;
  void MoveControl(int id, int dx, int dy) override;
  bool IsHovered(int id) override;
  void LoadHints(const char* path) override;
  void DrawHint(char* text) override;
  void SetHintFont(int font) override;

  // ControlHost.
  void FocusNext() override { MoveFocus(+1); }
  void FocusPrevious() override { MoveFocus(-1); }
  void InjectChar(int ch) override { OnChar(ch); }
  bool IsMouseCaptured() override { return pressed_; }

  // Hints from an open stream.
  void LoadHints(Stream& stream);

  bool IsTransparent() const { return transparent_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const GuiImage& Background() const { return background_; }
  const HintBox& Hint() const { return hint_; }
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  Control* ControlAtIndex(int index) const { return controls_[index]; }
  Control* Hovered() const { return hovered_; }
  Control* Focused() const;

 private:
  // The root's own attributes: transparency, background, size and position.
  void ReadLayout(XmlElement root, const char* folder);
  // One widget element; false for names that are no kind built yet.
  void AddWidget(XmlElement element, const char* folder);
  // Hiding or showing the hovered control ends its hover.
  void SetVisible(Control* control, bool visible);
  // The hover moves to `under` (not null): leave, enter and its cursor.
  void HoverTo(Control* under);
  bool Focusable(int index) const;
  // The walk of MoveFocus: the next qualifying index, or the focus index when it comes back.
  int NextFocus(int step) const;
  // Local coordinates for the hovered control.
  void ToHovered(int& x, int& y) const;

  // The cursor manager's side: without one the mouse counts as active.
  static bool MouseActive();
  static void SetCursor(int cursor);

  char name_[kNameSize] = {};
  Controller* controller_ = nullptr;
  ScreenNavigator* navigator_ = nullptr;
  std::vector<Control*> controls_;
  Control* hovered_ = nullptr;
  GuiImage background_;
  QuadMesh backgroundQuad_;
  HintBox hint_;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool transparent_ = false;
  int focus_ = -1;
  bool pressed_ = false;
  int pressedButton_ = 1;
  int lastX_ = 0;
  int lastY_ = 0;
};
