/*
 * Sets up a perspective projection and turns viewport positions into world-space rays.
 * SetProjection must run before Unproject, which divides by the viewport's size and the
 * projection's scales.
 */
#include "graphics/Camera.h"

void Camera::SetProjection(float fov, float nearZ, float farZ, float x, float y, float width,
                           float height) {
  fieldOfView = fov;
  zNear = nearZ;
  zFar = farZ;
  viewport.x = x;
  viewport.y = y;
  viewport.width = width;
  viewport.height = height;
  MatrixPerspective(projection, fov, width / height, nearZ, farZ);
}

void Camera::Unproject(float x, float y, Vector3& origin, Vector3& direction) const {
  // In a viewport 640 wide, x = 480 gives 0.5 before the division by the projection's scale.
  const float nx = (2.0f * x / viewport.width - 1.0f) / projection[0];
  const float ny = -(2.0f * y / viewport.height - 1.0f) / projection[5];
  const Matrix4& w = world;
  direction = Vector3{nx * w[0] + ny * w[4] + w[8], nx * w[1] + ny * w[5] + w[9],
                      nx * w[2] + ny * w[6] + w[10]};
  origin = Vector3{w[12], w[13], w[14]};
}
