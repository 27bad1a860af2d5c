/*
 * Copies a model's triangles into its own arrays with a plane and a box for each, then submits
 * chosen ones to the renderer by index. Draw and DrawFacing differ only in the box test they hand
 * to AppendAndDraw, which collects the passing faces of a mesh in the shared scratch_ array and
 * marks them in `drawn`. GetMeshes clears those marks, while DrawAll neither reads nor sets them.
 * Build sizes the arrays, so it has to come before any drawing.
 */
#include "graphics/ShadowCasterSet.h"

#include <cmath>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "graphics/Camera.h"
#include "graphics/ConvexVolume.h"
#include "graphics/Model.h"

namespace {

// A face seen almost edge-on still counts as facing: a plane value of -0.0005 at the eye is kept,
// -0.002 is not.
constexpr float kFacingTolerance = -0.001f;

// Boxes that merely touch count as overlapping, so a box with no thickness can still be hit.
bool BoxesOverlap(const Box& a, const Box& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
         a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// Slides the corner along its line of sight, which leaves its direction from the eye unchanged.
// From an eye at the origin, (3, 0, 4) is 5 away; a distance of 2.5 gives the scale 0.5 and the
// point (1.5, 0, 2). A corner at the eye has no direction and is returned as it is.
Vector3 MovedToDistance(const Vector3& eye, const Vector3& corner, float distance) {
  const Vector3 along = Vector3Sub(corner, eye);
  const float length = std::sqrt(Vector3Dot(along, along));
  if (!(length > 0.0f)) return corner;
  const float scale = distance / length;
  return Vector3{eye.x + along.x * scale, eye.y + along.y * scale, eye.z + along.z * scale};
}

}  // namespace

void VolumeThroughBox(const Vector3& eye, const Box& box, ConvexVolume& volume) {
  const Vector3& lo = box.min;
  const Vector3& hi = box.max;
  Polygon outline;
  if (hi.y > lo.y && hi.z > lo.z && hi.x > lo.x) {
    const Vector3 corners[8] = {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z},
                                {lo.x, hi.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                                {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}};
    // Brought to one distance from the eye, the corners show the box's outline as the eye sees
    // it when looked at along the plane of the first three.
    float nearest = 0.0f;
    for (int i = 0; i < 8; ++i) {
      const Vector3 d = Vector3Sub(corners[i], eye);
      const float distance = std::sqrt(Vector3Dot(d, d));
      if (i == 0 || distance < nearest) nearest = distance;
    }
    for (int i = 0; i < 8; ++i) outline.points[i] = MovedToDistance(eye, corners[i], nearest);
    outline.count = 8;
    // ReduceToOutline needs both the count and this plane, whose normal is the direction it looks
    // along. Corners 0, 1 and 2 all lie on the box's low x side.
    outline.plane = PlaneFromPoints(outline.points[0], outline.points[1], outline.points[2]);
    outline.ReduceToOutline();
  } else {
    // A flat box is its own outline: the four corners in its plane, as a loop. A box flat in x
    // takes this way too, since its eight corners would coincide in pairs.
    Vector3* p = outline.points;
    // The negated comparison also sends a box whose y limits are reversed this way. These
    // four-point loops do not repeat their first point, unlike a loop closed by ReduceToOutline.
    if (!(hi.y > lo.y)) {
      p[0] = {lo.x, lo.y, lo.z};
      p[1] = {lo.x, lo.y, hi.z};
      p[2] = {hi.x, lo.y, hi.z};
      p[3] = {hi.x, lo.y, lo.z};
    } else if (!(hi.z > lo.z)) {
      p[0] = {lo.x, lo.y, lo.z};
      p[1] = {lo.x, hi.y, lo.z};
      p[2] = {hi.x, hi.y, lo.z};
      p[3] = {hi.x, lo.y, lo.z};
    } else {
      p[0] = {lo.x, lo.y, lo.z};
      p[1] = {lo.x, lo.y, hi.z};
      p[2] = {lo.x, hi.y, hi.z};
      p[3] = {lo.x, hi.y, lo.z};
    }
    outline.count = 4;
  }
  const int n = outline.count;
  // Which way the outline winds seen from the eye decides which side of its planes is inside.
  if (n >= 3) {
    // The last three points are distinct corners in either form of loop: A B C D A gives C, D, A,
    // and A B C D gives B, C, D.
    const Plane last = PlaneFromPoints(outline.points[n - 3], outline.points[n - 2],
                                       outline.points[n - 1]);
    // An eye on the plane, or within 0.001 of it, counts as not behind and takes the unreversed
    // call below.
    if (PointSide(eye, last) == -1) {
      volume.FromPolygonReversed(eye, outline.points, n);
      return;
    }
  }
  volume.FromPolygon(eye, outline.points, n);
}

// The model can be a local because Build copies all it needs. When loading fails, the meshes of an
// earlier build stay in place.
bool ShadowCasterSet::LoadModel(const char* path) {
  Model model;
  if (!model.Load(path)) return false;
  return Build(model);
}

bool ShadowCasterSet::Build(Model& model) {
  meshes_.clear();
  scratch_.clear();
  // Baking comes before anything is read, so that the boxes, positions and planes below are all in
  // world space and can be drawn with no world matrix of their own.
  model.BakeTransform();
  size_t longest = 0;
  meshes_.resize(static_cast<size_t>(model.MeshCount()));
  for (int m = 0; m < model.MeshCount(); ++m) {
    const Mesh& source = *model.MeshAt(m);
    // This reference stays valid through the loop because meshes_ got its full size beforehand.
    CasterMesh& mesh = meshes_[m];
    mesh.box = source.Bounds();
    mesh.vertexCount = source.VertexCount();
    mesh.positions.resize(static_cast<size_t>(mesh.vertexCount) * 3);
    for (int v = 0; v < mesh.vertexCount; ++v) {
      const ModelVertex& vertex = source.Vertices()[v];
      mesh.positions[3 * v] = vertex.x;
      mesh.positions[3 * v + 1] = vertex.y;
      mesh.positions[3 * v + 2] = vertex.z;
    }
    // The model has checked every index against its vertices.
    mesh.indices.assign(source.Indices(), source.Indices() + source.IndexCount());
    // Indices beyond the last whole triple make no face: 7 indices give 2.
    const int faceCount = source.IndexCount() / 3;
    mesh.faces.resize(static_cast<size_t>(faceCount));
    // Faces start unmarked, so a freshly built set can be drawn without a call to GetMeshes.
    mesh.drawn.assign(static_cast<size_t>(faceCount), 0);
    for (int f = 0; f < faceCount; ++f) {
      CasterFace& face = mesh.faces[f];
      face.polygon.count = 3;
      for (int k = 0; k < 3; ++k) {
        const int index = mesh.indices[3 * f + k];
        face.polygon.points[k] = Vector3{mesh.positions[3 * index], mesh.positions[3 * index + 1],
                                         mesh.positions[3 * index + 2]};
        BoxExtend(face.box, face.polygon.points[k]);
      }
      face.polygon.plane =
          PlaneFromPoints(face.polygon.points[0], face.polygon.points[1], face.polygon.points[2]);
    }
    if (mesh.indices.size() > longest) longest = mesh.indices.size();
  }
  // AppendAndDraw fills this array from the start for each mesh and does not check its length.
  // Meshes with 30 and 12 indices need room for 30.
  scratch_.resize(longest);
  return true;
}

// ShadowProjector sizes its list of receiving polygons by this number, so the set must be built
// before the projector is created for it.
int ShadowCasterSet::FaceCount() const {
  int count = 0;
  for (const CasterMesh& mesh : meshes_) count += static_cast<int>(mesh.faces.size());
  return count;
}

// Without this call, faces marked in an earlier frame would be skipped for good.
void ShadowCasterSet::GetMeshes() {
  for (CasterMesh& mesh : meshes_) mesh.drawn.assign(mesh.faces.size(), 0);
}

// Callers check g_renderer first. Blending is not touched here, so what happens to the colour
// buffer depends on the state set before, whereas DrawAll sets its own.
void ShadowCasterSet::SetDepthOnlyStates() {
  g_renderer->SetRenderState(kStateCullMode, 0);
  g_renderer->SetRenderState(kStateDepthWrite, 1);
  g_renderer->SetRenderState(kStateDepthTest, 1);
  g_renderer->SetRenderState(kStateLighting, 0);
  g_renderer->SetTexture(nullptr);
  g_renderer->SetTransform(kTransformWorld, Matrix4());
  g_renderer->SetVertexFormat(kVertexPosition);
}

template <typename BoxTest>
void ShadowCasterSet::AppendAndDraw(CasterMesh& mesh, const Vector3& eye, BoxTest test) {
  int used = 0;
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    if (mesh.drawn[f] != 0) continue;
    const CasterFace& face = mesh.faces[f];
    // The plane test comes first because it is cheaper than the box test. A face refused here
    // stays unmarked, so a later call in the same frame with another box can still draw it.
    if (PlaneValue(face.polygon.plane, eye) < kFacingTolerance || !test(face.box)) continue;
    // Each face appends once a frame, so a mesh never appends more than its own indices.
    for (int k = 0; k < 3; ++k) scratch_[used++] = mesh.indices[3 * f + k];
    mesh.drawn[f] = 1;
  }
  if (used == 0) return;
  // The whole vertex array is passed along because the collected indices still count from the
  // mesh's first vertex.
  g_renderer->DrawIndexed16(kPrimTriangleList, mesh.positions.data(), mesh.vertexCount,
                            scratch_.data(), used);
}

