/*
 * Reads a bone animation from a stream and poses a bound model with it by rewriting the model's
 * vertices on the CPU. Loading and BindModel may come in either order: one fills the bones and
 * skin records, the other keeps a copy of the model's unposed positions and normals. For each
 * frame Sample turns the keys at a time into one matrix per bone, and Skin then applies those
 * matrices to the kept copy and writes the result into the meshes. The key cursors move only
 * forward, so going back in time needs Rewind first, which also puts back the keys that BlendFrom
 * changed.
 */
#include "graphics/Skeleton.h"

#include <cstring>

#include "core/DiskFile.h"
#include "core/LittleEndian.h"
#include "core/NameField.h"
#include "core/PackStream.h"
#include "graphics/KsaFormat.h"
#include "graphics/Model.h"
#include "platform/AsciiCase.h"

namespace {

void ReadMatrix(const unsigned char* p, Matrix4& out) {
  for (int k = 0; k < 16; ++k) out.m[k] = ReadF32(p + 4 * k);
}

// Goes by entryCount and not by any weight count, so an entry whose weights were allocated but not
// fully read is released too. ReadRecord depends on this when it fails halfway.
void FreeRecords(SkinRecord* skins, int count) {
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < skins[i].entryCount; ++j) MemoryManager::Free(skins[i].entries[j].weights);
    MemoryManager::Free(skins[i].entries);
  }
  MemoryManager::Free(skins);
}

void FreeBones(Bone* bones, int count) {
  for (int i = 0; i < count; ++i) {
    MemoryManager::Free(bones[i].meshes);
    MemoryManager::Free(bones[i].keys);
    MemoryManager::Free(bones[i].savedKeys);
  }
  MemoryManager::Free(bones);
}

// Exactly `size` bytes, or false.
bool ReadBytes(Stream& stream, unsigned char* out, int size) {
  return stream.Read(out, size) == size;
}

// A skin record, its entries (their count bounded by the bytes left before anything is taken
// for them) and their weights. The record is cleared first and owns what it took even when
// this fails.
bool ReadRecord(Stream& stream, SkinRecord& record) {
  // The old pointers are overwritten, not freed, so the record must own nothing when it comes in.
  record = SkinRecord();
  if (!ReadNameField(stream, record.name, SkinRecord::kMaxName)) return false;
  unsigned char block[ksa::kSkinBlockSize];
  if (!ReadBytes(stream, block, ksa::kSkinBlockSize)) return false;
  // The field is read unsigned and kept signed: 65535 becomes -1, which Skin passes over as no
  // bone.
  record.bone = static_cast<int16_t>(ReadU16(block));
  const int entryCount = ReadU16(block + 2);
  record.skinned = block[4] != 0;
  if (!record.skinned) return true;
  // An entry count the remaining bytes cannot hold is refused here, before its array is allocated.
  // The same test guards the weights of each entry below.
  if (static_cast<long long>(entryCount) * ksa::kEntryHeadSize > BytesLeft(stream)) return false;
  record.entries = AllocArray<SkinEntry>(entryCount, "SkinEntry");
  if (entryCount > 0 && record.entries == nullptr) return false;
  for (int j = 0; j < entryCount; ++j) {
    SkinEntry& entry = record.entries[j];
    entry = SkinEntry();
    // Counted as soon as the entry is cleared and before its weights are read, so that FreeRecords
    // reaches this entry if a later step fails, and never one that has not been cleared.
    record.entryCount = j + 1;
    unsigned char head[ksa::kEntryHeadSize];
    if (!ReadBytes(stream, head, ksa::kEntryHeadSize)) return false;
    const int weightCount = ReadU16(head);
    ReadMatrix(head + 2, entry.offset);
    if (static_cast<long long>(weightCount) * ksa::kWeightSize > BytesLeft(stream)) return false;
    if (weightCount == 0) continue;
    unsigned char* bytes = AllocArray<unsigned char>(weightCount * ksa::kWeightSize, "SkinBytes");
    entry.weights = AllocArray<SkinWeight>(weightCount, "SkinWeight");
    bool ok = bytes != nullptr && entry.weights != nullptr &&
              ReadBytes(stream, bytes, weightCount * ksa::kWeightSize);
    for (int w = 0; ok && w < weightCount; ++w) {
      entry.weights[w].vertex = ReadU16(bytes + ksa::kWeightSize * w);
      entry.weights[w].weight = ReadF32(bytes + ksa::kWeightSize * w + 2);
    }
    // The raw bytes go on both paths, before the result is looked at. The weights array stays with
    // the entry even on failure, for the caller to free.
    MemoryManager::Free(bytes);
    if (!ok) return false;
    entry.weightCount = weightCount;
  }
  return true;
}

