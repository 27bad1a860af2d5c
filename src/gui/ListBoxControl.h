#pragma once
// A list of text rows, each an item with a value, with a scroll bar child (id 1). Rows are
// "rowh" high from the bottom up, the spare pixels at the top; a text is cut to the row width
// when added. A click released on the row it was pressed on reports (id, the item's value);
// disabled items show faint and take no click. The items go when the screen closes.
// Commands (character codes): "(" adds item a with text b, ")" removes the first item of value
// a, "*" removes every item, "+" disables (b not null) or enables the first item of value a.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/ContainerControl.h"
#include "gui/RowMeshes.h"
#include "gui/TextMesh.h"

class ListBoxControl : public ContainerControl {
 public:
  static constexpr int kScrollId = 1;
  static constexpr float kDisabledAlpha = 0.33333334f;

  struct Item {
    std::string text;
    int value = 0;
    bool disabled = false;
  };

  ListBoxControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void ActivateSelf() override;
  void DeactivateSelf() override;
  void DrawSelf() override;
  void MouseMoveSelf(int x, int y) override;
  void MouseDownSelf(int x, int y) override;
  void MouseUpSelf(int x, int y) override;

  // The scroll bar's reports.
  void OnCommand(int childId, int value) override;
  int OnMessage(int code, int a, const void* p) override;

  int ItemCount() const { return static_cast<int>(items_.size()); }
  const Item& ItemAt(int index) const { return items_[static_cast<size_t>(index)]; }
  int VisibleRows() const { return visibleRows_; }
  int FirstItem() const { return first_; }
  int TopGap() const { return topGap_; }
  // Rows that have shown something.
  const TextMesh& Row(int index) const { return rows_[index]; }
  int HoverCursor() const { return hoverCursor_; }

 private:
  // The row under the local point when it holds an enabled item, else -1.
  int EnabledRowAt(int x, int y) const;
  int ShownRows() const;
  // -1 when no item has the value.
  int IndexOf(int value) const;
  void RefreshRows();
  void SendToScroll(int code, int a, int b) { SendToChild(kScrollId, code, a, b); }

  std::vector<Item> items_;
  RowMeshes rows_;
  int rowWidth_ = 0;
  int rowHeight_ = 0;
  int font_ = 0;
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int hoverCursor_ = -1;
  int visibleRows_ = 0;
  int topGap_ = 0;
  int first_ = 0;
  int pressed_ = -1;
};

Control* MakeListBoxControl(int x, int y, int width, int height, int id, Controller* controller);
