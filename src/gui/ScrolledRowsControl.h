#pragma once
// What the list box and the text box share: rows "rowh" high filling the rectangle from the
// bottom up (the spare pixels on top), a first shown entry, and a scroll bar child (id 1) whose
// range is the entry count and whose size the row count. The scroll bar's report moves the
// first entry when the rows stay filled; the entries go when the screen closes.

#include <cstdint>

#include "gui/ContainerControl.h"
#include "gui/RowMeshes.h"

class ScrolledRowsControl : public ContainerControl {
 public:
  static constexpr int kScrollId = 1;

  ScrolledRowsControl(int x, int y, int width, int height, int id, Controller* controller);

  // The first entry 0, the scroll bar over every entry.
  void ActivateSelf() override;
  void DeactivateSelf() override;
  void DrawSelf() override;

  // The scroll bar's reports.
  void OnCommand(int childId, int value) override;
  // Answered by the control's own Command.
  int OnMessage(int code, int a, const void* p) override;

  int VisibleRows() const { return visibleRows_; }
  int TopGap() const { return topGap_; }
  // Rows that have shown something.
  const TextMesh& Row(int index) const { return rows_[index]; }

 protected:
  virtual int EntryCount() const = 0;
  virtual void ClearEntries() = 0;
  virtual void RefreshRows() = 0;

  // After the row height was read; without one there are no rows, and entries are still kept.
  void LayOutRows();
  int ShownRows() const;
  int FirstRowY() const { return top + topGap_; }
  void SendToScroll(int code, int a, int b) { SendToChild(kScrollId, code, a, b); }

  int rowWidth_ = 0;
  int rowHeight_ = 0;
  int visibleRows_ = 0;
  int topGap_ = 0;
  int first_ = 0;
  RowMeshes rows_;
};
