// Drawing the scene through a node's camera (culling, occluders, the node's picture, objects
// and their shadows), the snapshot of a cross-fade, the save thumbnail, and what lies under
// the pointer: objects and locators.

#include <cstdint>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/Bitmap.h"
#include "core/Config.h"
#include "core/InputDevice.h"
#include "graphics/AnimatedModel.h"
#include "graphics/Camera.h"
#include "graphics/ConvexVolume.h"
#include "graphics/Light.h"
#include "graphics/ShadowCasterSet.h"
#include "world/Node.h"
#include "world/SaveFiles.h"
#include "world/Scene.h"
#include "world/ScriptPieces.h"

namespace {

// Pointer positions and the full-screen quad are both measured in this 800 x 600 space, and the
// full viewport is restored to it after a thumbnail.
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;
// The scene is drawn into a viewport a little taller than the thumbnail read back from its top.
constexpr int kThumbnailViewportHeight = 109;
// Equal to the default of ObjectRecord::cursor, so a record whose cursor was never changed counts
// as an ordinary object when picking.
constexpr int kStdCursor = 1;

// The member order has to match the vertex format DrawSnapshot sets: position, then diffuse
// colour, then one pair of texture coordinates.
struct TexturedVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

// The world matrix is reset to identity too, so geometry drawn next without its own world matrix
// lands in scene coordinates.
void SetCameraTransforms(RenderDx8& r, const Camera& camera, const Matrix4& view) {
  r.SetTransform(kTransformProjection, camera.projection);
  r.SetTransform(kTransformWorld, Matrix4());
  r.SetTransform(kTransformView, view);
}

// Without a configuration, shadows are on.
bool ShadowsWanted() { return g_config == nullptr || g_config->dynamicShadow; }

// Without an input device the pointer counts as being at the top left corner, (0, 0).
void PointerPosition(int& x, int& y) {
  x = 0;
  y = 0;
  if (g_inputDevice != nullptr) g_inputDevice->GetMousePos(x, y);
}

}  // namespace

// Runs in two passes over the objects: the first culls and draws occluders, the second draws
// models and shadows after the node's picture. Without a renderer or a camera only the node's
// picture and overlay are drawn. The visibility flag is chosen by `pass`, so a cross-fade can draw
// the node being left with its old object states.
void Scene::Render(Node* node, int pass) {
  if (node == nullptr) return;
  node->Tick();
  RenderDx8* r = g_renderer;
  Camera* camera = node->GetCamera();
  if (r == nullptr || camera == nullptr) {
    node->Render();
    node->RenderOverlay();
    return;
  }
  Matrix4 view;
  MatrixInverse(camera->world, view);
  ConvexVolume frustum;
  frustum.FromMatrix(view, camera->projection);
  SetCameraTransforms(*r, *camera, view);

  if (shadowModel != nullptr) shadowModel->GetMeshes();

  // Objects in view are drawn after the node's picture; their occluders go first, so that the
  // picture covers the occluders' colour while their depth hides what stands behind the
  // pictured scenery.
  for (int i = 0; i < objectCount; ++i) {
    ObjectRecord& record = objects[i];
    const bool shown = pass == 0 ? record.visible : record.previousVisible;
    // Set before any test, so that a hidden, model-less or out-of-view record is skipped by the
    // drawing loop below; each call overwrites the result of the one before.
    record.culled = true;
    if (!shown || record.model == nullptr) continue;
    const Box box = record.model->GetModel().GetWorldBox();
    if (!frustum.TestBox(box)) continue;
    record.culled = false;
    if (record.cover && shadowModel != nullptr) {
      if (record.fullCover) {
        shadowModel->DrawFacing(*camera);
      } else {
        shadowModel->Draw(*camera, box);
      }
    }
  }

  node->Render();

  // Set again so that the objects do not depend on the transforms node->Render() leaves behind.
  SetCameraTransforms(*r, *camera, view);
  for (int i = 0; i < objectCount; ++i) {
    ObjectRecord& record = objects[i];
    if (record.model == nullptr) continue;
    if (!record.culled) {
      // The pose is brought up to date only when the object is drawn or casts a shadow. Clearing
      // the flag keeps the shadow loop and a second pass from repeating the update; an object that
      // needs neither keeps the flag for later.
      if (record.needsAnimate) {
        record.model->Update();
        record.needsAnimate = false;
      }
      record.model->Draw();
    }
    // `culled` cannot stand in for this test: it is also true for a shown object that is merely
    // out of view.
    const bool shown = pass == 0 ? record.visible : record.previousVisible;
    // An object out of view may still throw its shadow into it. Shadows fall on the scene
    // model: without one there are none.
    if (!record.shadow || !shown || shadowModel == nullptr || currentLights == nullptr ||
        !ShadowsWanted()) {
      continue;
    }
    for (Light* light : currentLights->lights) {
      if (light == nullptr || !light->shadow) continue;
      if (record.needsAnimate) {
        record.model->Update();
        record.needsAnimate = false;
      }
      // The camera's projection and view are put back between rendering the shadow and projecting
      // it, because the projection onto the scene is seen through the camera, not the light.
      if (shadows.Render(*camera, *light, record.model->GetModel())) {
        r->SetTransform(kTransformProjection, camera->projection);
        r->SetTransform(kTransformView, view);
        shadows.Project();
      }
      r->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
    }
  }

  SetCameraTransforms(*r, *camera, view);
  r->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  node->RenderOverlay();
}

