/*
 * Derives both projections from one angle and viewport, with separate depth ranges for the scene
 * and the cube.
 */
#include "graphics/PanoramaCameras.h"

namespace {

constexpr float kTwoDegrees = 0.034906585f;

}  // namespace

void PanoramaCameras::SetFov(float fieldOfView, float x, float y, float width, float height) {
  sceneCamera.SetProjection(fieldOfView, 0.5f, 20000.0f, x, y, width, height);
  cubeCamera.SetProjection(fieldOfView - kTwoDegrees, 0.495f, 9.9f, x, y, width, height);
}
