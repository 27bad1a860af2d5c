#pragma once
// What the GUI's tests share: one log of calls, probe controllers and a probe widget kind that
// write to it, a factory of probes, a scripted input device, and a fixture with a Data folder,
// a file system on it and the Gui.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "ProgramFolderTest.h"
#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/FileSystem.h"
#include "core/InputDevice.h"
#include "gui/Control.h"
#include "gui/Controller.h"
#include "gui/ControllerFactory.h"
#include "gui/Gui.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "gui/ScreenServices.h"
#include "gui/WidgetKinds.h"
#include "platform/Paths.h"

using Log = std::vector<std::string>;

inline Log& CallLog() {
  static Log log;
  return log;
}
inline void Note(const std::string& line) { CallLog().push_back(line); }

// A controller named after its screen; control names "cN" have the id N, others -1.
class ProbeController : public Controller {
 public:
  explicit ProbeController(std::string name, bool external = false)
      : name_(std::move(name)), external_(external) {
    ++alive;
  }
  ~ProbeController() override {
    --alive;
    Note(name_ + ":released");
  }

  bool OnOpen() override {
    Note(name_ + ":open");
    return true;
  }
  void OnClose() override { Note(name_ + ":close"); }
  int GetControlId(const char* name) override {
    if (name[0] != 'c' || name[1] == '\0') return -1;
    return std::atoi(name + 1);
  }
  void OnCommand(int id, int value) override {
    Note(name_ + ":command " + std::to_string(id) + " " + std::to_string(value));
  }
  void OnKey(int key) override { Note(name_ + ":key " + std::to_string(key)); }
  void OnChar(int ch) override { Note(name_ + ":char " + std::to_string(ch)); }
  void Update() override {
    if (logUpdates) Note(name_ + ":update");
  }
  bool IsExternallyOwned() override { return external_; }
  int OnMessage(int code, int a, const void* /*p*/) override {
    Note(name_ + ":message " + std::to_string(code) + " " + std::to_string(a));
    return code + a;
  }
  void LoadProperties(XmlElement properties) override {
    const char* v = ElementAttribute(properties, "v");
    Note(name_ + ":properties " + (v != nullptr ? v : ""));
  }

  static inline int alive = 0;
  static inline bool logUpdates = false;

 private:
  std::string name_;
  bool external_;
};

// Makes a ProbeController for every name but "unknown" (false, null) and "nomemory" (the answer
// of a factory whose allocation failed: true with null).
class ProbeFactory : public ControllerFactory {
 public:
  bool CreateController(const char* screen, Controller*& out) override {
    Note(std::string("make ") + screen);
    out = nullptr;
    if (std::strcmp(screen, "unknown") == 0) return false;
    if (std::strcmp(screen, "nomemory") == 0) return true;
    out = new ProbeController(screen);
    return true;
  }
};

// The probe widget, "probe" in screen files. Its attributes: "focus" (focusable), "refuse"
// (HitTest refuses every point), "push" (a press pushes that screen), "open" (a click reopens
// this screen from that file). Each call is noted as "<id>:<call>" with local coordinates.
class ProbeControl : public Control {
 public:
  using Control::Control;
  static Control* Make(int x, int y, int width, int height, int id, Controller* controller) {
    return new ProbeControl(x, y, width, height, id, controller);
  }

