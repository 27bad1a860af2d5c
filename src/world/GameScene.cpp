// The game's side of the live scene: the services that forward to it, and the steps the frame
// and the game flow take on a scene they hold.

#include "world/Game.h"
#include "world/Scene.h"

// Passes requests on to a scene behind a null check. The first group works on scene_, the live
// scene: without one its commands do nothing and its queries answer false or null, though
// WalkToNode and JumpToNode still return true and WalkToNode still closes the dialogues. The
// second group takes the scene as an argument, so the frame can treat the live, the parked and the
// old scene through the same steps.
bool Game::WalkToNode(const char* node, const Vector2* rotation) {
  if (scene_ != nullptr) scene_->GoToNode(node, rotation);
  StopDialogues();
  return true;
}

// The result is true whatever SetNode does, so it does not tell whether the node was entered.
// Unlike WalkToNode, this leaves running dialogues alone.
bool Game::JumpToNode(const char* node, bool keepView) {
  if (scene_ != nullptr) scene_->SetNode(node, keepView);
  return true;
}

bool Game::LoadNodeScene(const char* name) {
  return scene_ != nullptr && scene_->LoadNodeScene(name);
}

bool Game::WalkBack() { return scene_ != nullptr && scene_->WalkBack(); }

bool Game::SetObjectVisible(const char* name, bool visible) {
  return scene_ != nullptr && scene_->SetVisibleByName(name, visible);
}

void Game::FadeOutSoundtrack() {
  if (scene_ != nullptr) scene_->FadeOutSoundtrack();
}

void Game::FadeInSoundtrack() {
  if (scene_ != nullptr) scene_->FadeInSoundtrack();
}

void Game::PauseMusic() {
  if (scene_ != nullptr) scene_->PauseMusic();
}

void Game::ResumeMusic() {
  if (scene_ != nullptr) scene_->ResumeMusic();
}

// False also stands for having no scene, so it does not prove that music is playing.
bool Game::IsMusicPaused() { return scene_ != nullptr && scene_->musicPaused; }

void Game::TriggerAurora(const char* name) {
  if (scene_ != nullptr) scene_->TriggerAurora(name);
}

void Game::RestartMusic() {
  if (scene_ != nullptr) scene_->RestartMusic();
}

void Game::PlayObjectAnim(const char* object, const char* animation, bool blend) {
  if (scene_ != nullptr) scene_->PlayObjectAnim(object, animation, blend);
}

void Game::LoadObjectAnim(const char* object, const char* animation) {
  if (scene_ != nullptr) scene_->LoadObjectAnim(object, animation);
}

void Game::SetObjectCursor(const char* object, int cursorKind) {
  if (scene_ != nullptr) scene_->SetObjectCursor(object, cursorKind);
}

void Game::SetObjectMeshVisible(const char* object, const char* mesh, bool visible) {
  if (scene_ != nullptr) scene_->SetObjectMeshVisible(object, mesh, visible);
}

void Game::SetObjectLoopAnim(const char* object, const char* animation, bool blend, bool play) {
  if (scene_ != nullptr) scene_->SetObjectLoopAnim(object, animation, blend, play);
}

bool Game::RestoreObjectLoopAnim(const char* object, bool blend) {
  return scene_ != nullptr && scene_->RestoreObjectLoopAnim(object, blend);
}

AnimatedModel* Game::GetObjectModel(const char* name) {
  return scene_ != nullptr ? scene_->GetObjectModel(name) : nullptr;
}

bool Game::CallFunction(const char* name) {
  return scene_ != nullptr && scene_->CallFunction(name);
}

bool Game::SceneFadeActive(const Scene* scene) { return scene != nullptr && scene->fadeActive; }

// The flag stays up until SceneClearFadedOut, so whoever acts on it must clear it or would act
// again next frame.
bool Game::SceneFadedOut(const Scene* scene) { return scene != nullptr && scene->fadedOut; }

void Game::SceneClearFadedOut(Scene* scene) {
  if (scene != nullptr) scene->fadedOut = false;
}

// Direction 0 fades the scene out, as before a movie; 1 brings it back, as after a failed switch.
void Game::SceneStartFade(Scene* scene, int direction) {
  if (scene != nullptr) scene->StartSceneFade(direction);
}

// The update may end the live scene, so callers test scene_ again before they go on using it.
void Game::SceneUpdate(Scene* scene) {
  if (scene != nullptr) scene->Update();
}

void Game::SceneStart(Scene* scene, const char* node) {
  if (scene != nullptr) scene->Start(node);
}

void Game::SceneStopMusic(Scene* scene) {
  if (scene != nullptr) scene->StopMusic();
}

// A scene may have no current lights; the lights in force are then left as they are.
void Game::SceneApplyLights(Scene* scene) {
  if (scene != nullptr && scene->currentLights != nullptr) scene->currentLights->Apply(true);
}

void Game::SceneRenderThumbnail(Scene* scene, Bitmap& thumbnail) {
  if (scene != nullptr) scene->RenderThumbnail(thumbnail);
}

bool Game::SceneInputLocked(const Scene* scene) { return scene != nullptr && scene->inputLocked; }

void Game::SceneSetInputLocked(Scene* scene, bool locked) {
  if (scene != nullptr) scene->inputLocked = locked;
}

// An empty string, not null, stands for no scene, so the result can go straight into a string
// comparison.
const char* Game::SceneId(const Scene* scene) { return scene != nullptr ? scene->sceneName : ""; }

const char* Game::SceneCurrentNode(const Scene* scene) {
  return scene != nullptr ? scene->GetCurrentNodeName() : "";
}

// Both pointers are tested because the list is passed on by reference.
void Game::SceneExecute(Scene* scene, ActionList* actions) {
  if (scene != nullptr && actions != nullptr) scene->ExecuteOnCurrentNode(*actions);
}

// Deleting null does nothing. The caller's pointer is not cleared, so RunNormalFrame and LoadGame
// set theirs to null afterwards. The delete needs the full Scene type, which this file includes.
void Game::DeleteScene(Scene* scene) { delete scene; }
