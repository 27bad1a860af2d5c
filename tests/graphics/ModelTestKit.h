#pragma once
// Models for the model, material and GL model tests, written with the same writer kmspack uses.

#include <string>

#include "../../tools/kmspack/KmsWriter.h"
#include "TextStream.h"
#include "graphics/Model.h"

// A quad of two triangles facing -z (clockwise seen from in front, the engine's front), from
// (x0, y0) to (x1, y1) at depth z, with uvs 0..1 across and down.
inline void AddQuad(KmsMesh& mesh, float x0, float y0, float x1, float y1, float z) {
  const auto base = static_cast<uint16_t>(mesh.vertices.size());
  mesh.vertices.push_back(ModelVertex{x0, y1, z, 0, 0, -1, 0, 0});
  mesh.vertices.push_back(ModelVertex{x1, y1, z, 0, 0, -1, 1, 0});
  mesh.vertices.push_back(ModelVertex{x1, y0, z, 0, 0, -1, 1, 1});
  mesh.vertices.push_back(ModelVertex{x0, y0, z, 0, 0, -1, 0, 1});
  for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(base + i));
}

inline KmsMesh QuadKmsMesh(const std::string& name, float x0, float y0, float x1, float y1, float z,
                        uint32_t slot = 0) {
  KmsMesh mesh;
  mesh.name = name;
  AddQuad(mesh, x0, y0, x1, y1, z);
  mesh.groups.push_back(MeshGroup{slot, 6});
  return mesh;
}

inline Matrix4 Translation(float x, float y, float z) {
  Matrix4 m;
  MatrixSetTranslation(m, Vector3{x, y, z});
  return m;
}

inline bool ReadModel(Model& model, const KmsModel& source) {
  TextStream stream(WriteKms(source));
  return model.Read(stream);
}
