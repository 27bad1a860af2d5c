/*
 * Runs one standing place of a level: layers behind and in front, an optional screen and cover
 * model, and hotspots to click. Load fills it from XML, Enter opens it and Unload closes it. In
 * each Update, UpdateCursor first finds the object or hotspot under the pointer, and the button
 * handling then lets Click act on that result. Render draws everything but the front layers, which
 * RenderOverlay adds. StandNodeController passes control names and commands on to the node.
 */
#include "world/StandNode.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/Config.h"
#include "core/CopyCut.h"
#include "core/InputDevice.h"
#include "core/Math.h"
#include "world/GameCursors.h"
#include "world/GameServices.h"
#include "world/NodeScreen.h"
#include "world/Scene.h"
#include "world/ScriptExecutor.h"
#include "world/ScriptPieces.h"

namespace {

constexpr float kNear = 0.5f;
constexpr float kFar = 20000.0f;
constexpr int kSpace = 32;
// Queue codes above this are keys: the virtual key plus this.
constexpr int kKeyBase = 255;

// The view matrix is the inverse of the camera's world matrix. Both the world matrix and the
// projection must be final before this runs, or the volume describes an older camera.
void RebuildVolume(Camera& camera) {
  Matrix4 view;
  MatrixInverse(camera.world, view);
  camera.volume.FromMatrix(view, camera.projection);
}

}  // namespace

StandNode::StandNode() {
  isPanorama = false;
  atmosphere = true;
  hideInterface = false;
}

StandNode::~StandNode() {
  // The controller goes first, while the layers, screen and hotspots of its node still exist.
  if (controller != nullptr) DeleteController(controller);
  DeleteLayerList(backLayers);
  DeleteLayerList(frontLayers);
  delete screen;
  DeleteHotspots(hotspots, hotspotCount);
}

bool StandNode::Load(XmlElement root) {
  // The folder already ends with a backslash; only a path attribute adds one of its own.
  char extra[kFolderSize] = {};
  if (ReadStringAttribute(root, "path", extra) && extra[0] != '\0') {
    // A folder `rooms\` with the path `hall` becomes `rooms\hall\`. This happens before the
    // children are read because layers, screen and hints are loaded with this folder.
    const std::string withPath = std::string(folder) + extra + "\\";
    CopyCut(folder, sizeof(folder), withPath.c_str());
  }

  for (XmlElement child = root.FirstChild(); child; child = child.Next()) {
    // Elements accepted here do not reach the comparisons below.
    if (ReadCommonElement(*this, child)) continue;
    const char* element = child.Name();
    if (strcmp(element, "hotspots") == 0) {
      ReadHotspots(child);
    } else if (strcmp(element, "camera") == 0) {
      ReadCamera(child);
    } else if (strcmp(element, "layers") == 0) {
      ReadLayers(child);
    } else if (strcmp(element, "atmosphere") == 0) {
      ReadBoolAttribute(child, "enable", atmosphere);
    } else if (strcmp(element, "cover") == 0) {
      ReadStringAttribute(child, "object", coverFile);
      // Only the file name is kept for now; the model itself is loaded by Enter.
      hasCover = true;
    } else if (strcmp(element, "hints") == 0) {
      // Works on the hotspots read so far, so `hints` has to follow `hotspots` in the file.
      ReadHotspotHints(folder, child, hotspots, hotspotCount);
    } else {
      LoadExtra(child);
    }
  }
  return true;
}

// Adds to the hotspots already present, so several `hotspots` elements accumulate. The first pass
// counts and the second fills.
void StandNode::ReadHotspots(XmlElement element) {
  int count = 0;
  for (XmlElement child = element.FirstChild("hotspot"); child; child = child.Next("hotspot")) {
    ++count;
  }
  if (count == 0) return;
  // Sized for every element counted. Dropped ones leave unused places at the end, and hotspotCount
  // covers only the filled ones.
  HotspotRecord* grown = new HotspotRecord[hotspotCount + count];
  for (int i = 0; i < hotspotCount; ++i) grown[i] = hotspots[i];
  delete[] hotspots;
  hotspots = grown;
  // It pointed into the array just deleted.
  hovered = nullptr;
  for (XmlElement child = element.FirstChild("hotspot"); child; child = child.Next("hotspot")) {
    HotspotRecord record;
    // Without an id or both corners the hotspot cannot be clicked sensibly: it is dropped.
    if (!ReadIntAttribute(child, "id", record.id) ||
        !ReadInt2Attribute(child, "min", record.left, record.top) ||
        !ReadInt2Attribute(child, "max", record.right, record.bottom)) {
      continue;
    }
    const char* cursor = ElementAttribute(child, "cur");
    record.cursor = CursorKindFromName(cursor != nullptr ? cursor : "");
    hotspots[hotspotCount++] = record;
  }
}

