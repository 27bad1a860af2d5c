// Seam: the live scene: no scene is ever made yet, so the game has none, and the calls below answer
// as for a scene that does nothing. Such a scene has no current node, so no node counts as one.

#include "audio/SoundCallback.h"
#include "world/Game.h"
#include "world/MissingPiece.h"
#include "world/Scene.h"

namespace {

constexpr const char* kPiece = "scenes";

}  // namespace

bool Game::WalkToNode(const char* /*node*/, const Vector2* /*rotation*/) {
  ReportMissingPiece(kPiece);
  return true;
}

bool Game::JumpToNode(const char* /*node*/, bool /*keepView*/) {
  ReportMissingPiece(kPiece);
  return true;
}

bool Game::LoadNodeScene(const char* /*name*/) {
  ReportMissingPiece(kPiece);
  return false;
}

bool Game::WalkBack() {
  ReportMissingPiece(kPiece);
  return false;
}

bool Game::SetObjectVisible(const char* /*name*/, bool /*visible*/) {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::FadeOutSoundtrack() { ReportMissingPiece(kPiece); }

void Game::FadeInSoundtrack() { ReportMissingPiece(kPiece); }

void Game::PauseMusic() { ReportMissingPiece(kPiece); }

void Game::ResumeMusic() { ReportMissingPiece(kPiece); }

bool Game::IsMusicPaused() {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::TriggerAurora(const char* /*name*/) { ReportMissingPiece(kPiece); }

void Game::RestartMusic() { ReportMissingPiece(kPiece); }

void Game::PlayObjectAnim(const char* /*object*/, const char* /*animation*/, bool /*blend*/) {
  ReportMissingPiece(kPiece);
}

void Game::LoadObjectAnim(const char* /*object*/, const char* /*animation*/) {
  ReportMissingPiece(kPiece);
}

void Game::SetObjectCursor(const char* /*object*/, int /*cursorKind*/) {
  ReportMissingPiece(kPiece);
}

void Game::SetObjectMeshVisible(const char* /*object*/, const char* /*mesh*/, bool /*visible*/) {
  ReportMissingPiece(kPiece);
}

void Game::SetObjectLoopAnim(const char* /*object*/, const char* /*animation*/, bool /*blend*/,
                             bool /*play*/) {
  ReportMissingPiece(kPiece);
}

bool Game::RestoreObjectLoopAnim(const char* /*object*/, bool /*blend*/) {
  ReportMissingPiece(kPiece);
  return false;
}

AnimatedModel* Game::GetObjectModel(const char* /*name*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

bool Game::CallFunction(const char* /*name*/) {
  ReportMissingPiece(kPiece);
  return false;
}

bool Game::SceneFadeActive(const Scene* /*scene*/) {
  ReportMissingPiece(kPiece);
  return false;
}

bool Game::SceneFadedOut(const Scene* /*scene*/) {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::SceneClearFadedOut(Scene* /*scene*/) { ReportMissingPiece(kPiece); }

void Game::SceneStartFade(Scene* /*scene*/, int /*direction*/) { ReportMissingPiece(kPiece); }

void Game::SceneUpdate(Scene* /*scene*/) { ReportMissingPiece(kPiece); }

void Game::SceneStart(Scene* /*scene*/, const char* /*node*/) { ReportMissingPiece(kPiece); }

void Game::SceneStopMusic(Scene* /*scene*/) { ReportMissingPiece(kPiece); }

void Game::SceneApplyLights(Scene* /*scene*/) { ReportMissingPiece(kPiece); }

void Game::SceneRenderThumbnail(Scene* /*scene*/, Bitmap& /*thumbnail*/) {
  ReportMissingPiece(kPiece);
}

bool Game::SceneInputLocked(const Scene* /*scene*/) {
  ReportMissingPiece(kPiece);
  return false;
}

void Game::SceneSetInputLocked(Scene* /*scene*/, bool /*locked*/) { ReportMissingPiece(kPiece); }

const char* Game::SceneId(const Scene* /*scene*/) {
  ReportMissingPiece(kPiece);
  return "";
}

const char* Game::SceneCurrentNode(const Scene* /*scene*/) {
  ReportMissingPiece(kPiece);
  return "";
}

void Game::SceneExecute(Scene* /*scene*/, ActionList* /*actions*/) { ReportMissingPiece(kPiece); }

// The game flow makes and loads scenes already; they go as any other object does.
void Game::DeleteScene(Scene* scene) { delete scene; }

// The scene's own operations: a loaded scene is never run yet, so none of them is reached
// from a running game.
void Scene::GoToNode(const char* /*node*/, const Vector2* /*rotation*/) {
  ReportMissingPiece(kPiece);
}

void Scene::StepBack() { ReportMissingPiece(kPiece); }

bool Scene::PickObjectAtCursor(ObjectRecord*& out) {
  ReportMissingPiece(kPiece);
  out = nullptr;
  return false;
}

void Scene::SetObjectCursor(const char* /*object*/, int /*cursorKind*/) {
  ReportMissingPiece(kPiece);
}

void Scene::RestartMusic() { ReportMissingPiece(kPiece); }

void Scene::StopMusic() { ReportMissingPiece(kPiece); }

void Scene::SelectLightSet(int /*index*/) { ReportMissingPiece(kPiece); }

void Scene::SetBackNode(const char* /*node*/) { ReportMissingPiece(kPiece); }

LightSet* Scene::GetLightSet() {
  ReportMissingPiece(kPiece);
  return currentLights;
}

void Scene::SetRotationEnabled(bool /*enabled*/) { ReportMissingPiece(kPiece); }

float Scene::TurnCameraTo(float /*pitch*/, float /*yaw*/) {
  ReportMissingPiece(kPiece);
  return -1.0f;
}

void Scene::SetObjectLoopAnim(const char* /*object*/, const char* /*animation*/, bool /*blend*/,
                              bool /*play*/) {
  ReportMissingPiece(kPiece);
}

void Scene::MoveObjectToLocator(const char* /*object*/, const char* /*locator*/) {
  ReportMissingPiece(kPiece);
}

void Scene::SetObjectTransform(const char* /*object*/, const Vector3& /*position*/,
                               const Quaternion& /*rotation*/) {
  ReportMissingPiece(kPiece);
}

void Scene::SetObjectRotation(const char* /*object*/, float /*x*/, float /*y*/, float /*z*/) {
  ReportMissingPiece(kPiece);
}

AnimatedModel* Scene::GetObjectModel(const char* /*object*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

void Scene::StartFade(bool /*fadeIn*/, SoundCallback* callback, void* data, bool /*sound*/,
                      float /*seconds*/) {
  ReportMissingPiece(kPiece);
  if (callback != nullptr) callback->Release(data);
}

void Scene::StartFxSound(int /*id*/) { ReportMissingPiece(kPiece); }

void Scene::StopFxSound(int /*id*/) { ReportMissingPiece(kPiece); }

void Scene::StopAllFxSounds() { ReportMissingPiece(kPiece); }

LocatorRecord* Scene::FindLocatorNearRay(float /*radius*/) {
  ReportMissingPiece(kPiece);
  return nullptr;
}

void Scene::GetLocatorPosition(const char* /*locator*/, Vector3& /*out*/) {
  ReportMissingPiece(kPiece);
}

void Scene::TurnObjectTowards(const char* /*object*/, const Vector3& /*point*/) {
  ReportMissingPiece(kPiece);
}

bool Scene::IsCurrentOrNextNode(const Node* /*node*/) const {
  ReportMissingPiece(kPiece);
  return false;
}
