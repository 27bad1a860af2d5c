/*
 * Runs a node where the player looks around from one point: a panorama turned by dragging the
 * mouse, with hotspots and scene objects to click. Load reads the description, and Enter loads the
 * pictures and runs the entry script. Each Update first finds what is under the pointer, then
 * handles the drag or click, then turns the view; Render and RenderOverlay draw the result. The
 * pointer results (hovered, objectUnderCursor, hotspotPath) are left in members for Click, so
 * UpdateCursor has to run before UpdateDrag. A change to the view angles takes effect through
 * AimCameras, which rebuilds both camera matrices from them.
 */
#include "world/PanoNode.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "RenderDX8/RendererGlobal.h"
#include "core/Config.h"
#include "core/CopyCut.h"
#include "core/InputDevice.h"
#include "core/Math.h"
#include "graphics/AnimatedImage.h"
#include "graphics/PanoramaFace.h"
#include "platform/AsciiCase.h"
#include "world/GameCursors.h"
#include "world/GameServices.h"
#include "world/Scene.h"
#include "world/ScriptActions.h"
#include "world/ScriptExecutor.h"
#include "world/ScriptPieces.h"
#include "world/NodeScreen.h"
#include "world/StandNode.h"

namespace {

constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;
// A press and release closer than this on both axes is a click, not a drag.
constexpr int kClickSlack = 5;
constexpr int kCursorPlain = 1;

// The face a side's first letter names, case-sensitive; -1 for none.
int FaceOfSide(char letter) {
  switch (letter) {
    case 'N': return 0;
    case 'W': return 1;
    case 'S': return 2;
    case 'E': return 3;
    case 'T':
    case 'U': return 4;
    case 'B':
    case 'D': return 5;
    default: return -1;
  }
}

// Counts children of any name, so the result is an upper limit for arrays that then take just the
// matching elements.
int CountChildren(XmlElement element) {
  int count = 0;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) ++count;
  return count;
}

// The view matrix is the inverse of the camera's world matrix. AimCameras does not refresh the
// volume, so BeginCubeDraw calls this before drawing.
void RebuildVolume(Camera& camera) {
  Matrix4 view;
  MatrixInverse(camera.world, view);
  camera.volume.FromMatrix(view, camera.projection);
}

// Every animated face of the overlay, in face order.
template <typename Visit>
void ForEachAnimation(PanoramaNode* node, Visit visit) {
  if (node == nullptr) return;
  for (int face = 0; face < kpn::kFaces; ++face) {
    PanoramaFace* picture = node->Face(face);
    if (picture != nullptr && picture->Animation() != nullptr) visit(*picture->Animation());
  }
}

}  // namespace

Node* CreatePanoramaNode() { return new PanoNode; }

PanoNode::PanoNode() {
  isPanorama = true;
  atmosphere = true;
  hideInterface = false;
  // Without a camera element the cameras still need a projection: picking divides by it.
  cameras.SetFov(kFieldOfView, 0.0f, 0.0f, kScreenWidth, kScreenHeight);
  AimCameras();
}

PanoNode::~PanoNode() {
  panorama.Free();
  if (controller != nullptr) DeleteController(controller);
  DeleteHotspots(hotspots, hotspotCount);
  delete[] frontLayers;
}

// The order of elements in the file matters: hotspots are turned while they are read, so the
// panorama element has to come before them, and hints find their hotspots by id, so they have to
// come after.
bool PanoNode::Load(XmlElement root) {
  for (XmlElement child = root.FirstChild(); child; child = child.Next()) {
    if (ReadCommonElement(*this, child)) continue;
    const char* element = child.Name();
    if (strcmp(element, "hotspots") == 0) {
      ReadHotspots(child);
    } else if (strcmp(element, "panorama") == 0) {
      ReadPanorama(child);
    } else if (strcmp(element, "camera") == 0) {
      ReadCamera(child);
    } else if (strcmp(element, "front_layers") == 0) {
      ReadFrontLayers(child);
    } else if (strcmp(element, "hints") == 0) {
      ReadHotspotHints(folder, child, hotspots, hotspotCount);
    }
  }
  return true;
}

