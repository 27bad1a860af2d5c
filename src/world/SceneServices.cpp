// What scripts, nodes and the game change in the running scene: objects (visibility,
// cursors, animations, placement), light sets, locators, fx sounds, and the current node's
// functions and scripts.

#include <cmath>

#include "core/CopyCut.h"
#include "graphics/AnimatedModel.h"
#include "platform/AsciiCase.h"
#include "world/FunctionTable.h"
#include "world/Node.h"
#include "world/Scene.h"
#include "world/ScriptExecutor.h"

namespace {

// Names are compared without regard to case and the first match wins; -1 means that the model has
// no entry of that name.
int FindEntryIndex(AnimatedModel& model, const char* name) {
  for (int i = 0; i < model.EntryCount(); ++i) {
    if (platform::EqualNoCase(model.EntryAt(i)->name, name)) return i;
  }
  return -1;
}

// The position is kept twice, in the world matrix and in its own field, and both must be set
// together: SetObjectRotation and TurnObjectTowards read it back from the field, not from the
// matrix.
void PlaceModel(AnimatedModel& model, const Matrix4& rotation, const Vector3& position) {
  model.GetModel().world = rotation;
  MatrixSetTranslation(model.GetModel().world, position);
  model.GetModel().position = position;
}

}  // namespace

// A linear search that ignores case; of two objects with the same name the first is found. A null
// name finds nothing, so the methods below pass their argument on unchecked and test the record
// instead. The result points into the scene's own array.
ObjectRecord* Scene::FindObject(const char* name) {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < objectCount; ++i) {
    if (platform::EqualNoCase(objects[i].name, name)) return &objects[i];
  }
  return nullptr;
}

LocatorRecord* Scene::FindLocator(const char* name) {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < locatorCount; ++i) {
    if (platform::EqualNoCase(locators[i].name, name)) return &locators[i];
  }
  return nullptr;
}

// The requested value is not stored as it comes: IsObjectVisibleByVariable has the last word. The
// result tells whether the object exists, not whether it is now shown.
bool Scene::SetVisibleByName(const char* name, bool visible) {
  // Scene effects and auroras, which the name may also give, are not loaded yet.
  ObjectRecord* record = FindObject(name);
  if (record == nullptr) return false;
  record->visible = IsObjectVisibleByVariable(*record, visible);
  return true;
}

void Scene::TriggerAurora(const char* name) { SceneEffectsTriggerAurora(*this, name); }

void Scene::SetObjectCursor(const char* object, int cursorKind) {
  if (ObjectRecord* record = FindObject(object)) record->cursor = cursorKind;
}

// Plays the animation once. When it ends, Scene::Update finds a visible model idle and starts its
// loopAnim again.
void Scene::PlayObjectAnim(const char* object, const char* animation, bool blend) {
  ObjectRecord* record = FindObject(object);
  if (record != nullptr && record->model != nullptr && animation != nullptr) {
    record->model->PlayByName(animation, false, blend);
  }
}

// A named animation becomes the loop and the old loop is remembered; a null name goes back to the
// remembered one. With loopAnim 2, naming entry 5 gives restoreAnim 2 and loopAnim 5, and a null
// name then makes loopAnim 2 again.
void Scene::SetObjectLoopAnim(const char* object, const char* animation, bool blend, bool play) {
  ObjectRecord* record = FindObject(object);
  if (record == nullptr || record->model == nullptr) return;
  const int index =
      animation != nullptr ? FindEntryIndex(*record->model, animation) : record->restoreAnim;
  // Without this return, naming the current loop a second time would copy it into restoreAnim, and
  // the loop before it would be lost.
  if (index == record->loopAnim) return;
  if (animation != nullptr) record->restoreAnim = record->loopAnim;
  record->loopAnim = index;
  // With play false the running animation goes on, and Scene::Update starts the new loop once the
  // model is idle.
  if (play) record->model->PlayByIndex(index, true, blend);
}

// True means that the object has a model, also when its loop was already the current animation and
// nothing had to be started.
bool Scene::RestoreObjectLoopAnim(const char* object, bool blend) {
  ObjectRecord* record = FindObject(object);
  if (record == nullptr || record->model == nullptr) return false;
  if (record->model->GetAnimationIndex() != record->loopAnim) {
    record->model->PlayByIndex(record->loopAnim, true, blend);
  }
  return true;
}

void Scene::LoadObjectAnim(const char* object, const char* animation) {
  ObjectRecord* record = FindObject(object);
  if (record != nullptr && record->model != nullptr && animation != nullptr) {
    record->model->Preload(animation);
  }
}

