// Screens lists, screen files and hints files through a factory of probe controllers and a
// probe widget kind: any bytes load, every screen holds a controller, every text stays inside
// its field, and the screens then survive pushes, input and pops. The input is the list up to
// the first NUL byte, then the screen file (loaded into every listed screen) up to the next,
// then the hints file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "core/InputDevice.h"
#include "gui/Control.h"
#include "gui/Controller.h"
#include "gui/ControllerFactory.h"
#include "gui/Gui.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "gui/WidgetKinds.h"

namespace {

// Control names "cN" have the id N.
class ProbeController : public Controller {
 public:
  int GetControlId(const char* name) override {
    return name[0] == 'c' && name[1] != '\0' ? std::atoi(name + 1) : -1;
  }
};

class ProbeFactory : public ControllerFactory {
 public:
  bool CreateController(const char* screen, Controller*& out) override {
    out = std::strcmp(screen, "unknown") == 0 ? nullptr : new ProbeController;
    return out != nullptr || std::strcmp(screen, "null") == 0;
  }
};

class ProbeControl : public Control {
 public:
  using Control::Control;
  static Control* Make(int x, int y, int width, int height, int id, Controller* controller) {
    return new ProbeControl(x, y, width, height, id, controller);
  }
  void Load(XmlElement element, const char* /*folder*/) override {
    ReadBoolAttribute(element, "focus", focusable);
  }
};

// A pointer that walks across the screen with the left button going down and up.
class WalkingInput : public InputDevice {
 public:
  void GetMousePos(int& x, int& y) override {
    x = step * 37 % 800;
    y = step * 53 % 600;
  }
  bool IsButtonDown(int button) override { return button == 1 + step % 2 && step % 3 != 0; }
  void PushChar(int code) override { queue.push_back(code); }
  bool PopChar(int& code) override {
    if (queue.empty()) return false;
    code = queue.front();
    queue.pop_front();
    return true;
  }
  int step = 0;
  std::deque<int> queue;
};

std::string Part(const std::string& bytes, size_t& at) {
  if (at > bytes.size()) return std::string();
  const size_t end = bytes.find('\0', at);
  std::string part = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
  at = end == std::string::npos ? bytes.size() + 1 : end + 1;
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterWidgetKind("probe", ProbeControl::Make), true);
  Check(registered);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  const std::string list = Part(bytes, at);
  const std::string screenFile = Part(bytes, at);
  const std::string hints = Part(bytes, at);

  WalkingInput input;
  Gui gui;
  gui.SetViewport(0, 0, Gui::kWidth, Gui::kHeight, &input);
  ProbeFactory factory;
  auto* set = new ScreenManager(&input);
  MemoryStream listStream(list);
  set->Load(listStream, "screens\\", factory);
  gui.activeSet = set;
  for (int i = 0; i < set->ScreenCount(); ++i) {
    Screen* screen = set->ScreenAt(i);
    Check(screen->GetController() != nullptr);
    Check(std::memchr(screen->Name(), '\0', Screen::kNameSize) != nullptr);
    MemoryStream screenStream(screenFile);
    screen->Load(screenStream, "screens\\");
    MemoryStream hintsStream(hints);
    screen->LoadHints(hintsStream);
    for (int c = 0; c < screen->ControlCount(); ++c) {
      Check(std::memchr(screen->ControlAtIndex(c)->hint, '\0', Control::kHintSize) != nullptr);
    }
    set->PushScreen(screen->Name());
  }
  for (int frame = 0; frame < 8; ++frame) {
    input.step = frame;
    input.PushChar(9);
    input.PushChar(frame < 4 ? 'a' + frame : 255 + 13);
    gui.Update();
    gui.IsMouseOverGui();
    if (Screen* current = set->Current()) {
      current->OnChar(9);
      Check(current->Focused() == nullptr || current->Focused()->focusable);
      if (frame % 3 == 2) set->PopScreen();
    }
  }
  gui.activeSet = nullptr;
  set->Release();
  return 0;
}
