#pragma once
// A list of text rows, each an item with a value, under a scroll bar; a text is cut to the
// row width when added. A click released on the row it was pressed on reports (id, the item's
// value); disabled items show faint and take no click. The items go when the screen closes.
// Commands (character codes): "(" adds item a with text b, ")" removes the first item of value
// a, "*" removes every item, "+" disables (b not null) or enables the first item of value a.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/ScrolledRowsControl.h"

class ListBoxControl : public ScrolledRowsControl {
 public:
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
  void MouseMoveSelf(int x, int y) override;
  void MouseDownSelf(int x, int y) override;
  void MouseUpSelf(int x, int y) override;

  int ItemCount() const { return static_cast<int>(items_.size()); }
  const Item& ItemAt(int index) const { return items_[static_cast<size_t>(index)]; }
  int FirstItem() const { return first_; }
  int HoverCursor() const { return hoverCursor_; }

 protected:
  int EntryCount() const override { return ItemCount(); }
  void ClearEntries() override { items_.clear(); }
  void RefreshRows() override;

 private:
  // The row under the local point when it holds an enabled item, else -1.
  int EnabledRowAt(int x, int y) const;
  // -1 when no item has the value.
  int IndexOf(int value) const;

  std::vector<Item> items_;
  int font_ = 0;
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int hoverCursor_ = -1;
  int pressed_ = -1;
};

Control* MakeListBoxControl(int x, int y, int width, int height, int id, Controller* controller);