void PanoNode::ReadPanorama(XmlElement element) {
  ReadStringAttribute(element, "file", panoramaFile);
  float degrees = 0.0f;
  ReadFloatAttribute(element, "rotateY", degrees);
  panoramaTurn = degrees * kRadiansPerDegree;
  const char* turn = ElementAttribute(element, "HProt");
  // Without the attribute the hotspots turn with the panorama; a value other than "true", in any
  // letter case, keeps them where the file puts them.
  turnHotspots = turn == nullptr || platform::EqualNoCase(turn, "true");
}

void PanoNode::ReadCamera(XmlElement element) {
  Vector3 pos;
  ReadVec3Attribute(element, "pos", pos.x, pos.y, pos.z);
  cameras.sceneCamera.position = pos;
  cameras.SetFov(kFieldOfView, 0.0f, 0.0f, kScreenWidth, kScreenHeight);
  // Needed for the new position to reach the scene camera's world matrix.
  AimCameras();
}

// A further hotspots element adds to the earlier ones. With 3 present and 4 children the new array
// has 7 places; if one child is dropped, the count ends at 6. The hint pointers move over with the
// copied hotspots, so the old array is deleted without freeing them.
void PanoNode::ReadHotspots(XmlElement element) {
  const int count = CountChildren(element);
  if (count == 0) return;
  PanoHotspot* grown = new PanoHotspot[hotspotCount + count];
  for (int i = 0; i < hotspotCount; ++i) grown[i] = hotspots[i];
  delete[] hotspots;
  hotspots = grown;
  // It may point into the array just deleted.
  hovered = nullptr;
  for (XmlElement child = element.FirstChild("hotspot"); child; child = child.Next("hotspot")) {
    PanoHotspot spot;
    if (ReadHotspot(child, spot)) hotspots[hotspotCount++] = spot;
  }
}

// Side "X" gives the four corners outright; other sides give a pixel rectangle on one face, which
// is converted to corners. Either way the corners end up as directions from the viewpoint, in the
// order PickHotspot walks them. On false the caller discards the partly filled hotspot.
bool PanoNode::ReadHotspot(XmlElement element, PanoHotspot& spot) {
  const char* side = ElementAttribute(element, "side");
  // A side the table does not know has no face to be placed on: the hotspot is dropped.
  if (side == nullptr) return false;
  ReadIntAttribute(element, "id", spot.id);
  const char* cursor = ElementAttribute(element, "cur");
  // Without a "cur" attribute the side's own name is looked up as the cursor.
  spot.cursor = CursorKindFromName(cursor != nullptr ? cursor : side);

  if (platform::EqualNoCase(side, "X")) {
    const char* names[4] = {"p1", "p2", "p3", "p4"};
    for (int i = 0; i < 4; ++i) {
      Vector3& c = spot.corners[i];
      ReadVec3Attribute(element, names[i], c.x, c.y, c.z);
    }
  } else {
    const int face = FaceOfSide(side[0]);
    if (face < 0) return false;
    spot.side = face;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ReadInt2Attribute(element, "min", x0, y0);
    ReadInt2Attribute(element, "max", x1, y1);
    PanoramaRectToQuad(face, x0, y0, x1, y1, spot.corners);
  }
  // Turns the corners by the same angle that Enter turns panorama node 0, so the hotspots stay
  // over their pictures.
  if (panoramaTurn != 0.0f && turnHotspots) {
    const Matrix4 turn = MatrixRotationAxis({0.0f, 1.0f, 0.0f}, panoramaTurn);
    for (Vector3& c : spot.corners) c = TransformDirection(turn, c);
  }
  return true;
}

