#pragma once
// One picture on one face of a panorama cube (edge 9.9 units, centred on the origin, seen from
// inside): a .kim or .kan picture laid out in cube space so that a picture placed at pixel
// (x, y) of the 768 x 768 face covers exactly that rectangle of the face, with the box the
// view culling tests it by.
//
// Faces: 0 north (z = +4.95), 1 west (x = -4.95), 2 south (z = -4.95), 3 east (x = +4.95),
// 4 top (y = +4.95), 5 bottom (y = -4.95). Each is built as face 0 and turned by its face
// matrix.

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "graphics/QuadMesh.h"

class AnimatedImage;
class Stream;
class TiledImage;

// Half the cube's edge, and the cube-space length of one face pixel (9.9 / 768). Layout and
// PanoramaRectToQuad use these same floats, so a picture and the rectangle it was placed on
// give identical corners.
constexpr float kPanoramaHalfEdge = 4.95f;
constexpr float kPanoramaPixel = 0.012890625f;

// The turns from face 0 to each face, built once (on first use) over MatrixRotationAxis.
class PanoramaFaceMatrices {
 public:
  // Face 0 to 5; face 0, and any face out of range, gives the identity.
  static const Matrix4& Of(int face);
};

// The cube-space corners of the pixel rectangle (x0, y0) - (x1, y1) on a face: top-left,
// top-right, bottom-right, bottom-left. Hotspots are placed with it.
void PanoramaRectToQuad(int face, int x0, int y0, int x1, int y1, Vector3 out[4]);

class PanoramaFace : public EngineObject {
 public:
  PanoramaFace() = default;
  ~PanoramaFace() { Free(); }
  PanoramaFace(const PanoramaFace&) = delete;
  PanoramaFace& operator=(const PanoramaFace&) = delete;

  // Reads the face record and the picture after it, and lays the picture out on face `face`.
  // False when the record itself is cut short. A picture that does not parse leaves the face
  // with an empty picture and an empty mesh; the stream may then stop anywhere inside it.
  bool Load(Stream& stream, int face);
  // Turns the mesh about the y axis (MatrixRotationAxis's sense) and takes the bounds anew.
  void RotateY(float angle);
  void Draw();
  void Free();

  bool IsAnimated() const { return animated_; }
  // Null unless the face holds that kind of picture.
  TiledImage* Image() const { return image_; }
  AnimatedImage* Animation() const { return animation_; }
  const QuadMesh& Mesh() const { return mesh_; }
  const Box& Bounds() const { return bounds_; }

 private:
  // The box of every vertex: the mesh's first and second-to-last vertices alone span no box
  // once a face is turned by anything but quarter turns.
  void UpdateBounds();

  bool animated_ = false;
  TiledImage* image_ = nullptr;
  AnimatedImage* animation_ = nullptr;
  QuadMesh mesh_;
  Box bounds_;
};
