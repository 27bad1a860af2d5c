// Moving between nodes: the walk with its turn towards the hotspot and its cross-fade through
// the snapshot texture, the immediate switches, node scenes, the ambient sound that follows
// the node, and the camera turns of scripts and dialogues.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "audio/SoundManager.h"
#include "core/CopyCut.h"
#include "core/Math.h"
#include "graphics/AnimatedModel.h"
#include "graphics/Camera.h"
#include "platform/Clock.h"
#include "world/GameServices.h"
#include "world/Node.h"
#include "world/NodeFactory.h"
#include "world/Scene.h"
#include "world/SceneClock.h"
#include "world/ScriptPieces.h"

namespace {

constexpr float kTwoPi = 6.28318531f;
// 45 degrees a second.
constexpr float kSecondsPerRadian = 1.2732395f;
// 45 degrees up or down, the limit TurnCameraTo puts on the pitch.
constexpr float kMaxPitch = 0.7853982f;
// A panorama narrows by up to 15 degrees while it is walked away from.
constexpr float kFovNarrowing = 0.2617994f;
// How long an ambient sound started under a playing movie is awaited before it is paused.
constexpr int kAmbientWaitMs = 500;

// Gives a yaw from 0 up to, but not including, a full turn. std::fmod keeps the sign, so -1
// becomes about 5.283. A tiny negative yaw can round to exactly kTwoPi when the turn is added,
// which the last test brings back to 0.
float WrapYaw(float yaw) {
  float wrapped = std::fmod(yaw, kTwoPi);
  if (wrapped < 0.0f) wrapped += kTwoPi;
  if (wrapped >= kTwoPi) wrapped -= kTwoPi;
  return wrapped;
}

// The turn passes through 0 when that way is shorter.
void TakeShorterWay(float& fromYaw, float& toYaw) {
  // The larger yaw is lowered by a full turn, be it the start or the end. From 0.2 to 6.1 the
  // direct way is 5.9, but 6.1 becomes about -0.183 and the turn is only 0.383.
  float& hi = fromYaw > toYaw ? fromYaw : toYaw;
  const float lo = fromYaw > toYaw ? toYaw : fromYaw;
  if (std::fabs(hi - kTwoPi) + lo < hi - lo) hi -= kTwoPi;
}

// Yaw and pitch count together as one straight distance, so both arrive at the same moment. A
// quarter turn of 1.5708 takes 2 seconds.
float TurnSeconds(float fromPitch, float fromYaw, float toPitch, float toYaw) {
  const float yaw = toYaw - fromYaw;
  const float pitch = toPitch - fromPitch;
  return std::sqrt(yaw * yaw + pitch * pitch) * kSecondsPerRadian;
}

// Step and ambient ids outside the scene's eight sounds mean none.
int SoundId(int id) { return id >= 0 && id < Scene::kSoundIds ? id : -1; }

void SetVolume(float factor, SoundChannel* channel) {
  if (g_SoundManager != nullptr && channel != nullptr) {
    g_SoundManager->SetChannelVolume(factor, channel, kSoundNoise);
  }
}

// The pointer is cleared through the reference, so closing the same channel again does nothing.
void CloseChannel(SoundChannel*& channel) {
  if (channel != nullptr && g_SoundManager != nullptr) g_SoundManager->CloseSound(channel);
  channel = nullptr;
}

Vector3 CameraPosition(Node* node) {
  Camera* camera = node != nullptr ? node->GetCamera() : nullptr;
  return camera != nullptr ? camera->position : Vector3{};
}

// The callers test g_renderer first; it is not tested here.
void SetViewport(float width, float height) {
  ViewportRect rect;
  rect.width = width;
  rect.height = height;
  g_renderer->SetViewport(rect);
}

}  // namespace

