#pragma once
// What a screen set offers its screens: opening, stacking and closing them.

class Screen;

class ScreenNavigator {
 public:
  virtual ~ScreenNavigator() = default;

  // Reloads the named screen's controls from the file (a path as given, not relative to
  // anything) and opens it on top; its controller stays.
  virtual void OpenScreen(const char* name, const char* file) = 0;
  // The current screen stays open underneath. An unknown name does nothing.
  virtual void PushScreen(const char* name) = 0;
  // The screen beneath becomes current again without being reopened.
  virtual void PopScreen() = 0;
  // Closes every screen above the target, top first; a target that is neither current nor
  // stacked does nothing.
  virtual void PopToScreen(Screen* target) = 0;
  // To the controller of the screen directly under the current one; 0 with an empty stack.
  virtual int MessageToStackTop(int code, int a, const void* p) = 0;
  virtual void GetMousePos(int& x, int& y) = 0;
};
