// The scene's frame: music, sound fades, loop animations, the walk or the current node's input,
// the 3D view and the scene fade; and the music and fade operations the game and scripts use.

#include <cstdint>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "audio/SoundManager.h"
#include "graphics/AnimatedModel.h"
#include "world/Node.h"
#include "world/NodeController.h"
#include "world/Scene.h"
#include "world/SceneClock.h"
#include "world/ScriptPieces.h"

namespace {

constexpr float kSoundFadeSeconds = 1.5f;
// This is 1 / kSoundFadeSeconds; the two must change together, or the volume would jump at the end
// of a fade.
constexpr float kSoundFadeRate = 0.6666667f;
constexpr float kSceneFadeSeconds = 1.0f;

struct ColouredVertex {
  float x, y, z;
  uint32_t colour;
};

void PlayOnce(SoundChannel* channel) {
  if (channel != nullptr && channel->sound != nullptr) channel->sound->Play(false);
}

// A missing sound counts as 0 seconds long, so the next start of the music then depends on
// musicDelay alone.
float SoundLength(SoundChannel* channel) {
  return channel != nullptr && channel->sound != nullptr ? channel->sound->GetLength() : 0.0f;
}

void SetVolume(float factor, SoundChannel* channel, int category) {
  if (g_SoundManager != nullptr && channel != nullptr) {
    g_SoundManager->SetChannelVolume(factor, channel, category);
  }
}

}  // namespace

// Enters a node at once, without a walk; a null or empty name means the scene's start node. On
// false currentNode stays as it was, but any walk has already been dropped.
bool Scene::Start(const char* node) {
  FxSoundsRestoreActive(*this);
  nextNode = nullptr;
  Node* found = FindNode(node == nullptr || node[0] == '\0' ? startNode : node);
  if (found == nullptr) return false;
  // A node that refuses the visit does not become current: nothing would have entered it.
  if (!found->Enter()) return false;
  currentNode = found;
  SelectAmbient(currentNode->GetAmbientId());
  musicStartTime = SceneNow();
  return true;
}

void Scene::Update() {
  if (music != nullptr && !musicPaused &&
      SceneSecondsSince(musicStartTime) >= static_cast<float>(nextMusicStart)) {
    PlayOnce(music);
    musicStartTime = SceneNow();
    // Counted from the start just made, in whole seconds with the fraction cut off: a track of
    // 120.5 seconds and a delay of 10 give 130.
    nextMusicStart = static_cast<int>(SoundLength(music) + static_cast<float>(musicDelay));
  }
  if (soundtrackFade != 0 || musicFade != 0) SoundFadeStep();

  for (int i = 0; i < objectCount; ++i) {
    ObjectRecord& record = objects[i];
    // This is how a model returns to its loop after an animation played once. Hidden objects are
    // left alone until they are shown.
    if (record.visible && record.model != nullptr && !record.model->IsPlaying() &&
        record.model->EntryCount() > 0) {
      record.model->PlayByIndex(record.loopAnim, true, true);
    }
    record.needsAnimate = true;
  }

  // A walk draws the frame itself and takes the place of the controller's update, the node's input
  // and the camera turn.
  if (nextNode != nullptr) {
    WalkStep();
  } else if (currentNode != nullptr) {
    // A scene fade holds back both the controller and the node's input; a script fade holds back
    // only the input, through fadeLocksInput.
    if (!fadeActive) {
      if (sceneController != nullptr) ControllerOnUpdate(sceneController);
      if (!inputLocked && !fadeLocksInput && currentNode != nullptr) currentNode->Update();
    }
    if (cameraTurnActive) CameraTurnStep();
    Render(currentNode, 0);
    UpdateFxPositions();
  }

  // Comes last, so that the black quad lies over the finished picture.
  if (fadeActive || scriptFade) FadeStep();
}

// Both fades use 1 for out and 2 for in, and share one start time. The soundtrack fade lowers the
// ambient sound only to half: fading out at 0.75 seconds, g is 0.5, the music plays at 0.5 and the
// ambient at 0.75.
void Scene::SoundFadeStep() {
  const float t = SceneSecondsSince(soundFadeStart);
  const bool done = t > kSoundFadeSeconds;
  if (soundtrackFade != 0) {
    const bool in = soundtrackFade == 2;
    float g = done ? 1.0f : t * kSoundFadeRate;
    if (!in) g = 1.0f - g;
    SetVolume(g, music, kSoundMusic);
    SetVolume(g * 0.5f + 0.5f, ambient, kSoundNoise);
    if (done) soundtrackFade = 0;
  }
  // Runs second, so while both fades are active this one decides the volume of the music.
  if (musicFade != 0) {
    const bool in = musicFade == 2;
    float g = done ? 1.0f : t * kSoundFadeRate;
    if (!in) g = 1.0f - g;
    SetVolume(g, music, kSoundMusic);
    if (done) musicFade = 0;
  }
}

