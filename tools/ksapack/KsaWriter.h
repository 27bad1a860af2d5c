#pragma once
// Writes .ksa skeletons (graphics/KsaFormat.h), and turns a small text form into one. Used by
// the ksapack command, by the tests that build skeletons and by the fuzz corpus.
//
// The text form, one statement a line, "#" to the end of a line a comment, angles in degrees:
//
//   ksa SA12 2.0                       version and length in seconds (first)
//   bone arm parent post               a bone; "parent" names an earlier bone (none without)
//     rest at 0 1.95 0 turn 0 0 1 0    its bind transform: translation and axis-angle turn
//     meshes 1                         the meshes its skin entries move (SA10: the first)
//     key 0.5 turn 0 0 1 15            a key at 0.5 s; unstated parts take the rest's
//     key 1 at 0 2 0 scale 1 2 1 hidden     translation and rotation, scale 1 and visible
//     key 2 rot 0 0 0.13 0.99          a rotation quaternion (x y z w) in place of a turn
//   rigid lamp bone lamp               the record of mesh "lamp": carried by bone "lamp"
//   skinned flag                       the record of mesh "flag": skinned, one entry a bone
//     vertex 3 flag1 0.5 flag2 0.5     vertex 3's weights, by bone
//     offset flag2 m0 .. m15           an entry's offset (default: the inverse of its bone's
//                                      rest pose in model space)
//     unused 1 2 3                     the record's three fields the engine does not read
//
// Records are written in the order given, which must be the model's mesh order; bones too.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../kimpack/KimWriter.h"
#include "../kmspack/KmsWriter.h"
#include "graphics/KsaFormat.h"

struct KsaKey {
  float time = 0.0f;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1.0f, 1.0f, 1.0f};
  bool visible = true;
};

struct KsaBone {
  std::string name;
  std::vector<uint16_t> meshes;  // SA10 writes the first (0 without one)
  uint16_t parent = ksa::kNoParent;
  Matrix4 rest;
  std::vector<KsaKey> keys;
  long long keyCount = -1;   // -1: the number of keys
  long long meshCount = -1;  // -1: the number of meshes (SA11, SA12)
};

struct KsaEntry {
  bool hasOffset = false;  // without one: the inverse of the bone's model-space rest pose
  Matrix4 offset;
  std::vector<std::pair<uint16_t, float>> weights;  // vertex, weight
  long long weightCount = -1;
};

struct KsaSkin {
  std::string name;
  int16_t bone = -1;
  bool skinned = false;
  std::vector<KsaEntry> entries;  // entry j belongs to bone j
  long long entryCount = -1;      // -1: the number of entries
  uint32_t unused[3] = {0, 0, 0};
};

struct KsaFile {
  char magic = ksa::kMagicLetter;
  std::string version = "SA12";  // four characters
  float length = 0.0f;
  std::vector<KsaSkin> skins;
  std::vector<KsaBone> bones;
  long long skinCount = -1;  // -1: the number of records
  long long boneCount = -1;  // -1: the number of bones
};

// The rest pose of every bone in model space, parents first (a parent beyond the bones or
// after its child counts as none).
inline std::vector<Matrix4> KsaRestPose(const KsaFile& file) {
  std::vector<Matrix4> pose(file.bones.size());
  for (size_t i = 0; i < file.bones.size(); ++i) {
    const KsaBone& bone = file.bones[i];
    pose[i] = bone.rest;
    if (bone.parent < i) MatrixMultiply(bone.rest, pose[i], pose[bone.parent]);
  }
  return pose;
}

