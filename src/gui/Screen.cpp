/*
 * Builds a screen's controls from XML and passes input, drawing and messages between them and the
 * controller. Loading settles the screen's position first and then makes the widgets in file
 * order, an order that later decides drawing, hit testing and tabbing. Mouse events find the
 * topmost control under the pointer and keep it in hovered_, whose local coordinates the handlers
 * use; keys go to a matching hotkey or to the control at index focus_, and then to the controller.
 * A click can rebuild the controls, so code after one must not trust old pointers.
 */
#include "gui/Screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/CopyCut.h"
#include "core/Stream.h"
#include "graphics/ResourceManager.h"
#include "gui/Control.h"
#include "gui/Controller.h"
#include "gui/CursorManager.h"
#include "gui/Gui.h"
#include "gui/ScreenNavigator.h"
#include "gui/WidgetKinds.h"
#include "platform/AsciiCase.h"

namespace {

constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kLeftButton = 1;

// The folder of a data path: up to and including its last backslash, ".\" without one.
std::string FolderOf(const char* path) {
  // "gui\menu\main.xml" gives "gui\menu\", ready to have a file name added.
  const char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) return ".\\";
  return std::string(path, slash - path + 1);
}

// "hotkey" after "hotkey_code": a number, or the two characters \n for Enter; any other value
// beginning with a backslash keeps what "hotkey_code" gave.
int ReadHotkey(XmlElement element) {
  int hotkey = -1;
  ReadIntAttribute(element, "hotkey_code", hotkey);
  const char* text = ElementAttribute(element, "hotkey");
  if (text == nullptr) return hotkey;
  if (text[0] == '\\') return std::strcmp(text, "\\n") == 0 ? kEnter : hotkey;
  ReadIntAttribute(element, "hotkey", hotkey);
  return hotkey;
}

}  // namespace

// The controls were made with a pointer to the controller, so they are deleted before it may be
// released.
Screen::~Screen() {
  DestroyControls();
  if (controller_ != nullptr && !controller_->IsExternallyOwned()) controller_->Release();
  background_.Unload();
}

void Screen::SetName(const char* name) { CopyCut(name_, sizeof(name_), name != nullptr ? name : ""); }

// Set the controller before loading: AddWidget asks it for control ids and hands it to each new
// control.
void Screen::SetController(Controller* controller) {
  controller_ = controller;
  if (controller_ != nullptr) controller_->SetHost(this);
}

// The result is true even when the path is null or the file does not open, so it does not tell
// whether anything was loaded.
bool Screen::Load(const char* path) {
  if (path == nullptr) return true;
  ResourceFile file;
  if (!file.Open(path)) return true;
  return Load(file.stream(), FolderOf(path).c_str());
}

bool Screen::Load(Stream& stream, const char* folder) {
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return true;
  const XmlElement root = XmlDocumentRoot(document);
  if (root) LoadRoot(root, folder);
  return true;
}

void Screen::LoadRoot(XmlElement root, const char* folder) {
  // Comes first because AddWidget adds the screen's position to that of each widget.
  ReadLayout(root, folder);
  for (XmlElement e = root.FirstChild(); e; e = e.Next()) {
    if (std::strcmp(e.Name(), "properties") == 0) {
      // Handled where it stands in the file, so widgets listed above it already exist when the
      // controller reads its properties.
      if (controller_ != nullptr) controller_->LoadProperties(e);
    } else {
      AddWidget(e, folder);
    }
  }
}

void Screen::ReadLayout(XmlElement root, const char* folder) {
  transparent_ = false;
  ReadBoolAttribute(root, "transparent", transparent_);
  // A layout without a background must not keep the picture of an earlier load.
  background_.Unload();
  width_ = 0;
  height_ = 0;
  const char* background = ElementAttribute(root, "background");
  // The picture's size is the screen's size; "size" is read just when no background is named.
  if (background != nullptr) {
    background_.Load(background, folder);
    width_ = background_.Width();
    height_ = background_.Height();
  } else {
    ReadInt2Attribute(root, "size", width_, height_);
  }
  if (!ReadInt2Attribute(root, "pos", x_, y_)) {
    const int right = g_gui != nullptr ? g_gui->right : Gui::kWidth;
    const int bottom = g_gui != nullptr ? g_gui->bottom : Gui::kHeight;
    // Without "pos" the screen is centred: a width of 300 with a right edge of 800 gives x_ = 250.
    x_ = (right - width_) / 2;
    y_ = (bottom - height_) / 2;
  }
}