// Serves the scene fade and the script fade, which share the direction and the start time; the
// script's duration is used if both run. The level says how black the picture is, from 0 to 1.
void Scene::FadeStep() {
  const float duration = scriptFade ? scriptFadeDuration : kSceneFadeSeconds;
  const float t = SceneSecondsSince(fadeStart);
  const bool towardsBlack = fadeDirection == 0;
  float level = 0.0f;
  int alpha = 0;
  bool scriptEnded = false;
  if (t >= duration) {
    fadeLocksInput = false;
    level = towardsBlack ? 1.0f : 0.0f;
    alpha = towardsBlack ? 255 : 0;
    // If both fades are running, this frame ends the scene fade, and the script fade ends on the
    // next one.
    if (fadeActive) {
      fadeActive = false;
      if (towardsBlack) {
        SetPointerActive(false);
        fadedOut = true;
      }
    } else {
      scriptEnded = true;
    }
  } else {
    // A quarter of the way towards black the level is 0.25, the alpha 63 and the sound factor
    // 0.75; fading in, the level is 0.75 at the same moment.
    level = duration > 0.0f ? t / duration : 1.0f;
    if (!towardsBlack) level = 1.0f - level;
    alpha = static_cast<int>(level * 255.0f);
  }
  // The sound follows the picture except in a script fade started without sound.
  if (!(scriptFade && !scriptFadeWithSound) && g_SoundManager != nullptr) {
    g_SoundManager->SetFadeFactor(1.0f - level);
  }

  if (RenderDx8* r = g_renderer) {
    r->SetRenderState(kStateLighting, 0);
    // Whatever the frame drew last may have left blending off; the quad's alpha is the fade.
    r->SetRenderState(kStateAlphaBlend, 1);
    r->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
    // With the world and view matrices at identity, the quad's corners are plain coordinates on an
    // 800 by 600 screen.
    r->SetTransform(kTransformWorld, Matrix4());
    r->SetTransform(kTransformView, Matrix4());
    r->SetTransform(kTransformProjection, ortho);
    r->SetVertexFormat(kVertexPosition | kVertexDiffuse);
    r->SetTexture(nullptr);
    const uint32_t black = r->MakeColor(0, 0, 0, alpha);
    const ColouredVertex quad[4] = {{0.0f, 0.0f, 0.0f, black},
                                    {800.0f, 0.0f, 0.0f, black},
                                    {0.0f, 600.0f, 0.0f, black},
                                    {800.0f, 600.0f, 0.0f, black}};
    r->Draw(kPrimTriangleStrip, quad, 4);
  }

  if (scriptEnded) {
    // The fade is closed and its fields are emptied before the callback is told. A callback that
    // calls StartFade puts its own values there, and clearing them afterwards would wipe out the
    // new fade.
    scriptFade = false;
    SoundCallback* callback = scriptFadeCallback;
    void* data = scriptFadeData;
    scriptFadeCallback = nullptr;
    scriptFadeData = nullptr;
    if (callback != nullptr) callback->Notify(data);
  }
}

// Fading in runs from black to the picture. Input stays locked until FadeStep reaches the
// duration, which also ends a fade of 0 seconds on its first step.
void Scene::StartFade(bool fadeIn, SoundCallback* callback, void* data, bool sound,
                      float seconds) {
  // A fade started over a running one takes its place; the callback it replaces is never told.
  if (scriptFade && scriptFadeCallback != nullptr) scriptFadeCallback->Release(scriptFadeData);
  fadeDirection = fadeIn ? 1 : 0;
  scriptFadeCallback = callback;
  scriptFadeData = data;
  scriptFadeWithSound = sound;
  scriptFadeDuration = seconds;
  scriptFade = true;
  fadeLocksInput = true;
  fadeStart = SceneNow();
}

// Sets no input lock of its own, because Update already holds input back while fadeActive is true.
void Scene::StartSceneFade(int direction) {
  fadeDirection = direction;
  fadeActive = true;
  fadeStart = SceneNow();
}

void Scene::FadeOutSoundtrack() {
  musicPaused = true;
  soundtrackFade = 1;
  soundFadeStart = SceneNow();
}

void Scene::FadeInSoundtrack() {
  musicPaused = false;
  soundtrackFade = 2;
  soundFadeStart = SceneNow();
}

// musicPaused only keeps Update from starting the music again; the track that is playing runs on
// while its volume goes to 0. A second call returns early, so it does not start the fade anew.
void Scene::PauseMusic() {
  if (musicPaused || musicFade == 1) return;
  musicPaused = true;
  musicFade = 1;
  soundFadeStart = SceneNow();
}

void Scene::ResumeMusic() {
  if (!musicPaused || musicFade == 2) return;
  musicPaused = false;
  musicFade = 2;
  soundFadeStart = SceneNow();
}

// Does nothing while the music is still playing, so the track is never cut off to begin again.
void Scene::RestartMusic() {
  if (music == nullptr || music->sound == nullptr || music->sound->IsPlaying()) return;
  music->sound->Play(false);
  musicStartTime = SceneNow();
  nextMusicStart = static_cast<int>(SoundLength(music) + static_cast<float>(musicDelay));
}

void Scene::StopMusic() {
  if (music == nullptr || music->sound == nullptr) return;
  music->sound->Resume();
  music->sound->Stop();
  musicStartTime = SceneNow();
  // The track's length no longer counts: unless paused, the music returns musicDelay seconds after
  // the stop.
  nextMusicStart = musicDelay;
}