void PanoNode::ReadFrontLayers(XmlElement element) {
  const int count = CountChildren(element);
  if (count == 0) return;
  // Unlike hotspots, a later element with children replaces the earlier list; an empty one leaves
  // it alone.
  delete[] frontLayers;
  frontLayers = new char[count][kFileSize]();
  frontLayerCount = 0;
  for (XmlElement child = element.FirstChild("front_layer"); child;
       child = child.Next("front_layer")) {
    ReadStringAttribute(child, "name", frontLayers[frontLayerCount], kFileSize);
    ++frontLayerCount;
  }
}

// The full path runs when the pictures are not loaded: it turns the panorama, enables every
// hotspot and restarts the narrations. A return to a node still loaded skips all that, so hotspots
// a script disabled stay disabled, and just the controller and the entry script hear of it.
bool PanoNode::Enter() {
  // However long the node was away, its first update starts afresh.
  inputGap_ = true;
  if (loaded) {
    if (controller != nullptr) ControllerOnEnter(controller);
    ExecuteActions(this, entry);
    return true;
  }
  if (g_game != nullptr) g_game->ShowNodeName(name);
  frontLayersEnabled = true;
  const std::string path = std::string(folder) + panoramaFile;
  // On failure neither the controller nor the entry script runs, and `loaded` stays false, so the
  // next Enter tries again.
  if (!panorama.Load(path.c_str())) return false;
  if (panoramaTurn != 0.0f) panorama.RotateNode(panoramaTurn, 0);
  for (int i = 0; i < hotspotCount; ++i) hotspots[i].enabled = true;
  RestartNodeNarrations(narrations);
  if (controller != nullptr) ControllerOnEnter(controller);
  ExecuteActions(this, entry);
  loaded = true;
  return true;
}

// Frees the pictures but keeps what Load read, so Enter can bring the node back without its file.
void PanoNode::Unload() {
  loaded = false;
  panorama.Free();
}

void PanoNode::Leave() {
  if (controller != nullptr) ControllerOnLeave(controller);
  ExecuteActions(this, leave);
}

// Zeroing the speeds stops the view at once on release; it does not glide on.
void PanoNode::EndDrag() {
  dragging = false;
  pitchSpeed = 0.0f;
  yawSpeed = 0.0f;
}

void PanoNode::Update() {
  // After an entry or a stretch without updates, the old drag is dropped and the stopwatch
  // restarted, so the time away is not turned into one large jump of the view.
  if (inputGap_) {
    EndDrag();
    stopwatch.Start();
    inputGap_ = false;
  }
  updatedSinceRender_ = true;
  int x = 0, y = 0;
  if (g_inputDevice != nullptr) g_inputDevice->GetMousePos(x, y);
  UpdateCursor(x, y);
  UpdateDrag(x, y);
  if (stopwatch.Tick()) {
    const float dt = stopwatch.LastDelta();
    // Speeds are scaled by the elapsed time: a yawSpeed of 0.66 and a dt of 0.02 add 0.0132. Pitch
    // is clamped, while yaw may grow freely because a full turn comes back to the same view.
    viewAngles.y += dt * yawSpeed;
    viewAngles.x += dt * pitchSpeed;
    if (viewAngles.x > kMaxPitch) viewAngles.x = kMaxPitch;
    if (viewAngles.x < kMinPitch) viewAngles.x = kMinPitch;
    AimCameras();
  }
  UpdateNodeNarrations(narrations);
}

