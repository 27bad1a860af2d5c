#pragma once
// A row of option pictures, each with a normal and a highlighted image at its own position in
// GUI coordinates (the screen's position is not added). The control's rectangle is the box
// around them, and only the active options (the first `active` ones; all after loading) take
// the pointer: over one the cursor is the pointer hand, and a release on one selects it and
// plays the sound. Commands: 0 selects option a, 1 answers the selection, 2 sets the active
// count to b. It reports nothing; the kinds built on it decide what the selection looks like.

#include <cstdint>
#include <memory>

#include "graphics/QuadMesh.h"
#include "gui/Control.h"
#include "gui/GuiImage.h"

class ASelectorControl : public Control {
 public:
  static constexpr int kPointerCursor = 8;

  struct Option {
    int x = 0;
    int y = 0;
    int right = 0;   // x + the normal image's width
    int bottom = 0;  // y + its height
    GuiImage normal;
    GuiImage hi;
    QuadMesh normalQuad;
    QuadMesh hiQuad;
  };

  ASelectorControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void Activate() override;
  void Deactivate() override;
  void Draw() override = 0;
  bool HitTest(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseDrag(int x, int y) override;
  void OnMouseUp(int x, int y) override;

  int OptionCount() const { return count_; }
  int ActiveCount() const { return active_; }
  int Selected() const { return selected_; }
  int SoundIndex() const { return sound_; }
  const Option& OptionAt(int index) const { return options_[index]; }

 protected:
  // Option i in its hi image when `hi`, else in its normal one.
  void DrawOption(int index, bool hi);

 private:
  // The first active option holding the GUI point; -1 when none does.
  int ActiveOptionAt(int x, int y) const;
  // The pointer hand over an active option, else the plain cursor.
  void TrackPointer(int x, int y);

  std::unique_ptr<Option[]> options_;
  int count_ = 0;
  int active_ = 0;
  int selected_ = 0;
  int sound_ = -1;
};