// One bone by the version's layout; the bone is cleared first and owns what it took even when
// this fails. A parent index of boneCount or more reads as none.
bool ReadBone(Stream& stream, Bone& bone, bool oneMesh, bool scaled, int boneCount) {
  bone = Bone();
  if (!ReadNameField(stream, bone.name, Bone::kMaxName)) return false;
  unsigned char block[ksa::kBoneBlockSize];
  if (!ReadBytes(stream, block, ksa::kBoneBlockSize)) return false;
  // This field has two meanings: with oneMesh it is the index of the bone's single mesh, otherwise
  // it is the number of indices that follow the block.
  const int meshField = ReadU16(block);
  bone.parent = ReadU16(block + 2);
  if (bone.parent >= boneCount) bone.parent = ksa::kNoParent;
  ReadMatrix(block + 4, bone.bind);
  const uint32_t keyCount = ReadU32(block + 68);

  if (oneMesh) {
    bone.meshes = AllocArray<uint16_t>(1, "BoneMeshes");
    if (bone.meshes == nullptr) return false;
    bone.meshes[0] = static_cast<uint16_t>(meshField);
    bone.meshCount = 1;
  } else if (meshField > 0) {
    if (meshField * ksa::kMeshIndexSize > BytesLeft(stream)) return false;
    bone.meshes = AllocArray<uint16_t>(meshField, "BoneMeshes");
    if (bone.meshes == nullptr) return false;
    // Read as bytes into the array, then turned into values in place, each from its own two.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(bone.meshes);
    if (!ReadBytes(stream, bytes, meshField * ksa::kMeshIndexSize)) return false;
    for (int i = 0; i < meshField; ++i) bone.meshes[i] = ReadU16(bytes + ksa::kMeshIndexSize * i);
    bone.meshCount = meshField;
  }

  const int keySize = scaled ? ksa::kKeySize12 : ksa::kKeySize10;
  // The product is taken in 64 bits because the count is a full 32-bit value from the file. In 32
  // bits a large count could wrap to a small size and pass.
  if (static_cast<long long>(keyCount) * keySize > BytesLeft(stream)) return false;
  if (keyCount == 0) {
    // Two keys at time 0 holding the bind transform.
    bone.keys = AllocArray<BoneKey>(2, "BoneKey");
    if (bone.keys == nullptr) return false;
    BoneKey rest;
    rest.position = Vector3{bone.bind[12], bone.bind[13], bone.bind[14]};
    rest.rotation = QuaternionFromMatrix(bone.bind);
    // With both times at 0, any later time runs the cursor past the end: at t = 0.5 it reaches 2
    // and SampleBone returns the second key, so the bone holds its bind position and rotation
    // throughout.
    bone.keys[0] = bone.keys[1] = rest;
    bone.keyCount = 2;
    return true;
  }
  const int count = static_cast<int>(keyCount);
  unsigned char* bytes = AllocArray<unsigned char>(count * keySize, "KeyBytes");
  bone.keys = AllocArray<BoneKey>(count, "BoneKey");
  bool ok = bytes != nullptr && bone.keys != nullptr && ReadBytes(stream, bytes, count * keySize);
  for (int k = 0; ok && k < count; ++k) {
    const unsigned char* p = bytes + keySize * k;
    BoneKey& key = bone.keys[k];
    // Starts from the defaults because only the scaled layout stores a scale and a visible flag.
    // In the other layouts those two fields keep their default values.
    key = BoneKey();
    key.time = ReadF32(p);
    key.position = Vector3{ReadF32(p + 4), ReadF32(p + 8), ReadF32(p + 12)};
    key.rotation = Quaternion{ReadF32(p + 16), ReadF32(p + 20), ReadF32(p + 24), ReadF32(p + 28)};
    if (scaled) {
      key.scale = Vector3{ReadF32(p + 32), ReadF32(p + 36), ReadF32(p + 40)};
      key.visible = p[44] != 0;
    }
  }
  MemoryManager::Free(bytes);
  if (ok) bone.keyCount = count;
  return ok;
}

