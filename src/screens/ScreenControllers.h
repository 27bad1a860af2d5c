#pragma once
// The controllers of the game's screens, from the main menu to the in-game interface.

// Puts every built controller's maker in the program's controller factory; the shell calls it
// before the game makes its screen sets.
void InstallScreenControllers();
