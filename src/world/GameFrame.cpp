// The adventure frame: one of three branches for the 3D part, then the interface, the cursor
// and screenshots.

#include <cstdio>
#include <filesystem>
#include <string>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "audio/SoundManager.h"
#include "core/GameClock.h"
#include "core/InputDevice.h"
#include "graphics/ResourceManager.h"
#include "platform/Paths.h"
#include "world/Game.h"

namespace {

constexpr int kRightButton = 2;
constexpr int kTrilinear = 2;
constexpr int kNullCursor = 12;
constexpr int kHideSubtitleMessage = 2;
constexpr int kScreenshotWidth = 800;
constexpr int kScreenshotHeight = 600;

// Each branch calls this before its 3D work, because Begin2D puts 2D render states in place later
// in the frame.
void SetTrilinear() {
  if (g_renderer != nullptr) g_renderer->SetSamplerState(kSamplerFilter, kTrilinear);
}

}  // namespace

// The movie fade is tested first, and the order of the tests decides which frame a movie gets.
// With a live scene, an open movie and an active fade the answer is kMovieFade; once the fade is
// over the same movie gives kOther, where the live scene is no longer updated behind it.
FrameBranch ChooseFrameBranch(const FrameConditions& frame) {
  const bool holdsMovie = frame.movieOpened || frame.moviePlaying;
  if (frame.liveScene && holdsMovie && frame.fadeActive) return FrameBranch::kMovieFade;
  if (frame.liveScene && !frame.moviePlaying && !frame.introRunning) return FrameBranch::kNormal;
  return FrameBranch::kOther;
}

std::string NextScreenshotPath(const std::string& folder) {
  // Trailing slashes go so that the join below adds exactly one; "shots//" becomes
  // "shots/shot0000.bmp".
  std::string base = folder;
  while (!base.empty() && base.back() == '/') base.pop_back();
  for (int number = 0;; ++number) {
    char name[32];
    std::snprintf(name, sizeof(name), "shot%04d.bmp", number);
    const std::string path = base + "/" + name;
    std::error_code error;
    // This overload does not throw, and it answers false on an error, so a folder that cannot be
    // queried ends the loop with the current name.
    if (!std::filesystem::exists(path, error)) return path;
  }
}

// The conditions are read once, before any branch runs. A movie that starts inside a branch
// therefore changes the branch only from the next frame on, while Run2DPhase asks again and sees
// it at once.
bool Game::Update() {
  FrameConditions frame;
  frame.liveScene = scene_ != nullptr;
  frame.moviePlaying = CutscenePlaying();
  frame.movieOpened = CutsceneOpened();
  frame.fadeActive = scene_ != nullptr && SceneFadeActive(scene_);
  frame.introRunning = IntroRunning();
  switch (ChooseFrameBranch(frame)) {
    case FrameBranch::kNormal:
      RunNormalFrame();
      break;
    case FrameBranch::kMovieFade:
      RunMovieFadeFrame();
      break;
    case FrameBranch::kOther:
      RunOtherFrame();
      break;
  }
  Run2DPhase();
  return running_;
}

void Game::RunNormalFrame() {
  if (g_inputDevice != nullptr && g_inputDevice->IsButtonDown(kRightButton)) PutBackHeldItem();
  if (g_SoundManager != nullptr) g_SoundManager->PollFinishedSounds();
  PollScriptTimers();
  SetTrilinear();
  // A sound notification or a timer may have ended the scene.
  if (scene_ == nullptr) return;
  if (SceneFadedOut(scene_)) {
    // Cleared before the switch, while scene_ is still the scene that faded out; afterwards it may
    // be another one. The cleared flag also keeps a failed switch from being tried again next
    // frame.
    SceneClearFadedOut(scene_);
    // A scene the level does not have leaves the faded-out scene: it comes back.
    const bool switched =
        SwitchScene(pendingScene_, pendingNode_[0] != '\0' ? pendingNode_ : nullptr);
    if (!switched && !SceneFadeActive(scene_)) SceneStartFade(scene_, 1);
  }
  // The scene that was switched away from is deleted here, and the live scene's lights are applied
  // after that, so they have the last word.
  if (oldScene_ != nullptr) {
    SetMouseActive(true);
    DeleteScene(oldScene_);
    oldScene_ = nullptr;
    SceneApplyLights(scene_);
    if (g_SoundManager != nullptr) g_SoundManager->ReapplyVolumes();
  }
  UpdateTopicDialogue();
  SceneUpdate(scene_);
  // This branch is entered only with no movie open, so one found here began during this frame. The
  // black clear removes the scene just drawn; a movie that waits for a fade is left to
  // RunMovieFadeFrame.
  if (scene_ != nullptr && CutscenePlaying() && !SceneFadeActive(scene_)) {
    if (g_renderer != nullptr) g_renderer->ClearColor(0.0f, 0.0f, 0.0f);
    SetMouseActive(false);
  }
  if (finishRequest_) {
    EndGame();
    finishRequest_ = false;
  }
}