void Screen::AddWidget(XmlElement element, const char* folder) {
  const WidgetMaker make = FindWidgetKind(element.Name());
  if (make == nullptr) return;
  // Stays -1 when the element has no "id" or there is no controller to translate it.
  int id = -1;
  const char* name = ElementAttribute(element, "id");
  if (name != nullptr && controller_ != nullptr) id = controller_->GetControlId(name);
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  ReadInt2Attribute(element, "pos", x, y);
  ReadInt2Attribute(element, "size", width, height);
  // File positions are relative to the screen: "20,10" on a screen at (100, 50) makes a control at
  // (120, 60).
  Control* control = make(x_ + x, y_ + y, width, height, id, controller_);
  if (control == nullptr) return;
  // The attributes common to all widgets are set before Load, so a widget's own Load can see or
  // replace them.
  ReadIntAttribute(element, "group", control->group);
  ReadIntAttribute(element, "cursor", control->cursor);
  ReadBoolAttribute(element, "ontop", control->onTop);
  control->hotkey = ReadHotkey(element);
  control->Load(element, folder);
  control->parent = this;
  controls_.push_back(control);
  // The first focusable control takes the focus. It has just been appended, so its index is the
  // count less one.
  if (focus_ < 0 && control->focusable) {
    control->SetFocus();
    focus_ = ControlCount() - 1;
  }
}

void Screen::DestroyControls() {
  for (Control* control : controls_) delete control;
  controls_.clear();
  // Both refer to the deleted controls, so they are cleared together with the list.
  hovered_ = nullptr;
  focus_ = -1;
}

bool Screen::Open() {
  hovered_ = nullptr;
  pressed_ = false;
  background_.Realize();
  background_.Play(false, false);
  background_.BuildQuad(x_, y_, backgroundQuad_);
  // The controls are activated before OnOpen, so the controller finds them ready. Without a
  // controller the result is false.
  for (Control* control : controls_) control->Activate();
  return controller_ != nullptr && controller_->OnOpen();
}

void Screen::Close() {
  background_.Release();
  for (Control* control : controls_) control->Deactivate();
  if (controller_ != nullptr) controller_->OnClose();
}

// Turns screen coordinates into those of the hovered control: x = 130 over a control whose left is
// 120 becomes 10. hovered_ must not be null.
void Screen::ToHovered(int& x, int& y) const {
  x -= hovered_->left;
  y -= hovered_->top;
}

void Screen::HoverTo(Control* under) {
  // A control that was hidden or disabled while hovered gets no leave call. The new control must
  // not be null.
  if (hovered_ != nullptr && hovered_->visible && hovered_->enabled) hovered_->OnMouseLeave();
  hovered_ = under;
  hovered_->OnMouseEnter();
  SetCursor(hovered_->cursor);
}

void Screen::OnMouseMove(int x, int y) {
  // Kept even while the mouse is inactive, because DrawHint places the hint here.
  lastX_ = x;
  lastY_ = y;
  if (!MouseActive()) return;
  Control* under = ControlAt(x, y);
  if (under != nullptr && under != hovered_) {
    HoverTo(under);
  } else if (under == nullptr && hovered_ != nullptr) {
    SetCursor(0);
    if (hovered_->visible && hovered_->enabled) hovered_->OnMouseLeave();
    hovered_ = nullptr;
  }
  if (hovered_ != nullptr) {
    int lx = x;
    int ly = y;
    ToHovered(lx, ly);
    hovered_->OnMouseMove(lx, ly);
  }
  if (controller_ != nullptr) controller_->OnMouseMove(x, y);
}

void Screen::OnMouseDown(int button, int x, int y) {
  if (!MouseActive()) return;
  Control* under = ControlAt(x, y);
  if (under != nullptr) {
    under->OnPress();
    // Set without enter or leave calls; OnMouseUp compares against it to decide whether the
    // release is a click.
    hovered_ = under;
    Control* focused = Focused();
    if (under->focusable && under != focused) {
      if (focused != nullptr) focused->KillFocus();
      under->SetFocus();
      // focus_ is an index, so the pressed control has to be looked up in the list.
      for (int i = 0; i < ControlCount(); ++i) {
        if (controls_[i] == under) focus_ = i;
      }
    }
  }
  if (hovered_ != nullptr) {
    ToHovered(x, y);
    hovered_->OnMouseDown(x, y);
  }
  pressed_ = true;
  pressedButton_ = button;
}

