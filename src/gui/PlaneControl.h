#pragma once
// A flat rectangle of one colour, blended by its alpha, placed where it was loaded. Command 0
// sets its colour (ARGB).

#include <cstdint>

#include "gui/Control.h"

class PlaneControl : public Control {
 public:
  struct Vertex {
    float x, y, z;
    uint32_t color;
  };

  PlaneControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void Draw() override;

  // Strip order: top-left, top-right, bottom-left, bottom-right.
  const Vertex* Vertices() const { return vertices_; }

 private:
  Vertex vertices_[4] = {};
};

Control* MakePlaneControl(int x, int y, int width, int height, int id, Controller* controller);
