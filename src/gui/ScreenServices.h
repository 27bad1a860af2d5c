#pragma once
// What a screen offers its controller (and the nodes that lend one): showing, enabling and
// moving its widgets, sending them commands, opening other screens and drawing hints. Controls
// are found by the id their controller gave them; "first control" means in file order.

#include <cstdint>

class ScreenServices {
 public:
  virtual ~ScreenServices() = default;

  // Reloads the named screen from another screen file and opens it on top.
  virtual void OpenScreen(const char* name, const char* file) = 0;
  virtual void PushScreen(const char* name) = 0;
  // Closes the current screen; a controller closes its own screen this way.
  virtual void PopScreen() = 0;
  // Closes every screen above this one, which becomes current.
  virtual void PopToThis() = 0;
  // The first control with the id. Hiding or showing the hovered control ends its hover.
  virtual void ShowControl(int id, bool visible) = 0;
  virtual void ShowGroup(int group, bool visible) = 0;
  // Ids first to last inclusive; hover is left alone.
  virtual void ShowIdRange(int first, int last, bool visible) = 0;
  virtual void EnableControl(int id, bool enabled) = 0;
  // The control's answer; 0 when no control has the id.
  virtual int SendControlMessage(int id, int code, int a, intptr_t b) = 0;
  // To the controller of the screen directly beneath; the answers of message boxes travel
  // this way. 0 when nothing is beneath.
  virtual int MessageToPreviousScreen(int code, int a, const void* p) = 0;
  // Offsets from the position each control was built with.
  virtual void MoveGroup(int group, int dx, int dy) = 0;
  virtual void ResetGroup(int group) = 0;
  virtual void MoveControl(int id, int dx, int dy) = 0;
  virtual bool IsHovered(int id) = 0;
  virtual void LoadHints(const char* path) = 0;
  // At the pointer position last given to the screen. Every "@" of the text becomes byte 148
  // in the text itself.
  virtual void DrawHint(char* text) = 0;
  virtual void SetHintFont(int font) = 0;
};
