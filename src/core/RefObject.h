#pragma once
// Reference-counted root of shared engine objects. An object has one owner, which releases it
// once; the count starts at 1 and there is no operation that raises it.

#include "core/MemoryManager.h"

class RefObject : public EngineObject {
 public:
  RefObject() = default;
  RefObject(const RefObject&) = delete;
  RefObject& operator=(const RefObject&) = delete;
  virtual ~RefObject() = default;

  // Decreases the count; deletes the object and returns 0 when it reaches 0.
  int Release() {
    if (--refCount_ >= 1) return refCount_;
    delete this;
    return 0;
  }
  int RefCount() const { return refCount_; }

 protected:
  int refCount_ = 1;
};

// Releases `object` when it is not null.
inline void ReleaseRenderer(RefObject* object) {
  if (object != nullptr) object->Release();
}