void StandNode::ReadCamera(XmlElement element) {
  // Used when the element has no `fov`. For 60 degrees the factor is 15 * 0.0222 * 0.05 + 0.77 =
  // 0.7867, which gives about 47.2 degrees.
  float fov = 45.0f;
  ReadFloatAttribute(element, "fov", fov);
  // The view is narrowed the more the wider the data's angle: 45 degrees give 34.65.
  const float angle = fov * ((fov - 45.0f) * 0.022222223f * 0.05f + 0.77f) * kRadiansPerDegree;
  camera.SetProjection(angle, kNear, kFar, 0.0f, 0.0f, 800.0f, 600.0f);

  Vector3 pos;
  ReadVec3Attribute(element, "pos", pos.x, pos.y, pos.z);
  Quaternion rot;
  Vector3 target;
  // `rot` is preferred and `target` is read only without it. With neither, both cameras keep their
  // world matrices and `pos` is not applied.
  if (ReadVec4Attribute(element, "rot", rot.x, rot.y, rot.z, rot.w)) {
    const Matrix4 rotation = MatrixFromQuaternion(rot);
    camera.world = rotation;
    MatrixSetTranslation(camera.world, pos);
    camera.position = pos;
    // Only the turn is copied, without the position.
    effectCamera.world = rotation;
  } else if (ReadVec3Attribute(element, "target", target.x, target.y, target.z)) {
    camera.world = MatrixLookAt(pos, target);
    // Elements 12 to 14 hold the translation of the matrix that MatrixLookAt built.
    camera.position = {camera.world[12], camera.world[13], camera.world[14]};
    effectCamera.world = camera.world;
    MatrixSetTranslation(effectCamera.world, {});
  }
  // The atmosphere reads only the effect camera's turn, so its projection keeps the angle as
  // the file wrote it.
  effectCamera.SetProjection(fov, kNear, kFar, 0.0f, 0.0f, 800.0f, 600.0f);
  // Comes last because each volume depends on the world matrix and the projection set above.
  RebuildVolume(camera);
  RebuildVolume(effectCamera);
}

void StandNode::ReadLayers(XmlElement element) {
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    const char* kind = child.Name();
    if (strcmp(kind, "back") == 0) {
      backLayers = LoadLayerList(backLayers, child, folder);
    } else if (strcmp(kind, "front") == 0) {
      frontLayers = LoadLayerList(frontLayers, child, folder);
    } else if (strcmp(kind, "screen") == 0) {
      // A later `screen` element replaces an earlier one; deleting null does nothing.
      delete screen;
      screen = MakeNodeScreen(screenController, child, folder);
    }
  }
}

bool StandNode::Enter() {
  if (g_game != nullptr) g_game->ShowNodeName(name);
  // Layers and screen open once until Unload clears the flag. Leave does not clear it, so entering
  // again after Leave alone skips this block but still does everything below.
  if (!active_) {
    ActivateLayers(backLayers);
    ActivateLayers(frontLayers);
    if (screen != nullptr) screen->Open();
    active_ = true;
  }
  if (hasCover) {
    // Each visit loads the cover afresh, in place of what an earlier visit loaded.
    const std::string path = std::string(folder) + coverFile;
    // A failed load clears the flag, so Render skips the cover and later visits do not try again.
    if (!coverModel.LoadModel(path.c_str())) hasCover = false;
  }
  RestartNodeNarrations(narrations);
  if (controller != nullptr) ControllerOnEnter(controller);
  // The entry script runs last, when layers, screen and cover are set up and the controller knows
  // of the visit.
  ExecuteActions(this, entry);
  return true;
}

