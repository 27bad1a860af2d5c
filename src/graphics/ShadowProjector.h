#pragma once
// A projected shadow of one object from one light onto a ShadowCasterSet's faces: the object's
// silhouette seen from the light is drawn into a texture (white around it, the shadow colour
// where it is), and the receiving faces inside the light's frustum are drawn again with that
// texture multiplied onto the frame. One projector serves a whole scene; each frame calls
// Render then, when it says so, Project, for every object and light that casts.

#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "graphics/ConvexVolume.h"
#include "graphics/Polygon.h"

class Camera;
class Model;
class RenderTarget;
class ShadowCasterSet;
class TextureDx8;
struct LightRecord;

// The light's view and projection onto the caster's world box from the light position, and
// the box's centre. The field of view is 2.4 asin(r / sqrt(d^2 + r^2)) for the box's half
// diagonal r at distance d. False, with the outputs as they were, when that angle is not
// between 0 and a half turn (the light inside or close to the box, or a box of no size): no
// projection can hold the caster. A light straight above or below the centre looks with z as
// its up axis.
bool ComputeLightProjection(const Vector3& light, const Model& model, Matrix4& projection,
                            Matrix4& view, Vector3& centre);

class ShadowProjector : public EngineObject {
 public:
  ShadowProjector() = default;
  ~ShadowProjector();
  ShadowProjector(const ShadowProjector&) = delete;
  ShadowProjector& operator=(const ShadowProjector&) = delete;

  // Receivers are the set's faces as it holds them now (the set is not owned). The shadow
  // texture is size x size; without render-target support it is a plain texture filled with a
  // grey ramp and Render never succeeds. Colour components 0..1. With depthWrite the projected
  // polygons also write depth.
  void Create(ShadowCasterSet* receivers, int size, bool useRenderTarget, float red, float green,
              float blue, bool depthWrite);

  // Collects the receiver faces that this light's shadow of the caster falls on and that the
  // camera sees, and draws the silhouette into the shadow texture (between EndScene and
  // BeginScene). Point lights (type 1) and directional ones (type 3); a directional light is
  // placed 1000 units back along its direction from the caster's world position, and that
  // position is written back into the record. True when some face gets the shadow; the
  // renderer's projection and view are then the light's. False, with nothing to project, when
  // the render target cannot begin this frame: the texture does not hold this silhouette.
  bool Render(const Camera& camera, LightRecord& light, Model& caster);
  // Draws what the last successful Render collected, with the renderer's projection and view
  // set to the scene camera's. Leaves blending on with the frame-multiplying blend mode: the
  // caller sets its own back.
  void Project();

  int size() const { return size_; }
  // Whether the projected polygons also write depth.
  bool depthWrite() const { return depthWrite_; }
  TextureDx8* shadowTexture() const { return shadowTexture_; }
  TextureDx8* colorTexture() const { return colorTexture_; }
  RenderTarget* renderTarget() const { return renderTarget_; }
  const Matrix4& lightView() const { return lightView_; }
  const Matrix4& lightProjection() const { return lightProjection_; }
  const ConvexVolume& lightVolume() const { return lightVolume_; }
  // The receiver polygons of the last Render, clipped to the light's frustum.
  int PolygonCount() const { return count_; }
  const Polygon& PolygonAt(int i) const { return polygons_[i]; }

 private:
  void Release();

  Matrix4 lightProjection_;
  Matrix4 lightView_;
  ConvexVolume lightVolume_;
  ShadowCasterSet* receivers_ = nullptr;
  std::vector<Polygon> polygons_;  // one per receiver face
  int count_ = 0;
  int size_ = 0;
  TextureDx8* colorTexture_ = nullptr;
  TextureDx8* shadowTexture_ = nullptr;
  RenderTarget* renderTarget_ = nullptr;
  bool depthWrite_ = false;
};
