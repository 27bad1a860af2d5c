#pragma once
// A scene whose pick finds the object it is told to, for the nodes' pointer tests.

#include "world/Scene.h"

class PickScene : public Scene {
 public:
  bool PickObjectAtCursor(ObjectRecord*& out) override {
    out = picked;
    return picked != nullptr;
  }
  ObjectRecord* picked = nullptr;
};
