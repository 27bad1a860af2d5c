#include "graphics/ShadowProjector.h"

#include <cmath>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RenderTarget.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "core/Bitmap.h"
#include "graphics/Camera.h"
#include "graphics/Model.h"
#include "graphics/ShadowCasterSet.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFacingTolerance = -0.001f;
// How far the receiving polygons are lifted off their faces, so that they pass the depth test.
constexpr float kLift = 0.05f;
// How far behind a directional light's caster the light is placed.
constexpr float kDirectionalDistance = 1000.0f;
static_assert(sizeof(Vector3) == 3 * sizeof(float), "polygon points are drawn as positions");

// Maps clip space to texture space with the divide left to the caller: u = x / z, v = y / z,
// z carrying w.
Matrix4 TextureBias() {
  Matrix4 b;
  for (float& e : b.m) e = 0.0f;
  b.At(0, 0) = 0.5f;
  b.At(1, 1) = -0.5f;
  b.At(3, 0) = 0.5f;
  b.At(3, 1) = 0.5f;
  b.At(3, 2) = 1.0f;
  b.At(3, 3) = 1.0f;
  return b;
}

// A size x size 24-bit bitmap of one colour, or the grey ramp (i + j) 255 / (2 size) of row i,
// column j.
bool FillBitmap(Bitmap& bitmap, int size, const uint8_t* bgr) {
  if (size <= 0 || !bitmap.Create(size, size, 24)) return false;
  for (int i = 0; i < size; ++i) {
    unsigned char* p = bitmap.Row(i);
    for (int j = 0; j < size; ++j, p += 3) {
      if (bgr != nullptr) {
        p[0] = bgr[0];
        p[1] = bgr[1];
        p[2] = bgr[2];
      } else {
        const auto grey = static_cast<unsigned char>((i + j) * 255 / (2 * size));
        p[0] = p[1] = p[2] = grey;
      }
    }
  }
  return true;
}

}  // namespace

bool ComputeLightProjection(const Vector3& light, const Model& model, Matrix4& projection,
                            Matrix4& view, Vector3& centre) {
  const Box box = model.GetWorldBox();
  const Vector3 extent = Vector3Sub(box.max, box.min);
  const float size = std::sqrt(Vector3Dot(extent, extent));
  const Vector3 middle{box.min.x + extent.x / 2.0f, box.min.y + extent.y / 2.0f,
                       box.min.z + extent.z / 2.0f};
  const float radius = size / 2.0f;
  const Vector3 toCentre = Vector3Sub(middle, light);
  const float distance = std::sqrt(Vector3Dot(toCentre, toCentre));
  const float fieldOfView =
      2.4f * std::asin(radius / std::sqrt(distance * distance + radius * radius));
  // From d < 0.27 r on the angle reaches a half turn and the projection turns inside out; a
  // light at the centre gives no angle at all.
  if (!(fieldOfView > 0.0f && fieldOfView < kPi)) return false;
  const Matrix4 world = std::fabs(toCentre.y) >= 0.999f * distance
                            ? MatrixLookAtWithUp(light, middle, Vector3{0.0f, 0.0f, 1.0f})
                            : MatrixLookAt(light, middle);
  MatrixInverse(world, view);
  MatrixPerspective(projection, fieldOfView, 1.0f, 0.5f, 10000.0f);
  centre = middle;
  return true;
}

ShadowProjector::~ShadowProjector() { Release(); }

void ShadowProjector::Release() {
  // The render target does not own its texture and goes first.
  ReleaseRenderer(renderTarget_);
  ReleaseRenderer(shadowTexture_);
  ReleaseRenderer(colorTexture_);
  renderTarget_ = nullptr;
  shadowTexture_ = nullptr;
  colorTexture_ = nullptr;
}