void StandNode::Unload() {
  ReleaseLayers(backLayers);
  ReleaseLayers(frontLayers);
  if (screen != nullptr) screen->Close();
  active_ = false;
}

void StandNode::Leave() {
  if (controller != nullptr) ControllerOnLeave(controller);
  ExecuteActions(this, leave);
}

// The first enabled hotspot in array order wins where several overlap. All four borders belong to
// it: left 10 and right 20 cover x from 10 to 20.
bool StandNode::HitTest(int x, int y) {
  for (int i = 0; i < hotspotCount; ++i) {
    const HotspotRecord& spot = hotspots[i];
    if (spot.enabled && spot.left <= x && x <= spot.right && spot.top <= y && y <= spot.bottom) {
      hovered = &hotspots[i];
      return true;
    }
  }
  hovered = nullptr;
  return false;
}

// Scene objects go before hotspots. When one is found, HitTest is not called and hovered keeps its
// earlier value, so Click has to test objectUnderCursor first.
void StandNode::UpdateCursor(int x, int y) {
  objectUnderCursor = nullptr;
  if (scene != nullptr && !scene->PickObjectAtCursor(objectUnderCursor)) {
    objectUnderCursor = nullptr;
  }
  const char* item = HeldItemName();
  if (objectUnderCursor != nullptr) {
    if (item != nullptr) SetHeldItemDragImage(TestCombineHook(this, item, objectUnderCursor->name));
    return;
  }
  if (!HitTest(x, y)) {
    if (item != nullptr) {
      SetHeldItemDragImage(false);
    } else {
      SetCursor(1);
    }
    return;
  }
  // hovered is not null here, because HitTest sets it whenever it returns true.
  ShowHotspotCursor(*this, item, hovered->id, hovered->cursor);
}

// Compares the button with buttonHeld from the previous call, so a press and a release are each
// handled once. A click counts on release.
void StandNode::UpdateButtonAndScreen(int x, int y, bool click) {
  const bool down = g_inputDevice != nullptr && g_inputDevice->IsButtonDown(1);
  if (down && !buttonHeld) {
    if (screen != nullptr) screen->OnMouseDown(1, x, y);
    buttonHeld = true;
  } else if (!down && buttonHeld) {
    // The node's click comes before the screen's mouse-up, and a release over the GUI is no click
    // for the node.
    if (click && !GuiIsMouseOverGui()) Click();
    if (screen != nullptr) screen->OnMouseUp(x, y);
    buttonHeld = false;
  }
  if (screen == nullptr) return;
  if (x != lastMouseX || y != lastMouseY) {
    if (buttonHeld) {
      screen->OnMouseDrag(x, y);
    } else {
      screen->OnMouseMove(x, y);
    }
  }
  lastMouseX = x;
  lastMouseY = y;
  int code = 0;
  while (g_inputDevice != nullptr && g_inputDevice->PopChar(code)) {
    // The space is not consumed here; it still goes on to the screen as a character.
    if (code == kSpace && g_game != nullptr) g_game->ToggleInventory();
    // Keys travel in the queue above the characters; the screen takes them as keys.
    if (code > kKeyBase - 1) {
      // A code of 300, for example, reaches the screen as key 45.
      screen->OnKey(code - kKeyBase);
    } else {
      screen->OnChar(code);
    }
  }
  screen->Update();
}

void StandNode::Update() {
  int x = 0, y = 0;
  if (g_inputDevice != nullptr) g_inputDevice->GetMousePos(x, y);
  // Must come before the button handling, since Click uses the object or hotspot found here.
  UpdateCursor(x, y);
  UpdateButtonAndScreen(x, y, true);
  UpdateNodeNarrations(narrations);
  if (controller != nullptr) ControllerOnUpdate(controller);
}

// Serves the screen alone: the pointer target is not refreshed, and a release does not click
// hotspots or objects.
void StandNode::UpdateScreenInput() {
  int x = 0, y = 0;
  if (g_inputDevice != nullptr) g_inputDevice->GetMousePos(x, y);
  UpdateButtonAndScreen(x, y, false);
}

