#pragma once
// The model and skeletons the skeleton and model XML fuzz targets pose: a model of two quad
// meshes, "a" of four vertices and "b" of eight, and skeletons from ksapack's text form.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tools/ksapack/KsaWriter.h"

inline const std::string& SeedModel() {
  static const std::string bytes = [] {
    KmsModel model;
    for (int m = 0; m < 2; ++m) {
      KmsMesh mesh;
      mesh.name = m == 0 ? "a" : "b";
      for (int q = 0; q <= m; ++q) {
        const auto base = static_cast<uint16_t>(mesh.vertices.size());
        const float x = static_cast<float>(q);
        mesh.vertices.push_back(ModelVertex{x, 1, 0, 0, 0, -1, 0, 0});
        mesh.vertices.push_back(ModelVertex{x + 1, 1, 0, 0, 0, -1, 1, 0});
        mesh.vertices.push_back(ModelVertex{x + 1, 0, 0, 0, 0, -1, 1, 1});
        mesh.vertices.push_back(ModelVertex{x, 0, 0, 0, 0, -1, 0, 1});
        for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(base + i));
      }
      mesh.groups.push_back(MeshGroup{0, static_cast<uint32_t>(mesh.indices.size())});
      model.meshes.push_back(mesh);
    }
    model.materials = {"m"};
    return WriteKms(model);
  }();
  return bytes;
}

// The text must be sound: a seed that fails to write is a fault of the target itself.
inline std::string SeedSkeleton(const char* text) {
  KsaFile file;
  std::string error;
  if (!KsaFromText(text, file, &error)) std::abort();
  return WriteKsa(file);
}
