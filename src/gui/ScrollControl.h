#pragma once
// A vertical scroll bar: an up and a down arrow (system buttons 1 and 2) around a track with a
// thumb that can be dragged. pos runs from min to max - size; every change by the arrows or a
// drag reports (id, pos). Commands: 30 sets pos, 31 answers it, 32 sets min and max, 33 the
// size. With autohide the thumb is not drawn while everything fits.

#include <cstdint>

#include "gui/ContainerControl.h"

class ScrollControl : public ContainerControl {
 public:
  struct Vertex {
    float x, y, z;
    uint32_t color;
  };

  ScrollControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void DrawSelf() override;
  void MouseDownSelf(int x, int y) override;
  void MouseDragSelf(int x, int y) override;
  void MouseUpSelf(int x, int y) override;

  // The arrows' reports.
  void OnCommand(int childId, int value) override;
  int OnMessage(int code, int a, const void* p) override;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Pos() const { return pos_; }
  int Size() const { return size_; }
  int TrackLength() const { return height - downHeight_ - upHeight_ - 4; }
  // Top-left, top-right, bottom-right, bottom-left.
  const Vertex* Thumb() const { return thumb_; }

 private:
  void LayoutThumb();
  void Report();

  int min_ = 0;
  int max_ = 0;
  int pos_ = 0;
  int size_ = 0;
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  Vertex thumb_[4] = {};
  int upHeight_ = 0;
  int downHeight_ = 0;
  bool dragging_ = false;
  int dragStartY_ = 0;
  int dragStartPos_ = 0;
  bool autohide_ = false;
};

Control* MakeScrollControl(int x, int y, int width, int height, int id, Controller* controller);
