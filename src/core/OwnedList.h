#pragma once
// A list of objects it owns: DeleteAll deletes every non-null item and frees the item array.

#include "core/Array.h"

template <typename T>
class OwnedList {
 public:
  OwnedList() = default;
  ~OwnedList() { DeleteAll(); }
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;
  OwnedList(OwnedList&&) noexcept = default;

  bool Add(T* item) { return items_.Add(item); }
  void DeleteAll() {
    for (T* item : items_) delete item;
    items_.Clear();
  }
  // Gives up ownership of the item at `index` and removes it from the list.
  T* Detach(int index) {
    T* item = items_[index];
    items_.RemoveAt(index);
    return item;
  }
  int Count() const { return items_.Count(); }
  T* operator[](int i) const { return items_[i]; }
  T* const* begin() const { return items_.begin(); }
  T* const* end() const { return items_.end(); }

 private:
  Array<T*> items_;
};
