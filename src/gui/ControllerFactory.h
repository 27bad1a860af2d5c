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

using ControllerMaker = Controller* (*)();
// Puts `make` in the row of `screen` (any letter case); false for a name outside the table.
// The screen controllers live above the GUI and put their makers in at start-up, before any
// screen set is made; a row nobody filled makes the plain controller.
bool SetControllerMaker(const char* screen, ControllerMaker make);