// Decides whether the pointer belongs to a scene object or to a hotspot. With an empty hand an
// object wins. With an item held, the object wins if its combine hook takes the item; otherwise
// the hotspots behind it get their chance, though objectUnderCursor stays set.
void PanoNode::UpdateCursor(int x, int y) {
  hotspotPath = true;
  objectUnderCursor = nullptr;
  if (scene != nullptr && !scene->PickObjectAtCursor(objectUnderCursor)) {
    objectUnderCursor = nullptr;
  }
  const char* item = HeldItemName();
  if (objectUnderCursor != nullptr) {
    if (item == nullptr) {
      hotspotPath = false;
    } else if (TestCombineHook(this, item, objectUnderCursor->name)) {
      hotspotPath = false;
      SetHeldItemDragImage(true);
    } else {
      SetHeldItemDragImage(false);
    }
  }
  // When an object wins, `hovered` keeps its value from an earlier pick, so Click looks at
  // hotspotPath before using it.
  if (!hotspotPath) return;
  PickHotspot(x, y);
  if (hovered == nullptr) {
    if (item != nullptr) {
      SetHeldItemDragImage(false);
    } else {
      SetCursor(kCursorPlain);
    }
    return;
  }
  ShowHotspotCursor(*this, item, hovered->id, hovered->cursor);
}

// The turning speed follows the distance from the press point, not the latest movement, so holding
// the mouse still away from that point keeps the view turning. At 0.0066 per pixel, 100 pixels to
// the right give a yawSpeed of 0.66. No drag begins while the pointer is over the GUI.
void PanoNode::UpdateDrag(int x, int y) {
  const bool down = g_inputDevice != nullptr && g_inputDevice->IsButtonDown(1);
  if (down) {
    if (dragging) {
      const float speed = g_config != nullptr ? g_config->transSpeed : 0.0066f;
      yawSpeed = float(x - pressX) * speed;
      pitchSpeed = float(y - pressY) * speed;
    } else if (!GuiIsMouseOverGui()) {
      dragging = true;
      pressX = x;
      pressY = y;
    }
    return;
  }
  if (!dragging) return;
  // A release 3 and 4 pixels away is a click; one 5 pixels away on either axis is not.
  const bool click = std::abs(pressX - x) < kClickSlack && std::abs(pressY - y) < kClickSlack;
  // Comes before Click, so the scripts a click runs find the drag already over.
  EndDrag();
  if (click) Click();
}

// Both cameras share the same turn, but only the scene camera gets the position. The cube camera
// stays at the origin, so the panorama and its hotspots do not shift when the node's camera stands
// elsewhere.
void PanoNode::AimCameras() {
  Matrix4 turn = MatrixRotationEuler(viewAngles.x, 0.0f, 0.0f);
  MatrixMultiplyInPlace(turn, MatrixRotationEuler(0.0f, viewAngles.y, 0.0f));
  cameras.sceneCamera.world = turn;
  MatrixSetTranslation(cameras.sceneCamera.world, cameras.sceneCamera.position);
  cameras.cubeCamera.position = {};
  cameras.cubeCamera.world = turn;
}

// Takes the angles unclamped; the pitch limits are applied at the next Update whose stopwatch
// ticks.
void PanoNode::SetViewAngles(const Vector3& angles) {
  viewAngles = angles;
  AimCameras();
}

// The offset is taken from the standard angle, not the current one, so calls do not add up and 0
// restores the standard view. A positive offset narrows it.
void PanoNode::SetFov(float offset) {
  cameras.SetFov(kFieldOfView - offset, 0.0f, 0.0f, kScreenWidth, kScreenHeight);
}

void PanoNode::PickHotspot(int x, int y) {
  const Matrix4& projection = cameras.cubeCamera.projection;
  // Undoes the projection to get a ray in camera space: pixel (400, 300) gives (0, 0, 1), straight
  // ahead. The y term is negated because pixels count downwards.
  const Vector3 ray{(2.0f * float(x) / kScreenWidth - 1.0f) / projection[0],
                    -(2.0f * float(y) / kScreenHeight - 1.0f) / projection[5], 1.0f};
  const Vector3 direction = TransformDirection(cameras.cubeCamera.world, ray);
  hovered = nullptr;
  for (int i = 0; i < hotspotCount; ++i) {
    const PanoHotspot& spot = hotspots[i];
    if (!spot.enabled) continue;
    bool inside = true;
    for (int j = 0; j < 4 && inside; ++j) {
      // The cross product of two neighbouring corners is the normal of the plane through the
      // viewpoint and that edge, and the ray has to lie on the negative side of all four. Corners
      // (-1,1,1) and (1,1,1) give (0,2,-2): the direction (0,0,1) scores -2 and passes, (0,2,1)
      // scores 2 and fails. The corners' winding therefore matters, and a ray exactly on an edge
      // is outside.
      const Vector3 edge = Vector3Cross(spot.corners[j], spot.corners[(j + 1) % 4]);
      inside = Vector3Dot(edge, direction) < 0.0f;
    }
    if (inside) {
      // Where hotspots overlap, the earliest enabled one in the array wins.
      hovered = &hotspots[i];
      return;
    }
  }
}