void ShadowCasterSet::Draw(const Camera& camera, const Box& box) {
  if (g_renderer == nullptr) return;
  SetDepthOnlyStates();
  const Vector3& eye = camera.position;
  // Height is not compared, so an eye inside the box comes this way too; from there the box has no
  // outline to look through.
  if (eye.x >= box.min.x && eye.x <= box.max.x && eye.z >= box.min.z && eye.z <= box.max.z) {
    // Standing over or under the box: whatever lies above or below it may hide it.
    Box grown = box;
    BoxGrow(grown, 0.0f, 1000.0f, 0.0f);
    for (CasterMesh& mesh : meshes_) {
      if (!BoxesOverlap(mesh.box, grown)) continue;
      AppendAndDraw(mesh, eye, [&grown](const Box& b) { return BoxesOverlap(b, grown); });
    }
  } else {
    ConvexVolume through;
    VolumeThroughBox(eye, box, through);
    const ConvexVolume& view = camera.volume;
    for (CasterMesh& mesh : meshes_) {
      // One test of the mesh's box can spare the tests of all its faces. The view volume is
      // applied only face by face.
      if (!through.TestBox(mesh.box)) continue;
      AppendAndDraw(mesh, eye,
                    [&](const Box& b) { return through.TestBox(b) && view.TestBox(b); });
    }
  }
  g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
}

