#pragma once
// A test node that draws its picture in screen pixels over the whole 800 x 600 viewport, with
// a camera of its own for the scene's objects.

#include "TestNode.h"
#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "graphics/Camera.h"

class ScreenTestNode : public TestNode {
 public:
  explicit ScreenTestNode(const char* nodeName) : TestNode(nodeName) {
    camera.SetProjection(0.8f, 0.5f, 100.0f, 0.0f, 0.0f, 800.0f, 600.0f);
  }
  Camera* GetCamera() override { return &camera; }

  Camera camera;

 protected:
  // Screen-pixel transforms, unlit and unblended: what Render draws next covers what was there.
  static void BeginScreenDraw() {
    RenderDx8* r = g_renderer;
    Matrix4 ortho;
    MatrixOrtho(ortho, 0.0f, 0.0f, 800.0f, 600.0f, -1.0f, 1.0f);
    r->SetRenderState(kStateLighting, 0);
    r->SetRenderState(kStateAlphaBlend, 0);
    r->SetTransform(kTransformWorld, Matrix4());
    r->SetTransform(kTransformView, Matrix4());
    r->SetTransform(kTransformProjection, ortho);
  }
};
