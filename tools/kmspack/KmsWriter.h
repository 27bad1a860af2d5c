#pragma once
// Writes .kms models (graphics/KmsFormat.h), and turns Wavefront OBJ text into one. Used by the
// kmspack command, by the tests that build models and by the fuzz corpus.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../kimpack/KimWriter.h"
#include "graphics/KmsFormat.h"
#include "graphics/Model.h"

struct KmsMesh {
  std::string name;
  std::vector<ModelVertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<MeshGroup> groups;
  // The box's two corners as written; without them, the box of the vertices.
  bool hasCorners = false;
  Vector3 cornerA, cornerB;
  Matrix4 matrix;
  // The counts in the mesh block; -1 writes the sizes of the arrays (others make broken files).
  long long vertexCount = -1;
  long long indexCount = -1;
  long long groupCount = -1;
};

struct KmsModel {
  std::vector<KmsMesh> meshes;
  std::vector<std::string> materials;  // the slot names, in slot order
  long long meshCount = -1;            // -1: the number of meshes
  long long materialCount = -1;        // -1: the number of materials
};

namespace kmswriter {

inline void PutF32(std::string& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  kimwriter::PutU32(out, bits);
}

// Names longer than a u16 can count are cut.
inline void PutName(std::string& out, const std::string& name) {
  const size_t length = name.size() < 0xFFFF ? name.size() : 0xFFFF;
  kimwriter::PutU16(out, static_cast<uint32_t>(length));
  out.append(name, 0, length);
}

inline uint32_t CountOr(long long count, size_t actual) {
  return static_cast<uint32_t>(count >= 0 ? count : static_cast<long long>(actual));
}

// The next statement of a line-based text source: its first word in `keyword`, the rest left
// in `words`. A "#" starts a comment to the end of its line; blank lines are passed over.
// `number` counts the lines read. False at the end of the text.
inline bool NextStatement(std::istringstream& lines, int& number, std::istringstream& words,
                          std::string& keyword) {
  std::string line;
  while (std::getline(lines, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    words.clear();
    words.str(line);
    if (words >> keyword) return true;
  }
  return false;
}

}  // namespace kmswriter

inline std::string WriteKms(const KmsModel& model) {
  using namespace kmswriter;
  std::string out;
  out += kms::kMagicLetter;
  out.append(kms::kMagic, 4);
  kimwriter::PutU32(out, CountOr(model.meshCount, model.meshes.size()));
  kimwriter::PutU32(out, CountOr(model.materialCount, model.materials.size()));
  for (const KmsMesh& mesh : model.meshes) {
    PutName(out, mesh.name);
    kimwriter::PutU32(out, CountOr(mesh.vertexCount, mesh.vertices.size()));
    kimwriter::PutU32(out, CountOr(mesh.indexCount, mesh.indices.size()));
    kimwriter::PutU32(out, CountOr(mesh.groupCount, mesh.groups.size()));
    Box box;
    if (mesh.hasCorners) {
      box.min = mesh.cornerA;
      box.max = mesh.cornerB;
    } else {
      for (const ModelVertex& v : mesh.vertices) BoxExtend(box, Vector3{v.x, v.y, v.z});
      if (mesh.vertices.empty()) box = Box{Vector3{}, Vector3{}};
    }
    for (const Vector3& c : {box.min, box.max}) {
      PutF32(out, c.x);
      PutF32(out, c.y);
      PutF32(out, c.z);
    }
    for (float f : mesh.matrix.m) PutF32(out, f);
    for (const ModelVertex& v : mesh.vertices)
      for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v}) PutF32(out, f);
    for (uint16_t i : mesh.indices) kimwriter::PutU16(out, i);
    for (const MeshGroup& g : mesh.groups) {
      kimwriter::PutU32(out, g.slot);
      kimwriter::PutU32(out, g.indexCount);
    }
  }
  for (const std::string& name : model.materials) PutName(out, name);
  return out;
}

namespace kmswriter {

// A face corner: 1-based OBJ indices of position, uv and normal (0 where absent).
using ObjCorner = std::tuple<long, long, long>;

// Resolves a 1-based or negative (from the end) OBJ index against `size` entries; false when
// it addresses nothing.
inline bool ObjIndex(long value, size_t size, long* out) {
  const long resolved = value < 0 ? static_cast<long>(size) + value + 1 : value;
  if (resolved < 1 || resolved > static_cast<long>(size)) return false;
  *out = resolved;
  return true;
}

}  // namespace kmswriter