// Only records the request; WalkStep carries it out over the following frames. An unknown node
// leaves everything as it was, and a request made while the camera is still turning replaces the
// target and starts again at state 0.
void Scene::GoToNode(const char* node, const Vector2* rotation) {
  if (currentNode == nullptr || node == nullptr) return;
  Node* target = FindNode(node);
  if (target == nullptr) return;
  // Once the next node is being entered, a new request would leave it entered and never left.
  if (nextNode != nullptr && walkState >= 2) {
    heldWalk = true;
    CopyCut(heldWalkNode, sizeof(heldWalkNode), node);
    heldWalkHasRotation = rotation != nullptr;
    if (rotation != nullptr) heldWalkRotation = *rotation;
    return;
  }
  CopyCut(previousNode, sizeof(previousNode), currentNode->name);
  nextNode = target;
  walkState = 0;
  if (g_game != nullptr) g_game->StopDialogues();
  // A rotation comes in degrees and replaces the aim at the hotspot: a y of 90 becomes a yaw of
  // 1.5708. WalkStep sets aimAtHotspot again, so it holds for one walk.
  if (rotation != nullptr) {
    aimAtHotspot = false;
    toPitch = rotation->x * kRadiansPerDegree;
    toYaw = rotation->y * kRadiansPerDegree;
  }
}

bool Scene::WalkBack() {
  char name[kNameSize];
  // GoToNode writes the current node's name into previousNode, so the target is copied out first.
  // Walking back twice therefore returns to where the player began.
  CopyCut(name, sizeof(name), previousNode);
  // Tells whether there is a node to walk to, not whether the walk has already begun, as it may be
  // held.
  const bool known = currentNode != nullptr && FindNode(name) != nullptr;
  GoToNode(name, nullptr);
  return known;
}

// Called once nextNode is null, so GoToNode begins the walk instead of holding it again. The name
// and rotation are copied because GoToNode can write to the held fields.
void Scene::StartHeldWalk() {
  if (!heldWalk) return;
  heldWalk = false;
  char name[kNameSize];
  CopyCut(name, sizeof(name), heldWalkNode);
  const Vector2 rotation = heldWalkRotation;
  GoToNode(name, heldWalkHasRotation ? &rotation : nullptr);
}

// The states are 0 to choose, 1 to turn, 2 to enter the next node, 3 for the first frame of the
// cross-fade and 4 for the rest. A finished state falls through to the next within the same frame,
// so no frame goes undrawn.
void Scene::WalkStep() {
  if (walkState == 0) {
    // With rotation off there is no turn, so given angles are dropped here and cannot leak into
    // the next walk. Rotation is switched on again below, which makes the ban last for one walk.
    if (!rotationEnabled && !aimAtHotspot) aimAtHotspot = true;
    if (currentNode->isPanorama && currentNode->IsHotspotHovered() && rotationEnabled) {
      const Vector3 angles = currentNode->GetViewAngles();
      fromPitch = angles.x;
      fromYaw = WrapYaw(angles.y);
      if (aimAtHotspot) {
        Vector3 centre;
        currentNode->GetHoverCentre(centre);
        const Matrix4 look = MatrixLookAt({}, centre);
        toPitch = 0.0f;
        // The centre is seen from the origin, so it acts as a direction; the yaw is read from the
        // look-at matrix, and the turn ends level, with a pitch of 0.
        toYaw = -std::atan2(look[2], look[10]);
      } else {
        aimAtHotspot = true;
      }
      TakeShorterWay(fromYaw, toYaw);
      turnDuration = TurnSeconds(fromPitch, fromYaw, toPitch, toYaw);
      walkStart = SceneNow();
      walkState = 1;
      SetPointerActive(false);
    } else {
      walkState = 2;
      rotationEnabled = true;
    }
  }
  if (walkState == 1) {
    const float t = SceneSecondsSince(walkStart);
    // The negated test also catches a duration that is not a number, and keeps 0 out of the
    // division below.
    if (t > turnDuration || !(turnDuration > 0.0f)) {
      currentNode->SetViewAngles({toPitch, toYaw, 0.0f});
      walkState = 2;
    } else {
      const float g = t / turnDuration;
      currentNode->SetViewAngles(
          {fromPitch + (toPitch - fromPitch) * g, fromYaw + (toYaw - fromYaw) * g, 0.0f});
      Render(currentNode, 0);
      return;
    }
  }
  if (walkState == 2) {
    EnterNextNode();
    if (nextNode == nullptr) {
      // Refused or replaced by a switch: this frame still shows where the player is.
      Render(currentNode, 0);
      StartHeldWalk();
      return;
    }
  }
  CrossFadeStep();
}

