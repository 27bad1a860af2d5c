/*
 * Keeps the state of the 2D interface and passes the frame's work on: Begin2D sets up the renderer
 * with the projection SetViewport computed, and Update runs the active screen set. The fonts live
 * in the global g_fontManager, which LoadFonts replaces and the destructor frees.
 */
#include "gui/Gui.h"

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/InputDevice.h"
#include "gui/CursorManager.h"
#include "gui/FontManager.h"
#include "gui/ScreenManager.h"

Gui* g_gui = nullptr;

namespace {

constexpr int kPointFilter = 0;

}  // namespace

Gui::Gui() {
  MatrixIdentity(projection);
  g_gui = this;
}

Gui::~Gui() {
  delete g_fontManager;
  g_fontManager = nullptr;
  // Cleared only while it names this object, so destroying an older Gui does not hide a newer one.
  if (g_gui == this) g_gui = nullptr;
}

void Gui::SetViewport(int left, int top, int right, int bottom, InputDevice* input) {
  this->left = left;
  this->top = top;
  this->right = right;
  this->bottom = bottom;
  this->input = input;
  MatrixOrtho(projection, static_cast<float>(left), static_cast<float>(top),
              static_cast<float>(right), static_cast<float>(bottom), -1.0f, 1.0f);
}

void Gui::Begin2D() {
  if (g_renderer == nullptr) return;
  g_renderer->SetRenderState(kStateLighting, 0);
  // With depth writing and testing off, whatever is drawn later covers what came before.
  g_renderer->SetRenderState(kStateDepthWrite, 0);
  g_renderer->SetRenderState(kStateDepthTest, 0);
  g_renderer->SetSamplerState(kSamplerFilter, kPointFilter);
  Matrix4 identity;
  MatrixIdentity(identity);
  g_renderer->SetTransform(kTransformWorld, identity);
  g_renderer->SetTransform(kTransformView, identity);
  g_renderer->SetTransform(kTransformProjection, projection);
}

void Gui::Update() {
  if (activeSet != nullptr) activeSet->Update();
}

bool Gui::CreateScreenManager(ScreenManager*& out) {
  out = new ScreenManager(input);
  return true;
}

bool Gui::IsMouseOverGui() { return activeSet != nullptr && activeSet->IsMouseOverScreen(); }

bool Gui::LoadFonts(const char* path) {
  delete g_fontManager;
  g_fontManager = new FontManager;
  // The manager stays even when the list cannot be read; it is then empty, and LoadedFont answers
  // null.
  return g_fontManager->Load(path);
}

void Gui::DrawCursor() {
  if (g_cursorManager == nullptr || input == nullptr) return;
  int x = 0;
  int y = 0;
  input->GetMousePos(x, y);
  // Right and bottom are exclusive: in an 800 wide viewport starting at 0, x = 799 still shows the
  // cursor and 800 does not.
  if (x >= left && x < right && y >= top && y < bottom) g_cursorManager->Draw(x, y);
}