// One mesh per OBJ object or group ("o", "g") that has faces; "usemtl" names the material
// slots in the order they are first used and starts a new group; faces before any "usemtl"
// use a slot named "default". OBJ is right-handed with counter-clockwise fronts, the engine
// left-handed with clockwise ones: z is negated and each face's corners are reversed; v becomes
// 1 - v. Polygons are cut into fans. Normals come from "vn" when every corner of a mesh names
// one, else they are computed smooth. False, with the reason in `error`, on an index that
// addresses nothing or a mesh of more than 65536 distinct corners.
inline bool ObjToKms(const std::string& text, KmsModel& out, std::string* error) {
  using namespace kmswriter;
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  out = KmsModel();
  struct Building {
    KmsMesh mesh;
    std::map<ObjCorner, uint16_t> corners;
    bool allNormals = true;
  };
  std::vector<Building> meshes(1);
  meshes.back().mesh.name = "default";
  long slot = -1;
  auto fail = [&](const std::string& why, int line) {
    if (error != nullptr) *error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  auto slotOf = [&](const std::string& name) {
    for (size_t i = 0; i < out.materials.size(); ++i)
      if (out.materials[i] == name) return static_cast<long>(i);
    out.materials.push_back(name);
    return static_cast<long>(out.materials.size() - 1);
  };

  std::istringstream lines(text);
  std::istringstream words;
  std::string keyword;
  int number = 0;
  while (NextStatement(lines, number, words, keyword)) {
    if (keyword == "v" || keyword == "vn") {
      Vector3 p;
      words >> p.x >> p.y >> p.z;
      (keyword == "v" ? positions : normals).push_back(p);
    } else if (keyword == "vt") {
      Vector2 t;
      words >> t.x >> t.y;
      uvs.push_back(t);
    } else if (keyword == "o" || keyword == "g") {
      std::string name;
      std::getline(words >> std::ws, name);
      while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
      if (!meshes.back().mesh.indices.empty()) meshes.emplace_back();
      meshes.back().mesh.name = name;
    } else if (keyword == "usemtl") {
      std::string name;
      words >> name;
      slot = slotOf(name);
      KmsMesh& mesh = meshes.back().mesh;
      if (!mesh.groups.empty() && mesh.groups.back().indexCount == 0) {
        mesh.groups.back().slot = static_cast<uint32_t>(slot);
      } else {
        mesh.groups.push_back(MeshGroup{static_cast<uint32_t>(slot), 0});
      }
    } else if (keyword == "f") {
      Building& b = meshes.back();
      if (slot < 0) slot = slotOf("default");
      if (b.mesh.groups.empty() || b.mesh.groups.back().slot != static_cast<uint32_t>(slot))
        b.mesh.groups.push_back(MeshGroup{static_cast<uint32_t>(slot), 0});
      std::vector<uint16_t> face;
      std::string corner;
      while (words >> corner) {
        long ref[3] = {0, 0, 0};
        const char* p = corner.c_str();
        for (int k = 0; k < 3 && *p != '\0'; ++k) {
          if (*p != '/') ref[k] = std::strtol(p, const_cast<char**>(&p), 10);
          if (*p == '/') ++p;
        }
        long v = 0, t = 0, n = 0;
        if (!ObjIndex(ref[0], positions.size(), &v)) return fail("no such vertex " + corner, number);
        if (ref[1] != 0 && !ObjIndex(ref[1], uvs.size(), &t))
          return fail("no such uv " + corner, number);
        if (ref[2] != 0 && !ObjIndex(ref[2], normals.size(), &n))
          return fail("no such normal " + corner, number);
        const ObjCorner key{v, t, n};
        auto found = b.corners.find(key);
        if (found == b.corners.end()) {
          if (b.mesh.vertices.size() > 0xFFFF) return fail("more than 65536 corners", number);
          ModelVertex vertex;
          const Vector3& pos = positions[v - 1];
          vertex.x = pos.x;
          vertex.y = pos.y;
          vertex.z = -pos.z;
          if (n != 0) {
            vertex.nx = normals[n - 1].x;
            vertex.ny = normals[n - 1].y;
            vertex.nz = -normals[n - 1].z;
          } else {
            b.allNormals = false;
          }
          if (t != 0) {
            vertex.u = uvs[t - 1].x;
            vertex.v = 1.0f - uvs[t - 1].y;
          }
          found = b.corners.emplace(key, static_cast<uint16_t>(b.mesh.vertices.size())).first;
          b.mesh.vertices.push_back(vertex);
        }
        face.push_back(found->second);
      }
      for (size_t k = 1; k + 1 < face.size(); ++k) {
        b.mesh.indices.insert(b.mesh.indices.end(), {face[k + 1], face[k], face[0]});
        b.mesh.groups.back().indexCount += 3;
      }
    }
  }
  for (Building& b : meshes) {
    if (b.mesh.indices.empty()) continue;
    std::vector<MeshGroup> groups;
    for (const MeshGroup& g : b.mesh.groups)
      if (g.indexCount > 0) groups.push_back(g);
    b.mesh.groups = groups;
    if (!b.allNormals)
      ComputeVertexNormals(b.mesh.vertices.data(), static_cast<int>(b.mesh.vertices.size()),
                           b.mesh.indices.data(), static_cast<int>(b.mesh.indices.size()));
    out.meshes.push_back(std::move(b.mesh));
  }
  return true;
}
