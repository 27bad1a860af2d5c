#pragma once
// One slot of the inventory bar: the picture of the item it holds (owned by the item), the
// shared action icon in its bottom-right corner when the item has an action, and the item's
// tooltip in a dark box beside the pointer while hovered. Command 0 sets the overlay flag (a)
// and the picture (b, a TiledImage or null: empty); command 1 the tooltip text (b). Reports 0 a
// click, 1 the pointer entered, 2 it left, 3 a right click.
//
// All slots share one action icon: the first to open loads it, the last to close frees it.

#include <cstdint>
#include <string>

#include "graphics/QuadMesh.h"
#include "gui/Control.h"
#include "gui/TextMesh.h"

class TiledImage;

class AInvSlotControl : public Control {
 public:
  static constexpr const char* kIconPath = "system\\screens\\adventure\\action_ico.kim";
  static constexpr int kTooltipFont = 7;

  struct BoxVertex {
    float x, y, z;
    uint32_t color;
  };

  AInvSlotControl(int x, int y, int width, int height, int id, Controller* controller);
  ~AInvSlotControl() override;

  int Command(int code, int a, intptr_t b) override;
  void Activate() override;
  void Deactivate() override;
  void Relayout() override;
  void Draw() override;
  void OnClick() override;
  void OnRightClick() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void OnMouseMove(int x, int y) override;
  void OnMouseDrag(int x, int y) override;

  // The icon while any slot is open, else null.
  static const TiledImage* SharedIcon();
  static int IconUsers();

  TiledImage* Item() const { return item_; }
  bool Overlay() const { return overlay_; }
  bool Hovered() const { return hover_; }
  const std::string& Tooltip() const { return tooltip_; }
  const QuadMesh& ItemQuad() const { return itemQuad_; }
  const QuadMesh& OverlayQuad() const { return overlayQuad_; }
  const TextMesh& TooltipMesh() const { return tooltipMesh_; }
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }

 private:
  void Report(int value);
  void DrawTooltip();

  TiledImage* item_ = nullptr;
  QuadMesh itemQuad_;
  bool overlay_ = false;
  QuadMesh overlayQuad_;
  // A copy, so that the slot never reads text its sender has freed.
  std::string tooltip_;
  TextMesh tooltipMesh_;
  bool hover_ = false;
  bool active_ = false;
  int pointerX_ = 0;
  int pointerY_ = 0;
};

Control* MakeAInvSlotControl(int x, int y, int width, int height, int id, Controller* controller);
