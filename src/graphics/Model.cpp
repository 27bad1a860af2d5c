/*
 * Loads a .kms model into meshes and named material slots, draws it and finds the mesh a ray hits.
 * Load and LoadFromDisk open a stream for Read, which has Mesh::Read take one mesh after another
 * and replaces the old contents once the whole file has passed. BindMaterials then ties the slots
 * to a library by name, and has to run before Draw for materials to show. The three draw methods
 * share the world matrix but differ in how they treat mesh matrices, visibility and materials.
 */
#include "graphics/Model.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/ByteBuffer.h"
#include "core/DiskFile.h"
#include "core/LittleEndian.h"
#include "core/NameField.h"
#include "core/PackStream.h"
#include "graphics/KmsFormat.h"
#include "graphics/Material.h"
#include "graphics/Polygon.h"
#include "platform/AsciiCase.h"

namespace {

constexpr uint32_t kModelVertexFormat = kVertexPosition | kVertexNormal | kVertexTexCoord;

Vector3 Position(const ModelVertex& v) { return {v.x, v.y, v.z}; }

}  // namespace

// Gives a vertex the average of the unit normals of the triangles that use it, so a large triangle
// weighs no more than a small one. Indices must be below vertexCount, which Mesh::Read checks. If
// the working arrays cannot be allocated, the normals stay as they were.
void ComputeVertexNormals(ModelVertex* vertices, int vertexCount, const uint16_t* indices,
                          int indexCount) {
  if (vertexCount <= 0) return;
  // The sums are gathered triangle by triangle, corner by corner: each vertex receives its
  // additions in the order a scan of the whole index array would make them, so the result is
  // the same to the bit.
  Vector3* sums = AllocArray<Vector3>(vertexCount, "NormalSums");
  int* counts = AllocArray<int>(vertexCount, "NormalCounts");
  if (sums == nullptr || counts == nullptr) {
    MemoryManager::Free(sums);
    MemoryManager::Free(counts);
    return;
  }
  for (int i = 0; i < vertexCount; ++i) {
    sums[i] = Vector3{};
    counts[i] = 0;
  }
  // Leftover indices that make no whole triangle are ignored: 7 indices give two triangles.
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const Vector3 p0 = Position(vertices[indices[t]]);
    const Vector3 p1 = Position(vertices[indices[t + 1]]);
    const Vector3 p2 = Position(vertices[indices[t + 2]]);
    Vector3 n = Vector3Cross(Vector3Sub(p1, p0), Vector3Sub(p2, p0));
    // A triangle without area has no direction to normalise, so it adds neither to the sums nor to
    // the counts.
    if (!HasDirection(n)) continue;
    Vector3Normalize(n);
    for (int c = 0; c < 3; ++c) {
      const int v = indices[t + c];
      sums[v] = Vector3Add(sums[v], n);
      ++counts[v];
    }
  }
  for (int i = 0; i < vertexCount; ++i) {
    Vector3 n = sums[i];
    // A vertex no triangle uses has a count of 0 and must not be divided by it.
    if (counts[i] > 0) {
      const float k = static_cast<float>(counts[i]);
      n = Vector3{n.x / k, n.y / k, n.z / k};
    }
    // Opposite normals can cancel: (0, 0, 1) and (0, 0, -1) sum to zero, and the vertex gets a
    // zero normal instead of a division by zero length.
    if (HasDirection(n)) {
      Vector3Normalize(n);
    } else {
      n = Vector3{};
    }
    vertices[i].nx = n.x;
    vertices[i].ny = n.y;
    vertices[i].nz = n.z;
  }
  MemoryManager::Free(sums);
  MemoryManager::Free(counts);
}

// Narrows the range of ray parameters axis by axis to the part between the box's two planes; the
// ray hits if a range remains that is not wholly behind the origin. An origin inside the box
// counts as a hit, with tNear negative and tFar positive.
bool RayHitsBox(const Box& box, const Vector3& origin, const Vector3& direction) {
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z};
  const float hi[3] = {box.max.x, box.max.y, box.max.z};
  float tNear = -3.4028235e38f;
  float tFar = 3.4028235e38f;
  for (int axis = 0; axis < 3; ++axis) {
    const float centre = (lo[axis] + hi[axis]) * 0.5f;
    const float half = (hi[axis] - lo[axis]) * 0.5f;
    // A ray almost parallel to the planes would divide by nearly zero. It never crosses them, so
    // it misses unless its origin already lies between them.
    if (std::fabs(d[axis]) <= 0.00001f) {
      if (std::fabs(o[axis] - centre) > half) return false;
      continue;
    }
    // With the box from -1 to 1, origin -3 and direction 1, the planes are met at 2 and 4. A
    // negative direction meets them in the other order, hence the swap.
    float t1 = (centre - half - o[axis]) / d[axis];
    float t2 = (centre + half - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) tNear = t1;
    if (t2 < tFar) tFar = t2;
    if (tNear > tFar || tFar < 0.0f) return false;
  }
  return true;
}

