#pragma once
// A still or animated picture that takes the image's size when its screen opens. Command 0
// tints it (ARGB) until the quad is next rebuilt. It reports nothing.

#include "graphics/QuadMesh.h"
#include "gui/Control.h"
#include "gui/GuiImage.h"

class StaticControl : public Control {
 public:
  StaticControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void Activate() override;
  void Deactivate() override;
  void Relayout() override;
  void Draw() override;

  const GuiImage& Image() const { return image_; }
  const QuadMesh& Quad() const { return quad_; }

 private:
  GuiImage image_;
  QuadMesh quad_;
};

Control* MakeStaticControl(int x, int y, int width, int height, int id, Controller* controller);