// The bone's local transform for one key: scale, then rotate (and the controller's turn),
// then translate.
Matrix4 LocalTransform(const Bone& bone, const BoneKey& key, BoneController* controller) {
  Matrix4 r = MatrixFromQuaternion(key.rotation);
  Quaternion extra;
  if (controller != nullptr && controller->ModifyBone(bone.name, extra))
    MatrixMultiplyInPlace(r, MatrixFromQuaternion(extra));
  r[12] = key.position.x;
  r[13] = key.position.y;
  r[14] = key.position.z;
  const float s[3] = {key.scale.x, key.scale.y, key.scale.z};
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 4; ++c) r.At(row, c) *= s[row];
  return r;
}

// True when the fourth column is 0, 0, 0, 1, so that a transformed point keeps w = 1. Only then
// does the step back to three components between two transforms lose nothing, which is what lets
// SkinMesh merge them.
bool IsAffine(const Matrix4& m) {
  return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
}

}  // namespace

bool Bone::ListsMesh(int mesh) const {
  for (int i = 0; i < meshCount; ++i)
    if (meshes[i] == mesh) return true;
  return false;
}

void Skeleton::Free() {
  FreeSources();
  FreeAnimation();
  model_ = nullptr;
}

// Leaves the model and its vertex copies in place, so a new animation can be loaded without
// binding again.
void Skeleton::FreeAnimation() {
  FreeRecords(skins_, skinCount_);
  FreeBones(bones_, boneCount_);
  skins_ = nullptr;
  bones_ = nullptr;
  skinCount_ = boneCount_ = 0;
}

void Skeleton::FreeSources() {
  for (int i = 0; i < sourceCount_; ++i) MemoryManager::Free(sources_[i].data);
  MemoryManager::Free(sources_);
  sources_ = nullptr;
  sourceCount_ = 0;
}

void Skeleton::SetName(const char* name) {
  // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
  // Longer names are cut to kMaxName - 1 characters and null gives an empty name.
  std::strncpy(name_, name != nullptr ? name : "", kMaxName - 1);
  name_[kMaxName - 1] = '\0';
}

bool Skeleton::Load(const char* path) {
  PackStream stream;
  if (!stream.Open(path, kStreamRead)) return false;
  LoadFromStream(stream);
  return true;
}

bool Skeleton::LoadFromDisk(const char* path) {
  DiskFile file;
  if (!file.Open(path, kStreamRead)) return false;
  LoadFromStream(file);
  return true;
}

// Loads into new arrays and swaps them in at the end, so false leaves the current animation as it
// was. The version decides two things in ReadBone: version 10 has one mesh per bone, and version
// 12 has the longer keys with scale and visibility.
bool Skeleton::LoadFromStream(Stream& stream) {
  unsigned char header[ksa::kHeaderSize];
  if (!ReadBytes(stream, header, ksa::kHeaderSize)) return false;
  if (header[0] != ksa::kMagicLetter) return false;
  const bool v10 = std::memcmp(header + 1, ksa::kVersion10, 4) == 0;
  const bool v11 = std::memcmp(header + 1, ksa::kVersion11, 4) == 0;
  const bool v12 = std::memcmp(header + 1, ksa::kVersion12, 4) == 0;
  if (!v10 && !v11 && !v12) return false;
  const uint32_t skinCount = ReadU32(header + 5);
  const uint32_t boneCount = ReadU32(header + 9);
  const float length = ReadF32(header + 13);
  // Every record takes at least its name length and block, every bone its name length and
  // block: counts the file cannot hold are refused before anything is allocated for them.
  const long long least =
      static_cast<long long>(skinCount) * (ksa::kNameLengthSize + ksa::kSkinBlockSize) +
      static_cast<long long>(boneCount) * (ksa::kNameLengthSize + ksa::kBoneBlockSize);
  if (least > BytesLeft(stream)) return false;

  // Read aside, taken over only once the whole file has proved sound.
  const int skins = static_cast<int>(skinCount);
  const int bones = static_cast<int>(boneCount);
  SkinRecord* newSkins = AllocArray<SkinRecord>(skins, "SkinRecord");
  Bone* newBones = AllocArray<Bone>(bones, "Bone");
  bool ok = (skins == 0 || newSkins != nullptr) && (bones == 0 || newBones != nullptr);
  // Cleared first, so that what a failed read leaves behind is freed with the rest.
  for (int i = 0; ok && i < skins; ++i) newSkins[i] = SkinRecord();
  for (int i = 0; ok && i < bones; ++i) newBones[i] = Bone();
  for (int i = 0; ok && i < skins; ++i) ok = ReadRecord(stream, newSkins[i]);
  for (int i = 0; ok && i < bones; ++i) ok = ReadBone(stream, newBones[i], v10, v12, bones);
  if (!ok) {
    FreeRecords(newSkins, newSkins != nullptr ? skins : 0);
    FreeBones(newBones, newBones != nullptr ? bones : 0);
    return false;
  }

  // The binding and its mesh buffers belong to the model, and stay.
  FreeAnimation();
  skins_ = newSkins;
  skinCount_ = skins;
  bones_ = newBones;
  boneCount_ = bones;
  length_ = length;
  // Gives every bone a valid matrix at once. Sample returns early at time 0, so without this a
  // Skin at the start would use matrices that were never computed.
  UpdateRestPose();
  // The saved copies went with the old bones. If the flag stayed set, SaveKeys would do nothing
  // and the next BlendFrom would overwrite the only copy of the new keys.
  keysSaved_ = false;
  return true;
}