void PanoNode::Click() {
  const char* item = HeldItemName();
  // An object with hotspotPath still true has refused the held item, so the click goes to the
  // hotspot behind it, or nowhere if there is none.
  if (objectUnderCursor == nullptr || hotspotPath) {
    if (hovered != nullptr) RunHotspotAction(*this, item, hovered->id);
    return;
  }
  ClickSceneObject(*this, item, objectUnderCursor->name);
}

void PanoNode::Tick() {
  if (controller != nullptr) ControllerOnUpdate(controller);
  ExecuteActions(this, idle);
}

// Turns off depth testing and writing, so the panorama hides nothing drawn after it and the front
// layers cover what came before. The states are not put back here, so later 3D drawing has to set
// its own.
void PanoNode::BeginCubeDraw() {
  RebuildVolume(cameras.sceneCamera);
  RebuildVolume(cameras.cubeCamera);
  if (g_renderer == nullptr) return;
  g_renderer->SetRenderState(kStateCullMode, 0);
  g_renderer->SetRenderState(kStateDepthWrite, 0);
  g_renderer->SetRenderState(kStateDepthTest, 0);
  g_renderer->SetRenderState(kStateLighting, 0);
  Matrix4 view;
  MatrixInverse(cameras.cubeCamera.world, view);
  g_renderer->SetTransform(kTransformProjection, cameras.cubeCamera.projection);
  g_renderer->SetTransform(kTransformWorld, Matrix4());
  g_renderer->SetTransform(kTransformView, view);
}

void PanoNode::Render() {
  // Two renders with no Update between them mean that updates have paused; the next Update then
  // starts afresh.
  if (!updatedSinceRender_) inputGap_ = true;
  updatedSinceRender_ = false;
  // The scene ticks the node and then renders it in the same frame: this runs twice a frame.
  Tick();
  BeginCubeDraw();
  if (g_renderer != nullptr) panorama.DrawVisible(cameras);
  if (g_game != nullptr) g_game->SetHotspotHint(hovered != nullptr ? hovered->hint : nullptr);
}

void PanoNode::RenderOverlay() {
  if (controller != nullptr) ControllerOnRender(controller);
  if (frontLayerCount == 0 || !frontLayersEnabled) return;
  // Sets the states and matrices again, as other drawing can come between Render and this call.
  BeginCubeDraw();
  if (g_renderer == nullptr) return;
  for (int i = 0; i < frontLayerCount; ++i) panorama.DrawNamed(cameras, frontLayers[i]);
}

void PanoNode::OnAction(const Action& action) {
  // Has to precede the cast, which is valid for play actions alone.
  if (action.code != kActionPlay) return;
  const PlayAction& play = static_cast<const PlayAction&>(action);
  const int index = panorama.FindNode(play.anim);
  if (index < 0) return;
  panorama.ShowNode(index, true);
  ForEachAnimation(panorama.Node(index),
                   [&](AnimatedImage& animation) { animation.Play(play.loop, false); });
}

void PanoNode::SetLayerVisible(const char* layer, bool visible) {
  const int index = panorama.FindNode(layer);
  if (index < 0) return;
  panorama.ShowNode(index, visible);
  // Each show turns the layer by the panorama's turn and each hide turns it back, so a layer
  // shown twice stands turned twice.
  if (panoramaTurn != 0.0f) panorama.RotateNode(visible ? panoramaTurn : -panoramaTurn, index);
}

