#pragma once
// A cursor manager that sees only the drag image, for the held item's pictures.

#include "world/GameCursors.h"

class DragCursors : public GameCursors {
 public:
  // The maker for the game; `Live` is the one it made while that exists.
  static GameCursors* Make() { return Live() = new DragCursors; }
  static DragCursors*& Live() {
    static DragCursors* live = nullptr;
    return live;
  }
  ~DragCursors() override {
    if (Live() == this) Live() = nullptr;
  }
  bool Load(const char*) override { return true; }
  void SetMouseActive(bool) override {}
  bool IsMouseActive() const override { return true; }
  void SetCursor(int) override {}
  void SetDragImage(TiledImage* image) override { drag = image; }
  TiledImage* DragImage() const override { return drag; }
  TiledImage* drag = nullptr;
};