// Lets the next node accept or refuse the visit while the old one is still current and loaded.
// Acceptance sets up the cross-fade, refusal puts the objects back and ends the walk. Each way out
// must give the clock's earlier state back to ResumeSceneClock.
void Scene::EnterNextNode() {
  // Done before the entry, so that what the entry changes lands on the reset objects; the saved
  // flags are what RestoreVisibility needs after a refusal.
  ResetVisibility(true);
  const bool paused = PauseSceneClock();
  Node* next = nextNode;
  const bool accepted = next->Enter();
  // A switch the entry script made (load_node, a node scene) has ended the walk.
  if (nextNode != next) {
    ResumeSceneClock(paused);
    return;
  }
  if (accepted) {
    // The new node opens in the direction the player was already looking, so the two pictures line
    // up in the cross-fade.
    nextNode->SetViewAngles(currentNode->GetViewAngles());
    if (g_game != nullptr) {
      if (nextNode->hideInterface) {
        g_game->HidePanel();
      } else if (currentNode->hideInterface) {
        g_game->ShowPanel();
      }
    }
    const int nextAmbient = SoundId(nextNode->GetAmbientId());
    if (nextAmbient == ambientId) {
      if (ambientId == -1) FxSoundsStopPlaying(*this);
      FxSoundsStartActive(*this);
      UpdateFxPositions();
    } else {
      CloseChannel(previousAmbient);
      previousAmbient = ambient;
      // The old sound now belongs to previousAmbient. If ambient still pointed to it,
      // SelectAmbient would close it and there would be nothing to fade out.
      ambient = nullptr;
      SelectAmbient(nextAmbient);
      SetVolume(0.0f, ambient);
      SetVolume(1.0f, previousAmbient);
    }
    if (g_renderer != nullptr) {
      g_renderer->SetRenderState(kStateAlphaBlend, 1);
      g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
    }
    walkStart = SceneNow();
    walkState = 3;
    // Between two nodes that are not panoramas there is no step sound, and the walk keeps the
    // duration of 1 second.
    stepDone = !(currentNode->isPanorama || nextNode->isPanorama);
    walkDuration = 1.0f;
  } else {
    RestoreVisibility();
    SetPointerActive(true);
    SetCursor(1);
    nextNode = nullptr;
  }
  ResumeSceneClock(paused);
}

