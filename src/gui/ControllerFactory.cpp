/*
 * A fixed table pairs screen names with maker functions. CreateController finds the row and calls
 * its maker; SetControllerMaker replaces the function in a row, which affects only controllers
 * made afterwards. Rows can be refilled but not added at run time.
 */
#include "gui/ControllerFactory.h"

#include <new>

#include "gui/Controller.h"
#include "platform/AsciiCase.h"

namespace {

// Screens whose controller is not built yet get the plain one. Names sharing a class still get
// an object each.
Controller* MakePlain() { return new Controller; }

struct ControllerKind {
  const char* name;
  ControllerMaker make;
};

ControllerKind kKinds[] = {
    {"main_menu", MakePlain},    {"game_menu", MakePlain},  {"options", MakePlain},
    {"options_mac", MakePlain},  {"load", MakePlain},       {"save", MakePlain},
    {"map", MakePlain},          {"credits", MakePlain},    {"gameintro", MakePlain},
    {"msg_ok", MakePlain},       {"msg_okcancel", MakePlain}, {"board_select", MakePlain},
    {"adventure", MakePlain},    {"intro", MakePlain},      {"local_doc", MakePlain},
    {"files_doc", MakePlain},    {"obj_view", MakePlain},   {"board_game", MakePlain},
    {"notebook", MakePlain},     {"memories", MakePlain},
};

}  // namespace

bool ControllerFactory::CreateController(const char* screen, Controller*& out) {
  // Cleared before any check, so a failed call cannot leave the caller an old pointer.
  out = nullptr;
  if (screen == nullptr) return false;
  for (const ControllerKind& kind : kKinds) {
    if (!platform::EqualNoCase(kind.name, screen)) continue;
    // Running out of memory becomes false, as does a maker that returns null; other exceptions
    // pass through to the caller.
    try {
      out = kind.make();
    } catch (const std::bad_alloc&) {
      out = nullptr;
    }
    return out != nullptr;
  }
  return false;
}

bool SetControllerMaker(const char* screen, ControllerMaker make) {
  if (screen == nullptr || make == nullptr) return false;
  for (ControllerKind& kind : kKinds) {
    if (!platform::EqualNoCase(kind.name, screen)) continue;
    kind.make = make;
    return true;
  }
  return false;
}

ControllerFactory& TheControllerFactory() {
  // Built on the first call and shared by later ones.
  static ControllerFactory factory;
  return factory;
}
