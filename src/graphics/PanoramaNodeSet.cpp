/*
 * Reads a panorama's nodes from one stream and draws them face by face. LoadFromStream checks the
 * header, then lets the nodes read themselves in file order, since a node's start is known only
 * once the one before has been read. ShowNode and DrawNamedIn parse an overlay's kept bytes on
 * demand through LoadFaces. Both drawing paths set the vertex format first and skip faces outside
 * the camera's volume; with depth off, as the caller sets it, later draws cover earlier ones.
 */
#include "graphics/PanoramaNodeSet.h"

#include <cstring>

#include "core/LittleEndian.h"
#include "core/PackStream.h"
#include "core/Stream.h"
#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "graphics/Camera.h"
#include "graphics/PanoramaCameras.h"
#include "platform/AsciiCase.h"

bool PanoramaNode::Load(Stream& stream, bool first) {
  unsigned char b[2];
  if (stream.Read(b, 2) != 2) return false;
  const int length = ReadU16(b);
  if (length > BytesLeft(stream)) return false;
  const int kept = length < kpn::kMaxNameLength ? length : kpn::kMaxNameLength;
  if (stream.Read(name_, kept) != kept) return false;
  name_[kept] = '\0';
  // The part of a long name that was not kept is stepped over, so that the node record is read
  // from its true start.
  stream.Seek(length - kept, kSeekCur);

  unsigned char record[kpn::kNodeRecordSize];
  if (stream.Read(record, kpn::kNodeRecordSize) != kpn::kNodeRecordSize) return false;
  const uint32_t size = ReadU32(record);
  // Flagged faces get their objects now, even in an overlay, so Face tells which faces exist
  // before their pictures are parsed.
  for (int f = 0; f < kpn::kFaces; ++f)
    if (record[kpn::kFlagsOffset + f] != 0) faces_[f] = new PanoramaFace;
  // Measured before the pictures move the stream. The unsigned comparison also turns away sizes
  // too large for an int, so the casts below are reached only by sizes that fit.
  const bool fits = size <= static_cast<uint32_t>(BytesLeft(stream));

  if (!first) return fits && faceData_.LoadFrom(stream, static_cast<int>(size));
  // A picture that stops early leaves the stream anywhere inside the face data: the next node
  // starts where the record says, not where the pictures ended.
  const int start = stream.Tell();
  for (int f = 0; f < kpn::kFaces; ++f)
    if (faces_[f] != nullptr) faces_[f]->Load(stream, f);
  loaded_ = true;
  shown_ = true;
  if (!fits) return false;
  stream.Seek(start + static_cast<int>(size), kSeekSet);
  return true;
}

void PanoramaNode::LoadFaces() {
  if (loaded_) return;
  // Unflagged faces take no bytes, so parsing the others in index order from the start of the data
  // finds each record in turn.
  faceData_.Seek(0, kSeekSet);
  for (int f = 0; f < kpn::kFaces; ++f)
    if (faces_[f] != nullptr) faces_[f]->Load(faceData_, f);
  loaded_ = true;
}

PanoramaNode::~PanoramaNode() {
  // The pictures and meshes go first, then (as a member) the face data.
  for (PanoramaFace* face : faces_) delete face;
}

bool PanoramaNodeSet::Load(const char* path) {
  PackStream stream;
  if (!stream.Open(path, kStreamRead)) return false;
  LoadFromStream(stream);
  return true;
}

bool PanoramaNodeSet::LoadFromStream(Stream& stream) {
  if (loaded_) return true;
  unsigned char header[kpn::kHeaderSize];
  if (stream.Read(header, kpn::kHeaderSize) != kpn::kHeaderSize) return false;
  if (header[0] != kpn::kMagicLetter || std::memcmp(header + 1, kpn::kMagic, 4) != 0)
    return false;
  // No more nodes than the rest of the stream has room for, however many the header counts.
  int count = ReadU16(header + 5);
  const int room = BytesLeft(stream) / kpn::kMinNodeSize;
  if (count > room) count = room;

  Free();
  if (count > 0) nodes_ = new PanoramaNode[count];
  if (nodes_ == nullptr) count = 0;
  int read = 0;
  // Here read counts the nodes kept: if node 2 of 4 fails, it stays 2 and nodes 0 and 1 remain,
  // while the array's other entries stay out of reach until Free.
  while (read < count) {
    const bool whole = nodes_[read].Load(stream, read == 0);
    // Node 0 stays with what its pictures gave; an overlay that did not read whole is dropped.
    if (whole || read == 0) ++read;
    if (!whole) break;
  }
  nodeCount_ = read;
  loaded_ = true;
  return true;
}

void PanoramaNodeSet::Free() {
  delete[] nodes_;
  nodes_ = nullptr;
  nodeCount_ = 0;
  loaded_ = false;
}

int PanoramaNodeSet::FindNode(const char* name) const {
  if (name == nullptr) return -1;
  for (int i = 0; i < nodeCount_; ++i)
    if (platform::EqualNoCase(nodes_[i].Name(), name)) return i;
  return -1;
}

void PanoramaNodeSet::ShowNode(int index, bool on) {
  PanoramaNode* node = Node(index);
  if (node == nullptr) return;
  node->SetShown(on);
  if (on) node->LoadFaces();
}

void PanoramaNodeSet::RotateNode(float angle, int index) {
  PanoramaNode* node = Node(index);
  if (node == nullptr) return;
  for (int f = 0; f < kpn::kFaces; ++f)
    if (node->Face(f) != nullptr) node->Face(f)->RotateY(angle);
}

namespace {

bool SetFaceFormat() {
  if (g_renderer == nullptr) return false;
  g_renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
  return true;
}

bool InView(const Camera& camera, const PanoramaFace* face) {
  return face != nullptr && camera.volume.TestBox(face->Bounds());
}

}  // namespace

void PanoramaNodeSet::DrawVisible(const PanoramaCameras& cameras) {
  DrawVisibleIn(cameras.cubeCamera);
}

void PanoramaNodeSet::DrawVisibleIn(const Camera& camera) {
  if (nodeCount_ == 0 || !SetFaceFormat()) return;
  // Faces form the outer loop so that overlays follow directly on the base face they cover, in
  // node order.
  for (int f = 0; f < kpn::kFaces; ++f) {
    PanoramaFace* base = nodes_[0].Face(f);
    if (!InView(camera, base)) continue;
    base->Draw();
    for (int n = 1; n < nodeCount_; ++n) {
      PanoramaFace* over = nodes_[n].Face(f);
      if (nodes_[n].IsShown() && InView(camera, over)) over->Draw();
    }
  }
}

void PanoramaNodeSet::DrawNamed(const PanoramaCameras& cameras, const char* name) {
  DrawNamedIn(cameras.cubeCamera, name);
}

void PanoramaNodeSet::DrawNamedIn(const Camera& camera, const char* name) {
  if (nodeCount_ == 0 || name == nullptr || !SetFaceFormat()) return;
  for (int f = 0; f < kpn::kFaces; ++f) {
    for (int n = 1; n < nodeCount_; ++n) {
      PanoramaNode& node = nodes_[n];
      if (node.Face(f) == nullptr || !platform::EqualNoCase(node.Name(), name)) continue;
      // Loading comes before the view test because the bounds are taken from the mesh that the
      // load builds.
      node.LoadFaces();
      if (InView(camera, node.Face(f))) node.Face(f)->Draw();
    }
  }
}
