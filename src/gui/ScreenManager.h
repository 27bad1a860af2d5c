#pragma once
// A screen set: the screens of one screens-list file, the current screen and a stack of up to
// 50 screens open beneath it. Only the current screen takes input; screens beneath are drawn,
// and their controllers updated, only while a transparent screen is current above them.

#include "core/RefObject.h"
#include "gui/ScreenNavigator.h"

class ControllerFactory;
class InputDevice;
class Stream;

class ScreenManager : public RefObject, public ScreenNavigator {
 public:
  static constexpr int kNameSize = 100;
  static constexpr int kStackSize = 50;

  // Turns the input device's character queue on.
  explicit ScreenManager(InputDevice* input);
  // Pops every screen first, so each open one is closed.
  ~ScreenManager() override;

  // One screen slot per child of the list's root; each "screen" child takes the next slot,
  // gets its controller before its file is read, and is read from its file (relative to the
  // list's folder) unless the file is "empty". The list is read through the file system or
  // from disk as the resource manager's packages flag says. False when it cannot be read or
  // parsed; the set then has no screens.
  bool Load(const char* listPath, ControllerFactory& factory);
  // The same from an open stream, screen files relative to `folder` (ending with a backslash).
  bool Load(Stream& list, const char* folder, ControllerFactory& factory);

  // To the named screen's controller, open or not; 0 when no screen has the name.
  int SendScreenMessage(const char* screen, int code, int a, const void* p);
  // To the current screen's controller; 0 without one.
  int SendCurrentMessage(int code, int a, const void* p);
  // One frame: the mouse and the keys to the current screen, then drawing.
  void Update();
  bool IsMouseOverScreen();
  // The first screen with the name in any letter case; null when none.
  Screen* FindScreen(const char* name) const;

  // ScreenNavigator. A push or open onto a full stack does nothing.
  void OpenScreen(const char* name, const char* file) override;
  void PushScreen(const char* name) override;
  void PopScreen() override;
  void PopToScreen(Screen* target) override;
  int MessageToStackTop(int code, int a, const void* p) override;
  void GetMousePos(int& x, int& y) override;

  const char* Name() const { return name_; }
  int ScreenCount() const { return count_; }
  Screen* ScreenAt(int index) const;
  Screen* Current() const { return current_; }
  int Depth() const { return depth_; }
  Screen* Stacked(int index) const { return stack_[index]; }

 private:
  void DestroyScreens();
  // The current screen goes on the stack and `screen` opens above it.
  void Show(Screen* screen);
  // The first entry of the underlay walk: down from the top over transparent entries.
  int UnderlayStart() const;

  char name_[kNameSize] = "noname";
  InputDevice* input_ = nullptr;
  Screen* screens_ = nullptr;
  int count_ = 0;
  Screen* current_ = nullptr;
  Screen* stack_[kStackSize] = {};
  int depth_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
  bool buttonHeld_ = false;
};
