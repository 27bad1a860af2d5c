#pragma once
// One animation of a model, read from a .ksa file (graphics/KsaFormat.h): bones with keyframe
// tracks, and one skin record per mesh of the bound model saying how that mesh follows them,
// either skinned (each vertex a weighted sum of bone transforms) or rigid (the whole mesh
// carried by one bone, shown and hidden by that bone's keys). Sampling poses the bones at a
// time; skinning rewrites the bound model's vertices from the pose, always starting from the
// vertices the model had when it was bound, so posing never accumulates.

#include <cstdint>

#include "core/Math.h"
#include "core/MemoryManager.h"

class Model;
class Stream;

// Lets lip sync turn a bone on top of its track while the skeleton samples.
class BoneController {
 public:
  virtual ~BoneController() = default;
  // True, with the extra rotation in `out`, when the controller turns the bone of that name.
  virtual bool ModifyBone(const char* boneName, Quaternion& out) = 0;
};

struct BoneKey {
  float time = 0.0f;  // seconds
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1.0f, 1.0f, 1.0f};
  bool visible = true;
};

struct Bone {
  static constexpr int kMaxName = 256;  // with the terminator

  char name[kMaxName] = {};
  uint16_t* meshes = nullptr;  // the meshes this bone's skin entries may move
  int meshCount = 0;
  uint16_t parent = 0xFFFF;  // a bone index, or 0xFFFF for none
  Matrix4 bind;              // rest transform relative to the parent
  Matrix4 current;           // model-space transform of the last pose
  BoneKey* keys = nullptr;
  BoneKey* savedKeys = nullptr;  // the keys before blending changed them; null until saved
  int keyCount = 0;
  int keyIndex = 0;  // where the last key search stopped
  bool visible = true;

  bool HasParent() const { return parent != 0xFFFF; }
  bool ListsMesh(int mesh) const;
};

struct SkinWeight {
  uint16_t vertex = 0;
  float weight = 0.0f;
};

// The weights of one bone in a skinned record: entry j belongs to bone j.
struct SkinEntry {
  Matrix4 offset;  // applied to a source vertex before the bone's current matrix
  SkinWeight* weights = nullptr;
  int weightCount = 0;
};

struct SkinRecord {
  static constexpr int kMaxName = 100;  // with the terminator

  char name[kMaxName] = {};  // the mesh it belongs to
  int16_t bone = -1;         // the bone carrying a rigid mesh
  SkinEntry* entries = nullptr;
  int entryCount = 0;
  bool skinned = false;
  bool lastVisible = true;  // what the mesh was last shown as
};

class Skeleton : public EngineObject {
 public:
  static constexpr int kMaxName = 100;  // with the terminator

  Skeleton() = default;
  ~Skeleton() { Free(); }
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  // Through the file system; false only when the file is not found.
  bool Load(const char* path);
  // The same from a disk file opened on the path as given.
  bool LoadFromDisk(const char* path);
  // Reads a .ksa stream from its current position, replacing bones and skin records, then
  // poses the rest. False, with the skeleton as it was, on a wrong magic letter or version,
  // and equally when the file ends before everything it counts. A parent index beyond the
  // bones reads as none; a bone without keys gets two at time 0 holding its bind transform.
  bool LoadFromStream(Stream& stream);

  // Keeps the model and copies every mesh's positions and normals as the source of skinning
  // and of RestoreModelVertices. The model must outlive the binding or be bound again.
  void BindModel(Model* model);
  void RestoreModelVertices();
  // Poses every bone for time t (seconds); t of exactly 0 only stores the time. Key searches
  // resume where the last one stopped, so time runs forward until Rewind.
  void Sample(float t, BoneController* controller);
  // Rewrites the bound model's vertices from the current pose and shows or hides rigid meshes
  // as their bones' keys say. Records, entries, weights and meshes the bound model or the
  // bones cannot back are skipped; a vertex no weight reaches lies at the origin with the zero
  // normal.
  void Skin();
  // Key searches from the start, blended keys restored, every mesh of a record shown.
  void Rewind();
  // Copies every bone's keys aside, once until the next Rewind.
  void SaveKeys();
  // Makes this skeleton start from the pose `previous` was last sampled in: every key of a
  // bone of a name both have, up to 1 s, is moved towards the old pose by 1 - its time.
  void BlendFrom(Skeleton& previous);
  // The key interpolated at t, the bone's key search resumed (and kept) where it stopped.
  BoneKey SampleBone(Bone& bone, float t);

  // Bones of that name in any letter case: the first or the last one, or null.
  Bone* FindBone(const char* name);
  Bone* FindBoneLast(const char* name);
  // The bind matrix of the last bone of that name; false when there is none.
  bool GetLocator(const char* name, Matrix4& out);
  // The first bone of that name rests at m's rotation and translation, in its bind matrix and
  // in every key (scales kept); false when there is no such bone.
  bool SetBoneRestTransform(const char* name, const Matrix4& m);
  // Turns the first bone of that name by q in every key and in its bind matrix.
  bool RotateBone(const char* name, const Quaternion& q);
  // Multiplies every key position of the first bone of that name per axis; an empty or
  // unknown name does nothing.
  void ScaleBoneKeys(const char* name, const Vector3& scale);
  // Every bone's current matrix from the bind matrices alone, in bone order.
  void UpdateRestPose();

  const char* Name() const { return name_; }
  void SetName(const char* name);
  float Length() const { return length_; }
  float CurrentTime() const { return currentTime_; }
  int BoneCount() const { return boneCount_; }
  Bone* BoneAt(int i) { return i >= 0 && i < boneCount_ ? &bones_[i] : nullptr; }
  int SkinCount() const { return skinCount_; }
  const SkinRecord* SkinAt(int i) const {
    return i >= 0 && i < skinCount_ ? &skins_[i] : nullptr;
  }
  Model* BoundModel() const { return model_; }

 private:
  // The positions and normals of one bound mesh, six floats a vertex. They are never written
  // while bound, so one copy is both the source of skinning and what restoring puts back.
  struct MeshSource {
    float* data = nullptr;
    int vertexCount = 0;
  };

  void SkinMesh(int mesh, const SkinRecord& record, const MeshSource& source);
  void CarryMesh(int mesh, const SkinRecord& record, const MeshSource& source);
  void FreeSources();
  // Bones and records.
  void FreeAnimation();
  void Free();

  char name_[kMaxName] = {};
  float length_ = 0.0f;
  Bone* bones_ = nullptr;  // MemoryManager block, as are the arrays inside bones and records
  int boneCount_ = 0;
  SkinRecord* skins_ = nullptr;
  int skinCount_ = 0;
  Model* model_ = nullptr;
  MeshSource* sources_ = nullptr;  // one per mesh of the bound model
  int sourceCount_ = 0;
  bool keysSaved_ = false;
  float currentTime_ = 0.0f;
};
