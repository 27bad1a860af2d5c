#pragma once
// A perspective camera: its placement is the scene object's world matrix (the view is that
// matrix's inverse, and the position its translation row), with a projection, the viewport it
// draws into and its view volume. Owners set the world matrix and position together and
// rebuild the volume after moving it:
//   MatrixInverse(camera.world, view); camera.volume.FromMatrix(view, camera.projection);

#include "RenderDX8/RenderDx8.h"
#include "core/Math.h"
#include "graphics/ConvexVolume.h"
#include "graphics/SceneObject.h"

class Camera : public SceneObject {
 public:
  Camera() = default;
  ~Camera() override = default;

  // Angles in radians. The projection is MatrixPerspective with the viewport's aspect.
  void SetProjection(float fieldOfView, float zNear, float zFar, float x, float y, float width,
                     float height);
  // The ray from the camera through a position in the viewport, in world space: the origin is
  // the world matrix's translation, the direction is not normalised (its part along the view
  // direction is 1). Positions count from the viewport's corner: its x and y are not taken off.
  void Unproject(float x, float y, Vector3& origin, Vector3& direction) const;

  float zFar = 0.0f;
  float zNear = 0.0f;
  float fieldOfView = 0.0f;
  ViewportRect viewport;
  Matrix4 projection;
  ConvexVolume volume;
};
