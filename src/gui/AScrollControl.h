#pragma once
// A horizontal slider: a knob under a stripe that shows from its left edge up to the position.
// A press or drag puts pos where the pointer is, between min and max, and reports 0 (the
// controller reads pos with command 1). Commands: 0 sets pos to a, 1 answers it, 2 sets min to
// a and max to b. The stripe's width, and the knob's and stripe's heights with 2 pixels
// between, become the control's size when the screen opens.

#include <cstdint>

#include "graphics/QuadMesh.h"
#include "gui/Control.h"
#include "gui/GuiImage.h"

class AScrollControl : public Control {
 public:
  AScrollControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void Activate() override;
  void Deactivate() override;
  void Relayout() override;
  void Draw() override;
  void OnMouseDown(int x, int y) override;
  void OnMouseDrag(int x, int y) override;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Pos() const { return pos_; }
  int Cut() const { return cut_; }
  const QuadMesh& SliderQuad() const { return sliderQuad_; }
  const QuadMesh& StripeQuad() const { return stripeQuad_; }

 private:
  void Layout();
  void PointTo(int x);

  GuiImage stripe_;
  GuiImage slider_;
  QuadMesh stripeQuad_;
  QuadMesh sliderQuad_;
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  int cut_ = 0;
};

Control* MakeAScrollControl(int x, int y, int width, int height, int id, Controller* controller);
