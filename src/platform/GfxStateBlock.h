#pragma once
// The device state both back ends keep in the same way: render and stage states, transforms,
// lights, material, viewport and scene nesting, with the checks the device makes on them.
// The GL back end turns these values into GL state when it draws; the recording one only keeps
// them for tests to read.

#include "platform/GfxTypes.h"

namespace platform {

struct GfxStateBlock {
  uint32_t renderStates[kGfxRenderStateCount];
  uint32_t stageStates[kGfxMaxTextureStages][kGfxStageStateCount];
  GfxMatrix transforms[kGfxTransformCount];
  GfxLight lights[kGfxMaxLights];
  bool lightSet[kGfxMaxLights];
  bool lightEnabled[kGfxMaxLights];
  GfxMaterial material;
  GfxViewport viewport;
  uint32_t fvf = 0;
  int sceneDepth = 0;
  // Size of the current render target, for the viewport check.
  int targetWidth = 0;
  int targetHeight = 0;

  // Every value to its default for a target of the given size; depth testing starts on only
  // when the device has a depth buffer.
  void Reset(int width, int height, bool hasDepthBuffer);

  GfxResult SetRenderState(GfxRenderState state, uint32_t value);
  GfxResult GetRenderState(GfxRenderState state, uint32_t* value) const;
  GfxResult SetTextureStageState(int stage, GfxStageState state, uint32_t value);
  GfxResult GetTextureStageState(int stage, GfxStageState state, uint32_t* value) const;
  GfxResult SetTransform(GfxTransform kind, const GfxMatrix& matrix);
  GfxResult GetTransform(GfxTransform kind, GfxMatrix* matrix) const;
  GfxResult SetLight(int index, const GfxLight& light);
  GfxResult GetLight(int index, GfxLight* light) const;
  GfxResult LightEnable(int index, bool enable);
  GfxResult GetLightEnable(int index, bool* enabled) const;
  GfxResult SetViewport(const GfxViewport& viewport);
  GfxResult BeginScene();
  GfxResult EndScene();

  // A render target of the given size takes over from the back buffer: the viewport becomes
  // the whole target, the old one going to `saved`, and a scene begins unless one is open.
  // Returns whether it began one, for LeaveTarget.
  bool EnterTarget(int width, int height, GfxViewport* saved);
  // Back to a back buffer of the given size: the scene EnterTarget began ends and the saved
  // viewport returns.
  void LeaveTarget(int width, int height, const GfxViewport& saved, bool begunScene);

  // The rectangles a Clear touches: each given rectangle (or the whole viewport when there
  // are none) cut to the viewport. Returns how many are left, at most `capacity`.
  int ClearRects(int rectCount, const GfxRect* rects, GfxRect* out, int capacity) const;
};

// The checks both back ends make on a draw from user memory: inside a scene, a count of at
// least one primitive, vertices present and a format with positions that fits the stride.
GfxResult GfxValidateDraw(const GfxStateBlock& state, GfxPrimitiveType type, int primitiveCount,
                          const void* vertices, int stride);
// The same for an indexed draw, which also needs every index inside the vertex range.
GfxResult GfxValidateIndexedDraw(const GfxStateBlock& state, GfxPrimitiveType type,
                                 int minVertexIndex, int numVertices, int primitiveCount,
                                 const void* indices, GfxFormat indexFormat, const void* vertices,
                                 int stride);

// Row-vector product a · b of two row-major matrices.
GfxMatrix GfxMultiply(const GfxMatrix& a, const GfxMatrix& b);

}  // namespace platform