// Draws one frame of the walk: the old node goes into the snapshot texture, the new one is drawn
// in full, and the snapshot is laid over it, fainter each time. FinishWalk takes over when the
// time is up.
void Scene::CrossFadeStep() {
  const float t = walkState == 3 ? 0.0f : SceneSecondsSince(walkStart);
  if (!stepDone) {
    // Walking to a panorama uses the step of the node being left, otherwise that of the node being
    // entered.
    const int id = SoundId(nextNode->isPanorama ? currentNode->GetStepId() : nextNode->GetStepId());
    if (id >= 0) {
      walkDuration = stepTimes[id];
      SoundChannel* step = stepSounds[id];
      if (step == nullptr || step->sound == nullptr) {
        // A step without its sound walks silently for the step time.
        stepDone = true;
      } else if (step->sound->GetLength() >= walkDuration - t) {
        // The sound starts when it is at least as long as the time left, so a short one ends with
        // the walk: 0.5 seconds of sound in a walk of 2 seconds starts at 1.5, while one of 3
        // seconds starts at once.
        step->sound->Play(false);
        stepDone = true;
      }
    }
  }

  // A step time of 0 or less (from the scene file) ends the walk at once.
  if (t > walkDuration || !(walkDuration > 0.0f)) {
    FinishWalk();
    return;
  }

  const float g = t / walkDuration;
  if (currentNode->isPanorama) currentNode->SetFov(g * kFovNarrowing);
  if (g_renderer != nullptr && snapshot != nullptr) {
    const float size = static_cast<float>(snapshotSize);
    SetViewport(size, size);
    Render(currentNode, 1);
    g_renderer->CopyBackBufferRect(0, 0, snapshotSize, snapshotSize, snapshot);
  }
  if (g_renderer != nullptr) {
    SetViewport(800.0f, 600.0f);
    // The depth left by the small snapshot view would otherwise hide parts of the next node.
    g_renderer->ClearDepth(1.0f);
  }
  // Runs from the full angle down to 0, the value FinishWalk sets, so the view does not jump when
  // the walk ends.
  const float narrowing = kFovNarrowing - g * kFovNarrowing;
  nextNode->SetFov(currentNode->isPanorama ? -narrowing : narrowing);
  Render(nextNode, 0);
  if (g_renderer != nullptr && snapshot != nullptr) {
    g_renderer->SetRenderState(kStateAlphaBlend, 1);
    g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
    // The alpha falls as the walk goes on: at g 0.25 it is 255 - 63 = 192.
    DrawSnapshot(255 - static_cast<int>(g * 255.0f));
  }
  if (previousAmbient != nullptr) {
    // The sounds overlap instead of crossing: the new one rises to full in the first half, then
    // the old one falls. At g 0.25 the new one is at 0.5, at g 0.75 the old one is.
    if (g < 0.5f) {
      SetVolume(2.0f * g, ambient);
    } else {
      SetVolume(1.0f - (g - 0.5f) * 2.0f, previousAmbient);
    }
  }
  FxSoundsUpdatePositionsLerp(*this, CameraPosition(currentNode), CameraPosition(nextNode), g,
                              currentNode->GetViewAngles().y);
  // The clock starts after the first frame is drawn, so the time spent entering the node and
  // drawing it takes nothing from the fade.
  if (walkState == 3) {
    walkStart = SceneNow();
    walkState = 4;
  }
}

void Scene::FinishWalk() {
  Node* next = nextNode;
  // The old node is left while it is still current, and is unloaded only when its leave script has
  // not ended the walk.
  currentNode->Leave();
  // A switch the leave script made has taken the player elsewhere.
  if (nextNode != next) return;
  currentNode->Unload();
  currentNode = next;
  currentNode->SetFov(0.0f);
  nextNode = nullptr;
  SetVolume(1.0f, ambient);
  CloseChannel(previousAmbient);
  if (g_renderer != nullptr) g_renderer->SetRenderState(kStateAlphaBlend, 0);
  SetPointerActive(true);
  // Scene::Update skips the node's input in a frame that began as a walk, so the new node gets its
  // turn here, under the same locks.
  if (!inputLocked && !fadeLocksInput) currentNode->Update();
  Render(currentNode, 0);
  // Last, because GoToNode would only hold the request again while nextNode is set.
  StartHeldWalk();
}

// Clearing nextNode is also the sign by which EnterNextNode and FinishWalk notice that a script
// has switched nodes. A held request is dropped with the walk, and without a walk nothing happens.
void Scene::CancelWalk() {
  if (nextNode == nullptr) return;
  nextNode = nullptr;
  heldWalk = false;
  CloseChannel(previousAmbient);
  if (g_renderer != nullptr) g_renderer->SetRenderState(kStateAlphaBlend, 0);
  SetPointerActive(true);
}

// Puts each object back to its state at load, as far as its variable allows. With save false,
// previousVisible keeps what an earlier call stored.
void Scene::ResetVisibility(bool save) {
  for (int i = 0; i < objectCount; ++i) {
    ObjectRecord& record = objects[i];
    if (save) record.previousVisible = record.visible;
    record.cursor = 1;
    record.visible = IsObjectVisibleByVariable(record, record.visibleAtLoad);
  }
  FxSoundsRestoreActive(*this);
}

void Scene::RestoreVisibility() {
  for (int i = 0; i < objectCount; ++i) objects[i].visible = objects[i].previousVisible;
}