  void Load(XmlElement element, const char* folder) override {
    ReadBoolAttribute(element, "focus", focusable);
    ReadBoolAttribute(element, "refuse", refuse_);
    ReadStringAttribute(element, "push", push_);
    ReadStringAttribute(element, "open", open_);
    folder_ = folder;
  }
  int Command(int code, int a, intptr_t b) override {
    return code * 100 + a + static_cast<int>(b);
  }
  void Activate() override { Say("activate"); }
  void Deactivate() override { Say("deactivate"); }
  void Relayout() override { Say("relayout"); }
  // A point list of one vertex at x = id, so that the recording device shows the order.
  void Draw() override {
    if (g_renderer == nullptr) return;
    const float vertex[3] = {static_cast<float>(id), 0.0f, 0.0f};
    g_renderer->SetVertexFormat(kVertexPosition);
    g_renderer->Draw(kPrimPointList, vertex, 1);
  }
  void OnPress() override {
    Say("press");
    if (push_[0] != '\0') controller->Host()->PushScreen(push_);
  }
  void OnClick() override {
    Say("click");
    if (open_[0] != '\0') controller->Host()->OpenScreen(openScreen, open_);
  }
  void OnRightClick() override { Say("rightclick"); }
  void OnMouseEnter() override { Say("enter"); }
  void OnMouseLeave() override { Say("leave"); }
  void OnChar(int ch) override { Say("char " + std::to_string(ch)); }
  void OnKey(int key) override { Say("key " + std::to_string(key)); }
  void SetFocus() override { Say("setfocus"); }
  void KillFocus() override { Say("killfocus"); }
  bool HitTest(int, int) override { return !refuse_; }
  void OnMouseMove(int x, int y) override { Say(At("move", x, y)); }
  void OnMouseDrag(int x, int y) override { Say(At("drag", x, y)); }
  void OnMouseDown(int x, int y) override { Say(At("down", x, y)); }
  void OnMouseUp(int x, int y) override { Say(At("up", x, y)); }

  std::string folder_;
  static inline const char* openScreen = "";

 private:
  void Say(const std::string& what) { Note(std::to_string(id) + ":" + what); }
  static std::string At(const char* what, int x, int y) {
    return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
  }
  bool refuse_ = false;
  char push_[32] = {};
  char open_[64] = {};
};

// The pointer, the buttons and the character queue as a test sets them.
class ScriptedInput : public InputDevice {
 public:
  void GetMousePos(int& px, int& py) override {
    px = x;
    py = y;
  }
  bool IsButtonDown(int button) override { return button == 1 ? left : button == 2 && right; }
  void EnableCharQueue(bool enable) override { queueEnabled = enable; }
  bool PopChar(int& code) override {
    if (queue.empty()) return false;
    code = queue.front();
    queue.pop_front();
    return true;
  }
  void PushChar(int code) override { queue.push_back(code); }

  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
  bool queueEnabled = false;
  std::deque<int> queue;
};

class GuiTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    CallLog().clear();
    g_FileSystem = new FileSystem((dir_.Path() + "/Data\\").c_str());
    gui_ = new Gui;
    gui_->SetViewport(0, 0, Gui::kWidth, Gui::kHeight, &input_);
    RegisterWidgetKind("probe", ProbeControl::Make);
  }
  void TearDown() override {
    RegisterWidgetKind("probe", nullptr);
    if (set_ != nullptr) set_->Release();
    set_ = nullptr;
    delete gui_;
    delete g_FileSystem;
    g_FileSystem = nullptr;
    ProgramFolderTest::TearDown();
  }

  // A file under Data.
  void WriteData(const std::string& relative, const std::string& text) {
    dir_.Write("Data/" + relative, text);
    platform::InvalidatePathCache();
  }
  // A set over the scripted input loaded from "screens\list.xml" (written from `list`).
  ScreenManager& LoadSet(const std::string& list) {
    WriteData("screens/list.xml", list);
    if (set_ != nullptr) set_->Release();
    set_ = new ScreenManager(&input_);
    EXPECT_TRUE(set_->Load("screens\\list.xml", factory_));
    CallLog().clear();
    return *set_;
  }
  // A screen "s" of its own file, loaded into a fresh set.
  Screen& LoadScreen(const std::string& screenXml) {
    WriteData("screens/s.xml", screenXml);
    return *LoadSet("<screens><screen name=\"s\" file=\"s.xml\"/></screens>").FindScreen("s");
  }

  ScriptedInput input_;
  Gui* gui_ = nullptr;
  ProbeFactory factory_;
  ScreenManager* set_ = nullptr;
};
