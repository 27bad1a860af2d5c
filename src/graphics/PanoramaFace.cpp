/*
 * Turns one stored picture into a textured mesh on a cube face. Load reads a short record, then a
 * still or an animated picture, builds the mesh in pixel units, shrinks it to cube units on face 0
 * and turns it with that face's matrix. The bounds are retaken whenever a finished mesh has moved,
 * because view culling reads them. PanoramaRectToQuad does matching arithmetic for a bare
 * rectangle.
 */
#include "graphics/PanoramaFace.h"

#include "core/LittleEndian.h"
#include "core/Stream.h"
#include "graphics/AnimatedImage.h"
#include "graphics/KpnFormat.h"
#include "graphics/TiledImage.h"

namespace {

constexpr float kQuarterTurn = 1.5707964f;

struct Turns {
  Turns() {
    const Vector3 y{0, 1, 0};
    const Vector3 x{1, 0, 0};
    // This turn takes face 0's centre (0, 0, 4.95) to (-4.95, 0, 0), the middle of the west face.
    m[1] = MatrixRotationAxis(y, kQuarterTurn);
    m[2] = MatrixRotationAxis(y, 2 * kQuarterTurn);
    m[3] = MatrixRotationAxis(y, 3 * kQuarterTurn);
    m[4] = MatrixRotationAxis(x, kQuarterTurn);
    m[5] = MatrixRotationAxis(x, -kQuarterTurn);
  }
  Matrix4 m[kpn::kFaces];  // m[0] stays the identity
};

}  // namespace

const Matrix4& PanoramaFaceMatrices::Of(int face) {
  static const Turns matrices;
  return matrices.m[face >= 0 && face < kpn::kFaces ? face : 0];
}

void PanoramaRectToQuad(int face, int x0, int y0, int x1, int y1, Vector3 out[4]) {
  const float left = static_cast<float>(x0) * kPanoramaPixel - kPanoramaHalfEdge;
  const float right = static_cast<float>(x1) * kPanoramaPixel - kPanoramaHalfEdge;
  const float top = kPanoramaHalfEdge - static_cast<float>(y0) * kPanoramaPixel;
  const float bottom = kPanoramaHalfEdge - static_cast<float>(y1) * kPanoramaPixel;
  out[0] = {left, top, kPanoramaHalfEdge};
  out[1] = {right, top, kPanoramaHalfEdge};
  out[2] = {right, bottom, kPanoramaHalfEdge};
  out[3] = {left, bottom, kPanoramaHalfEdge};
  if (face == 0) return;
  for (int i = 0; i < 4; ++i) out[i] = TransformDirection(PanoramaFaceMatrices::Of(face), out[i]);
}

bool PanoramaFace::Load(Stream& stream, int face) {
  Free();
  unsigned char record[kpn::kFaceRecordSize];
  if (stream.Read(record, kpn::kFaceRecordSize) != kpn::kFaceRecordSize) return false;
  animated_ = record[0] != 0;
  const int x = ReadU16(record + 1);
  const int y = ReadU16(record + 3);
  if (animated_) {
    animation_ = new AnimatedImage;
    animation_->LoadFromStream(stream);
    mesh_.BuildFromAnimatedImage(*animation_, true, kPanoramaHalfEdge, 1, 1, 1, 1);
  } else {
    image_ = new TiledImage;
    image_->Read(stream);
    image_->Upload(true);
    mesh_.BuildFromImage(*image_, true, kPanoramaHalfEdge, 1, 1, 1, 1);
  }
  // The offset is still in pixels here, so it must come before the scaling; y is negated because
  // picture rows run down while cube y runs up. A picture at x = 384 gets its left edge at 384 *
  // 0.012890625 - 4.95 = 0, mid-face.
  if (x != 0 || y != 0)
    mesh_.Translate(static_cast<float>(x), -static_cast<float>(y), 0.0f);
  mesh_.Scale(kPanoramaPixel, kPanoramaPixel, 1.0f);
  mesh_.Translate(-kPanoramaHalfEdge, kPanoramaHalfEdge, 0.0f);
  if (face != 0) mesh_.Transform(PanoramaFaceMatrices::Of(face));
  UpdateBounds();
  return true;
}

void PanoramaFace::RotateY(float angle) {
  mesh_.Transform(MatrixRotationAxis({0, 1, 0}, angle));
  UpdateBounds();
}

void PanoramaFace::UpdateBounds() {
  BoxReset(bounds_);
  const QuadVertex* v = mesh_.Vertices();
  for (int i = 0; i < mesh_.VertexCount(); ++i) BoxExtend(bounds_, {v[i].x, v[i].y, v[i].z});
}

void PanoramaFace::Draw() {
  // Load makes one kind of picture after Free has cleared both, so one branch runs, or neither
  // before a load.
  if (animation_ != nullptr) animation_->Draw(mesh_);
  if (image_ != nullptr) image_->Draw(mesh_);
}

void PanoramaFace::Free() {
  delete animation_;
  animation_ = nullptr;
  delete image_;
  image_ = nullptr;
  mesh_.CopyFrom(QuadMesh());
  BoxReset(bounds_);
}