// Switches within one call, without a turn or cross-fade. Unlike in FinishWalk, the target is
// already current when the old node is left.
void Scene::SetNode(const char* node, bool keepView) {
  Node* target = node != nullptr ? FindNode(node) : nullptr;
  if (target == nullptr) return;
  ResetVisibility(false);
  const bool paused = PauseSceneClock();
  if (target->Enter()) {
    if (keepView && currentNode != nullptr) target->SetViewAngles(currentNode->GetViewAngles());
    if (g_game != nullptr) {
      if (target->hideInterface) {
        g_game->HidePanel();
      } else {
        g_game->ShowPanel();
      }
    }
    SelectAmbient(target->GetAmbientId());
    Node* old = currentNode;
    currentNode = target;
    // A node switched to itself stays loaded: it has just been entered again.
    if (old != nullptr && old != target) {
      old->Leave();
      old->Unload();
    }
  }
  // Also ends the walk this switch may have been called from, so that it does not go on to its old
  // target.
  CancelWalk();
  ResumeSceneClock(paused);
}

// Unlike WalkBack, this switches at once and does not itself make the node being left the new way
// back, since SetNode does not write previousNode.
void Scene::StepBack() {
  char name[kNameSize];
  CopyCut(name, sizeof(name), previousNode);
  SetNode(name, false);
}

bool Scene::LoadNodeScene(const char* name) {
  // Node scenes do not nest: one can be opened only while an ordinary node, or none, is current.
  if (name == nullptr || (currentNode != nullptr && currentNode == nodeSceneNode)) return false;
  // Keeps the scene path up to its first backslash and puts the shared folder after it:
  // "Data\Scene_01\a.xml" and the name "desk" give "Data\Scene_xx\desk.xml".
  std::string file(path);
  const size_t cut = file.find('\\');
  if (cut != std::string::npos) file = file.substr(0, cut + 1) + "Scene_xx\\";
  file += std::string(name) + ".xml";
  // The node is made before anything changes, so that a file that makes none leaves the
  // scene as it was.
  Node* made = CreateNode(name, file.c_str());
  if (made == nullptr) return false;

  // All objects are hidden before the entry, which can then show its own. The old flags are kept
  // in a local list because previousVisible may still hold what a walk in progress saved.
  std::vector<bool> shown(static_cast<size_t>(objectCount));
  for (int i = 0; i < objectCount; ++i) {
    shown[static_cast<size_t>(i)] = objects[i].visible;
    objects[i].visible = false;
  }
  // The node scene shown before is not current (checked above); deleting it drops its
  // timers and callbacks.
  delete nodeSceneNode;
  nodeSceneNode = made;
  made->scene = this;
  made->SetViewAngles({});
  if (controllerFactory != nullptr) {
    controllerFactory("scene_xx", name, &made->controller, 1);
    if (made->controller != nullptr) ControllerSetOwner(made->controller, made);
  }
  FxSoundsRestoreActive(*this);
  const bool paused = PauseSceneClock();
  char previous[kNameSize];
  CopyCut(previous, sizeof(previous), previousNode);
  // Set before the entry, so that the entry already finds the way back; the copy above undoes it
  // if the node refuses.
  CopyCut(previousNode, sizeof(previousNode), currentNode != nullptr ? currentNode->name : "");
  const bool accepted = made->Enter();
  if (accepted) {
    if (g_game != nullptr) g_game->ShowPanel();
    CancelWalk();
    // The node it was opened from is neither left nor unloaded here, unlike in SetNode.
    currentNode = made;
    SelectAmbient(made->GetAmbientId());
  } else {
    for (int i = 0; i < objectCount; ++i) objects[i].visible = shown[static_cast<size_t>(i)];
    CopyCut(previousNode, sizeof(previousNode), previous);
    delete nodeSceneNode;
    nodeSceneNode = nullptr;
  }
  ResumeSceneClock(paused);
  return accepted;
}

