#pragma once
// Makes a screen's controller from the screen's name, the name compared in any letter case.
// There is one factory for the program's lifetime, handed to both screen sets.

class Controller;

class ControllerFactory {
 public:
  virtual ~ControllerFactory() = default;

  // A new controller (count 1, no host) for a name of the table; false with null for any other
  // name, and also when the controller could not be made.
  virtual bool CreateController(const char* screen, Controller*& out);
};

// The program's factory.
ControllerFactory& TheControllerFactory();
