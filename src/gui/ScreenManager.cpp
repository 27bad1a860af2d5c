/*
 * Builds an array of screens from a list file and runs one of them at a time, with a stack of the
 * screens still open beneath it. Pushing and opening both end in Show, which stacks the current
 * screen; popping takes the top entry back. Update turns the polled mouse state into press,
 * release, drag and move calls, empties the character queue, then updates and draws. A screen may
 * change the current one during such a call, so Update tests current_ again between steps. The
 * stack holds plain pointers into the array, which is therefore deleted only after everything is
 * popped.
 */
#include "gui/ScreenManager.h"

#include <cstring>
#include <string>

#include "core/CopyCut.h"
#include "core/InputDevice.h"
#include "core/Stream.h"
#include "core/Xml.h"
#include "graphics/ResourceManager.h"
#include "gui/Controller.h"
#include "gui/ControllerFactory.h"
#include "gui/Screen.h"
#include "platform/AsciiCase.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
// Queue codes above this are keys: the code less 255 is the virtual key.
constexpr int kLastCharacter = 254;
constexpr int kKeyBase = 255;

}  // namespace

ScreenManager::ScreenManager(InputDevice* input) : input_(input) {
  if (input_ != nullptr) input_->EnableCharQueue(true);
}

ScreenManager::~ScreenManager() { DestroyScreens(); }

void ScreenManager::DestroyScreens() {
  while (current_ != nullptr) PopScreen();
  delete[] screens_;
  screens_ = nullptr;
  count_ = 0;
}

bool ScreenManager::Load(const char* listPath, ControllerFactory& factory) {
  if (listPath == nullptr) return false;
  const char* slash = std::strrchr(listPath, '\\');
  // The folder keeps its final backslash, so a file name can be appended directly: "a\b.xml" gives
  // "a\".
  const std::string folder = slash != nullptr ? std::string(listPath, slash - listPath + 1) : ".\\";
  ResourceFile file;
  if (!file.Open(listPath)) return false;
  return Load(file.stream(), folder.c_str(), factory);
}

bool ScreenManager::Load(Stream& list, const char* folder, ControllerFactory& factory) {
  TiXmlDocument document;
  if (!LoadXmlDocument(list, document)) return false;
  const XmlElement root = XmlDocumentRoot(document);
  if (!root) return false;
  // Reached only once the new list has parsed. The old screens are closed and deleted here, before
  // their array pointer is overwritten.
  DestroyScreens();
  int slots = 0;
  // Counts children of every name, so there are at least as many slots as "screen" elements.
  for (XmlElement e = root.FirstChild(); e; e = e.Next()) ++slots;
  screens_ = slots > 0 ? new Screen[slots] : nullptr;
  count_ = slots;
  CopyCut(name_, sizeof(name_), "noname");
  ReadStringAttribute(root, "name", name_);
  int slot = 0;
  for (XmlElement e = root.FirstChild("screen"); e; e = e.Next("screen")) {
    Screen& screen = screens_[slot++];
    const char* name = ElementAttribute(e, "name");
    const char* file = ElementAttribute(e, "file");
    if (name == nullptr) name = "";
    Controller* controller = nullptr;
    // A name the factory does not know, or a controller it could not make, gets the plain
    // controller: no screen holds a null one.
    if (!factory.CreateController(name, controller) || controller == nullptr) {
      controller = new Controller;
    }
    screen.SetController(controller);
    screen.SetName(name);
    screen.SetNavigator(this);
    if (file != nullptr && !platform::EqualNoCase(file, "empty")) {
      screen.Load((std::string(folder) + file).c_str());
    }
  }
  // Slots left by children of other names: five children with three screens leave slots 3 and 4.
  // They too get a plain controller, so code that reaches a screen's controller needs no null
  // test.
  for (; slot < count_; ++slot) {
    screens_[slot].SetController(new Controller);
    screens_[slot].SetNavigator(this);
  }
  return true;
}

Screen* ScreenManager::FindScreen(const char* name) const {
  // An empty name is refused because the leftover slots have empty names and would match it.
  if (name == nullptr || name[0] == '\0') return nullptr;
  for (int i = 0; i < count_; ++i) {
    if (platform::EqualNoCase(screens_[i].Name(), name)) return &screens_[i];
  }
  return nullptr;
}

int ScreenManager::SendScreenMessage(const char* screen, int code, int a, const void* p) {
  Screen* found = FindScreen(screen);
  return found != nullptr ? found->GetController()->OnMessage(code, a, p) : 0;
}

int ScreenManager::SendCurrentMessage(int code, int a, const void* p) {
  return current_ != nullptr ? current_->GetController()->OnMessage(code, a, p) : 0;
}

// The caller has already made sure the stack has room; no limit is tested here.
void ScreenManager::Show(Screen* screen) {
  if (current_ != nullptr) stack_[depth_++] = current_;
  screen->Open();
  current_ = screen;
  // Update sends a move only when the pointer's position changes, so the new screen is told the
  // last known one at once.
  current_->OnMouseMove(lastX_, lastY_);
}

