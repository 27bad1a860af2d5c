#pragma once
// A save-game slot: a thumbnail and three text lines centred under it, in font 5. Command 0
// fills it from a SlotRecord; until then (and after every opening) it is empty and draws
// nothing. The pointer over it, or a click, shows the lines in the hover colour; entering
// plays the focus sound, a click reports 0.

#include <cstdint>

#include "graphics/QuadMesh.h"
#include "graphics/TiledImage.h"
#include "gui/Control.h"
#include "gui/TextMesh.h"

class Bitmap;

// What command 0 hands a slot: three lines (null reads as empty) and the picture to show
// (null: the lines alone).
struct SlotRecord {
  const char* lines[3] = {nullptr, nullptr, nullptr};
  const Bitmap* picture = nullptr;
};

class ASlotControl : public Control {
 public:
  static constexpr int kFont = 5;
  static constexpr int kLines = 3;
  static constexpr unsigned char kEllipsis = 133;

  // How the two slot kinds differ.
  struct Look {
    int thumbX, thumbY;  // the thumbnail's offset from (left, top)
    int firstLineTop;    // the first line's offset from top
    bool ellipsis;       // line 0 is cut with the ellipsis when wider than the control
    int normal[4];       // line colours, 0 to 255
    int hover[4];
  };

  ASlotControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void Activate() override;
  void Deactivate() override;
  void Draw() override;
  void OnPress() override;
  void Reserved8() override;
  void OnClick() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;

  bool Empty() const { return empty_; }
  bool Hovered() const { return hover_; }
  int FocusSound() const { return focusSound_; }
  const TextMesh& Line(int index) const { return lines_[index]; }
  const TiledImage& Thumbnail() const { return thumbnail_; }
  const QuadMesh& ThumbnailQuad() const { return thumbnailQuad_; }

 protected:
  ASlotControl(int x, int y, int width, int height, int id, Controller* controller,
               const Look& look);
  // The "image" child's file; the plain slot has no frame and ignores it.
  virtual void LoadFrame(const char* /*file*/, const char* /*folder*/) {}

 private:
  void SetLine(int index, const char* text);
  void SetHover(bool hover);

  Look look_;
  TiledImage thumbnail_;
  QuadMesh thumbnailQuad_;
  bool hasThumbnail_ = false;
  TextMesh lines_[kLines];
  bool empty_ = true;
  bool hover_ = false;
  int focusSound_ = -1;
};

Control* MakeASlotControl(int x, int y, int width, int height, int id, Controller* controller);