// It shares the marks with Draw, so a face drawn here is not drawn again for a single object later
// in the frame.
void ShadowCasterSet::DrawFacing(const Camera& camera) {
  if (g_renderer == nullptr) return;
  SetDepthOnlyStates();
  const ConvexVolume& view = camera.volume;
  for (CasterMesh& mesh : meshes_) {
    if (!view.TestBox(mesh.box)) continue;
    AppendAndDraw(mesh, camera.position, [&view](const Box& b) { return view.TestBox(b); });
  }
  g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
}

void ShadowCasterSet::DrawAll() {
  if (g_renderer == nullptr) return;
  g_renderer->SetRenderState(kStateCullMode, 1);
  g_renderer->SetRenderState(kStateDepthWrite, 1);
  g_renderer->SetRenderState(kStateDepthTest, 1);
  g_renderer->SetRenderState(kStateLighting, 0);
  g_renderer->SetRenderState(kStateAlphaBlend, 1);
  // Zero times the new colour plus one times the old leaves the picture as it was, while depth is
  // still written.
  g_renderer->SetBlendMode(kBlendZero, kBlendOne);
  g_renderer->SetTexture(nullptr);
  g_renderer->SetTransform(kTransformWorld, Matrix4());
  g_renderer->SetVertexFormat(kVertexPosition);
  for (CasterMesh& mesh : meshes_) {
    // A mesh can have vertices and no indices; it makes no draw call.
    if (mesh.indices.empty()) continue;
    g_renderer->DrawIndexed16(kPrimTriangleList, mesh.positions.data(), mesh.vertexCount,
                              mesh.indices.data(), static_cast<int>(mesh.indices.size()));
  }
  g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
}
