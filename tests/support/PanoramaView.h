#pragma once
// Turns a panorama's cameras and sets the renderer up to draw the cube the way the panorama
// node does: pitch and yaw in radians (a growing yaw turns the view toward +x, a growing pitch
// lowers it), both cameras at their own positions, the view volumes rebuilt, and the cube
// camera's transforms with no culling, depth or lighting. Shared by the panorama tests and
// the benchmark.

#include "RenderDX8/RenderDx8.h"
#include "core/Math.h"
#include "graphics/PanoramaCameras.h"

inline void AimPanoramaCameras(PanoramaCameras& cameras, float pitch, float yaw) {
  const Matrix4 turn = [&] {
    Matrix4 m = MatrixRotationEuler(pitch, 0.0f, 0.0f);
    MatrixMultiplyInPlace(m, MatrixRotationEuler(0.0f, yaw, 0.0f));
    return m;
  }();
  for (Camera* camera : {&cameras.sceneCamera, &cameras.cubeCamera}) {
    camera->world = turn;
    MatrixSetTranslation(camera->world, camera->position);
    Matrix4 view;
    MatrixInverse(camera->world, view);
    camera->volume.FromMatrix(view, camera->projection);
  }
}

inline void SetPanoramaDrawState(RenderDx8& renderer, const Camera& cube) {
  renderer.SetRenderState(kStateCullMode, 0);
  renderer.SetRenderState(kStateDepthWrite, 0);
  renderer.SetRenderState(kStateDepthTest, 0);
  renderer.SetRenderState(kStateLighting, 0);
  Matrix4 view;
  MatrixInverse(cube.world, view);
  renderer.SetTransform(kTransformProjection, cube.projection);
  renderer.SetTransform(kTransformWorld, Matrix4());
  renderer.SetTransform(kTransformView, view);
}