// Copies six floats per vertex, position then normal, and every later pose is computed from this
// copy, so errors do not build up from frame to frame. The model must hold its unposed vertices at
// this moment: one that is already posed needs RestoreModelVertices first, or its pose becomes the
// new rest shape. Null unbinds.
void Skeleton::BindModel(Model* model) {
  FreeSources();
  model_ = model;
  if (model == nullptr || model->MeshCount() <= 0) return;
  sources_ = AllocArray<MeshSource>(model->MeshCount(), "MeshSource");
  if (sources_ == nullptr) return;
  sourceCount_ = model->MeshCount();
  for (int i = 0; i < sourceCount_; ++i) {
    const Mesh& mesh = *model->MeshAt(i);
    MeshSource& source = sources_[i];
    source = MeshSource();
    source.data = AllocArray<float>(mesh.VertexCount() * 6, "MeshSource");
    // A mesh without a buffer keeps a vertex count of 0, so the loops that use the copies do
    // nothing for it and the other meshes still work.
    if (source.data == nullptr) continue;
    source.vertexCount = mesh.VertexCount();
    for (int v = 0; v < source.vertexCount; ++v) {
      const ModelVertex& vertex = mesh.Vertices()[v];
      float* p = source.data + 6 * v;
      p[0] = vertex.x;
      p[1] = vertex.y;
      p[2] = vertex.z;
      p[3] = vertex.nx;
      p[4] = vertex.ny;
      p[5] = vertex.nz;
    }
  }
}

void Skeleton::RestoreModelVertices() {
  if (model_ == nullptr) return;
  const int meshes = sourceCount_ < model_->MeshCount() ? sourceCount_ : model_->MeshCount();
  for (int i = 0; i < meshes; ++i) {
    Mesh& mesh = *model_->MeshAt(i);
    const int count = sources_[i].vertexCount < mesh.VertexCount() ? sources_[i].vertexCount
                                                                   : mesh.VertexCount();
    for (int v = 0; v < count; ++v) {
      const float* p = sources_[i].data + 6 * v;
      ModelVertex& vertex = mesh.Vertices()[v];
      vertex.x = p[0];
      vertex.y = p[1];
      vertex.z = p[2];
      vertex.nx = p[3];
      vertex.ny = p[4];
      vertex.nz = p[5];
    }
  }
}

