#pragma once
// What models, cameras and scene effects have in common: a place in the scene. Owners set the
// world matrix; the position is kept beside it for those that move by position alone.

#include "core/Math.h"
#include "core/MemoryManager.h"

class SceneObject : public EngineObject {
 public:
  SceneObject() = default;
  virtual ~SceneObject() = default;

  Vector3 position;
  Matrix4 world;
};
