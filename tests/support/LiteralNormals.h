#pragma once
// Smooth vertex normals computed the slow, literal way: for each vertex, scan the whole index
// array and add the unit normal of every triangle once per corner that is the vertex. The
// engine's one-pass form must give the same bits; the normals benchmark measures against it.

#include <cfloat>

#include "graphics/Model.h"

inline void LiteralVertexNormals(ModelVertex* vertices, int vertexCount, const uint16_t* indices,
                                 int indexCount) {
  auto position = [&](int i) {
    return Vector3{vertices[indices[i]].x, vertices[indices[i]].y, vertices[indices[i]].z};
  };
  for (int v = 0; v < vertexCount; ++v) {
    Vector3 sum;
    int additions = 0;
    for (int t = 0; t + 2 < indexCount; t += 3) {
      for (int c = 0; c < 3; ++c) {
        if (indices[t + c] != v) continue;
        Vector3 n = Vector3Cross(Vector3Sub(position(t + 1), position(t)),
                                 Vector3Sub(position(t + 2), position(t)));
        if (!(Vector3Dot(n, n) >= FLT_MIN)) continue;
        Vector3Normalize(n);
        sum = Vector3Add(sum, n);
        ++additions;
      }
    }
    if (additions > 0) {
      const float k = static_cast<float>(additions);
      sum = Vector3{sum.x / k, sum.y / k, sum.z / k};
    }
    if (Vector3Dot(sum, sum) >= FLT_MIN) {
      Vector3Normalize(sum);
    } else {
      sum = Vector3{};
    }
    vertices[v].nx = sum.x;
    vertices[v].ny = sum.y;
    vertices[v].nz = sum.z;
  }
}
