#include "screens/ScreenControllers.h"

#include "gui/ControllerFactory.h"

void InstallScreenControllers() {}
