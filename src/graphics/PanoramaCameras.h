#pragma once
// The two cameras a panorama is seen through, turned together by their owner: the scene
// camera, for the 3D objects and effects in front of the cube, and the cube camera at the
// cube's centre, for the cube itself. The cube camera's far plane just takes in the cube's
// corners and its field of view is 2 degrees narrower, so the cube's edges stay off screen.

#include "graphics/Camera.h"

class PanoramaCameras {
 public:
  // Both projections, for a field of view in radians and a viewport.
  void SetFov(float fieldOfView, float x, float y, float width, float height);

  Camera sceneCamera;
  Camera cubeCamera;
};