void ShadowProjector::Create(ShadowCasterSet* receivers, int size, bool useRenderTarget,
                             float red, float green, float blue, bool depthWrite) {
  receivers_ = receivers;
  size_ = size;
  depthWrite_ = depthWrite;
  Release();
  count_ = 0;
  polygons_.assign(static_cast<size_t>(receivers != nullptr ? receivers->FaceCount() : 0),
                   Polygon());
  if (g_renderer == nullptr) return;

  bool target = useRenderTarget;
  TextureDx8* texture = nullptr;
  if (!g_renderer->CreateTexture(&texture, size, size, target ? kTextureRenderTarget : 0u)) {
    texture = nullptr;
    if (target) {
      target = false;
      if (!g_renderer->CreateTexture(&texture, size, size, 0u)) texture = nullptr;
    }
  }
  shadowTexture_ = texture;
  if (shadowTexture_ != nullptr) {
    if (target) {
      if (!g_renderer->CreateRenderTarget(&renderTarget_, shadowTexture_)) renderTarget_ = nullptr;
    } else {
      Bitmap ramp;
      if (FillBitmap(ramp, size, nullptr)) shadowTexture_->Upload(ramp);
    }
  }

  TextureDx8* colour = nullptr;
  if (g_renderer->CreateTexture(&colour, 4, 4, 0u)) {
    colorTexture_ = colour;
    const uint8_t bgr[3] = {ColorByte(blue), ColorByte(green), ColorByte(red)};
    Bitmap bitmap;
    if (FillBitmap(bitmap, 4, bgr)) colorTexture_->Upload(bitmap);
  }
}

bool ShadowProjector::Render(const Camera& camera, LightRecord& light, Model& caster) {
  count_ = 0;
  if (g_renderer == nullptr || shadowTexture_ == nullptr || renderTarget_ == nullptr ||
      receivers_ == nullptr) {
    return false;
  }
  Vector3 centre;
  if (light.type == 1) {
    if (!ComputeLightProjection(light.position, caster, lightProjection_, lightView_, centre))
      return false;
    lightVolume_.FromMatrix(lightView_, lightProjection_);
    // Only what lies beyond the caster's near half receives its shadow.
    const Box& box = caster.Bounds();
    const float dx = box.max.x - box.min.x;
    const float dz = box.max.z - box.min.z;
    const float s = dx < dz ? dx : dz;
    const Plane& nearPlane = lightVolume_.PlaneAt(4);
    const Vector3 n{nearPlane.a, nearPlane.b, nearPlane.c};
    const Vector3 through{centre.x - n.x * s / 2.0f, centre.y - n.y * s / 2.0f,
                          centre.z - n.z * s / 2.0f};
    lightVolume_.SetPlane4(Plane{n.x, n.y, n.z, -Vector3Dot(n, through)});
  } else if (light.type == 3) {
    // The scene places a caster by its world matrix alone.
    const Vector3 at{caster.world[12], caster.world[13], caster.world[14]};
    light.position = Vector3{at.x - kDirectionalDistance * light.direction.x,
                             at.y - kDirectionalDistance * light.direction.y,
                             at.z - kDirectionalDistance * light.direction.z};
    if (!ComputeLightProjection(light.position, caster, lightProjection_, lightView_, centre))
      return false;
    lightVolume_.FromMatrix(lightView_, lightProjection_);
  } else {
    return false;
  }

  // Cheap tests first: which way the face turns, then boxes against the volumes, then clipping.
  const Vector3& eye = camera.position;
  const ConvexVolume& view = camera.volume;
  const int capacity = static_cast<int>(polygons_.size());
  Polygon seen;
  for (int m = 0; m < receivers_->MeshCount() && count_ < capacity; ++m) {
    const CasterMesh& mesh = receivers_->MeshAt(m);
    if (!lightVolume_.TestBox(mesh.box)) continue;
    for (const CasterFace& face : mesh.faces) {
      if (count_ >= capacity) break;
      const Plane& plane = face.polygon.plane;
      if (PlaneValue(plane, light.position) < kFacingTolerance ||
          PlaneValue(plane, eye) < kFacingTolerance) {
        continue;
      }
      if (!lightVolume_.TestBox(face.box) || !view.TestBox(face.box)) continue;
      Polygon& kept = polygons_[count_];
      if (!lightVolume_.ClipToVolume(face.polygon, kept)) continue;
      if (!view.ClipToVolume(kept, seen)) continue;
      for (int i = 0; i < kept.count; ++i) {
        kept.points[i].x += kLift * plane.a;
        kept.points[i].y += kLift * plane.b;
        kept.points[i].z += kLift * plane.c;
      }
      ++count_;
    }
  }
  if (count_ == 0) return false;

  // The silhouette: the caster in the shadow colour on white, seen from the light.
  g_renderer->EndScene();
  const bool drawn = renderTarget_->Begin();
  if (drawn) {
    g_renderer->SetTransform(kTransformProjection, lightProjection_);
    g_renderer->SetTransform(kTransformWorld, Matrix4());
    g_renderer->SetTransform(kTransformView, lightView_);
    g_renderer->SetRenderState(kStateCullMode, 1);
    g_renderer->SetRenderState(kStateDepthWrite, 0);
    g_renderer->SetRenderState(kStateDepthTest, 0);
    g_renderer->SetRenderState(kStateLighting, 0);
    g_renderer->SetRenderState(kStateAlphaBlend, 0);
    g_renderer->ClearColor(1.0f, 1.0f, 1.0f);
    g_renderer->SetTexture(colorTexture_);
    caster.DrawPlain();
    renderTarget_->End();
  }
  g_renderer->BeginScene();
  // A texture that could not be drawn this frame holds another silhouette, or none.
  if (!drawn) count_ = 0;
  return drawn;
}