void Scene::SetObjectMeshVisible(const char* object, const char* mesh, bool visible) {
  ObjectRecord* record = FindObject(object);
  if (record != nullptr && record->model != nullptr && mesh != nullptr) {
    record->model->GetModel().SetMeshVisible(mesh, visible);
  }
}

AnimatedModel* Scene::GetObjectModel(const char* object) {
  ObjectRecord* record = FindObject(object);
  return record != nullptr ? record->model : nullptr;
}

void Scene::SetObjectTransform(const char* object, const Vector3& position,
                               const Quaternion& rotation) {
  ObjectRecord* record = FindObject(object);
  if (record != nullptr && record->model != nullptr) {
    PlaceModel(*record->model, MatrixFromQuaternion(rotation), position);
  }
}

// The turns are multiplied in the order x, y, z, and another order would give another orientation.
// The position is taken from the model, so the object turns on the spot.
void Scene::SetObjectRotation(const char* object, float x, float y, float z) {
  ObjectRecord* record = FindObject(object);
  if (record == nullptr || record->model == nullptr) return;
  Matrix4 rotation = MatrixRotationEuler(x, 0.0f, 0.0f);
  MatrixMultiplyInPlace(rotation, MatrixRotationEuler(0.0f, y, 0.0f));
  MatrixMultiplyInPlace(rotation, MatrixRotationEuler(0.0f, 0.0f, z));
  PlaceModel(*record->model, rotation, record->model->GetModel().position);
}

void Scene::MoveObjectToLocator(const char* object, const char* locator) {
  if (const LocatorRecord* found = FindLocator(locator)) {
    SetObjectTransform(object, found->position, found->rotation);
  }
}

void Scene::TurnObjectTowards(const char* object, const Vector3& point) {
  ObjectRecord* record = FindObject(object);
  if (record == nullptr || record->model == nullptr) return;
  Model& model = record->model->GetModel();
  // The point is brought to the object's own height, so the object turns without tilting: with the
  // object at height 1 and the point at height 3, it aims at height 1.
  const Vector3 target{point.x, model.position.y, point.z};
  // A point straight above or below the object gives it no direction to face.
  if (target.x == model.position.x && target.z == model.position.z) return;
  MatrixMultiply(record->resetMatrix, model.world, MatrixLookAt(model.position, target));
}

// An unknown locator leaves out untouched, so the caller must give it a usable value first.
void Scene::GetLocatorPosition(const char* locator, Vector3& out) {
  if (const LocatorRecord* found = FindLocator(locator)) out = found->position;
}

// An index out of range or the set already in use changes nothing. The old set is switched off
// before the new one is switched on.
void Scene::SelectLightSet(int index) {
  if (index < 0 || index >= kLightSets || currentLights == &lightSets[index]) return;
  if (currentLights != nullptr) currentLights->Apply(false);
  currentLights = &lightSets[index];
  currentLights->Apply(true);
}

LightSet* Scene::GetLightSet() { return currentLights; }

void Scene::SetBackNode(const char* node) {
  CopyCut(previousNode, sizeof(previousNode), node != nullptr ? node : "");
}

void Scene::SetRotationEnabled(bool enabled) { rotationEnabled = enabled; }

// During a walk both the node being left and the one being walked to count. Outside a walk
// nextNode is null, so a null node has to be refused first or it would match.
bool Scene::IsCurrentOrNextNode(const Node* node) const {
  return node != nullptr && (node == currentNode || node == nextNode);
}

void Scene::StartFxSound(int id) { FxSoundsStart(*this, id); }

void Scene::StopFxSound(int id) { FxSoundsStop(*this, id); }

void Scene::StopAllFxSounds() { FxSoundsStopAll(*this); }

bool Scene::CallFunction(const char* name) {
  // The leading :: picks the free function; without it the name would mean this method, which
  // takes other arguments.
  return currentNode != nullptr && name != nullptr && ::CallFunction(currentNode, name);
}

// In a node scene this gives the way back, which LoadNodeScene sets to the node the close-up was
// opened from, rather than the close-up's own name. Without a current node the name is empty, not
// null.
const char* Scene::GetCurrentNodeName() const {
  if (currentNode == nullptr) return "";
  return currentNode == nodeSceneNode ? previousNode : currentNode->name;
}

void Scene::ExecuteOnCurrentNode(const ActionList& list) {
  if (currentNode != nullptr) ExecuteActions(currentNode, list);
}

void Scene::SelectDialogueOnNode(const char* dialogue, int option) {
  if (currentNode != nullptr) RunSelectDialogueHook(currentNode, dialogue, option);
}