// Moves the bone's cursor to the first key at or after t and blends from the key before it. Keys
// at 0.5 and 1.5 with t = 0.75 give f = 0.25. Before the first key and after the last one, that
// key is returned whole. Times must not decrease between calls without a Rewind, since the cursor
// never steps back.
BoneKey Skeleton::SampleBone(Bone& bone, float t) {
  if (bone.keyCount <= 0) return BoneKey();
  while (bone.keyIndex < bone.keyCount && bone.keys[bone.keyIndex].time < t) ++bone.keyIndex;
  if (bone.keyIndex == 0) return bone.keys[0];
  if (bone.keyIndex >= bone.keyCount) return bone.keys[bone.keyCount - 1];
  const BoneKey& a = bone.keys[bone.keyIndex - 1];
  const BoneKey& b = bone.keys[bone.keyIndex];
  // The cursor passed a because its time was below t and stopped at b because its time was not, so
  // with t never decreasing the divisor is above zero.
  const float f = (t - a.time) / (b.time - a.time);
  BoneKey key;
  key.time = t;
  key.position = Vector3Lerp(a.position, b.position, f);
  key.scale = Vector3Lerp(a.scale, b.scale, f);
  QuaternionSlerp(a.rotation, key.rotation, b.rotation, f);
  // Visibility cannot be blended, so the key being approached decides it.
  key.visible = b.visible;
  return key;
}

void Skeleton::Sample(float t, BoneController* controller) {
  currentTime_ = t;
  // Time 0 keeps the matrices already there, such as the rest pose after a load, and moves no
  // cursor. The time is still recorded, for a later BlendFrom.
  if (t == 0.0f) return;
  for (int i = 0; i < boneCount_; ++i) {
    Bone& bone = bones_[i];
    Matrix4 local = bone.bind;
    if (bone.keyCount > 0) {
      const BoneKey key = SampleBone(bone, t);
      bone.visible = key.visible;
      local = LocalTransform(bone, key, controller);
    }
    if (bone.HasParent()) {
      // The result is the middle argument: local first, then the parent's matrix. One pass is
      // enough when a parent stands before its children in the array, because its matrix is then
      // already up to date.
      MatrixMultiply(local, bone.current, bones_[bone.parent].current);
    } else {
      bone.current = local;
    }
  }
}

void Skeleton::SkinMesh(int meshIndex, const SkinRecord& record, const MeshSource& source) {
  Mesh& mesh = *model_->MeshAt(meshIndex);
  ModelVertex* vertices = mesh.Vertices();
  const int count = source.vertexCount < mesh.VertexCount() ? source.vertexCount
                                                            : mesh.VertexCount();
  // Cleared because the bones below add their shares to these fields.
  for (int v = 0; v < count; ++v) {
    vertices[v].x = vertices[v].y = vertices[v].z = 0.0f;
    vertices[v].nx = vertices[v].ny = vertices[v].nz = 0.0f;
  }
  // Entry j belongs to bone j, so entries beyond the bone count have no matrix and are ignored.
  const int entries = record.entryCount < boneCount_ ? record.entryCount : boneCount_;
  for (int j = 0; j < entries; ++j) {
    const Bone& bone = bones_[j];
    const SkinEntry& entry = record.entries[j];
    if (entry.weightCount == 0 || !bone.ListsMesh(meshIndex)) continue;
    // offset x current once per entry gives what the two transforms in turn give, for the
    // affine offsets files hold; any other is applied as it stands, then the bone.
    const bool affine = IsAffine(entry.offset);
    Matrix4 both;
    MatrixMultiply(entry.offset, both, bone.current);
    for (int k = 0; k < entry.weightCount; ++k) {
      const SkinWeight& weight = entry.weights[k];
      // The vertex number comes from the file and may not fit this mesh, so it is checked before
      // it indexes either array.
      if (weight.vertex >= count) continue;
      const float* s = source.data + 6 * weight.vertex;
      const Vector3 position{s[0], s[1], s[2]};
      const Vector3 normal{s[3], s[4], s[5]};
      Vector3 p, n;
      if (affine) {
        p = Vector3FromVector4(TransformPoint(both, position));
        n = TransformDirection(both, normal);
      } else {
        p = Vector3FromVector4(TransformPoint(
            bone.current, Vector3FromVector4(TransformPoint(entry.offset, position))));
        n = TransformDirection(bone.current, TransformDirection(entry.offset, normal));
      }
      // Each bone adds its weighted result: 0.75 of x = 4 and 0.25 of x = 8 give 3 + 2 = 5. The
      // sum is not divided by the total weight, so weights are expected to add up to 1, and a
      // vertex that no weight reaches ends at the origin.
      ModelVertex& out = vertices[weight.vertex];
      const float w = weight.weight;
      out.x += w * p.x;
      out.y += w * p.y;
      out.z += w * p.z;
      out.nx += w * n.x;
      out.ny += w * n.y;
      out.nz += w * n.z;
    }
  }
  // A weighted sum of unit normals is usually shorter than 1: half of (1,0,0) and half of (0,1,0)
  // has length about 0.71. Positions need no such step.
  for (int v = 0; v < count; ++v) {
    Vector3 n{vertices[v].nx, vertices[v].ny, vertices[v].nz};
    // The zero normal of a vertex no weight reached has no direction to keep.
    if (!HasDirection(n)) continue;
    Vector3Normalize(n);
    vertices[v].nx = n.x;
    vertices[v].ny = n.y;
    vertices[v].nz = n.z;
  }
}