// An ambient sound that is already playing goes on without a break when the id stays the same. The
// fx sounds are started again and placed in either case.
void Scene::SelectAmbient(int id) {
  id = SoundId(id);
  if (id != ambientId) {
    CloseChannel(ambient);
    if (id != -1 && ambientNames[id] != nullptr) {
      ambient = LoadSound(ambientNames[id], kSoundNoise, true);
    }
    if (ambient != nullptr && ambient->sound != nullptr) {
      ambient->sound->Play(true);
      // Under a movie every sound is paused; the ambient waits for the movie's end too. Its
      // refill thread starts it, so it is awaited, but not for ever.
      if (g_game != nullptr && g_game->IsMoviePlaying()) {
        for (int waited = 0; !ambient->sound->IsPlaying() && waited < kAmbientWaitMs; ++waited) {
          platform::SleepMs(1);
        }
        ambient->sound->Pause();
      }
    }
    // A sound that could not be loaded is recorded as none, so the next request for the same id
    // tries again.
    ambientId = ambient != nullptr ? id : -1;
  }
  if (id == -1) FxSoundsStopPlaying(*this);
  FxSoundsStartActive(*this);
  UpdateFxPositions();
}

void Scene::UpdateFxPositions() {
  if (currentNode == nullptr) return;
  FxSoundsUpdatePositions(*this, CameraPosition(currentNode), currentNode->GetViewAngles().y);
}

// Only sets up the turn, in radians, and returns how many seconds it will take, or -1 without a
// current node; CameraTurnStep moves the view. It shares its fields with the walk's turn, and
// Scene::Update runs only one of the two in a frame.
float Scene::TurnCameraTo(float pitch, float yaw) {
  if (currentNode == nullptr) return -1.0f;
  const Vector3 angles = currentNode->GetViewAngles();
  fromPitch = angles.x;
  fromYaw = WrapYaw(angles.y);
  toPitch = pitch < -kMaxPitch ? -kMaxPitch : pitch > kMaxPitch ? kMaxPitch : pitch;
  toYaw = yaw;
  TakeShorterWay(fromYaw, toYaw);
  turnDuration = TurnSeconds(fromPitch, fromYaw, toPitch, toYaw);
  walkStart = SceneNow();
  cameraTurnActive = true;
  return turnDuration;
}

void Scene::CameraTurnStep() {
  const float t = SceneSecondsSince(walkStart);
  // The last step sets the exact target instead of an interpolated value, and a turn of no length
  // ends here before the division.
  if (t > turnDuration || !(turnDuration > 0.0f)) {
    currentNode->SetViewAngles({toPitch, toYaw, 0.0f});
    cameraTurnActive = false;
    return;
  }
  const float g = t / turnDuration;
  currentNode->SetViewAngles(
      {fromPitch + (toPitch - fromPitch) * g, fromYaw + (toYaw - fromYaw) * g, 0.0f});
}

void Scene::LookAtObject(const char* object) {
  ObjectRecord* record = FindObject(object);
  if (currentNode == nullptr || record == nullptr || record->model == nullptr) return;
  const Box box = record->model->GetModel().GetWorldBox();
  // Aims at the middle of the box, a fifth of its height below the top: for a box from 0 to 2 that
  // is a height of 1.6.
  const Vector3 target{(box.min.x + box.max.x) * 0.5f, box.max.y - 0.2f * (box.max.y - box.min.y),
                       (box.min.z + box.max.z) * 0.5f};
  const Vector3 eye = CameraPosition(currentNode);
  const Vector3 offset = Vector3Sub(target, eye);
  const float distance = std::sqrt(Vector3Dot(offset, offset));
  // An eye exactly on the target has no direction to turn to, and the division below would fail.
  if (!(distance > 0.0f)) return;
  const Matrix4 look = MatrixLookAt(eye, target);
  // The pitch is positive when the target lies below the eye: 1 unit lower at a distance of 2
  // gives asin(0.5), or 30 degrees. TurnCameraTo cuts steeper angles to 45.
  TurnCameraTo(std::asin((eye.y - target.y) / distance), -std::atan2(look[2], look[10]));
}