void ShadowProjector::Project() {
  if (g_renderer == nullptr || count_ == 0 || shadowTexture_ == nullptr) return;
  g_renderer->SetRenderState(kStateCullMode, 0);
  g_renderer->SetRenderState(kStateDepthWrite, depthWrite_ ? 1 : 0);
  g_renderer->SetRenderState(kStateDepthTest, 1);
  g_renderer->SetRenderState(kStateLighting, 0);
  g_renderer->SetRenderState(kStateAlphaBlend, 1);
  g_renderer->SetSamplerState(kSamplerAddress, 0);
  g_renderer->SetTexture(shadowTexture_);
  g_renderer->SetTransform(kTransformWorld, Matrix4());

  // Depth first (when asked), colour untouched.
  g_renderer->SetVertexFormat(kVertexPosition);
  g_renderer->SetBlendMode(kBlendZero, kBlendOne);
  for (int p = 0; p < count_; ++p)
    g_renderer->Draw(kPrimTriangleFan, polygons_[p].points, polygons_[p].count);

  // Then the frame times the shadow texture, each point's texel found through the light.
  Matrix4 toTexture;
  MatrixMultiply(lightView_, toTexture, lightProjection_);
  MatrixMultiplyInPlace(toTexture, TextureBias());
  struct TexturedPoint {
    float x, y, z, u, v;
  };
  TexturedPoint points[Polygon::kMaxPoints];
  g_renderer->SetVertexFormat(kVertexPosition | kVertexTexCoord);
  g_renderer->SetBlendMode(kBlendZero, kBlendSrcColor);
  for (int p = 0; p < count_; ++p) {
    const Polygon& polygon = polygons_[p];
    for (int i = 0; i < polygon.count; ++i) {
      const Vector3& q = polygon.points[i];
      const Vector4 t = TransformPoint(toTexture, q);
      points[i] = TexturedPoint{q.x, q.y, q.z, t.x / t.z, t.y / t.z};
    }
    g_renderer->Draw(kPrimTriangleFan, points, polygon.count);
  }
}
