#pragma once
// What a control may ask of the screen that holds it.

class ControlHost {
 public:
  virtual ~ControlHost() = default;

  virtual void FocusNext() = 0;
  virtual void FocusPrevious() = 0;
  // As if the character had been typed (the typewriter widget types this way).
  virtual void InjectChar(int ch) = 0;
  // A mouse button went down on the screen and is not released yet.
  virtual bool IsMouseCaptured() = 0;
};
