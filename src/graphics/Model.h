#pragma once
// Static mesh models read from .kms files (graphics/KmsFormat.h): named meshes of textured
// triangles, each with its own box, matrix and visibility, sharing a table of material slots
// that a MaterialLibrary fills by name. Scene objects, board pieces, puzzle parts and shadow
// casters are models; skeletons rewrite the vertices of the meshes they animate in place.

#include <cstdint>

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "graphics/SceneObject.h"

class Material;
class MaterialLibrary;
class Stream;

// The renderer's position + normal + one uv set layout.
struct ModelVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float nx = 0.0f, ny = 0.0f, nz = 0.0f;
  float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(ModelVertex) == 32, "the renderer reads 32-byte vertices");

// One run of a mesh's indices drawn with one material: group k starts where group k - 1 ends.
struct MeshGroup {
  uint32_t slot = 0;
  uint32_t indexCount = 0;
};

struct MaterialSlot {
  static constexpr int kMaxName = 100;  // with the terminator
  char name[kMaxName] = {};
  Material* material = nullptr;  // not owned; null until bound
};

// Smooth normals: each vertex gets the mean of the unit normals (p1 - p0) x (p2 - p0) of the
// triangles it is a corner of, once per corner, normalised. Triangles of no area add nothing;
// a vertex whose sum is zero gets the zero normal. Indices must address the vertices.
void ComputeVertexNormals(ModelVertex* vertices, int vertexCount, const uint16_t* indices,
                          int indexCount);

// Whether the squared length is large enough for FastInvSqrt to give a direction.
inline bool HasDirection(const Vector3& v) { return Vector3Dot(v, v) >= 1.17549435e-38f; }

// Whether the ray from origin along direction meets the box at or after its origin. A ray
// starting inside hits; a direction component of at most 0.00001 counts as parallel.
bool RayHitsBox(const Box& box, const Vector3& origin, const Vector3& direction);

class Mesh : public EngineObject {
 public:
  static constexpr int kMaxName = 100;  // with the terminator

  Mesh() = default;
  ~Mesh() { Free(); }
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // See ComputeVertexNormals.
  void ComputeNormals();
  // The hit nearest to o along o + t d (t >= 0) among the triangles whose front faces o (or
  // that o lies at most 0.001 behind); false when there is none.
  bool Pick(const Vector3& o, const Vector3& d, Vector3* hit) const;

  const char* Name() const { return name_; }
  const Box& Bounds() const { return box_; }
  int VertexCount() const { return vertexCount_; }
  // Skeletons rewrite positions and normals here; the count stays.
  ModelVertex* Vertices() { return vertices_; }
  const ModelVertex* Vertices() const { return vertices_; }
  int IndexCount() const { return indexCount_; }
  const uint16_t* Indices() const { return indices_; }
  int GroupCount() const { return groupCount_; }
  const MeshGroup* Groups() const { return groups_; }
  const Matrix4& MeshMatrix() const { return matrix_; }
  void SetMeshMatrix(const Matrix4& matrix) { matrix_ = matrix; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

 private:
  friend class Model;
  // Reads the name, block and arrays; false, with the mesh as it was, on a count the stream
  // cannot hold, an index past the vertices or groups past the indices.
  bool Read(Stream& stream);
  // The box of the vertices, from empty.
  void RebuildBox();
  void Free();

  char name_[kMaxName] = {};
  Box box_;
  int vertexCount_ = 0;
  ModelVertex* vertices_ = nullptr;
  int indexCount_ = 0;
  uint16_t* indices_ = nullptr;
  int groupCount_ = 0;
  MeshGroup* groups_ = nullptr;
  Matrix4 matrix_;
  bool visible_ = false;
};

class Model : public SceneObject {
 public:
  Model();
  ~Model() override;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Draws every visible mesh with the model's world matrix, one indexed draw per group. A
  // group whose slot holds no material (or names no slot) keeps the texture and blending the
  // group before it left.
  virtual void Draw();
  // Applies each mesh matrix to its mesh's vertices and normals, then UpdateBounds. The mesh
  // matrices stay as they are.
  virtual void BakeTransform();

  // Through the file system; false only when the file is not found.
  bool Load(const char* path);
  // The same from a disk file opened on the path as given.
  bool LoadFromDisk(const char* path);
  // Parses a .kms stream from its current position. False, with the model as it was, on a
  // wrong magic or any count, index or group the file cannot back; reading replaces meshes and
  // slots, which must then be bound again. The model box grows by the mesh boxes without being
  // reset first, so until UpdateBounds it also holds what it held before (at first the origin).
  bool Read(Stream& stream);
  // Makes the next Read recompute smooth vertex normals.
  void SetComputeNormals() { computeNormals_ = true; }
  // Each slot gets the first library material of its name in any letter case, or none.
  void BindMaterials(MaterialLibrary& library);

  // As Draw, each mesh placed by its mesh matrix times the model's world matrix.
  void DrawWithMeshMatrices();
  // Every mesh, visible or not, as one triangle list without materials or lighting (shadow
  // passes, mirrors). Sets no texture or depth state.
  void DrawPlain();
  // Scales every vertex position; normals are left alone. Then UpdateBounds.
  void Scale(float sx, float sy, float sz);
  // Model box = box of every vertex of every mesh.
  void UpdateBounds();
  // The box around the model box's eight corners moved by the world matrix.
  Box GetWorldBox() const;

  // The first mesh of that name in any letter case, or null.
  Mesh* FindMesh(const char* name);
  void SetMeshVisible(const char* name, bool visible);
  void SetMeshMatrix(const char* name, const Matrix4& matrix);
  // The identity when there is no such mesh.
  Matrix4 GetMeshMatrix(const char* name);
  // The visible mesh whose triangles the ray meets nearest to its origin, or null. Distances
  // are compared in each mesh's own space, so meshes of unlike scales compare unevenly.
  Mesh* Pick(const Vector3& origin, const Vector3& direction);

  const Box& Bounds() const { return box_; }
  int MeshCount() const { return meshCount_; }
  Mesh* MeshAt(int i) { return i >= 0 && i < meshCount_ ? &meshes_[i] : nullptr; }
  const Mesh* MeshAt(int i) const { return i >= 0 && i < meshCount_ ? &meshes_[i] : nullptr; }
  int SlotCount() const { return slotCount_; }
  MaterialSlot* SlotAt(int i) { return i >= 0 && i < slotCount_ ? &slots_[i] : nullptr; }

  bool lighting = false;  // lighting on while drawing
  bool depth = true;      // depth test and depth writes while drawing

 private:
  void SetDrawStates();
  void DrawGroups(const Mesh& mesh);
  void Free();

  Box box_;
  Mesh* meshes_ = nullptr;  // new[]
  int meshCount_ = 0;
  MaterialSlot* slots_ = nullptr;  // MemoryManager block
  int slotCount_ = 0;
  bool computeNormals_ = false;
};
