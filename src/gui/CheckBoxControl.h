#pragma once
// A check box: a click flips it and reports 0; its check mark shows only while it is checked.
// Command 60 answers whether it is.

#include "graphics/QuadMesh.h"
#include "gui/Control.h"
#include "gui/GuiImage.h"

class CheckBoxControl : public Control {
 public:
  CheckBoxControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void Activate() override;
  void Deactivate() override;
  void Relayout() override;
  void Draw() override;
  void OnClick() override;

  bool Checked() const { return checked_; }

 private:
  bool checked_ = false;
  GuiImage mark_;
  QuadMesh quad_;
};

Control* MakeCheckBoxControl(int x, int y, int width, int height, int id,
                             Controller* controller);