void Screen::OnMouseUp(int x, int y) {
  if (!MouseActive()) return;
  Control* under = ControlAt(x, y);
  // A click needs a press on this screen and a release over the hovered control. Each button other
  // than the left one counts as a right click.
  if (under != nullptr && under == hovered_ && pressed_) {
    if (pressedButton_ == kLeftButton) {
      under->OnClick();
    } else {
      under->OnRightClick();
    }
  } else if (under != nullptr && under != hovered_) {
    HoverTo(under);
  }
  // The click may have rebuilt this screen's controls.
  if (hovered_ != nullptr) {
    // Goes through hovered_ and not under: DestroyControls clears hovered_, while under could
    // point to a deleted control.
    ToHovered(x, y);
    hovered_->OnMouseUp(x, y);
  }
  pressed_ = false;
}

void Screen::OnMouseDrag(int x, int y) {
  // There is no hit test here, so a control keeps receiving the drag after the pointer has left
  // its area.
  if (!MouseActive() || hovered_ == nullptr) return;
  ToHovered(x, y);
  hovered_->OnMouseDrag(x, y);
}

void Screen::OnChar(int ch) {
  // Small letters become capitals before the comparison, so "a" (97) matches a hotkey of 65.
  const int key = ch >= 'a' && ch <= 'z' ? ch - 32 : ch;
  for (Control* control : controls_) {
    if (control->hotkey == -1 || control->hotkey != key) continue;
    control->OnClick();
    // The click may have rebuilt this screen's controls.
    if (std::find(controls_.begin(), controls_.end(), control) != controls_.end() &&
        control != hovered_) {
      control->OnMouseLeave();
    }
    // A hotkey uses up the character: neither the focused control nor the controller sees it.
    return;
  }
  if (ch == kTab && Focused() != nullptr) {
    // NextFocus gives back the current index when no other control can take the focus. If the
    // current one cannot hold it either, the focus is dropped. The tab itself still goes on to
    // whichever control is focused afterwards.
    const int next = NextFocus(+1);
    if (next != focus_) {
      controls_[focus_]->KillFocus();
      focus_ = next;
      controls_[focus_]->SetFocus();
    } else if (!Focusable(focus_)) {
      controls_[focus_]->KillFocus();
      focus_ = -1;
    }
  }
  if (Control* focused = Focused()) focused->OnChar(ch);
  if (controller_ != nullptr) controller_->OnChar(ch);
}

void Screen::OnKey(int virtualKey) {
  if (Control* focused = Focused()) focused->OnKey(virtualKey);
  if (controller_ != nullptr) controller_->OnKey(virtualKey);
}

void Screen::Update() {
  if (transparent_ && hovered_ != nullptr) SetCursor(hovered_->cursor);
  UpdateController();
}

void Screen::UpdateController() {
  if (controller_ != nullptr) controller_->Update();
}

void Screen::Draw() {
  background_.Draw(backgroundQuad_);
  for (Control* control : controls_) {
    if (control->visible) control->Draw();
  }
  if (controller_ != nullptr) controller_->DrawOverlay();
}

// Leaves out the onTop controls, which DrawOnTop draws separately, so a caller can draw something
// between the two.
void Screen::DrawUnderlay() {
  background_.Draw(backgroundQuad_);
  for (Control* control : controls_) {
    if (control->visible && !control->onTop) control->Draw();
  }
  if (controller_ != nullptr) controller_->DrawOverlay();
}

void Screen::DrawOnTop() {
  for (Control* control : controls_) {
    if (control->visible && control->onTop) control->Draw();
  }
}

// Asks TakesPoint alone, so it can be true at a point where ControlAt finds nothing because
// HitTest refuses.
bool Screen::IsPointOverControl(int x, int y) const {
  for (const Control* control : controls_) {
    if (control->TakesPoint(x, y)) return true;
  }
  return false;
}

Control* Screen::ControlAt(int x, int y) const {
  // Runs backwards because later controls are drawn over earlier ones, so the one seen on top gets
  // the mouse.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->TakesPoint(x, y) && (*it)->HitTest(x, y)) return *it;
  }
  return nullptr;
}

// The first match in file order wins. Controls without an id share -1.
Control* Screen::FindControl(int id) const {
  for (Control* control : controls_) {
    if (control->id == id) return control;
  }
  return nullptr;
}

Control* Screen::Focused() const {
  return focus_ >= 0 && focus_ < ControlCount() ? controls_[focus_] : nullptr;
}

bool Screen::Focusable(int index) const {
  const Control* control = controls_[index];
  return control->focusable && control->enabled && control->visible;
}