// Moves a whole mesh rigidly with one bone, with no weights. The record's bone must be a valid
// index, which Skin checks before calling.
void Skeleton::CarryMesh(int meshIndex, const SkinRecord& record, const MeshSource& source) {
  Mesh& mesh = *model_->MeshAt(meshIndex);
  const Bone& bone = bones_[record.bone];
  const int count = source.vertexCount < mesh.VertexCount() ? source.vertexCount
                                                            : mesh.VertexCount();
  for (int v = 0; v < count; ++v) {
    const float* s = source.data + 6 * v;
    const Vector3 p = Vector3FromVector4(TransformPoint(bone.current, Vector3{s[0], s[1], s[2]}));
    const Vector3 n = TransformDirection(bone.current, Vector3{s[3], s[4], s[5]});
    ModelVertex& out = mesh.Vertices()[v];
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    out.nx = n.x;
    out.ny = n.y;
    out.nz = n.z;
  }
}

// Mesh, skin record and vertex copy are matched by index, so only the meshes that all three cover
// are touched. Call it after Sample, as it uses the bone matrices as they stand.
void Skeleton::Skin() {
  if (model_ == nullptr) return;
  int meshes = model_->MeshCount();
  if (sourceCount_ < meshes) meshes = sourceCount_;
  if (skinCount_ < meshes) meshes = skinCount_;
  for (int i = 0; i < meshes; ++i) {
    SkinRecord& record = skins_[i];
    if (record.skinned) {
      SkinMesh(i, record, sources_[i]);
      continue;
    }
    if (record.bone < 0 || record.bone >= boneCount_) continue;
    CarryMesh(i, record, sources_[i]);
    const bool visible = bones_[record.bone].visible;
    // The model is told only when the state changes, which saves a call by name for every mesh in
    // every frame.
    if (visible != record.lastVisible) {
      record.lastVisible = visible;
      model_->SetMeshVisible(record.name, visible);
    }
  }
}

// Prepares the animation to run from its start: cursors to the first key, blended keys back to the
// saved ones and all the record's meshes shown. Bone matrices are not recomputed here.
void Skeleton::Rewind() {
  for (int i = 0; i < boneCount_; ++i) {
    Bone& bone = bones_[i];
    bone.keyIndex = 0;
    // The sizes match because the key count does not change after loading. The saved buffer stays
    // allocated for the next blend.
    if (keysSaved_ && bone.savedKeys != nullptr)
      std::memcpy(bone.keys, bone.savedKeys, sizeof(BoneKey) * bone.keyCount);
  }
  keysSaved_ = false;
  for (int i = 0; i < skinCount_; ++i) {
    skins_[i].lastVisible = true;
    if (model_ != nullptr) model_->SetMeshVisible(skins_[i].name, true);
  }
}

void Skeleton::SaveKeys() {
  // A second blend before a Rewind must not save again, or the already blended keys would replace
  // the originals.
  if (keysSaved_) return;
  for (int i = 0; i < boneCount_; ++i) {
    Bone& bone = bones_[i];
    if (bone.savedKeys == nullptr) bone.savedKeys = AllocArray<BoneKey>(bone.keyCount, "SavedKeys");
    if (bone.savedKeys != nullptr)
      std::memcpy(bone.savedKeys, bone.keys, sizeof(BoneKey) * bone.keyCount);
  }
  keysSaved_ = true;
}