// Mesh

void Mesh::Free() {
  MemoryManager::Free(vertices_);
  MemoryManager::Free(indices_);
  MemoryManager::Free(groups_);
  vertices_ = nullptr;
  indices_ = nullptr;
  groups_ = nullptr;
  vertexCount_ = indexCount_ = groupCount_ = 0;
}

// Reads into new arrays and touches the mesh's own fields only after the last check, so a failed
// read leaves the mesh as it was.
bool Mesh::Read(Stream& stream) {
  char name[kMaxName];
  if (!ReadNameField(stream, name, kMaxName)) return false;
  unsigned char block[kms::kMeshBlockSize];
  if (stream.Read(block, kms::kMeshBlockSize) != kms::kMeshBlockSize) return false;
  const uint32_t vertexCount = ReadU32(block);
  const uint32_t indexCount = ReadU32(block + 4);
  const uint32_t groupCount = ReadU32(block + 8);
  // Summed in 64 bits, because 134217728 vertices of 32 bytes would already wrap a 32-bit total to
  // 0. Checking against the bytes left before allocating keeps a damaged count from asking for
  // huge arrays.
  const long long need = static_cast<long long>(vertexCount) * kms::kVertexSize +
                         static_cast<long long>(indexCount) * kms::kIndexSize +
                         static_cast<long long>(groupCount) * kms::kGroupSize;
  if (need > BytesLeft(stream)) return false;

  ByteBuffer bytes;
  if (need > 0 && !bytes.ReadFrom(stream, static_cast<size_t>(need))) return false;
  const unsigned char* p = bytes.Data();
  ModelVertex* vertices = AllocArray<ModelVertex>(static_cast<int>(vertexCount), "ModelVertex");
  uint16_t* indices = AllocArray<uint16_t>(static_cast<int>(indexCount), "MeshIndices");
  MeshGroup* groups = AllocArray<MeshGroup>(static_cast<int>(groupCount), "MeshGroup");
  // A null array counts as a failure only when its count is not zero, so a mesh may lack vertices,
  // indices or groups.
  bool ok = (vertexCount == 0 || vertices != nullptr) && (indexCount == 0 || indices != nullptr) &&
            (groupCount == 0 || groups != nullptr);
  for (uint32_t i = 0; ok && i < vertexCount; ++i, p += kms::kVertexSize) {
    float f[8];
    for (int k = 0; k < 8; ++k) f[k] = ReadF32(p + 4 * k);
    vertices[i] = ModelVertex{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
  }
  for (uint32_t i = 0; ok && i < indexCount; ++i, p += kms::kIndexSize) {
    indices[i] = ReadU16(p);
    // An index past the vertices would make every draw, pick and normal pass read beyond them.
    if (indices[i] >= vertexCount) ok = false;
  }
  // Groups take consecutive runs of the index array, so their counts together may not pass its
  // end: with 12 indices, groups of 6 and 9 fail at 15. DrawGroups relies on this when it steps
  // through the indices.
  uint64_t run = 0;
  for (uint32_t i = 0; ok && i < groupCount; ++i, p += kms::kGroupSize) {
    groups[i].slot = ReadU32(p);
    groups[i].indexCount = ReadU32(p + 4);
    run += groups[i].indexCount;
    if (run > indexCount) ok = false;
  }
  if (!ok) {
    MemoryManager::Free(vertices);
    MemoryManager::Free(indices);
    MemoryManager::Free(groups);
    return false;
  }

  Free();
  std::memcpy(name_, name, sizeof name_);
  vertices_ = vertices;
  indices_ = indices;
  groups_ = groups;
  vertexCount_ = static_cast<int>(vertexCount);
  indexCount_ = static_cast<int>(indexCount);
  groupCount_ = static_cast<int>(groupCount);
  const Vector3 a{ReadF32(block + 12), ReadF32(block + 16), ReadF32(block + 20)};
  const Vector3 b{ReadF32(block + 24), ReadF32(block + 28), ReadF32(block + 32)};
  // Sorts the corners on each axis: 2 and -1 become min -1 and max 2. RayHitsBox needs this order,
  // as its half size would otherwise be negative.
  box_.min = Vector3{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  box_.max = Vector3{std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  for (int k = 0; k < 16; ++k) matrix_.m[k] = ReadF32(block + 36 + 4 * k);
  visible_ = true;
  return true;
}

void Mesh::RebuildBox() {
  BoxReset(box_);
  for (int i = 0; i < vertexCount_; ++i) BoxExtend(box_, Position(vertices_[i]));
}

void Mesh::ComputeNormals() {
  ComputeVertexNormals(vertices_, vertexCount_, indices_, indexCount_);
}

// Tests the mesh's triangles and keeps the nearest hit. The ray must be in the mesh's own space,
// and hit is written only when a triangle is met.
bool Mesh::Pick(const Vector3& o, const Vector3& d, Vector3* hit) const {
  bool found = false;
  float best = 0.0f;
  Polygon triangle;
  triangle.count = 3;
  for (int t = 0; t + 2 < indexCount_; t += 3) {
    for (int c = 0; c < 3; ++c) triangle.points[c] = Position(vertices_[indices_[t + c]]);
    const Vector3& p0 = triangle.points[0];
    // A triangle of no area has no plane to meet.
    if (!HasDirection(Vector3Cross(Vector3Sub(triangle.points[1], p0),
                                   Vector3Sub(triangle.points[2], p0))))
      continue;
    triangle.plane = PlaneFromPoints(p0, triangle.points[1], triangle.points[2]);
    const Plane& pl = triangle.plane;
    // Triangles are one-sided here: an origin more than 0.001 behind the plane skips the triangle,
    // and the margin still admits an origin lying on it.
    if (pl.a * o.x + pl.b * o.y + pl.c * o.z + pl.d < -0.001f) continue;
    Vector3 point;
    if (!PlaneIntersectRay(pl, o, d, point) || !triangle.Contains(point)) continue;
    const Vector3 off = Vector3Sub(point, o);
    // The squared distance orders hits the same way and saves a square root.
    const float distance = Vector3Dot(off, off);
    if (!found || distance < best) {
      found = true;
      best = distance;
      *hit = point;
    }
  }
  return found;
}

// Model

Model::Model() {
  box_.min = Vector3{};
  box_.max = Vector3{};
}

Model::~Model() { Free(); }

// The materials in the slots are borrowed from a library and are not freed here.
void Model::Free() {
  delete[] meshes_;
  MemoryManager::Free(slots_);
  meshes_ = nullptr;
  slots_ = nullptr;
  meshCount_ = slotCount_ = 0;
}

// True says that the file was opened, not that it was a valid model; when Read rejects the
// contents, the model keeps what it had.
bool Model::Load(const char* path) {
  PackStream stream;
  if (!stream.Open(path, kStreamRead)) return false;
  Read(stream);
  return true;
}

bool Model::LoadFromDisk(const char* path) {
  DiskFile file;
  if (!file.Open(path, kStreamRead)) return false;
  Read(file);
  return true;
}

bool Model::Read(Stream& stream) {
  unsigned char header[kms::kHeaderSize];
  if (stream.Read(header, kms::kHeaderSize) != kms::kHeaderSize) return false;
  if (header[0] != kms::kMagicLetter || std::memcmp(header + 1, kms::kMagic, 4) != 0) return false;
  const uint32_t meshCount = ReadU32(header + 5);
  const uint32_t slotCount = ReadU32(header + 9);
  // Every mesh takes its name length and block, every slot its name length.
  const long long least =
      static_cast<long long>(meshCount) * (kms::kNameLengthSize + kms::kMeshBlockSize) +
      static_cast<long long>(slotCount) * kms::kNameLengthSize;
  // Bounds both counts before they size an allocation. Three meshes and four slots need at least 3
  // x 102 + 4 x 2 = 314 bytes.
  if (least > BytesLeft(stream)) return false;

  // Everything is read aside and taken over only once the whole file has proved sound.
  Mesh* meshes = meshCount > 0 ? new Mesh[meshCount] : nullptr;
  MaterialSlot* slots = AllocArray<MaterialSlot>(static_cast<int>(slotCount), "MaterialSlot");
  bool ok = (meshCount == 0 || meshes != nullptr) && (slotCount == 0 || slots != nullptr);
  for (uint32_t i = 0; ok && i < meshCount; ++i) {
    ok = meshes[i].Read(stream);
    // Replaces the normals that came with the file.
    if (ok && computeNormals_) meshes[i].ComputeNormals();
  }
  for (uint32_t i = 0; ok && i < slotCount; ++i) {
    slots[i] = MaterialSlot();
    ok = ReadNameField(stream, slots[i].name, MaterialSlot::kMaxName);
  }
  if (!ok) {
    delete[] meshes;
    MemoryManager::Free(slots);
    return false;
  }

  Free();
  meshes_ = meshes;
  meshCount_ = static_cast<int>(meshCount);
  slots_ = slots;
  slotCount_ = static_cast<int>(slotCount);
  for (int i = 0; i < meshCount_; ++i) {
    BoxExtend(box_, meshes_[i].box_.min);
    BoxExtend(box_, meshes_[i].box_.max);
  }
  return true;
}

// A slot whose name the library lacks gets null. The pointers lead into the library's array, so
// the library must outlive its use here.
void Model::BindMaterials(MaterialLibrary& library) {
  for (int i = 0; i < slotCount_; ++i) slots_[i].material = library.Find(slots_[i].name);
}

// Callers check g_renderer first.
void Model::SetDrawStates() {
  g_renderer->SetRenderState(kStateCullMode, 1);
  g_renderer->SetRenderState(kStateDepthWrite, depth ? 1 : 0);
  g_renderer->SetRenderState(kStateDepthTest, depth ? 1 : 0);
  g_renderer->SetRenderState(kStateLighting, lighting ? 1 : 0);
  g_renderer->SetSamplerState(kSamplerAddress, 1);
  // Clears the texture left by earlier drawing, so a first group without a material is drawn
  // untextured.
  g_renderer->SetTexture(nullptr);
  g_renderer->SetVertexFormat(kModelVertexFormat);
  g_renderer->SetTransform(kTransformWorld, world);
}

// Draws the groups in file order, each starting where the last one ended: groups of 6 and 9
// indices start at 0 and 6. A group without a bound material is still drawn, with the texture that
// is current at that point.
void Model::DrawGroups(const Mesh& mesh) {
  int first = 0;
  for (int g = 0; g < mesh.groupCount_; ++g) {
    const MeshGroup& group = mesh.groups_[g];
    if (group.slot < static_cast<uint32_t>(slotCount_) && slots_[group.slot].material != nullptr)
      slots_[group.slot].material->Apply();
    const int count = static_cast<int>(group.indexCount);
    g_renderer->DrawIndexed16(kPrimTriangleList, mesh.vertices_, mesh.vertexCount_,
                              mesh.indices_ + first, count);
    first += count;
  }
}

void Model::Draw() {
  if (g_renderer == nullptr) return;
  SetDrawStates();
  for (int i = 0; i < meshCount_; ++i)
    if (meshes_[i].visible_) DrawGroups(meshes_[i]);
}

// Places each mesh by its own matrix combined with world, whereas Draw ignores the mesh matrices.
// Pick builds the same product, so a ray meets the meshes where this method shows them.
void Model::DrawWithMeshMatrices() {
  if (g_renderer == nullptr) return;
  SetDrawStates();
  for (int i = 0; i < meshCount_; ++i) {
    if (!meshes_[i].visible_) continue;
    Matrix4 placed;
    MatrixMultiply(meshes_[i].matrix_, placed, world);
    g_renderer->SetTransform(kTransformWorld, placed);
    DrawGroups(meshes_[i]);
  }
}

// Draws the meshes whole, hidden ones included, in one call per mesh without looking at groups or
// materials. Texture, depth and sampler states stay as the caller set them.
void Model::DrawPlain() {
  if (g_renderer == nullptr) return;
  g_renderer->SetRenderState(kStateCullMode, 1);
  g_renderer->SetRenderState(kStateLighting, 0);
  g_renderer->SetVertexFormat(kModelVertexFormat);
  g_renderer->SetTransform(kTransformWorld, world);
  for (int i = 0; i < meshCount_; ++i)
    g_renderer->DrawIndexed16(kPrimTriangleList, meshes_[i].vertices_, meshes_[i].vertexCount_,
                              meshes_[i].indices_, meshes_[i].indexCount_);
}

// Writes the mesh matrices into the vertices, after which Draw shows the meshes in place. The
// matrices keep their values, so a second call would move the vertices again.
void Model::BakeTransform() {
  for (int i = 0; i < meshCount_; ++i) {
    Mesh& mesh = meshes_[i];
    for (int v = 0; v < mesh.vertexCount_; ++v) {
      ModelVertex& vertex = mesh.vertices_[v];
      const Vector3 p = Vector3FromVector4(TransformPoint(mesh.matrix_, Position(vertex)));
      const Vector3 n = TransformDirection(mesh.matrix_, Vector3{vertex.nx, vertex.ny, vertex.nz});
      vertex.x = p.x;
      vertex.y = p.y;
      vertex.z = p.z;
      vertex.nx = n.x;
      vertex.ny = n.y;
      vertex.nz = n.z;
    }
    // The vertices have moved, so the box that Pick tests first must be made anew.
    mesh.RebuildBox();
  }
  UpdateBounds();
}

// Scales positions about the origin of the mesh's own space; normals and mesh matrices are not
// changed.
void Model::Scale(float sx, float sy, float sz) {
  for (int i = 0; i < meshCount_; ++i) {
    Mesh& mesh = meshes_[i];
    for (int v = 0; v < mesh.vertexCount_; ++v) {
      mesh.vertices_[v].x *= sx;
      mesh.vertices_[v].y *= sy;
      mesh.vertices_[v].z *= sz;
    }
    mesh.RebuildBox();
  }
  UpdateBounds();
}

// Covers the vertices as stored, hidden meshes included, without applying the mesh matrices.
void Model::UpdateBounds() {
  BoxReset(box_);
  for (int i = 0; i < meshCount_; ++i)
    for (int v = 0; v < meshes_[i].vertexCount_; ++v)
      BoxExtend(box_, Position(meshes_[i].vertices_[v]));
}

Box Model::GetWorldBox() const { return BoxTransformed(box_, world); }

// The first match in any letter case wins. The pointer leads into meshes_ and is dead after the
// next successful Read.
Mesh* Model::FindMesh(const char* name) {
  for (int i = 0; i < meshCount_; ++i)
    if (platform::EqualNoCase(meshes_[i].name_, name)) return &meshes_[i];
  return nullptr;
}

void Model::SetMeshVisible(const char* name, bool visible) {
  if (Mesh* mesh = FindMesh(name)) mesh->visible_ = visible;
}

void Model::SetMeshMatrix(const char* name, const Matrix4& matrix) {
  if (Mesh* mesh = FindMesh(name)) mesh->matrix_ = matrix;
}

// An unknown name gives a default Matrix4, so the result alone does not tell whether the mesh
// exists.
Matrix4 Model::GetMeshMatrix(const char* name) {
  if (Mesh* mesh = FindMesh(name)) return mesh->matrix_;
  return Matrix4();
}

// Takes the ray into each visible mesh's space through the inverse of its placement, which spares
// transforming the vertices. Returns null when nothing is hit.
Mesh* Model::Pick(const Vector3& origin, const Vector3& direction) {
  Mesh* kept = nullptr;
  float best = 0.0f;
  for (int i = 0; i < meshCount_; ++i) {
    Mesh& mesh = meshes_[i];
    if (!mesh.visible_) continue;
    Matrix4 placed;
    MatrixMultiply(mesh.matrix_, placed, world);
    Matrix4 inverse;
    MatrixInverse(placed, inverse);
    const Vector3 o = Vector3FromVector4(TransformPoint(inverse, origin));
    const Vector3 d = TransformDirection(inverse, direction);
    Vector3 hit;
    // The box test comes first because it is far cheaper than testing the triangles. A triangle
    // outside box_ can therefore be missed, so code that moves vertices must call RebuildBox.
    if (!RayHitsBox(mesh.box_, o, d) || !mesh.Pick(o, d, &hit)) continue;
    const Vector3 off = Vector3Sub(hit, o);
    const float distance = std::sqrt(Vector3Dot(off, off));
    if (kept == nullptr || distance < best) {
      kept = &mesh;
      best = distance;
    }
  }
  return kept;
}