int Screen::NextFocus(int step) const {
  const int count = ControlCount();
  int index = focus_;
  do {
    // Adding count keeps the index from going negative: from 0 with step -1 and 4 controls it is
    // 3. The starting control is tested last, so the loop ends after one round. focus_ must be a
    // valid index.
    index = (index + step + count) % count;
    if (Focusable(index)) return index;
  } while (index != focus_);
  return focus_;
}

void Screen::MoveFocus(int step) {
  Control* old = Focused();
  if (old == nullptr) return;
  focus_ = NextFocus(step);
  // With no other candidate this is the same control, which loses the focus and gets it back.
  old->KillFocus();
  controls_[focus_]->SetFocus();
}

void Screen::OpenScreen(const char* name, const char* file) {
  if (navigator_ != nullptr) navigator_->OpenScreen(name, file);
}

void Screen::PushScreen(const char* name) {
  if (navigator_ != nullptr) navigator_->PushScreen(name);
}

void Screen::PopScreen() {
  if (navigator_ != nullptr) navigator_->PopScreen();
}

void Screen::PopToThis() {
  if (navigator_ != nullptr) navigator_->PopToScreen(this);
}

void Screen::SetVisible(Control* control, bool visible) {
  control->visible = visible;
  // Any change to the hovered control ends the hover, even showing it again; the next mouse move
  // can then enter it afresh.
  if (control != hovered_) return;
  control->OnMouseLeave();
  SetCursor(0);
  hovered_ = nullptr;
}

void Screen::ShowControl(int id, bool visible) {
  if (Control* control = FindControl(id)) SetVisible(control, visible);
}

void Screen::ShowGroup(int group, bool visible) {
  for (Control* control : controls_) {
    if (control->group == group) SetVisible(control, visible);
  }
}

void Screen::ShowIdRange(int first, int last, bool visible) {
  for (Control* control : controls_) {
    // Both ends are included. The flag is set directly, so unlike SetVisible this leaves the hover
    // and the cursor alone.
    if (control->id >= first && control->id <= last) control->visible = visible;
  }
}

void Screen::EnableControl(int id, bool enabled) {
  if (Control* control = FindControl(id)) control->enabled = enabled;
}

int Screen::SendControlMessage(int id, int code, int a, intptr_t b) {
  Control* control = FindControl(id);
  // A result of 0 can also mean that no control has this id.
  return control != nullptr ? control->Command(code, a, b) : 0;
}

int Screen::MessageToPreviousScreen(int code, int a, const void* p) {
  return navigator_ != nullptr ? navigator_->MessageToStackTop(code, a, p) : 0;
}

void Screen::MoveGroup(int group, int dx, int dy) {
  for (Control* control : controls_) {
    if (control->group == group) control->MoveFromFile(dx, dy);
  }
}

// Works because offsets count from the place given at load and not from the current one.
void Screen::ResetGroup(int group) { MoveGroup(group, 0, 0); }

void Screen::MoveControl(int id, int dx, int dy) {
  if (Control* control = FindControl(id)) control->MoveFromFile(dx, dy);
}

bool Screen::IsHovered(int id) { return hovered_ != nullptr && hovered_->id == id; }

void Screen::LoadHints(const char* path) {
  if (path == nullptr) return;
  ResourceFile file;
  if (file.Open(path)) LoadHints(file.stream());
}

// Needs the controller and the controls in place, since each hint is matched to an existing
// control through the controller's ids.
void Screen::LoadHints(Stream& stream) {
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return;
  for (XmlElement e = XmlDocumentRoot(document).FirstChild(); e; e = e.Next()) {
    if (std::strcmp(e.Name(), "hint") == 0) {
      const char* name = ElementAttribute(e, "id");
      if (name == nullptr || controller_ == nullptr) continue;
      const int id = controller_->GetControlId(name);
      // An unknown name must not be looked up as -1, or the first control without an id would get
      // the hint.
      Control* control = id != -1 ? FindControl(id) : nullptr;
      const char* text = ElementAttribute(e, "text");
      if (control != nullptr) control->SetHint(text != nullptr ? text : "");
    } else if (std::strcmp(e.Name(), "font") == 0) {
      int font = 0;
      if (ReadIntAttribute(e, "id", font)) SetHintFont(font);
    }
  }
}

void Screen::DrawHint(char* text) { hint_.Draw(lastX_, lastY_, text); }

void Screen::SetHintFont(int font) { hint_.SetFont(font); }

// Without a cursor manager the mouse counts as active.
bool Screen::MouseActive() { return g_cursorManager == nullptr || g_cursorManager->mouseActive; }

void Screen::SetCursor(int cursor) {
  if (g_cursorManager != nullptr) g_cursorManager->SetCursor(cursor);
}