// Uses its own frustum test and leaves the `culled` flags of Render alone. Pending animation
// updates are not made here, so models appear in their last updated pose. The renderer keeps the
// given camera's transforms afterwards.
bool Scene::DrawObjects(const Camera& camera) {
  RenderDx8* r = g_renderer;
  if (r == nullptr) return false;
  Matrix4 view;
  MatrixInverse(camera.world, view);
  ConvexVolume frustum;
  frustum.FromMatrix(view, camera.projection);
  SetCameraTransforms(*r, camera, view);
  bool drawn = false;
  for (int i = 0; i < objectCount; ++i) {
    ObjectRecord& record = objects[i];
    if (!record.visible || record.model == nullptr) continue;
    if (!frustum.TestBox(record.model->GetModel().GetWorldBox())) continue;
    record.model->Draw();
    drawn = true;
  }
  return drawn;
}

// Stretches the whole snapshot over the screen, with `alpha` carried in the vertex colour. No
// blend mode is set here, so the one in force decides how alpha acts, and the changed render
// states stay as set.
void Scene::DrawSnapshot(int alpha) {
  RenderDx8* r = g_renderer;
  if (r == nullptr || snapshot == nullptr) return;
  r->SetRenderState(kStateLighting, 0);
  // With depth writing and testing off, the quad covers everything drawn so far and leaves the
  // depth buffer as it was.
  r->SetRenderState(kStateDepthWrite, 0);
  r->SetRenderState(kStateDepthTest, 0);
  r->SetTransform(kTransformWorld, Matrix4());
  r->SetTransform(kTransformView, Matrix4());
  r->SetTransform(kTransformProjection, ortho);
  r->SetVertexFormat(kVertexPosition | kVertexDiffuse | kVertexTexCoord);
  r->SetTexture(snapshot);
  r->SetSamplerState(kSamplerFilter, 2);
  r->SetSamplerState(kSamplerAddress, 0);
  const uint32_t white = r->MakeColor(255, 255, 255, alpha);
  const TexturedVertex quad[4] = {{0.0f, 0.0f, 0.0f, white, 0.0f, 0.0f},
                                  {kScreenWidth, 0.0f, 0.0f, white, 1.0f, 0.0f},
                                  {0.0f, kScreenHeight, 0.0f, white, 0.0f, 1.0f},
                                  {kScreenWidth, kScreenHeight, 0.0f, white, 1.0f, 1.0f}};
  r->Draw(kPrimTriangleStrip, quad, 4);
}