void StandNode::Click() {
  const char* item = HeldItemName();
  if (objectUnderCursor != nullptr) {
    ClickSceneObject(*this, item, objectUnderCursor->name);
    return;
  }
  if (hovered == nullptr) return;
  // Copied before the action runs, so the call after it does not depend on hovered any more.
  const int id = hovered->id;
  RunHotspotAction(*this, item, id);
  OnHotspotClicked(id, 0);
}

// The drawing order is the stacking order: back layers, then the screen, then the cover model.
void StandNode::Render() {
  GuiBegin2D();
  DrawLayers(backLayers);
  if (screen != nullptr) screen->Draw();
  // Set on every frame, with null when no hotspot is hovered, so an old hint does not stay.
  if (g_game != nullptr) g_game->SetHotspotHint(hovered != nullptr ? hovered->hint : nullptr);
  if (hasCover && g_renderer != nullptr) {
    Matrix4 view;
    MatrixInverse(camera.world, view);
    g_renderer->SetTransform(kTransformProjection, camera.projection);
    g_renderer->SetTransform(kTransformWorld, Matrix4());
    g_renderer->SetTransform(kTransformView, view);
    coverModel.DrawAll();
  }
  if (g_renderer != nullptr) g_renderer->SetSamplerState(kSamplerFilter, 2);
}

void StandNode::RenderOverlay() {
  GuiBegin2D();
  DrawLayers(frontLayers);
}

void StandNode::SetLayerVisible(const char* layer, bool visible) {
  SetLayersVisible(backLayers, layer, visible);
  SetLayersVisible(frontLayers, layer, visible);
  // A name starting with a digit also addresses a screen control: "12" shows or hides control 12
  // besides any layers of that name.
  if (screen != nullptr && layer[0] >= '0' && layer[0] <= '9') {
    screen->ShowControl(atoi(layer), visible);
  }
}

void StandNode::SetLayerFrame(const char* layer, int frame) {
  SetLayersFrame(backLayers, layer, frame);
  SetLayersFrame(frontLayers, layer, frame);
}

int StandNode::PlayLayerAnim(const char* layer, bool loop, bool reverse) {
  const int found = PlayLayersAnim(backLayers, layer, loop, reverse);
  // Front layers are tried only when the back layers return a negative number.
  return found >= 0 ? found : PlayLayersAnim(frontLayers, layer, loop, reverse);
}

void StandNode::StopLayerAnim(const char* layer) {
  StopLayersAnim(backLayers, layer);
  StopLayersAnim(frontLayers, layer);
}

void StandNode::SetHotspotCursor(int id, int cursorKind) {
  SetHotspotsCursor(hotspots, hotspotCount, id, cursorKind);
}

void StandNode::DisableHotspots(int firstId, int lastId) {
  EnableHotspotRange(hotspots, hotspotCount, firstId, lastId, false);
}

void StandNode::EnableHotspots(int firstId, int lastId) {
  EnableHotspotRange(hotspots, hotspotCount, firstId, lastId, true);
}

// Uses the first hotspot with the id, enabled or not; an unknown id leaves the pointer where it
// is.
void StandNode::CursorToHotspot(int id) {
  for (int i = 0; i < hotspotCount; ++i) {
    const HotspotRecord& spot = hotspots[i];
    if (spot.id != id) continue;
    if (g_inputDevice != nullptr) {
      // The middle, rounded down: left 100 and right 201 give 100 + 101 / 2 = 150.
      g_inputDevice->SetMousePos(spot.left + (spot.right - spot.left) / 2,
                                 spot.top + (spot.bottom - spot.top) / 2);
    }
    return;
  }
}

// Control names are numbers written as text; one that does not start with a number gives 0.
int StandNode::GetControlId(const char* controlName) { return atoi(controlName); }

void StandNode::OnCommand(int controlId, int value) {
  // Only the value 0 runs the actions stored for the control, while OnHotspotClicked receives
  // every value.
  if (value == 0) {
    if (const NodeAction* action = FindAction(controlId)) ExecuteActions(this, action->actions);
  }
  OnHotspotClicked(controlId, value);
}

int StandNodeController::GetControlId(const char* name) { return node_.GetControlId(name); }

void StandNodeController::OnCommand(int controlId, int value) { node_.OnCommand(controlId, value); }
