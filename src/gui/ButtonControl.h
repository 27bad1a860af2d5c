#pragma once
// A push button: an image and a sound per state (up, down, focus, disabled). A press plays the
// down image once; a click released while it still plays is reported when it has ended, from
// Draw. Reports 0 a click, 1 the pointer entered, 2 it left; commands 20 and 21 enable and
// disable it.

#include "graphics/QuadMesh.h"
#include "gui/Control.h"
#include "gui/GuiImage.h"

class ButtonControl : public Control {
 public:
  enum State { kUp = 0, kDown = 1, kFocus = 2, kDisabled = 3, kStates = 4 };

  ButtonControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void Activate() override;
  void Deactivate() override;
  void Relayout() override;
  void Draw() override;
  void OnPress() override;
  void Reserved8() override;
  void OnClick() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;

  // One state's image from a file, the size following as Load does.
  void LoadStateImage(int state, const char* file, const char* folder);

  const GuiImage& Image(int state) const { return images_[state]; }
  int Sound(int state) const { return sounds_[state]; }
  // Null when no image is shown.
  const GuiImage* Current() const { return current_; }
  const QuadMesh& Quad() const { return quad_; }

 private:
  // The first loaded image in the order up, down, focus, disabled; null when none is.
  GuiImage* FirstLoaded();
  void FitFirstImage();
  bool DownPlaying() const;
  // That state's image, when loaded, becomes current and plays; else none is current.
  void Show(int state, bool loop);
  void PlayStateSound(int state);
  void Report(int value);

  GuiImage images_[kStates];
  int sounds_[kStates] = {-1, -1, -1, -1};
  QuadMesh quad_;
  GuiImage* current_ = nullptr;
  bool clickPending_ = false;
};

Control* MakeButtonControl(int x, int y, int width, int height, int id, Controller* controller);
