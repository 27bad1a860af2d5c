// The controller factory's table and the life of the controllers it makes.

#include <gtest/gtest.h>

#include "GuiTestKit.h"

namespace {

// A controller class of its own, to see the factory use the maker put in its row.
class MarkedController : public Controller {};
Controller* MakeMarked() { return new MarkedController; }
Controller* MakeUnmarked() { return new Controller; }

TEST(ControllerFactoryTable, AMakerPutInARowMakesThatScreensControllers) {
  // A name without a row in the table is refused, and so is null.
  EXPECT_FALSE(SetControllerMaker("no_such_screen", MakeMarked));
  EXPECT_FALSE(SetControllerMaker(nullptr, MakeMarked));
  ASSERT_TRUE(SetControllerMaker("CREDITS", MakeMarked));
  Controller* controller = nullptr;
  ASSERT_TRUE(TheControllerFactory().CreateController("credits", controller));
  // The marker class differs only in its type, so the cast is what tells which maker ran.
  EXPECT_NE(dynamic_cast<MarkedController*>(controller), nullptr);
  controller->Release();
  ASSERT_TRUE(TheControllerFactory().CreateController("map", controller));
  EXPECT_EQ(dynamic_cast<MarkedController*>(controller), nullptr) << "other rows keep theirs";
  controller->Release();
  // The factory is shared by the whole program, so the row must stop using MakeMarked before other
  // tests ask for this screen.
  ASSERT_TRUE(SetControllerMaker("credits", MakeUnmarked));
}

TEST(ControllerFactoryTable, EveryScreenNameInAnyCaseMakesAControllerOfItsOwn) {
  const char* const names[] = {
      "main_menu", "game_menu", "options",  "options_mac", "load",       "save",  "map",
      "credits",   "gameintro", "msg_ok",   "msg_okcancel", "board_select", "adventure",
      "intro",     "local_doc", "files_doc", "obj_view",   "board_game", "notebook", "memories"};
  ControllerFactory& factory = TheControllerFactory();
  EXPECT_EQ(&factory, &TheControllerFactory()) << "one factory for the program";
  for (const char* name : names) {
    // As listed, in capitals, and with every other letter a capital.
    std::string upper = name;
    std::string mixed = name;
    // `mixed` takes its odd-numbered letters from `upper`, so upper[i] has to be changed first in
    // the same pass: main_menu becomes mAiN_MeNu. Taking 32 off turns an ASCII small letter into
    // its capital; underscores stay as they are.
    for (size_t i = 0; i < upper.size(); ++i) {
      if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 32);
      if (i % 2 == 1) mixed[i] = upper[i];
    }
    for (const std::string& spelling : {std::string(name), upper, mixed}) {
      SCOPED_TRACE(spelling);
      Controller* controller = nullptr;
      ASSERT_TRUE(factory.CreateController(spelling.c_str(), controller));
      ASSERT_NE(controller, nullptr);
      EXPECT_EQ(controller->Host(), nullptr);
      // The caller gets the only reference, so the single Release below ends the object.
      EXPECT_EQ(controller->RefCount(), 1);
      EXPECT_FALSE(controller->IsExternallyOwned());
      EXPECT_EQ(controller->OnMessage(1, 2, nullptr), 0);
      controller->Release();
    }
  }
  // Names that share a class still get an object each.
  const char* const aliases[][2] = {
      {"options", "options_mac"}, {"msg_ok", "msg_okcancel"}, {"local_doc", "files_doc"}};
  // Both controllers are held at the same time: had the first been released earlier, the second
  // could be given its address and look like the same object.
  for (const auto& pair : aliases) {
    Controller* first = nullptr;
    Controller* second = nullptr;
    ASSERT_TRUE(factory.CreateController(pair[0], first));
    ASSERT_TRUE(factory.CreateController(pair[1], second));
    EXPECT_NE(first, second);
    first->Release();
    second->Release();
  }
  // The whole name has to match: a prefix, a trailing space and an empty name are all unknown.
  for (const char* unknown : {"", "main", "main_menu ", "msg", static_cast<const char*>(nullptr)}) {
    // A junk value that is never followed; only a factory that stores null on failure passes the
    // check below.
    Controller* controller = reinterpret_cast<Controller*>(1);
    EXPECT_FALSE(factory.CreateController(unknown, controller));
    EXPECT_EQ(controller, nullptr);
  }
}

class FactoryScreens : public GuiTest {};

TEST_F(FactoryScreens, AScreenOpenedClosedAndDestroyedReleasesItsControllerOnce) {
  WriteData("screens/list.xml", "<screens><screen name=\"Main_Menu\" file=\"empty\"/></screens>");
  auto* set = new ScreenManager(&input_);
  ASSERT_TRUE(set->Load("screens\\list.xml", TheControllerFactory()));
  Screen* screen = set->FindScreen("main_menu");
  ASSERT_NE(screen, nullptr);
  Controller* controller = screen->GetController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->Host(), screen);
  set->PushScreen("MAIN_MENU");
  set->PopScreen();
  // Opening and closing the screen leave the controller with its one reference, so it lives on
  // until the set is released.
  EXPECT_EQ(controller->RefCount(), 1);
  EXPECT_EQ(set->Release(), 0);
  // A probe controller counts its own end: exactly one.
  LoadSet("<screens><screen name=\"p\" file=\"empty\"/></screens>");
  set_->PushScreen("p");
  set_->PopScreen();
  set_->Release();
  // Release has ended the set, so the fixture must not keep the pointer.
  set_ = nullptr;
  EXPECT_EQ(CallLog(), (Log{"p:open", "p:close", "p:released"}));
  EXPECT_EQ(ProbeController::alive, 0);
}

}  // namespace
