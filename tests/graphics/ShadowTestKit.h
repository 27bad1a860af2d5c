#pragma once
// Scenes for the occluder and shadow tests: quads and boxes of any orientation written with the
// kms writer, and cameras placed the way the scene places them.

#include <cmath>

#include "ModelTestKit.h"
#include "graphics/Camera.h"

// Two triangles (p0, p1, p2) and (p0, p2, p3); their front is where the corners turn clockwise,
// the side (p1 - p0) x (p2 - p0) points to.
inline void AddFace(KmsMesh& mesh, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                    const Vector3& p3) {
  const auto base = static_cast<uint16_t>(mesh.vertices.size());
  for (const Vector3& p : {p0, p1, p2, p3}) mesh.vertices.push_back(ModelVertex{p.x, p.y, p.z});
  for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(base + i));
}

// The floor y = height over [x0, x1] x [z0, z1], facing up.
inline void AddFloor(KmsMesh& mesh, float x0, float z0, float x1, float z1, float height = 0.0f) {
  AddFace(mesh, {x0, height, z0}, {x0, height, z1}, {x1, height, z1}, {x1, height, z0});
}

// The six outer faces of a box.
inline void AddBox(KmsMesh& mesh, const Vector3& lo, const Vector3& hi) {
  AddFloor(mesh, lo.x, lo.z, hi.x, hi.z, hi.y);  // top
  AddFace(mesh, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
  AddFace(mesh, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
  AddFace(mesh, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
  AddFace(mesh, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
  AddFace(mesh, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
}

// One mesh drawn with slot 0.
inline KmsModel OneMesh(const KmsMesh& mesh) {
  KmsModel model;
  model.meshes.push_back(mesh);
  model.meshes.back().name = "mesh";
  model.meshes.back().groups = {MeshGroup{0, static_cast<uint32_t>(mesh.indices.size())}};
  model.materials = {"paint"};
  return model;
}

// An 800 x 600 camera at eye looking at target, its view volume built.
inline void PlaceCamera(Camera& camera, const Vector3& eye, const Vector3& target,
                        float fieldOfView = 0.9f) {
  camera.SetProjection(fieldOfView, 0.5f, 1000.0f, 0.0f, 0.0f, 800.0f, 600.0f);
  camera.world = MatrixLookAt(eye, target);
  camera.position = eye;
  Matrix4 view;
  MatrixInverse(camera.world, view);
  camera.volume.FromMatrix(view, camera.projection);
}

inline bool AllFinite(const Matrix4& m) {
  for (float e : m.m)
    if (!std::isfinite(e)) return false;
  return true;
}