void Scene::RenderThumbnail(Bitmap& thumbnail) {
  RenderDx8* r = g_renderer;
  if (r == nullptr) return;
  // 145 x 109 keeps the screen's proportions (1.330 against 800 / 600 = 1.333); reading back 106
  // rows leaves out the lowest three.
  ViewportRect small;
  small.width = static_cast<float>(kThumbnailWidth);
  small.height = static_cast<float>(kThumbnailViewportHeight);
  r->SetViewport(small);
  Render(currentNode, 0);
  ViewportRect full;
  full.width = kScreenWidth;
  full.height = kScreenHeight;
  r->SetViewport(full);
  r->ReadBackBuffer(0, 0, kThumbnailWidth, kThumbnailHeight, &thumbnail);
}

// Tests a ray from the camera against each object's bounding box. The first hit in array order
// wins, whatever its distance; a miss leaves `out` null and the cursor unchanged.
bool Scene::PickObjectAtCursor(ObjectRecord*& out) {
  out = nullptr;
  Camera* camera = currentNode != nullptr ? currentNode->GetCamera() : nullptr;
  if (objectCount == 0 || camera == nullptr) return false;
  int x = 0, y = 0;
  PointerPosition(x, y);
  // The camera's world matrix is the inverse of its view: its rows are the camera's right,
  // up and forward axes and its position.
  const Matrix4& w = camera->world;
  // Maps the pointer to -1 .. 1 and divides by the projection's scale, giving the offset at depth
  // 1. With x = 600 and a scale of 1.5: (1200 / 800 - 1) / 1.5 = 0.33 to the right. Screen y grows
  // downwards, hence `down` is subtracted along the up axis.
  const float across = (2.0f * static_cast<float>(x) / kScreenWidth - 1.0f) / camera->projection[0];
  const float down = (2.0f * static_cast<float>(y) / kScreenHeight - 1.0f) / camera->projection[5];
  const Vector3 origin{w[12], w[13], w[14]};
  const Vector3 direction{across * w[0] - down * w[4] + w[8], across * w[1] - down * w[5] + w[9],
                          across * w[2] - down * w[6] + w[10]};
  const bool dragging = IsDragImageShown();
  for (int i = 0; i < objectCount; ++i) {
    ObjectRecord& record = objects[i];
    if (!record.visible || record.model == nullptr) continue;
    // Objects with the ordinary cursor respond only while an image is being dragged.
    if (record.cursor == kStdCursor && !dragging) continue;
    // The ray is taken into model space, so the box is tested in the model's own axes and turns
    // with the object.
    Matrix4 toModel;
    MatrixInverse(record.model->GetModel().world, toModel);
    const Vector4 localOrigin = TransformPoint(toModel, origin);
    const Vector3 localDirection = TransformDirection(toModel, direction);
    if (!RayHitsBox(record.model->GetModel().Bounds(), Vector3FromVector4(localOrigin),
                    localDirection)) {
      continue;
    }
    SetCursor(record.cursor);
    out = &record;
    return true;
  }
  return false;
}

LocatorRecord* Scene::FindLocatorNearRay(float radius) {
  Camera* camera = currentNode != nullptr ? currentNode->GetCamera() : nullptr;
  if (camera == nullptr) return nullptr;
  int x = 0, y = 0;
  PointerPosition(x, y);
  Vector3 origin, direction;
  camera->Unproject(static_cast<float>(x), static_cast<float>(y), origin, direction);
  const Vector3 unit = Vector3Normalized(direction);
  for (int i = 0; i < locatorCount; ++i) {
    const Vector3 v = Vector3Sub(locators[i].position, origin);
    const float along = Vector3Dot(v, unit);
    // Pythagoras gives the squared distance from the ray's line: |v|² less the squared part along
    // it, which needs `unit` to have length 1. For v = (3, 4, 0) and unit = (1, 0, 0) that is 25 -
    // 9 = 16, so a radius of 4 just reaches it.
    if (radius * radius - (Vector3Dot(v, v) - along * along) >= 0.0f) return &locators[i];
  }
  return nullptr;
}