void ScreenManager::PushScreen(const char* name) {
  Screen* screen = FindScreen(name);
  if (screen == nullptr) return;
  // Without a current screen nothing will be stacked, so the limit matters only when there is one.
  if (current_ != nullptr && depth_ == kStackSize) return;
  Show(screen);
}

void ScreenManager::OpenScreen(const char* name, const char* file) {
  Screen* screen = FindScreen(name);
  if (screen == nullptr) return;
  if (current_ != nullptr && depth_ == kStackSize) return;
  // The path may belong to a control about to be deleted.
  const std::string path = file != nullptr ? file : "";
  // The name and the stack are checked first, so a refused call leaves the screen's controls
  // alone. They are deleted before loading, so a file that cannot be read opens the screen without
  // controls.
  screen->DestroyControls();
  screen->Load(path.c_str());
  Show(screen);
}

void ScreenManager::PopScreen() {
  if (current_ == nullptr) return;
  current_->Close();
  if (depth_ > 0) {
    current_ = stack_[--depth_];
    // The uncovered screen received no moves while it was beneath another, so it is given the last
    // position now.
    current_->OnMouseMove(lastX_, lastY_);
  } else {
    current_ = nullptr;
  }
}

void ScreenManager::PopToScreen(Screen* target) {
  if (target == nullptr || target == current_ || current_ == nullptr) return;
  bool stacked = false;
  // The target must be found on the stack before anything closes; this also guarantees that the
  // closing loop below ends. With A, B, C stacked, D current and A the target, D, C and B close in
  // that order, and A becomes current with depth 0.
  for (int i = 0; i < depth_; ++i) stacked = stacked || stack_[i] == target;
  if (!stacked) return;
  current_->Close();
  while (stack_[depth_ - 1] != target) stack_[--depth_]->Close();
  current_ = stack_[--depth_];
}

int ScreenManager::MessageToStackTop(int code, int a, const void* p) {
  return depth_ > 0 ? stack_[depth_ - 1]->GetController()->OnMessage(code, a, p) : 0;
}

void ScreenManager::GetMousePos(int& x, int& y) {
  x = 0;
  y = 0;
  if (input_ != nullptr) input_->GetMousePos(x, y);
}

bool ScreenManager::IsMouseOverScreen() {
  if (current_ == nullptr) return false;
  int x = 0;
  int y = 0;
  GetMousePos(x, y);
  return current_->IsPointOverControl(x, y);
}

// Needs at least one stacked screen, since an empty stack would give -1. With A opaque and B and C
// transparent above it, the walk goes from 2 to 0; it stops at entry 0 even if that one is
// transparent.
int ScreenManager::UnderlayStart() const {
  int start = depth_ - 1;
  while (start > 0 && stack_[start]->IsTransparent()) --start;
  return start;
}

void ScreenManager::Update() {
  if (current_ == nullptr) return;
  // Starting from the last position means that without an input device the mouse appears still,
  // with no button down.
  int x = lastX_;
  int y = lastY_;
  int button = 0;
  if (input_ != nullptr) {
    input_->GetMousePos(x, y);
    if (input_->IsButtonDown(kLeftButton)) {
      button = kLeftButton;
    } else if (input_->IsButtonDown(kRightButton)) {
      button = kRightButton;
    }
  }
  // buttonHeld_ reduces a hold to one press on its first frame and one release once neither button
  // is down. The left button wins when both are down.
  if (button != 0 && !buttonHeld_) {
    current_->OnMouseDown(button, x, y);
    buttonHeld_ = true;
  } else if (button == 0 && buttonHeld_) {
    current_->OnMouseUp(x, y);
    buttonHeld_ = false;
  }
  // The press or release may have closed the last screen. As buttonHeld_ is already up to date,
  // movement in the frame of a press counts as a drag, and in the frame of a release as a plain
  // move.
  if (current_ != nullptr && (x != lastX_ || y != lastY_)) {
    if (buttonHeld_) {
      current_->OnMouseDrag(x, y);
    } else {
      current_->OnMouseMove(x, y);
    }
  }
  lastX_ = x;
  lastY_ = y;
  int code = 0;
  while (input_ != nullptr && input_->PopChar(code)) {
    // Continues instead of stopping, so the queue is emptied and old keys do not reach a screen
    // opened later.
    if (current_ == nullptr) continue;
    if (code > kLastCharacter) {
      // Code 268, for example, arrives as virtual key 13.
      current_->OnKey(code - kKeyBase);
    } else {
      current_->OnChar(code);
    }
  }
  if (current_ == nullptr) return;
  current_->Update();
  if (current_ == nullptr) return;
  const bool underlay = current_->IsTransparent() && depth_ > 0;
  // Starting at depth_ makes both stack loops empty when nothing beneath is to be drawn.
  const int start = underlay ? UnderlayStart() : depth_;
  for (int i = start; i < depth_; ++i) {
    stack_[i]->UpdateController();
    stack_[i]->DrawUnderlay();
  }
  if (current_ == nullptr) return;
  current_->Draw();
  // Comes after the current screen's own drawing so that these controls appear over it.
  for (int i = start; i < depth_; ++i) stack_[i]->DrawOnTop();
}

Screen* ScreenManager::ScreenAt(int index) const { return &screens_[index]; }
