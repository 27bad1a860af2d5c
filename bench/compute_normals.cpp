// Smooth normals of a 20,000-vertex mesh (a 200 x 100 grid of rolling ground, 39,402
// triangles) as the model loader computes them, against the literal per-vertex scan of the
// whole index array, in the same run. The two give the same bits; the goal is a ratio of at
// least 100.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchTime.h"
#include "LiteralNormals.h"
#include "graphics/Model.h"

namespace {

constexpr int kAcross = 200;
constexpr int kDown = 100;
constexpr int kRounds = 7;

}  // namespace

int main() {
  std::vector<ModelVertex> ground(kAcross * kDown);
  for (int y = 0; y < kDown; ++y)
    for (int x = 0; x < kAcross; ++x) {
      ModelVertex& v = ground[y * kAcross + x];
      v.x = static_cast<float>(x);
      v.z = static_cast<float>(y);
      v.y = 3.0f * std::sin(x * 0.1f) * std::cos(y * 0.13f);
    }
  std::vector<uint16_t> indices;
  for (int y = 0; y + 1 < kDown; ++y)
    for (int x = 0; x + 1 < kAcross; ++x) {
      const auto i = static_cast<uint16_t>(y * kAcross + x);
      const auto below = static_cast<uint16_t>(i + kAcross);
      indices.insert(indices.end(), {i, below, static_cast<uint16_t>(i + 1)});
      indices.insert(indices.end(),
                     {static_cast<uint16_t>(i + 1), below, static_cast<uint16_t>(below + 1)});
    }
  const int vertexCount = static_cast<int>(ground.size());
  const int indexCount = static_cast<int>(indices.size());

  std::vector<ModelVertex> fast = ground;
  double fastMs = 1e30;
  for (int r = 0; r < kRounds; ++r) {
    fast = ground;
    fastMs = std::min(fastMs, Ms([&] {
      ComputeVertexNormals(fast.data(), vertexCount, indices.data(), indexCount);
    }));
  }
  std::vector<ModelVertex> literal = ground;
  const double literalMs = Ms([&] {
    LiteralVertexNormals(literal.data(), vertexCount, indices.data(), indexCount);
  });
  const bool same =
      std::memcmp(fast.data(), literal.data(), fast.size() * sizeof(ModelVertex)) == 0;

  std::printf("compute_normals: %d vertices, %d triangles\n", vertexCount, indexCount / 3);
  std::printf("  one pass (best of %d):  %10.3f ms\n", kRounds, fastMs);
  std::printf("  literal scan (once):    %10.3f ms\n", literalMs);
  std::printf("  ratio literal / one pass: %.0fx (goal >= 100x: %s)\n", literalMs / fastMs,
              literalMs / fastMs >= 100.0 ? "met" : "not met");
  std::printf("  same bits: %s\n", same ? "yes" : "NO");
  return same ? 0 : 1;
}
