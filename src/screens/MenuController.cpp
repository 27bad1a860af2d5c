/*
 * Gives the menu controllers name lookup, bank filling and calls to their screen that do nothing
 * without a host. The name table is kept by pointer, so it must outlive the controller.
 */
#include "screens/MenuController.h"

#include <cstring>

int MenuController::GetControlId(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < nameCount_; ++i) {
    if (std::strcmp(names_[i].name, name) == 0) return names_[i].id;
  }
  return -1;
}

void MenuController::FillBank(std::initializer_list<const char*> files) {
  bank_.Reserve(static_cast<int>(files.size()));
  for (const char* file : files) bank_.Add(file);
}

int MenuController::Send(int id, int code, int a, intptr_t b) {
  return Host() != nullptr ? Host()->SendControlMessage(id, code, a, b) : 0;
}

void MenuController::Push(const char* screen) {
  if (Host() != nullptr) Host()->PushScreen(screen);
}

void MenuController::Pop() {
  if (Host() != nullptr) Host()->PopScreen();
}