inline std::string WriteKsa(const KsaFile& file) {
  using kimwriter::PutU16;
  using kimwriter::PutU32;
  using kmswriter::CountOr;
  using kmswriter::PutF32;
  using kmswriter::PutName;
  std::string out;
  out += file.magic;
  out.append((file.version + "    ").substr(0, 4));
  PutU32(out, CountOr(file.skinCount, file.skins.size()));
  PutU32(out, CountOr(file.boneCount, file.bones.size()));
  PutF32(out, file.length);
  const std::vector<Matrix4> pose = KsaRestPose(file);
  for (const KsaSkin& skin : file.skins) {
    PutName(out, skin.name);
    PutU16(out, static_cast<uint16_t>(skin.bone));
    PutU16(out, CountOr(skin.entryCount, skin.entries.size()));
    out += static_cast<char>(skin.skinned ? 1 : 0);
    for (uint32_t u : skin.unused) PutU32(out, u);
    if (!skin.skinned) continue;
    for (size_t j = 0; j < skin.entries.size(); ++j) {
      const KsaEntry& entry = skin.entries[j];
      PutU16(out, CountOr(entry.weightCount, entry.weights.size()));
      Matrix4 offset = entry.offset;
      if (!entry.hasOffset && j < pose.size()) MatrixInverse(pose[j], offset);
      for (float f : offset.m) PutF32(out, f);
      for (const auto& [vertex, weight] : entry.weights) {
        PutU16(out, vertex);
        PutF32(out, weight);
      }
    }
  }
  const bool oneMesh = file.version == "SA10";
  const bool scaled = file.version == "SA12";
  for (const KsaBone& bone : file.bones) {
    PutName(out, bone.name);
    if (oneMesh) {
      PutU16(out, bone.meshes.empty() ? 0 : bone.meshes[0]);
    } else {
      PutU16(out, CountOr(bone.meshCount, bone.meshes.size()));
    }
    PutU16(out, bone.parent);
    for (float f : bone.rest.m) PutF32(out, f);
    PutU32(out, CountOr(bone.keyCount, bone.keys.size()));
    if (!oneMesh)
      for (uint16_t m : bone.meshes) PutU16(out, m);
    for (const KsaKey& key : bone.keys) {
      for (float f : {key.time, key.position.x, key.position.y, key.position.z, key.rotation.x,
                      key.rotation.y, key.rotation.z, key.rotation.w})
        PutF32(out, f);
      if (!scaled) continue;
      for (float f : {key.scale.x, key.scale.y, key.scale.z}) PutF32(out, f);
      out += static_cast<char>(key.visible ? 1 : 0);
    }
  }
  return out;
}

namespace ksawriter {

constexpr float kDegrees = 0.017453292f;

inline Quaternion Turn(float ax, float ay, float az, float degrees) {
  Vector3 axis{ax, ay, az};
  if (Vector3Dot(axis, axis) > 0.0f) axis = Vector3Normalized(axis);
  return QuaternionFromAxisAngle(axis, degrees * kDegrees);
}

}  // namespace ksawriter