// Eases from the pose the previous animation last had into this one by rewriting this one's keys
// in the first unit of time. Bones are paired by name, so the two skeletons may order them
// differently, and a bone without a partner is left alone.
void Skeleton::BlendFrom(Skeleton& previous) {
  SaveKeys();
  for (int i = 0; i < previous.boneCount_; ++i) {
    Bone& old = previous.bones_[i];
    if (old.keyCount <= 0) continue;
    Bone* bone = FindBone(old.name);
    if (bone == nullptr || bone->keyCount <= 0) continue;
    const BoneKey s = previous.SampleBone(old, previous.currentTime_);
    for (int k = 0; k < bone->keyCount && bone->keys[k].time <= 1.0f; ++k) {
      BoneKey& key = bone->keys[k];
      // The key's own time is the blend factor: a key at 0 becomes the old pose, one at 0.25 keeps
      // a quarter of its own value, and one at 1 is unchanged. The loop stops at the first key
      // beyond 1, so it counts on keys in time order.
      const float u = key.time;
      key.position = Vector3Lerp(s.position, key.position, u);
      key.scale = Vector3Lerp(s.scale, key.scale, u);
      // Copied first because key.rotation is also where the result goes.
      const Quaternion target = key.rotation;
      QuaternionSlerp(s.rotation, key.rotation, target, u);
    }
  }
}

Bone* Skeleton::FindBone(const char* name) {
  for (int i = 0; i < boneCount_; ++i)
    if (platform::EqualNoCase(bones_[i].name, name)) return &bones_[i];
  return nullptr;
}

// Searches from the end, so with the same name at 2 and 7 this finds 7 where FindBone finds 2.
Bone* Skeleton::FindBoneLast(const char* name) {
  for (int i = boneCount_ - 1; i >= 0; --i)
    if (platform::EqualNoCase(bones_[i].name, name)) return &bones_[i];
  return nullptr;
}

// Gives the bind matrix, which is relative to the bone's parent and does not follow the animation.
bool Skeleton::GetLocator(const char* name, Matrix4& out) {
  const Bone* bone = FindBoneLast(name);
  if (bone == nullptr) return false;
  out = bone->bind;
  return true;
}

// Gives every key the same position and rotation, so the bone no longer moves against its parent.
// Only rotation and translation are taken from m, and the bind matrix is rebuilt from those two.
// Key times, scales and visibility stay.
bool Skeleton::SetBoneRestTransform(const char* name, const Matrix4& m) {
  Bone* bone = FindBone(name);
  if (bone == nullptr) return false;
  const Quaternion q = QuaternionFromMatrix(m);
  const Vector3 t{m[12], m[13], m[14]};
  for (int k = 0; k < bone->keyCount; ++k) {
    bone->keys[k].position = t;
    bone->keys[k].rotation = q;
  }
  bone->bind = MatrixFromQuaternion(q);
  MatrixSetTranslation(bone->bind, t);
  UpdateRestPose();
  return true;
}

// Turns the keys and the bind matrix alike, so that the rest pose and the animated pose agree. Key
// positions are untouched.
bool Skeleton::RotateBone(const char* name, const Quaternion& q) {
  Bone* bone = FindBone(name);
  if (bone == nullptr) return false;
  for (int k = 0; k < bone->keyCount; ++k) QuaternionMultiplyInPlace(bone->keys[k].rotation, q);
  MatrixMultiply(MatrixFromQuaternion(q), bone->bind, bone->bind);
  UpdateRestPose();
  return true;
}

// Stretches the distances to the parent, not the bone's own scale. The bind matrix and current
// pose are left alone, so the effect shows at the next Sample with a time other than 0.
void Skeleton::ScaleBoneKeys(const char* name, const Vector3& scale) {
  if (name == nullptr || name[0] == '\0') return;
  Bone* bone = FindBone(name);
  if (bone == nullptr) return;
  for (int k = 0; k < bone->keyCount; ++k) {
    bone->keys[k].position.x *= scale.x;
    bone->keys[k].position.y *= scale.y;
    bone->keys[k].position.z *= scale.z;
  }
}

// Does the same parent chaining as Sample, but from the bind matrices, and replaces any sampled
// pose.
void Skeleton::UpdateRestPose() {
  for (int i = 0; i < boneCount_; ++i) {
    Bone& bone = bones_[i];
    if (bone.HasParent()) {
      MatrixMultiply(bone.bind, bone.current, bones_[bone.parent].current);
    } else {
      bone.current = bone.bind;
    }
  }
}
