// The program's controller factory makes the menu controllers once they are installed.

#include <gtest/gtest.h>

#include "gui/ControllerFactory.h"
#include "screens/GameMenuController.h"
#include "screens/LoadController.h"
#include "screens/MainMenuController.h"
#include "screens/MessageBoxController.h"
#include "screens/OptionsController.h"
#include "screens/SaveController.h"
#include "screens/ScreenControllers.h"

namespace {

// True when the factory makes a controller for the screen name and that controller is a Kind or
// derived from it; a refused name gives false too.
template <class Kind>
bool Makes(const char* screen) {
  Controller* controller = nullptr;
  if (!TheControllerFactory().CreateController(screen, controller)) return false;
  // The type is checked before Release, after which the pointer must not be used.
  const bool made = dynamic_cast<Kind*>(controller) != nullptr;
  controller->Release();
  return made;
}

TEST(ScreenControllers, TheFactoryMakesEachMenuScreensOwnControllerInAnyLetterCase) {
  InstallScreenControllers();
  EXPECT_TRUE(Makes<MainMenuController>("MAIN_MENU"));
  EXPECT_TRUE(Makes<GameMenuController>("game_menu"));
  EXPECT_TRUE(Makes<OptionsController>("options"));
  EXPECT_TRUE(Makes<OptionsController>("Options_Mac"));
  EXPECT_TRUE(Makes<LoadController>("load"));
  EXPECT_TRUE(Makes<SaveController>("save"));
  EXPECT_TRUE(Makes<MessageBoxController>("msg_ok"));
  EXPECT_TRUE(Makes<MessageBoxController>("msg_okcancel"));
  // "save" makes a SaveController above, so false here comes from the type check alone and shows
  // that Makes tells the kinds apart.
  EXPECT_FALSE(Makes<LoadController>("save"));
}

}  // namespace