// Reads the text form above into `out`. False, with the line and the reason in `error`, on an
// unknown statement, a missing number, a bone or parent that is not known, or a statement
// outside the bone or record it belongs to.
inline bool KsaFromText(const std::string& text, KsaFile& out, std::string* error) {
  using namespace ksawriter;
  out = KsaFile();
  std::map<std::string, int> boneIndex;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  // Weights by vertex per skinned record, turned into entries once every bone is known.
  std::vector<std::vector<std::tuple<uint16_t, std::string, float>>> weights;
  std::vector<std::map<std::string, Matrix4>> offsets;
  enum { kNone, kBone, kSkin } in = kNone;
  bool header = false;

  std::istringstream lines(text);
  std::istringstream words;
  std::string keyword;
  while (kmswriter::NextStatement(lines, number, words, keyword)) {
    auto floats = [&](float* v, int n) {
      for (int i = 0; i < n; ++i)
        if (!(words >> v[i])) return false;
      return true;
    };
    if (keyword == "ksa") {
      if (!(words >> out.version >> out.length)) return fail("ksa wants a version and a length");
      if (out.version.size() != 4) return fail("a version has four characters");
      header = true;
      continue;
    }
    if (!header) return fail("the text starts with \"ksa\"");
    if (keyword == "bone") {
      KsaBone bone;
      if (!(words >> bone.name)) return fail("bone wants a name");
      std::string word, parent;
      while (words >> word) {
        if (word != "parent" || !(words >> parent)) return fail("bone takes \"parent <name>\"");
        auto found = boneIndex.find(parent);
        if (found == boneIndex.end()) return fail("no earlier bone " + parent);
        bone.parent = static_cast<uint16_t>(found->second);
      }
      boneIndex.emplace(bone.name, static_cast<int>(out.bones.size()));
      out.bones.push_back(bone);
      in = kBone;
    } else if (keyword == "rest" || keyword == "key") {
      if (in != kBone) return fail(keyword + " belongs to a bone");
      KsaBone& bone = out.bones.back();
      KsaKey key;
      key.position = Vector3{bone.rest[12], bone.rest[13], bone.rest[14]};
      key.rotation = QuaternionFromMatrix(bone.rest);
      if (keyword == "key" && !(words >> key.time)) return fail("key wants a time");
      std::string word;
      while (words >> word) {
        float v[4];
        if (word == "at") {
          if (!floats(v, 3)) return fail("at wants x y z");
          key.position = Vector3{v[0], v[1], v[2]};
        } else if (word == "turn") {
          if (!floats(v, 4)) return fail("turn wants an axis and degrees");
          key.rotation = Turn(v[0], v[1], v[2], v[3]);
        } else if (word == "rot") {
          if (!floats(v, 4)) return fail("rot wants x y z w");
          key.rotation = Quaternion{v[0], v[1], v[2], v[3]};
        } else if (word == "scale" && keyword == "key") {
          if (!floats(v, 3)) return fail("scale wants x y z");
          key.scale = Vector3{v[0], v[1], v[2]};
        } else if (word == "hidden" && keyword == "key") {
          key.visible = false;
        } else if (word == "visible" && keyword == "key") {
          key.visible = true;
        } else {
          return fail("unknown " + word);
        }
      }
      if (keyword == "rest") {
        bone.rest = MatrixFromQuaternion(key.rotation);
        MatrixSetTranslation(bone.rest, key.position);
      } else {
        bone.keys.push_back(key);
      }
    } else if (keyword == "meshes") {
      if (in != kBone) return fail("meshes belongs to a bone");
      int m;
      while (words >> m) out.bones.back().meshes.push_back(static_cast<uint16_t>(m));
    } else if (keyword == "rigid") {
      KsaSkin skin;
      std::string word, bone;
      if (!(words >> skin.name >> word >> bone) || word != "bone")
        return fail("rigid wants <mesh> bone <bone>");
      auto found = boneIndex.find(bone);
      if (found == boneIndex.end()) return fail("no bone " + bone);
      skin.bone = static_cast<int16_t>(found->second);
      out.skins.push_back(skin);
      weights.emplace_back();
      offsets.emplace_back();
      in = kSkin;
    } else if (keyword == "skinned") {
      KsaSkin skin;
      if (!(words >> skin.name)) return fail("skinned wants a mesh name");
      skin.skinned = true;
      out.skins.push_back(skin);
      weights.emplace_back();
      offsets.emplace_back();
      in = kSkin;
    } else if (keyword == "vertex" || keyword == "offset") {
      if (in != kSkin || !out.skins.back().skinned)
        return fail(keyword + " belongs to a skinned record");
      if (keyword == "vertex") {
        int vertex;
        if (!(words >> vertex)) return fail("vertex wants an index");
        std::string bone;
        float w;
        while (words >> bone) {
          if (!(words >> w)) return fail("a weight follows each bone");
          weights.back().emplace_back(static_cast<uint16_t>(vertex), bone, w);
        }
      } else {
        std::string bone;
        Matrix4 m;
        if (!(words >> bone) || !floats(m.m, 16)) return fail("offset wants a bone and 16 numbers");
        offsets.back()[bone] = m;
      }
    } else if (keyword == "unused") {
      if (in != kSkin) return fail("unused belongs to a record");
      for (uint32_t& u : out.skins.back().unused)
        if (!(words >> u)) return fail("unused wants three numbers");
    } else {
      return fail("unknown statement " + keyword);
    }
  }
  if (!header) return fail("the text starts with \"ksa\"");
  for (size_t s = 0; s < out.skins.size(); ++s) {
    KsaSkin& skin = out.skins[s];
    if (!skin.skinned) continue;
    skin.entries.resize(out.bones.size());
    for (const auto& [vertex, bone, w] : weights[s]) {
      auto found = boneIndex.find(bone);
      if (found == boneIndex.end()) return fail("no bone " + bone + " for a weight");
      skin.entries[found->second].weights.emplace_back(vertex, w);
    }
    for (const auto& [bone, m] : offsets[s]) {
      auto found = boneIndex.find(bone);
      if (found == boneIndex.end()) return fail("no bone " + bone + " for an offset");
      skin.entries[found->second].hasOffset = true;
      skin.entries[found->second].offset = m;
    }
  }
  return true;
}
