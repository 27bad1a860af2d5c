/*
 * Keeps first_, the scroll bar child and the drawn rows in step: LayOutRows must run before
 * activation, which sends the scroll bar visibleRows_, and its reports then come back through
 * OnCommand.
 */
#include "gui/ScrolledRowsControl.h"

#include <algorithm>

ScrolledRowsControl::ScrolledRowsControl(int x, int y, int width, int height, int id,
                                         Controller* controller)
    : ContainerControl(x, y, width, height, id, controller) {}

void ScrolledRowsControl::LayOutRows() {
  visibleRows_ = rowHeight_ > 0 ? std::max(height / rowHeight_, 0) : 0;
  topGap_ = rowHeight_ > 0 && height > 0 ? height % rowHeight_ : 0;
}

void ScrolledRowsControl::ActivateSelf() {
  first_ = 0;
  SendToScroll(32, 0, EntryCount());
  SendToScroll(33, 0, visibleRows_);
  SendToScroll(30, 0, 0);
}

void ScrolledRowsControl::DeactivateSelf() { ClearEntries(); }

void ScrolledRowsControl::DrawSelf() { rows_.Draw(ShownRows()); }

void ScrolledRowsControl::OnCommand(int childId, int value) {
  // With 10 entries and 4 rows, 6 is the last value taken; with fewer entries than rows the bound
  // is negative and no value passes.
  if (childId != kScrollId || value < 0 || value > EntryCount() - visibleRows_) return;
  first_ = value;
  RefreshRows();
}

int ScrolledRowsControl::OnMessage(int code, int a, const void* p) {
  return Command(code, a, reinterpret_cast<intptr_t>(p));
}

int ScrolledRowsControl::ShownRows() const {
  return std::max(std::min(visibleRows_, EntryCount() - first_), 0);
}