// The scene keeps updating until its fade has ended, then the opened movie is started. Sounds and
// clock are paused only at that point, so they run on through the fade.
void Game::RunMovieFadeFrame() {
  SetTrilinear();
  UpdateTopicDialogue();
  SceneUpdate(scene_);
  if (scene_ == nullptr || !SceneFadedOut(scene_)) return;
  SceneClearFadedOut(scene_);
  StartCutscene();
  StopNarration();
  if (g_SoundManager != nullptr) g_SoundManager->PauseAllSounds();
  if (g_gameClock != nullptr) g_gameClock->Pause();
  if (g_SoundManager != nullptr) g_SoundManager->ReapplyVolumes();
}

void Game::RunOtherFrame() {
  // A thumbnail goes before a finish request, which then waits for a later frame. The flag is
  // cleared even without a parked scene, so a request is tried once.
  if (thumbnailRequest_) {
    SetTrilinear();
    if (parkedScene_ != nullptr) SceneRenderThumbnail(parkedScene_, thumbnail_);
    thumbnailRequest_ = false;
  } else if (finishRequest_ && parkedScene_ != nullptr) {
    SetTrilinear();
    // The parked scene is updated only to carry its fade forward; EndGame waits until it reports
    // faded out.
    SceneUpdate(parkedScene_);
    if (SceneFadedOut(parkedScene_)) {
      SceneClearFadedOut(parkedScene_);
      EndGame();
      finishRequest_ = false;
    }
  }
}

void Game::Run2DPhase() {
  Begin2D();
  // UpdateCutscene stands last so that the movie does not advance while the live scene still
  // fades. Its true means the movie has ended, and the block undoes the pauses made when it
  // started.
  if (CutscenePlaying() && !(scene_ != nullptr && SceneFadeActive(scene_)) && UpdateCutscene()) {
    if (scene_ != nullptr) SceneStopMusic(scene_);
    SetCursorKind(kNullCursor);
    SetMouseActive(true);
    if (g_SoundManager != nullptr) g_SoundManager->ResumeAllSounds();
    if (g_gameClock != nullptr) g_gameClock->Resume();
    SendAdventure(kHideSubtitleMessage);
  }
  // The scene is started only when the intro ends; the null node leaves the choice of node to the
  // scene.
  if (IntroRunning() && UpdateIntro()) {
    PopScreen(kGameSet);
    SetMouseActive(true);
    if (scene_ != nullptr) SceneStart(scene_, nullptr);
    if (g_gameClock != nullptr) g_gameClock->Resume();
  }
  UpdateGui();
  DrawCursor();
  TakeScreenshot();
}

// One picture for each key press: with the key down for three frames only the first saves, and the
// flag is reset in the first frame that finds the key up.
void Game::TakeScreenshot() {
  if (g_inputDevice == nullptr || !g_inputDevice->IsKeyDown(kScreenshotKey)) {
    screenshotKeyHeld_ = false;
    return;
  }
  if (screenshotKeyHeld_) return;
  const std::string path = NextScreenshotPath(platform::ProgramFolder());
  if (g_resourceManager != nullptr) {
    g_resourceManager->SaveScreenshot(path.c_str(), kScreenshotWidth, kScreenshotHeight);
    platform::InvalidatePathCache();
  }
  screenshotKeyHeld_ = true;
}
