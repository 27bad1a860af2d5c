/*
 * Registers the adventure controller's maker in the controller factory under its name.
 */
#include "screens/ScreenControllers.h"

#include "gui/ControllerFactory.h"
#include "screens/AdventureController.h"

void InstallScreenControllers() {
  SetControllerMaker("adventure", MakeAdventureController);
}
