#include "screens/ScreenControllers.h"

#include "gui/ControllerFactory.h"
#include "screens/AdventureController.h"
#include "screens/GameMenuController.h"
#include "screens/LoadController.h"
#include "screens/MainMenuController.h"
#include "screens/MessageBoxController.h"
#include "screens/OptionsController.h"
#include "screens/SaveController.h"

namespace {

template <class Kind>
Controller* Make() {
  return new Kind;
}

}  // namespace

void InstallScreenControllers() {
  SetControllerMaker("main_menu", Make<MainMenuController>);
  SetControllerMaker("game_menu", Make<GameMenuController>);
  SetControllerMaker("options", Make<OptionsController>);
  SetControllerMaker("options_mac", Make<OptionsController>);
  SetControllerMaker("load", Make<LoadController>);
  SetControllerMaker("save", Make<SaveController>);
  SetControllerMaker("msg_ok", Make<MessageBoxController>);
  SetControllerMaker("msg_okcancel", Make<MessageBoxController>);
  SetControllerMaker("adventure", MakeAdventureController);
}
