/*
 * Keeps owned record pointers in one array that grows by doubling and never shrinks except through
 * Clear.
 */
#include "world/ActionList.h"

void ActionList::Clear() {
  for (int i = 0; i < count_; ++i) delete items_[i];
  MemoryManager::Free(items_);
  items_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

bool ActionList::Reserve(int capacity) {
  if (capacity <= capacity_) return true;
  auto* items = static_cast<Action**>(
      MemoryManager::Alloc(static_cast<size_t>(capacity) * sizeof(Action*), "script"));
  // The old array is still whole here, so a failure loses no record.
  if (items == nullptr) return false;
  for (int i = 0; i < count_; ++i) items[i] = items_[i];
  MemoryManager::Free(items_);
  items_ = items;
  capacity_ = capacity;
  return true;
}

bool ActionList::Append(Action* action) {
  if (action == nullptr) return false;
  // Starting empty, the capacity goes 0, 4, 8, 16.
  if (count_ == capacity_ && !Reserve(capacity_ < 2 ? 4 : 2 * capacity_)) {
    delete action;
    return false;
  }
  items_[count_++] = action;
  return true;
}
