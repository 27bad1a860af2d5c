// Posing a skinned mesh of 10,000 vertices on 40 bones with 4 weights a vertex, as a playing
// animation does each frame (Skeleton::Sample, then Skeleton::Skin), against the same sample
// followed by a bare loop over the same weights with offset x current multiplied once per bone
// (one transform a weight), in the same run. The goal is a ratio of at most 1.5, with every
// vertex within 1e-5 of the two transforms in turn (offset, then the bone) that define it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchTime.h"
#include "../tools/ksapack/KsaWriter.h"
#include "MemoryStream.h"
#include "graphics/Model.h"
#include "graphics/Skeleton.h"

namespace {

constexpr int kSide = 100;  // vertices a side: 10,000
constexpr int kBones = 40;
constexpr int kWeights = 4;
constexpr int kFrames = 200;
constexpr int kRounds = 5;

// A grid in [-1, 1] on one mesh.
KmsModel Grid() {
  KmsModel model;
  KmsMesh mesh;
  mesh.name = "skin";
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float fx = 2.0f * x / (kSide - 1) - 1.0f;
      const float fy = 2.0f * y / (kSide - 1) - 1.0f;
      mesh.vertices.push_back(ModelVertex{fx, fy, 0.1f * fx * fy, 0, 0, -1, 0, 0});
    }
  model.meshes.push_back(mesh);
  return model;
}

// Bones in a binary tree, each turning and sliding over 2 s; vertex v weighs 0.4, 0.3, 0.2 and
// 0.1 on bones v, v + 7, v + 14 and v + 21 (mod 40).
KsaFile Bones() {
  KsaFile file;
  file.length = 2.0f;
  for (int b = 0; b < kBones; ++b) {
    KsaBone bone;
    bone.name = "bone" + std::to_string(b);
    bone.meshes = {0};
    if (b > 0) bone.parent = static_cast<uint16_t>((b - 1) / 2);
    MatrixSetTranslation(bone.rest, Vector3{0.02f * (b % 5), 0.03f, 0.01f * (b % 3)});
    for (int k = 0; k <= 4; ++k) {
      KsaKey key;
      key.time = 0.5f * k;
      key.position = Vector3{0.02f * (b % 5), 0.03f + 0.01f * k, 0.01f * (b % 3)};
      key.rotation = QuaternionFromAxisAngle(Vector3{0, 1, 0}, 0.05f * k * ((b & 1) ? 1 : -1));
      key.scale = Vector3{1.0f + 0.01f * k, 1, 1};
      bone.keys.push_back(key);
    }
    file.bones.push_back(bone);
  }
  KsaSkin skin;
  skin.name = "skin";
  skin.skinned = true;
  skin.entries.resize(kBones);
  const float weights[kWeights] = {0.4f, 0.3f, 0.2f, 0.1f};
  for (int v = 0; v < kSide * kSide; ++v)
    for (int w = 0; w < kWeights; ++w)
      skin.entries[(v + 7 * w) % kBones].weights.emplace_back(static_cast<uint16_t>(v),
                                                              weights[w]);
  file.skins.push_back(skin);
  return file;
}

struct Weight {
  int vertex;
  float weight;
};

// Adds every weight's share of its vertex placed by `place` (bone, source vertex -> position
// and normal) into out, then normalises the normals.
template <typename Place>
void Accumulate(const std::vector<ModelVertex>& source,
                const std::vector<std::vector<Weight>>& weights, std::vector<ModelVertex>& out,
                Place place) {
  for (ModelVertex& v : out) v.x = v.y = v.z = v.nx = v.ny = v.nz = 0.0f;
  for (int j = 0; j < kBones; ++j) {
    const auto placed = place(j);
    for (const Weight& w : weights[j]) {
      const ModelVertex& s = source[w.vertex];
      Vector3 p, n;
      placed(s, p, n);
      ModelVertex& o = out[w.vertex];
      o.x += w.weight * p.x;
      o.y += w.weight * p.y;
      o.z += w.weight * p.z;
      o.nx += w.weight * n.x;
      o.ny += w.weight * n.y;
      o.nz += w.weight * n.z;
    }
  }
  for (ModelVertex& v : out) {
    Vector3 n{v.nx, v.ny, v.nz};
    if (!HasDirection(n)) continue;
    Vector3Normalize(n);
    v.nx = n.x;
    v.ny = n.y;
    v.nz = n.z;
  }
}

