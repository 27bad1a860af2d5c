/*
 * Maps element names to widget makers through a fixed table and a list filled at run time. A
 * lookup tries the fixed table first, so a registered maker takes effect only for a name that has
 * no maker there. Registering changes the list alone and leaves the fixed table as it is.
 */
#include "gui/WidgetKinds.h"

#include <cstring>
#include <string>
#include <vector>

#include "gui/AInvSlotControl.h"
#include "gui/ARangeControl.h"
#include "gui/AScrollControl.h"
#include "gui/ASelectControl.h"
#include "gui/ASlot2Control.h"
#include "gui/ASlotControl.h"
#include "gui/ButtonControl.h"
#include "gui/CheckBoxControl.h"
#include "gui/EditControl.h"
#include "gui/ListBoxControl.h"
#include "gui/PlaneControl.h"
#include "gui/ScrollControl.h"
#include "gui/StaticControl.h"
#include "gui/StaticTextControl.h"
#include "gui/TextBoxControl.h"

namespace {

struct WidgetKind {
  const char* name;
  WidgetMaker make;
};

// Each widget's issue fills in its row.
const WidgetKind kKinds[] = {
    {"button", MakeButtonControl},
    {"static", MakeStaticControl},
    {"statictext", MakeStaticTextControl},
    {"plane", MakePlaneControl},
    {"edit", MakeEditControl},       {"scroll", MakeScrollControl},
    {"listbox", MakeListBoxControl}, {"textbox", MakeTextBoxControl},
    {"checkbox", MakeCheckBoxControl},
    {"ascroll", MakeAScrollControl}, {"aslot", MakeASlotControl}, {"aslot2", MakeASlot2Control},
    {"ainvslot", MakeAInvSlotControl}, {"adialogue", nullptr}, {"apin", nullptr},
    {"atrans", nullptr},     {"awriter", nullptr},  {"aedit", nullptr},
    {"abook", nullptr},      {"aobjview", nullptr}, {"astatic", nullptr},
    {"aboardlist", nullptr}, {"atoplist", nullptr}, {"aclock", nullptr},
    {"arange", MakeARangeControl}, {"aselect", MakeASelectControl},
};

struct RegisteredKind {
  std::string name;
  WidgetMaker make;
};

// A function-local static is built on first use, so a registration made during static
// initialisation finds the list ready.
std::vector<RegisteredKind>& Registered() {
  static std::vector<RegisteredKind> kinds;
  return kinds;
}

}  // namespace

WidgetMaker FindWidgetKind(const char* name) {
  for (const WidgetKind& kind : kKinds) {
    // A row without a maker does not end the search: "apin" goes on to the registered kinds, which
    // may supply one.
    if (kind.make != nullptr && std::strcmp(kind.name, name) == 0) return kind.make;
  }
  for (const RegisteredKind& kind : Registered()) {
    if (kind.name == name) return kind.make;
  }
  return nullptr;
}

void RegisterWidgetKind(const char* name, WidgetMaker make) {
  std::vector<RegisteredKind>& kinds = Registered();
  for (auto it = kinds.begin(); it != kinds.end(); ++it) {
    if (it->name != name) continue;
    if (make != nullptr) {
      it->make = make;
    } else {
      // Erasing invalidates the iterator, so the function must return without taking another step
      // of the loop.
      kinds.erase(it);
    }
    return;
  }
  // A null maker for an unknown name is ignored, which keeps null makers out of the list.
  if (make != nullptr) kinds.push_back({name, make});
}