// Shows the layer before playing it. The returned index is what IsLayerAnimating takes; -1 means
// no layer has the name.
int PanoNode::PlayLayerAnim(const char* layer, bool loop, bool reverse) {
  const int index = panorama.FindNode(layer);
  if (index < 0) return -1;
  panorama.ShowNode(index, true);
  ForEachAnimation(panorama.Node(index),
                   [&](AnimatedImage& animation) { animation.Play(loop, reverse); });
  return index;
}

void PanoNode::StopLayerAnim(const char* layer) {
  const int index = panorama.FindNode(layer);
  if (index < 0) return;
  ForEachAnimation(panorama.Node(index), [](AnimatedImage& animation) { animation.Stop(); });
  panorama.ShowNode(index, false);
}

void PanoNode::SetLayerFrame(const char* layer, int frame) {
  const int index = panorama.FindNode(layer);
  if (index < 0) return;
  ForEachAnimation(panorama.Node(index),
                   [&](AnimatedImage& animation) { animation.SetFrame(frame); });
}

bool PanoNode::IsLayerAnimating(int layer) {
  // An index kept from before an unload names no node now: nothing animates there.
  PanoramaNode* node = panorama.Node(layer);
  if (node == nullptr) return false;
  // The first animated face answers for the whole layer.
  for (int face = 0; face < kpn::kFaces; ++face) {
    const PanoramaFace* picture = node->Face(face);
    if (picture != nullptr && picture->Animation() != nullptr) {
      return picture->Animation()->IsPlaying();
    }
  }
  return false;
}

void PanoNode::SetHotspotCursor(int id, int cursorKind) {
  SetHotspotsCursor(hotspots, hotspotCount, id, cursorKind);
}

// Lasts until EnableHotspots, or until an Enter that loads the pictures anew.
void PanoNode::DisableHotspots(int firstId, int lastId) {
  EnableHotspotRange(hotspots, hotspotCount, firstId, lastId, false);
}

void PanoNode::EnableHotspots(int firstId, int lastId) {
  EnableHotspotRange(hotspots, hotspotCount, firstId, lastId, true);
}

// False over any scene object, even one that refused the held item and left the pointer to a
// hotspot.
bool PanoNode::IsHotspotHovered() { return objectUnderCursor == nullptr && hovered != nullptr; }

// Gives the middle of the box around the hovered hotspot's corners: x values from -2 to 4 give 1.
// With nothing hovered, it gives a point 10 units ahead along the view.
void PanoNode::GetHoverCentre(Vector3& centre) {
  if (hovered == nullptr) {
    const Vector4 ahead = TransformPoint(cameras.cubeCamera.world, {0.0f, 0.0f, 10.0f});
    centre = {ahead.x, ahead.y, ahead.z};
    return;
  }
  Vector3 low = hovered->corners[0];
  Vector3 high = low;
  for (const Vector3& c : hovered->corners) {
    low = {std::fmin(low.x, c.x), std::fmin(low.y, c.y), std::fmin(low.z, c.z)};
    high = {std::fmax(high.x, c.x), std::fmax(high.y, c.y), std::fmax(high.z, c.z)};
  }
  centre = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
}

// Does not test `enabled`, so it can reach hotspots the pointer cannot pick. Going through Click,
// it uses the held item and the pointer state of the last UpdateCursor.
void PanoNode::ClickHotspot(int id) {
  for (int i = 0; i < hotspotCount; ++i) {
    if (hotspots[i].id != id) continue;
    hovered = &hotspots[i];
    Click();
  }
}

// The pointer holds until ReadHotspots next replaces the array.
PanoHotspot* PanoNode::FindHotspot(int id) {
  for (int i = 0; i < hotspotCount; ++i) {
    if (hotspots[i].id == id) return &hotspots[i];
  }
  return nullptr;
}