// The baseline: per bone, the one matrix offset x current.
void BareSkin(Skeleton& skeleton, const std::vector<ModelVertex>& source,
              const std::vector<std::vector<Weight>>& weights, std::vector<ModelVertex>& out) {
  const SkinRecord& record = *skeleton.SkinAt(0);
  Accumulate(source, weights, out, [&](int j) {
    Matrix4 m;
    MatrixMultiply(record.entries[j].offset, m, skeleton.BoneAt(j)->current);
    return [m](const ModelVertex& s, Vector3& p, Vector3& n) {
      p = Vector3FromVector4(TransformPoint(m, Vector3{s.x, s.y, s.z}));
      n = TransformDirection(m, Vector3{s.nx, s.ny, s.nz});
    };
  });
}

// The definition: offset, then the bone, two transforms a weight.
std::vector<ModelVertex> LiteralSkin(Skeleton& skeleton, const std::vector<ModelVertex>& source,
                                     const std::vector<std::vector<Weight>>& weights) {
  std::vector<ModelVertex> out(source.size());
  const SkinRecord& record = *skeleton.SkinAt(0);
  Accumulate(source, weights, out, [&](int j) {
    const Matrix4& offset = record.entries[j].offset;
    const Matrix4& current = skeleton.BoneAt(j)->current;
    return [&offset, &current](const ModelVertex& s, Vector3& p, Vector3& n) {
      p = Vector3FromVector4(
          TransformPoint(current, Vector3FromVector4(TransformPoint(offset, {s.x, s.y, s.z}))));
      n = TransformDirection(current, TransformDirection(offset, {s.nx, s.ny, s.nz}));
    };
  });
  return out;
}

float FrameTime(int frame) { return 0.001f + 1.998f * frame / kFrames; }

}  // namespace

int main() {
  const KmsModel grid = Grid();
  const KsaFile bones = Bones();
  Model model;
  MemoryStream kms(WriteKms(grid));
  Skeleton skeleton;
  MemoryStream ksa(WriteKsa(bones));
  if (!model.Read(kms) || !skeleton.LoadFromStream(ksa)) {
    std::printf("skinning: the fixture did not load\n");
    return 1;
  }
  skeleton.BindModel(&model);
  const std::vector<ModelVertex>& source = grid.meshes[0].vertices;
  std::vector<std::vector<Weight>> weights(kBones);
  for (int j = 0; j < kBones; ++j)
    for (const auto& [v, w] : bones.skins[0].entries[j].weights) weights[j].push_back({v, w});

  double engineMs = 1e30, bareMs = 1e30;
  std::vector<ModelVertex> bare(source.size());
  for (int r = 0; r < kRounds; ++r) {
    engineMs = std::min(engineMs, Ms([&] {
      skeleton.Rewind();
      for (int f = 0; f < kFrames; ++f) {
        skeleton.Sample(FrameTime(f), nullptr);
        skeleton.Skin();
      }
    }));
    bareMs = std::min(bareMs, Ms([&] {
      skeleton.Rewind();
      for (int f = 0; f < kFrames; ++f) {
        skeleton.Sample(FrameTime(f), nullptr);
        BareSkin(skeleton, source, weights, bare);
      }
    }));
  }

  // Both against the definition at the last frame's pose.
  skeleton.Skin();
  const std::vector<ModelVertex> literal = LiteralSkin(skeleton, source, weights);
  const ModelVertex* posed = model.MeshAt(0)->Vertices();
  float worst = 0.0f;
  for (size_t v = 0; v < literal.size(); ++v)
    for (float d : {posed[v].x - literal[v].x, posed[v].y - literal[v].y,
                    posed[v].z - literal[v].z, posed[v].nx - literal[v].nx,
                    posed[v].ny - literal[v].ny, posed[v].nz - literal[v].nz})
      worst = std::max(worst, std::fabs(d));

  const double ratio = engineMs / bareMs;
  std::printf("skinning: %d vertices, %d bones, %d weights a vertex, %d frames\n", kSide * kSide,
              kBones, kWeights, kFrames);
  std::printf("  Sample + Skin (best of %d):          %10.3f ms (%.3f ms a frame)\n", kRounds,
              engineMs, engineMs / kFrames);
  std::printf("  Sample + bare precomputed loop:       %10.3f ms (%.3f ms a frame)\n", bareMs,
              bareMs / kFrames);
  std::printf("  ratio engine / bare: %.2fx (goal <= 1.5x: %s)\n", ratio,
              ratio <= 1.5 ? "met" : "not met");
  std::printf("  largest difference from offset-then-bone: %.2g (goal <= 1e-5: %s)\n", worst,
              worst <= 1e-5f ? "met" : "not met");
  return worst <= 1e-5f ? 0 : 1;
}
