#pragma once
// The triangles of a scene's static model (the scene model, or a stand node's cover model), in
// world space. They do two jobs: drawn into the depth buffer they hide the 3D objects that stand
// behind the pictured scenery, and they are the surfaces that receive projected shadows
// (ShadowProjector).
//
// Each frame the scene calls GetMeshes once, then Draw or DrawFacing for each object; a face
// goes into the depth buffer at most once a frame however many objects it hides.

#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "graphics/Polygon.h"

class Camera;
class ConvexVolume;
class Model;

// One triangle: its corners and their plane (front where the corners turn clockwise), and its
// box.
struct CasterFace {
  Polygon polygon;
  Box box;
};

struct CasterMesh {
  Box box;
  std::vector<CasterFace> faces;  // one per index triple
  int vertexCount = 0;
  std::vector<float> positions;   // x, y, z per vertex
  std::vector<uint16_t> indices;  // the mesh's own, each below vertexCount
  std::vector<uint8_t> drawn;     // per face, set once it went into this frame's depth
};

class ShadowCasterSet : public EngineObject {
 public:
  ShadowCasterSet() = default;
  ShadowCasterSet(const ShadowCasterSet&) = delete;
  ShadowCasterSet& operator=(const ShadowCasterSet&) = delete;

  // Reads the .kms file through the file system and builds from it; false when the file is
  // not found (the caller drops the set).
  bool LoadModel(const char* path);
  // Replaces the meshes with the model's, mesh matrices baked in (the model's vertices are
  // changed by that).
  bool Build(Model& model);
  // Starts a frame: no face has been drawn yet.
  void GetMeshes();

  // Depth only, the faces not yet drawn this frame that face the camera and can hide something
  // inside the box from it. Blending is left as found; the blend mode ends as source alpha,
  // inverse source alpha.
  void Draw(const Camera& camera, const Box& box);
  // The same for every face facing the camera inside its view volume.
  void DrawFacing(const Camera& camera);
  // Every face, counter-clockwise ones culled, into the depth buffer without touching colour
  // (blending on, zero and one); the blend mode ends as source alpha, inverse source alpha.
  void DrawAll();

  int MeshCount() const { return static_cast<int>(meshes_.size()); }
  const CasterMesh& MeshAt(int i) const { return meshes_[i]; }
  // Faces over all meshes.
  int FaceCount() const;

 private:
  void SetDepthOnlyStates();
  // Appends each face of the mesh not yet drawn this frame whose plane value at the eye is at
  // least -0.001 and whose box passes `test`, and draws them in one call.
  template <typename BoxTest>
  void AppendAndDraw(CasterMesh& mesh, const Vector3& eye, BoxTest test);

  std::vector<CasterMesh> meshes_;
  std::vector<uint16_t> scratch_;  // as long as the longest index array
};

// The volume of what the eye sees through the box, its inside in front of every plane: the
// planes from the eye through the box's outline as seen from the eye.
void VolumeThroughBox(const Vector3& eye, const Box& box, ConvexVolume& volume);
