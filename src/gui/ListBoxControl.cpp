/*
 * Keeps the items of a list and shows a window of them that starts at first_. Adding and removing
 * change the items, tell the scroll child about the new count or position, and rewrite the visible
 * row meshes through RefreshRows. Mouse handlers turn a local point into a row and, by adding
 * first_, into an item index; a press stores that index and the release has to find the same one
 * before the controller hears of it.
 */
#include "gui/ListBoxControl.h"

#include <algorithm>
#include <string_view>

#include "core/CopyCut.h"
#include "gui/Font.h"
#include "gui/FontManager.h"
#include "gui/WidgetColor.h"

namespace {

constexpr int kAdd = '(';
constexpr int kRemove = ')';
constexpr int kClear = '*';
constexpr int kDisable = '+';

}  // namespace

ListBoxControl::ListBoxControl(int x, int y, int width, int height, int id, Controller* controller)
    : ScrolledRowsControl(x, y, width, height, id, controller) {}

void ListBoxControl::Load(XmlElement element, const char* folder) {
  CopyCut(folder_, sizeof folder_, folder != nullptr ? folder : "");
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    const std::string_view name = child.Name();
    if (name == "properties") {
      ReadIntAttribute(child, "roww", rowWidth_);
      ReadIntAttribute(child, "rowh", rowHeight_);
      ReadIntAttribute(child, "font", font_);
      ReadIntAttribute(child, "cursor", hoverCursor_);
      ReadRgba(child, color_);
    } else if (name == "scroll") {
      CreateScrollChild(kScrollId, child);
    }
  }
  // Runs after the loop so that the row size and scroll child from the file are in place, whatever
  // the order of the elements.
  LayOutRows();
}

int ListBoxControl::Command(int code, int a, intptr_t b) {
  switch (code) {
    case kAdd: {
      const char* text = reinterpret_cast<const char*>(b);
      Item item;
      item.text = text != nullptr ? text : "";
      item.value = a;
      if (Font* font = LoadedFont(font_)) {
        int length = static_cast<int>(item.text.size());
        // Shortens by the font's own characters, not by bytes, until the text fits. Without a
        // loaded font the text stays whole.
        while (length > 0 && font->MeasureText(item.text.c_str(), length) > rowWidth_) {
          length = font->PrevChar(item.text.c_str(), length);
        }
        item.text.resize(static_cast<size_t>(length));
      }
      items_.push_back(std::move(item));
      // Once the items outnumber the rows, each addition moves the window down by one. With 5 rows
      // the sixth item makes first_ 1, which shows items 1 to 5.
      if (ItemCount() > visibleRows_) {
        ++first_;
        SendToScroll(30, 0, first_);
      }
      SendToScroll(32, 0, ItemCount());
      RefreshRows();
      return 0;
    }
    case kRemove: {
      const int index = IndexOf(a);
      // Nothing to remove, nothing moves.
      if (index < 0) return 0;
      items_.erase(items_.begin() + index);
      SendToScroll(32, 0, ItemCount());
      if (first_ != 0 && (index >= first_ || first_ + visibleRows_ >= ItemCount())) {
        --first_;
        SendToScroll(30, 0, first_);
      }
      RefreshRows();
      return 0;
    }
    case kClear:
      items_.clear();
      return 0;
    case kDisable: {
      const int index = IndexOf(a);
      if (index < 0) return 0;
      items_[static_cast<size_t>(index)].disabled = b != 0;
      RefreshRows();
      return 0;
    }
    default:
      return 0;
  }
}

void ListBoxControl::ActivateSelf() {
  // An index pressed before this activation must not match a later release.
  pressed_ = -1;
  ScrolledRowsControl::ActivateSelf();
}

void ListBoxControl::MouseMoveSelf(int x, int y) {
  // With -1 there is no hover cursor to show, and the cursor set for the control stays as it is.
  if (hoverCursor_ == -1) return;
  cursor = EnabledRowAt(x, y) >= 0 ? hoverCursor_ : 0;
}

void ListBoxControl::MouseDownSelf(int x, int y) {
  pressed_ = -1;
  const int row = EnabledRowAt(x, y);
  if (row >= 0) pressed_ = first_ + row;
}

void ListBoxControl::MouseUpSelf(int x, int y) {
  const int row = EnabledRowAt(x, y);
  // Item indices are compared, not rows. If the list scrolls by one in between, row 2 changes from
  // item 2 to item 3 and nothing is reported.
  if (row < 0 || first_ + row != pressed_) return;
  if (controller != nullptr) controller->OnCommand(id, items_[static_cast<size_t>(pressed_)].value);
}

// Returns the row on screen, so callers add first_ to reach the item. Points above topGap_ are
// refused before the division, which rounds towards zero and would put those just above it in row
// 0. With a gap of 10 and rows of 20, y = 55 is row 2.
int ListBoxControl::EnabledRowAt(int x, int y) const {
  if (rowHeight_ <= 0 || x >= rowWidth_ || y < topGap_) return -1;
  const int row = (y - topGap_) / rowHeight_;
  if (row >= ShownRows()) return -1;
  const int index = first_ + row;
  if (index < 0 || index >= ItemCount() || items_[static_cast<size_t>(index)].disabled) return -1;
  return row;
}

int ListBoxControl::IndexOf(int value) const {
  for (int i = 0; i < ItemCount(); ++i) {
    if (items_[static_cast<size_t>(i)].value == value) return i;
  }
  return -1;
}

void ListBoxControl::RefreshRows() {
  const int shown = std::min(visibleRows_, ItemCount());
  // Keeps the window inside the list after items have gone. With 5 rows and 7 items first_ is at
  // most 2; with 3 items it is 0.
  first_ = std::max(std::min(first_, ItemCount() - shown), 0);
  const int firstRowY = FirstRowY();
  for (int i = 0; i < shown; ++i) {
    const Item& item = items_[static_cast<size_t>(first_ + i)];
    const float alpha = item.disabled ? color_[3] * kDisabledAlpha : color_[3];
    TextMesh& row = rows_.At(i);
    row.SetFont(font_);
    row.SetText(item.text.c_str(), color_[0], color_[1], color_[2], alpha, static_cast<float>(left),
                static_cast<float>(firstRowY + i * rowHeight_));
  }
}

Control* MakeListBoxControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new ListBoxControl(x, y, width, height, id, controller);
}
