#pragma once
// A panorama file (.kpn): node 0 is the cube of six face pictures a panorama node stands in;
// nodes 1 and up are named overlays (an opened door, a lit lamp) drawn over the same faces
// while shown, or drawn by name in front of everything. Node 0's pictures are read with the
// file; an overlay's stay as the file's compressed bytes until it is first shown or drawn.

#include "core/MemoryFile.h"
#include "core/MemoryManager.h"
#include "graphics/KpnFormat.h"
#include "graphics/PanoramaFace.h"

class Camera;
class PanoramaCameras;
class Stream;

class PanoramaNode : public EngineObject {
 public:
  PanoramaNode() = default;
  ~PanoramaNode();
  PanoramaNode(const PanoramaNode&) = delete;
  PanoramaNode& operator=(const PanoramaNode&) = delete;

  // Reads the name, the node record and the face data. Node 0 (`first`) parses its faces at
  // once and is shown; any other node keeps its face data for LoadFaces. False when the node
  // is cut short or its face data is larger than what is left of the stream: the reading of
  // the file ends there.
  bool Load(Stream& stream, bool first);
  // Parses the kept face data once; later calls do nothing.
  void LoadFaces();

  const char* Name() const { return name_; }
  // Null where the node has no picture for that face.
  PanoramaFace* Face(int face) const {
    return face >= 0 && face < kpn::kFaces ? faces_[face] : nullptr;
  }
  bool IsShown() const { return shown_; }
  void SetShown(bool on) { shown_ = on; }
  bool IsLoaded() const { return loaded_; }

 private:
  char name_[kpn::kMaxNameLength + 1] = {};
  PanoramaFace* faces_[kpn::kFaces] = {};
  MemoryFile faceData_;
  bool shown_ = false;
  bool loaded_ = false;
};

class PanoramaNodeSet : public EngineObject {
 public:
  PanoramaNodeSet() = default;
  ~PanoramaNodeSet() { Free(); }
  PanoramaNodeSet(const PanoramaNodeSet&) = delete;
  PanoramaNodeSet& operator=(const PanoramaNodeSet&) = delete;

  // Through the file system; false only when the file is not found.
  bool Load(const char* path);
  // True at once when the set is already loaded. False, with the set empty, when the magic
  // does not match. A node that is cut short or states more face data than the stream holds
  // ends the reading: node 0 keeps what its pictures gave, an overlay is dropped with every
  // node after it.
  bool LoadFromStream(Stream& stream);
  void Free();

  // The first node, node 0 included, whose name equals `name` in any case; -1 when none does.
  int FindNode(const char* name) const;
  // Showing an overlay for the first time reads its pictures. An index out of range does
  // nothing.
  void ShowNode(int index, bool on);
  // Turns every face of the node about the y axis by `angle` radians from where it stands.
  void RotateNode(float angle, int index);

  // Through the cube camera. The caller sets the states (no culling, no depth, no lighting)
  // and the camera's transforms (its projection, identity world, the inverse of its world
  // matrix as view) and rebuilds its view volume; drawing sets only the vertex format, besides
  // what each picture sets for itself.
  void DrawVisible(const PanoramaCameras& cameras);
  // Every face of node 0 in the camera's view volume, each followed by the same face of every
  // shown overlay that is in view too. An overlay face over a culled or missing face of node 0
  // is not drawn.
  void DrawVisibleIn(const Camera& camera);
  // The same for the overlays named `name`, shown or not (node 0 never), reading their
  // pictures when they were not read yet: front layers.
  void DrawNamed(const PanoramaCameras& cameras, const char* name);
  void DrawNamedIn(const Camera& camera, const char* name);

  int NodeCount() const { return nodeCount_; }
  bool IsLoaded() const { return loaded_; }
  // Null out of range.
  PanoramaNode* Node(int index) const {
    return index >= 0 && index < nodeCount_ ? &nodes_[index] : nullptr;
  }

 private:
  PanoramaNode* nodes_ = nullptr;  // new[]: the count sits in front
  int nodeCount_ = 0;
  bool loaded_ = false;
};
