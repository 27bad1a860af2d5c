#pragma once
// A growable array of plain values (pointers, integers, small records): capacity 4 on the first
// append, then 2n + 1 whenever it is full. Elements are copied as bytes, so T must be trivially
// copyable; the array never runs constructors or destructors of its elements.

#include <cstring>
#include <type_traits>

#include "core/MemoryManager.h"

template <typename T>
class Array {
  static_assert(std::is_trivially_copyable_v<T>, "Array holds plain values only");

 public:
  Array() = default;
  ~Array() { Clear(); }
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  Array(Array&& o) noexcept : capacity_(o.capacity_), end_(o.end_), data_(o.data_) {
    o.capacity_ = 0;
    o.end_ = nullptr;
    o.data_ = nullptr;
  }
  Array& operator=(Array&& o) noexcept {
    if (this != &o) {
      Clear();
      capacity_ = o.capacity_;
      end_ = o.end_;
      data_ = o.data_;
      o.capacity_ = 0;
      o.end_ = nullptr;
      o.data_ = nullptr;
    }
    return *this;
  }

  // Appends one value; false when memory ran out (the array is then unchanged).
  bool Add(const T& value) {
    if (capacity_ == 0) {
      T* data = static_cast<T*>(MemoryManager::Alloc(4 * sizeof(T)));
      if (data == nullptr) return false;
      data_ = data;
      capacity_ = 4;
      end_ = data_;
    } else if (end_ == data_ + capacity_) {
      int used = Count();
      if (!Resize(2 * capacity_ + 1, true)) return false;
      end_ = data_ + used;
    }
    *end_++ = value;
    return true;
  }

  // Makes the array hold exactly `count` elements, all of them counted as in use. With `keep`,
  // the first min(count, old capacity) elements survive; the rest are undefined bytes.
  bool Resize(int count, bool keep) {
    if (count == capacity_) return true;
    if (count <= 0) {
      Clear();
      return true;
    }
    T* data = static_cast<T*>(MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(T)));
    if (data == nullptr) return false;
    if (keep && data_ != nullptr) {
      int n = count < capacity_ ? count : capacity_;
      std::memcpy(static_cast<void*>(data), data_, static_cast<size_t>(n) * sizeof(T));
    }
    MemoryManager::Free(data_);
    capacity_ = count;
    data_ = data;
    end_ = data_ + count;
    return true;
  }

  void Clear() {
    if (capacity_ != 0) MemoryManager::Free(data_);
    capacity_ = 0;
    end_ = nullptr;
    data_ = nullptr;
  }

  // Empties the array but keeps its memory for the next appends.
  void RemoveAll() { end_ = data_; }

  // Removes the element at `index`, keeping the order of the rest.
  void RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    std::memmove(static_cast<void*>(data_ + index), data_ + index + 1,
                 static_cast<size_t>(Count() - index - 1) * sizeof(T));
    --end_;
  }

  int Count() const { return static_cast<int>(end_ - data_); }
  int Capacity() const { return capacity_; }
  bool Empty() const { return end_ == data_; }
  T* Data() { return data_; }
  const T* Data() const { return data_; }
  T& operator[](int i) { return data_[i]; }
  const T& operator[](int i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return end_; }
  const T* begin() const { return data_; }
  const T* end() const { return end_; }

 private:
  int capacity_ = 0;
  T* end_ = nullptr;
  T* data_ = nullptr;
};
